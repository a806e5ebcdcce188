/*
 * Tells the user what a run could not read: a short summary first, and the full list once the
 * details button is pressed. Both texts are made from the report in the constructor, so the report
 * is not needed afterwards.
 */
#include "app/windows/UnreadableNoticeDialog.h"

#include "listing/UnreadableNotice.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillrow::app {

UnreadableNoticeDialog::UnreadableNoticeDialog(const listing::UnreadableReport& report,
                                               QWidget* parent)
    : QDialog(parent),
      details_(new QPlainTextEdit(this)),
      detailsButton_(new QPushButton(QStringLiteral("詳細"), this))
{
    setObjectName(QStringLiteral("unreadableNotice"));
    setWindowTitle(QStringLiteral("読み取れなかったフォルダとファイル"));
    auto* summary =
        new QLabel(QString::fromStdString(listing::UnreadableSummary(report)).trimmed(), this);
    summary->setObjectName(QStringLiteral("unreadableSummary"));
    summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    details_->setObjectName(QStringLiteral("unreadableDetails"));
    details_->setReadOnly(true);
    // Each entry stays on its own line and scrolls sideways if long.
    details_->setLineWrapMode(QPlainTextEdit::NoWrap);
    details_->setPlainText(QString::fromStdString(listing::UnreadableDetails(report)));
    details_->hide();
    detailsButton_->setObjectName(QStringLiteral("unreadableDetailsButton"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // The action role neither accepts nor rejects, so a click leaves the dialog open.
    buttons->addButton(detailsButton_, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(detailsButton_, &QPushButton::clicked, this, &UnreadableNoticeDialog::ShowDetails);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    layout->addWidget(details_, 1);
    layout->addWidget(buttons);
}

// Works one way: the button is disabled and the list stays open. The text is selected, ready to
// copy.
void UnreadableNoticeDialog::ShowDetails()
{
    details_->show();
    details_->selectAll();
    detailsButton_->setEnabled(false);
    // Only ever enlarges: a window of 700 x 300 becomes 700 x 400.
    resize(qMax(width(), 640), qMax(height(), 400));
}

} // namespace quillrow::app
