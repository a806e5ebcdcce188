/*
 * Fills a modal window with one checkable row for each folder of a listing::FolderSelection and
 * writes every change of a tick straight back into it. Rows are added in index order, so the row
 * number doubles as the selection index in both directions. The buttons that tick or clear all
 * rows use the same item-change path as a click by hand. No results are copied when the window
 * closes, so ticks already made stay however it is left, and the selection must outlive the
 * window.
 */
#include "app/FolderSelectionDialog.h"

#include "app/CodeText.h"
#include "app/Controls.h"
#include "app/UiTexts.h"
#include "listing/FolderSelection.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillrow::app {
namespace {

constexpr int kWidth = 330;
constexpr int kHeight = 400;

QPushButton* MakeButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Push buttons in a QDialog are auto-default unless told otherwise, and a focused one would
    // then take the Enter key from the OK button.
    button->setAutoDefault(false);
    return button;
}

QLabel* RedLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(palette);
    return label;
}

} // namespace

FolderSelectionDialog::FolderSelectionDialog(listing::FolderSelection& selection, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      selection_(selection)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(texts::kSelectCaption);
    setModal(true);

    auto* heading = new QLabel(texts::kSelectHeading, this);
    heading->setObjectName(QStringLiteral("Panel1"));
    heading->setFrameStyle(QFrame::Panel | QFrame::Raised);
    heading->setAlignment(Qt::AlignCenter);
    heading->setMinimumHeight(28);

    folderList_ = new QListWidget(this);
    folderList_->setObjectName(QStringLiteral("CheckListBox1"));
    folderList_->setUniformItemSizes(true);
    for (std::size_t i = 0; i < selection_.size(); ++i) {
        // Naming the list as parent appends the item, which gives folder i the row i that
        // ItemChanged counts on.
        auto* item = new QListWidgetItem(NativeToDisplay(selection_.Name(i)), folderList_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(selection_.IsChecked(i) ? Qt::Checked : Qt::Unchecked);
    }
    // Connected after the fill: setting flags and check states also raises itemChanged, which
    // would write half-built rows back into the selection.
    connect(folderList_, &QListWidget::itemChanged, this, &FolderSelectionDialog::ItemChanged);

    auto* okButton = MakeButton(QStringLiteral("Button1"), texts::kSelectOk, this);
    auto* allButton = MakeButton(QStringLiteral("Button3"), texts::kSelectAll, this);
    auto* clearButton = MakeButton(QStringLiteral("Button2"), texts::kSelectClear, this);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(clearButton, &QPushButton::clicked, this, [this] { SetAll(false); });
    connect(allButton, &QPushButton::clicked, this, [this] { SetAll(true); });
    auto* note1 = RedLabel(QStringLiteral("Label1"), texts::kSelectNote1, this);
    auto* note2 = RedLabel(QStringLiteral("Label2"), texts::kSelectNote2, this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(allButton);
    buttons->addWidget(clearButton);
    buttons->addStretch();
    buttons->addWidget(okButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(heading);
    layout->addWidget(folderList_, 1);
    layout->addWidget(note1);
    layout->addWidget(note2);
    layout->addLayout(buttons);

    resize(kWidth, kHeight);
    CenterOnScreen(*this);
}

// Leaves the selection to ItemChanged, which the list calls for each row whose state really
// changes; rows already in the wanted state raise no signal.
void FolderSelectionDialog::SetAll(bool checked)
{
    for (int i = 0; i < folderList_->count(); ++i)
        folderList_->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void FolderSelectionDialog::ItemChanged(QListWidgetItem* item)
{
    const int row = folderList_->row(item);
    // row() gives -1 for an item that is not in the list; unchecked, the cast would turn that into
    // a huge index.
    if (row >= 0)
        selection_.SetChecked(static_cast<std::size_t>(row), item->checkState() == Qt::Checked);
}

} // namespace quillrow::app
