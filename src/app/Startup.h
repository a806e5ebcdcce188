#pragma once

// Program start: the PDF writer's registries, the application's title, face
// and texts, then the three windows that live until the end.

#include "pdf/PdfImages.h"

#include <memory>

class QApplication;
class QIcon;

namespace quillrow::app {

class Dialogs;
class AboutDialog;
class MainWindow;
class OptionsDialog;

// The PDF writer's process-wide registries, filled before any window exists
// and kept until the program ends: the fonts (checked whole) and the bitmap
// image converter.
class PdfWriterRegistration {
public:
    PdfWriterRegistration();

private:
    pdf::PdfImagesRegistration images_;
};

// The program's icon in all its sizes.
QIcon ProgramIcon();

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

    MainWindow& Main() { return *main_; }
    OptionsDialog& Options() { return *options_; }
    AboutDialog& About() { return *about_; }

private:
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<OptionsDialog> options_;
    std::unique_ptr<AboutDialog> about_;
};

} // namespace quillrow::app
