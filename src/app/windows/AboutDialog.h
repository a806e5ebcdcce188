#pragma once

// The about box: the program's icon, name, version and two credit lines. The
// program has no web page of its own, so the box offers no link.

#include <QDialog>

namespace quillrow::app {

class Dialogs;

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(Dialogs& dialogs, QWidget* parent = nullptr);

private:
    Dialogs& dialogs_;
};

} // namespace quillrow::app
