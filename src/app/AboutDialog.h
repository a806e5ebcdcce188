#pragma once

// The about box: program name, version, two credit lines and a link to the
// program's web page, opened by the desktop.

#include <QDialog>

namespace quillrow::app {

class Dialogs;

// The one web address the program ever opens.
inline constexpr char kWebAddress[] = "https://quillrow.example.org/";

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(Dialogs& dialogs, QWidget* parent = nullptr);

private:
    void OpenWebPage();

    Dialogs& dialogs_;
};

} // namespace quillrow::app
