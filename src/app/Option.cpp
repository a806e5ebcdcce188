/*
 * Builds a fixed-size modal dialog of tabbed setting pages and turns the state of its controls
 * into a ListingOptions value on request. The constructor fills each control from a
 * default-constructed ListingOptions and hands it to AddPage, which wraps it with notes and a
 * closing button. No separate copy of the settings is kept: Options() reads the widgets afresh at
 * each call. Closing passes through done(), where FormCloseQuery can refuse and leave the dialog
 * open.
 */
#include "app/Option.h"

#include "app/CodeText.h"
#include "app/Controls.h"
#include "app/Dialogs.h"
#include "app/UiTexts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <iterator>

namespace quillrow::app {
namespace {

constexpr int kWidth = 344;
constexpr int kHeight = 213;

// Page tabs drawn as buttons.
constexpr char kButtonTabs[] =
    "QTabBar::tab { border: 1px outset palette(mid); border-radius: 2px; padding: 2px 5px;"
    " margin: 1px 1px 3px 1px; background: palette(button); }"
    "QTabBar::tab:selected { border-style: inset; background: palette(midlight); }"
    "QTabWidget::pane { border: 1px solid palette(mid); top: -1px; }";

// Copies a half-open range, so the number of radio items follows the length of the text array
// passed in.
std::vector<QString> Items(const QString* begin, const QString* end)
{
    return std::vector<QString>(begin, end);
}

// Stacks widgets into one, because AddPage takes a single controls widget. The layout already
// belongs to the column, so each added widget becomes its child and is deleted with it.
QWidget* Column(std::initializer_list<QWidget*> widgets)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    // The stretch takes the spare height and keeps the widgets together at the top.
    layout->addStretch();
    return column;
}

} // namespace

TfrmOption::TfrmOption(Dialogs& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      dialogs_(dialogs)
{
    setObjectName(QStringLiteral("frmOption"));
    setWindowTitle(texts::kOptionCaption);
    setModal(true);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setStyleSheet(QLatin1String(kButtonTabs));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(PageControl1);

    const listing::ListingOptions defaults;

    rgpSelNo = new TRadioGroup(texts::kGroupOrder,
                               Items(std::begin(texts::kOrderItems), std::end(texts::kOrderItems)));
    rgpSelNo->setObjectName(QStringLiteral("rgpSelNo"));
    // The enum value serves directly as the item index, here and for the other radio groups, so
    // the item texts must stay in the order of their enums. Options() casts the index back the
    // same way.
    rgpSelNo->SetItemIndex(static_cast<int>(defaults.Order));
    AddPage(texts::kTabOrder, {texts::kNoteOrder1, texts::kNoteOrder2}, texts::kNoteOrderSmall,
            rgpSelNo, QStringLiteral("Button1"));

    rgpKM = new TRadioGroup(texts::kGroupSeparator, Items(std::begin(texts::kSeparatorItems),
                                                          std::end(texts::kSeparatorItems)));
    rgpKM->setObjectName(QStringLiteral("rgpKM"));
    rgpKM->SetItemIndex(static_cast<int>(defaults.Separator));
    edKM = new QLineEdit(FromCp932(defaults.CustomSeparator));
    edKM->setObjectName(QStringLiteral("edKM"));
    rgpKM->AlignSuffix(texts::kSeparatorEnd);
    // The edit is tied to its item by the number 2, while FormCloseQuery goes by
    // SeparatorKind::Custom; reordering the separators affects both.
    rgpKM->SetItemOverlay(2, edKM, texts::kCustomSeparatorBlanks);
    AddPage(texts::kTabSeparator, {texts::kNoteSeparator1, texts::kNoteSeparator2}, QString(),
            rgpKM, QStringLiteral("Button2"));

    rgpSelKK = new TRadioGroup(texts::kGroupFields,
                               Items(std::begin(texts::kFieldItems), std::end(texts::kFieldItems)));
    rgpSelKK->setObjectName(QStringLiteral("rgpSelKK"));
    rgpSelKK->SetItemIndex(static_cast<int>(defaults.Fields));
    AddPage(texts::kTabFields, {texts::kNoteFields}, QString(), rgpSelKK,
            QStringLiteral("Button3"));

    ckbPDF1 = new QCheckBox(texts::kPdfAfterList);
    ckbPDF1->setObjectName(QStringLiteral("ckbPDF1"));
    ckbPDF1->setChecked(defaults.PdfAfterList);
    AddPage(texts::kTabPdf, {texts::kNotePdf}, QString(), Column({ckbPDF1}),
            QStringLiteral("Button4"));

    ckbKaku = new QCheckBox(texts::kFilterByExtension);
    ckbKaku->setObjectName(QStringLiteral("ckbKaku"));
    ckbKaku->setChecked(defaults.FilterByExtension);
    edKaku = new QLineEdit(FromCp932(defaults.Extension));
    edKaku->setObjectName(QStringLiteral("edKaku"));
    edKaku->setFixedWidth(80);
    AddPage(texts::kTabExtension, {texts::kNoteExtension1, texts::kNoteExtension2}, QString(),
            Column({ckbKaku, edKaku}), QStringLiteral("Button5"));

    setFixedSize(kWidth, kHeight);
    CenterOnScreen(*this);
}

// Tabs are numbered by the order of these calls, which must match enum Page: the fourth call makes
// TabSheet4 at tab index 3, which is PdfPage.
QWidget* TfrmOption::AddPage(const QString& caption, const QStringList& notes,
                             const QString& smallNote, QWidget* controls, const QString& buttonName)
{
    ++pages_;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet%1").arg(pages_));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("Panel%1").arg(pages_));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(6, 3, 6, 3);
    panelLayout->setSpacing(0);
    for (const QString& note : notes)
        panelLayout->addWidget(new QLabel(note));
    if (!smallNote.isEmpty()) {
        auto* label = new QLabel(smallNote);
        label->setFont(UiFont(10));
        label->setAlignment(Qt::AlignRight);
        panelLayout->addWidget(label);
    }
    layout->addWidget(panel);

    auto* button = new QPushButton(texts::kDecide);
    button->setObjectName(buttonName);
    // In a dialog, Enter in a line edit would otherwise press an auto-default button and close the
    // window while the user is typing.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this,
            buttonName == QLatin1String("Button1") ? &TfrmOption::Button1Click
                                                   : &TfrmOption::Button2Click);
    auto* row = new QHBoxLayout;
    row->addWidget(controls, 1);
    row->addWidget(button, 0, Qt::AlignBottom);
    // Adding the row to the page's layout also makes the controls and the button children of the
    // page, which then owns them.
    layout->addLayout(row, 1);

    PageControl1->addTab(page, caption);
    return page;
}

// The custom separator and the extension are passed on even when their choice is off, so a reader
// has to look at Separator and FilterByExtension first.
listing::ListingOptions TfrmOption::Options() const
{
    listing::ListingOptions options;
    options.Order = static_cast<listing::ListOrder>(rgpSelNo->ItemIndex());
    options.Separator = static_cast<listing::SeparatorKind>(rgpKM->ItemIndex());
    options.CustomSeparator = ToCp932(edKM->text());
    options.Fields = static_cast<listing::ListFields>(rgpSelKK->ItemIndex());
    options.PdfAfterList = ckbPDF1->isChecked();
    options.FilterByExtension = ckbKaku->isChecked();
    options.Extension = ToCp932(edKaku->text());
    return options;
}

void TfrmOption::ShowPage(Page page)
{
    PageControl1->setCurrentIndex(page);
}

// Only a truly empty text is refused: a single space counts as a separator. With another separator
// chosen, the edit may stay empty.
bool TfrmOption::FormCloseQuery()
{
    if (rgpKM->ItemIndex() == static_cast<int>(listing::SeparatorKind::Custom) &&
        edKM->text().isEmpty()) {
        dialogs_.ShowMessage(this, texts::kNeedSeparator);
        return false;
    }
    return true;
}

// Every way of closing (a "決定" button, the title bar, Escape) ends here.
void TfrmOption::done(int result)
{
    // When the query fails, the base done() is skipped, so the dialog stays visible and QDialog
    // ignores the close event.
    if (FormCloseQuery())
        QDialog::done(result);
}

void TfrmOption::Button1Click()
{
    // close() reaches done() through reject(), so the result code is Rejected even for the button
    // and tells a caller nothing about the settings.
    close();
}

void TfrmOption::Button2Click()
{
    close();
}

} // namespace quillrow::app
