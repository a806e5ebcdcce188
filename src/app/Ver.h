#pragma once

// The about box: program name, version, two credit lines and a link to the
// program's web page, opened by the desktop.

#include <QDialog>

class QLabel;
class QPushButton;

namespace quillrow::app {

class Dialogs;

// The one web address the program ever opens.
inline constexpr char kWebAddress[] = "https://quillrow.example.org/";

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(Dialogs& dialogs, QWidget* parent = nullptr);

    void LinkClick();

    QLabel* ProductName;
    QLabel* Version;
    QLabel* Copyright;
    QLabel* Comments;
    QLabel* lblLink;
    QPushButton* OKButton;

private:
    Dialogs& dialogs_;
};

} // namespace quillrow::app
