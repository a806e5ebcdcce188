#pragma once

// After a run that could not read some folders or files: how many, the first
// few with their causes, and behind the "詳細" button the whole list in a
// read-only text box that can be selected and copied.

#include "listing/RunControl.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace quillrow::app {

class UnreadableNoticeDialog : public QDialog {
    Q_OBJECT
public:
    explicit UnreadableNoticeDialog(const listing::UnreadableReport& report,
                                    QWidget* parent = nullptr);

private:
    void ShowDetails();

    QPlainTextEdit* details_;
    QPushButton* detailsButton_;
};

} // namespace quillrow::app
