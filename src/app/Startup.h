#pragma once

// Program start: the PDF writer's registries, the application's title, face
// and texts, then the three windows that live until the end.

#include <memory>

class QApplication;

namespace quillrow::app {

class Dialogs;
class TAboutBox;
class TForm1;
class TfrmOption;

// Fills the PDF writer's process-wide registries; runs before any window.
void RegisterPdfWriterClasses();

// The title "Quillrow", the Japanese UI face at 12 pixels, and Qt's own
// buttons and dialogs in Japanese, with Japanese dates.
void PrepareApplication(QApplication& application);

// The main window, the options window and the about box, made in this order.
class Program {
public:
    explicit Program(Dialogs& dialogs);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    TForm1& Form1() { return *form1_; }
    TfrmOption& frmOption() { return *frmOption_; }
    TAboutBox& AboutBox() { return *aboutBox_; }

private:
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TfrmOption> frmOption_;
    std::unique_ptr<TAboutBox> aboutBox_;
};

} // namespace quillrow::app
