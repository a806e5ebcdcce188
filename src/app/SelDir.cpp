/*
 * Fills a check list from a FolderSelection and copies each later change straight back into it, so
 * the selection is current at every moment and the OK button has nothing to gather. ItemChanged
 * does the copying both for the user's clicks and for the two buttons that mark or clear the whole
 * list. A list row and its index in the selection are the same number, so the rows must stay in
 * the order they were added.
 */
#include "app/SelDir.h"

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
    // Push buttons in a dialog are auto-default, so Enter would press whichever has the focus;
    // with this off, Enter stays with the one button made the default.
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

TForm3::TForm3(listing::FolderSelection& selection, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      selection_(selection)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(texts::kSelectCaption);
    setModal(true);

    Panel1 = new QLabel(texts::kSelectHeading, this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setMinimumHeight(28);

    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    CheckListBox1->setUniformItemSizes(true);
    for (std::size_t i = 0; i < selection_.size(); ++i) {
        auto* item = new QListWidgetItem(NativeToDisplay(selection_.Name(i)), CheckListBox1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(selection_.IsChecked(i) ? Qt::Checked : Qt::Unchecked);
    }
    // Connected only after the list is filled: setFlags() already emits itemChanged while the item
    // has no check state yet, which reads as unchecked, so an earlier connection would clear each
    // mark before IsChecked() reads it.
    connect(CheckListBox1, &QListWidget::itemChanged, this, &TForm3::ItemChanged);

    Button1 = MakeButton(QStringLiteral("Button1"), texts::kSelectOk, this);
    Button3 = MakeButton(QStringLiteral("Button3"), texts::kSelectAll, this);
    Button2 = MakeButton(QStringLiteral("Button2"), texts::kSelectClear, this);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm3::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm3::Button3Click);
    Label1 = RedLabel(QStringLiteral("Label1"), texts::kSelectNote1, this);
    Label2 = RedLabel(QStringLiteral("Label2"), texts::kSelectNote2, this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button3);
    buttons->addWidget(Button2);
    buttons->addStretch();
    buttons->addWidget(Button1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(Panel1);
    layout->addWidget(CheckListBox1, 1);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addLayout(buttons);

    resize(kWidth, kHeight);
    CenterOnScreen(*this);
}

void TForm3::Button1Click()
{
    accept();
}

void TForm3::Button2Click()
{
    SetAll(false);
}

void TForm3::Button3Click()
{
    SetAll(true);
}

void TForm3::SetAll(bool checked)
{
    // The selection is not touched here: each row whose state really changes emits itemChanged,
    // and ItemChanged stores the mark.
    for (int i = 0; i < CheckListBox1->count(); ++i)
        CheckListBox1->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TForm3::ItemChanged(QListWidgetItem* item)
{
    const int row = CheckListBox1->row(item);
    // row() gives -1 for an item that is not in the list; cast to size_t, that would become a huge
    // index.
    if (row >= 0)
        selection_.SetChecked(static_cast<std::size_t>(row), item->checkState() == Qt::Checked);
}

} // namespace quillrow::app
