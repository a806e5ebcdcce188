/*
 * Builds the tabbed options dialog and turns the state of its widgets into a
 * listing::ListingOptions value. The constructor fills the pages once from a default
 * ListingOptions, and from then on the widgets themselves hold the settings, with no separate copy
 * kept in step. Options() reads them afresh on each call, using ReadFilters for the typed filter
 * fields. Closing runs through done(), which asks ConfirmClose and leaves the dialog open when a
 * needed separator is missing or a filter cannot be read. The order of the AddPage calls fixes the
 * tab positions that ShowPage relies on.
 */
#include "app/windows/OptionsDialog.h"

#include "app/Dialogs.h"
#include "app/UiTexts.h"
#include "app/document/CodeText.h"
#include "app/widgets/Controls.h"
#include "app/windows/PdfPageDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <ctime>
#include <iterator>

namespace quillrow::app {
namespace {

// Lower bounds for the window size in pixels; the constructor takes the larger of these and what
// the pages need.
constexpr int kWidth = 344;
constexpr int kHeight = 213;

// Page tabs drawn as buttons.
constexpr char kButtonTabs[] =
    "QTabBar::tab { border: 1px outset palette(mid); border-radius: 2px; padding: 2px 5px;"
    " margin: 1px 1px 3px 1px; background: palette(button); }"
    "QTabBar::tab:selected { border-style: inset; background: palette(midlight); }"
    "QTabWidget::pane { border: 1px solid palette(mid); top: -1px; }";

// Copies the half-open range, so the number of radio buttons follows the length of the text array
// passed in.
std::vector<QString> Items(const QString* begin, const QString* end)
{
    return std::vector<QString>(begin, end);
}

// Stacks the widgets from top to bottom. The layout is already installed on the column, so each
// added widget becomes its child and is deleted with it.
QWidget* Column(std::initializer_list<QWidget*> widgets)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    // Takes up the spare height, so the widgets stay packed at the top instead of spreading over a
    // tall page.
    layout->addStretch();
    return column;
}

} // namespace

// The widgets are created without a parent and get one when they are put into a layout or tab, so
// the dialog ends up owning them all. The size is computed last because minimumSizeHint has to see
// every page.
OptionsDialog::OptionsDialog(Dialogs& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      dialogs_(dialogs)
{
    setObjectName(QStringLiteral("frmOption"));
    setWindowTitle(texts::kOptionCaption);
    setModal(true);

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    pages_->setStyleSheet(QLatin1String(kButtonTabs));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(pages_);

    // Source of the initial widget states, so a changed default in ListingOptions shows up here
    // without further edits.
    const listing::ListingOptions defaults;

    // The radio index is cast to and from the enum, here and in Options(), so the items must stand
    // in the same order as the ListOrder values. The separator, fields and encoding groups depend
    // on the same match.
    orderGroup_ = new RadioGroup(
        texts::kGroupOrder, Items(std::begin(texts::kOrderItems), std::end(texts::kOrderItems)));
    orderGroup_->setObjectName(QStringLiteral("rgpSelNo"));
    orderGroup_->SetItemIndex(static_cast<int>(defaults.Order));
    sortFiles_ = new QCheckBox(texts::kSortFiles);
    sortFiles_->setObjectName(QStringLiteral("sortFilesCheck"));
    sortFiles_->setChecked(defaults.SortFiles);
    AddPage(texts::kTabOrder, {texts::kNoteOrder1, texts::kNoteOrder2}, texts::kNoteOrderSmall,
            Column({orderGroup_, sortFiles_}), QStringLiteral("Button1"));

    separatorGroup_ =
        new RadioGroup(texts::kGroupSeparator,
                       Items(std::begin(texts::kSeparatorItems), std::end(texts::kSeparatorItems)));
    separatorGroup_->setObjectName(QStringLiteral("rgpKM"));
    separatorGroup_->SetItemIndex(static_cast<int>(defaults.Separator));
    // The option holds the separator as Shift-JIS bytes while the line edit holds Unicode;
    // Options() converts back with ToCp932.
    customSeparator_ = new QLineEdit(FromCp932(defaults.CustomSeparator));
    customSeparator_->setObjectName(QStringLiteral("edKM"));
    separatorGroup_->AlignSuffix(texts::kSeparatorEnd);
    // Index 2 is the third choice, the one that carries the line edit. It has to stay the choice
    // that ConfirmClose tests as SeparatorKind::Custom.
    separatorGroup_->SetItemOverlay(2, customSeparator_, texts::kCustomSeparatorBlanks);
    AddPage(texts::kTabSeparator, {texts::kNoteSeparator1, texts::kNoteSeparator2}, QString(),
            separatorGroup_, QStringLiteral("Button2"));

    fieldsGroup_ = new RadioGroup(
        texts::kGroupFields, Items(std::begin(texts::kFieldItems), std::end(texts::kFieldItems)));
    fieldsGroup_->setObjectName(QStringLiteral("rgpSelKK"));
    fieldsGroup_->SetItemIndex(static_cast<int>(defaults.Fields));
    encodingGroup_ = new RadioGroup(texts::kGroupEncoding, Items(std::begin(texts::kEncodingItems),
                                                                 std::end(texts::kEncodingItems)));
    encodingGroup_->setObjectName(QStringLiteral("encodingGroup"));
    encodingGroup_->SetItemIndex(static_cast<int>(defaults.Encoding));
    AddPage(texts::kTabFields, {texts::kNoteFields}, QString(),
            Column({fieldsGroup_, encodingGroup_}), QStringLiteral("Button3"));

    pdfAfterList_ = new QCheckBox(texts::kPdfAfterList);
    pdfAfterList_->setObjectName(QStringLiteral("ckbPDF1"));
    pdfAfterList_->setChecked(defaults.PdfAfterList);
    auto* pageSetup = new QPushButton(texts::kPageSetupButton);
    pageSetup->setObjectName(QStringLiteral("pdfPageSetup"));
    connect(pageSetup, &QPushButton::clicked, this, [this] {
        // The page setup is fetched on each click, so the dialog starts from the values remembered
        // at that moment. It lives on the stack and is gone once ExecModal returns.
        PdfPageDialog dialog(RememberedPageSetup(), this);
        dialogs_.ExecModal(dialog);
    });
    AddPage(texts::kTabPdf, {texts::kNotePdf}, QString(), Column({pdfAfterList_, pageSetup}),
            QStringLiteral("Button4"));

    filterByExtension_ = new QCheckBox(texts::kFilterByExtension);
    filterByExtension_->setObjectName(QStringLiteral("ckbKaku"));
    filterByExtension_->setChecked(defaults.FilterByExtension);
    // Mirror of Options(): ExtensionText is filled only when the Shift-JIS form cannot carry the
    // text, so it takes precedence when present.
    extension_ = new QLineEdit(defaults.ExtensionText.empty()
                                   ? FromCp932(defaults.Extension)
                                   : QString::fromStdString(defaults.ExtensionText));
    extension_->setObjectName(QStringLiteral("edKaku"));
    extension_->setFixedWidth(80);
    AddPage(texts::kTabExtension, {texts::kNoteExtension1, texts::kNoteExtension2}, QString(),
            Column({filterByExtension_, extension_}), QStringLiteral("Button5"));
    AddPage(texts::kTabFilters, {texts::kNoteFilters}, QString(), FiltersPage(),
            QStringLiteral("Button6"));

    // The window is as large as the classic layout where its pages fit, and
    // grows where they need more (the order page's six choices and the file
    // order box), so that no two rows overlap.
    setFixedSize(std::max(kWidth, minimumSizeHint().width()),
                 std::max(kHeight, minimumSizeHint().height()));
    CenterOnScreen(*this);
}

// Names and paths as lists separated by ';', sizes with an optional K, M or
// G (units of 1024), dates as yyyy-mm-dd (local midnight), or the last N days
// (as the CLI's --newer 7d).
QWidget* OptionsDialog::FiltersPage()
{
    const listing::ListingOptions defaults;
    // The placeholder is only a grey hint. An untouched field still has an empty text and
    // therefore sets no filter.
    auto edit = [](const char* name, const QString& placeholder) {
        auto* line = new QLineEdit;
        line->setObjectName(QLatin1String(name));
        line->setPlaceholderText(placeholder);
        return line;
    };
    namePatterns_ = edit("nameFilter", QStringLiteral("*.txt;*.pdf"));
    excludeNamePatterns_ = edit("excludeNameFilter", QStringLiteral("*.tmp"));
    minSize_ = edit("minSize", QStringLiteral("10K"));
    maxSize_ = edit("maxSize", QStringLiteral("10M"));
    newerThan_ = edit("newerThan", QStringLiteral("2026-01-01"));
    olderThan_ = edit("olderThan", QStringLiteral("2026-12-31"));
    excludedPaths_ = edit("excludePaths", QStringLiteral("sub/tmp"));
    lastDays_ = new QSpinBox;
    lastDays_->setObjectName(QStringLiteral("lastDays"));
    // Zero is the minimum, which Qt shows as the special text "-"; ReadFilters takes it as no
    // limit by days.
    lastDays_->setRange(0, 36500);
    lastDays_->setSpecialValueText(QStringLiteral("-"));
    listHidden_ = new QCheckBox(texts::kFilterHidden);
    listHidden_->setObjectName(QStringLiteral("listHidden"));
    listHidden_->setChecked(defaults.ListHidden);
    oneFileSystem_ = new QCheckBox(texts::kFilterOneFileSystem);
    oneFileSystem_->setObjectName(QStringLiteral("oneFileSystem"));
    checksum_ = new QComboBox;
    checksum_->setObjectName(QStringLiteral("checksum"));
    // The position in this list is stored directly as options.Checksum, so reordering the items
    // changes what a selection means.
    for (const QString& item : texts::kChecksumItems)
        checksum_->addItem(item);

    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(3);
    int row = 0;
    // Adds one labelled row and moves on to the next. A single widget spans columns 1 to 3; a pair
    // goes into columns 1 and 3 with a label between them. The size row, for example, is row 2,
    // with minSize_ in column 1 and maxSize_ in column 3.
    auto line = [&](const QString& label, QWidget* first, QWidget* second = nullptr) {
        grid->addWidget(new QLabel(label), row, 0);
        if (second == nullptr) {
            grid->addWidget(first, row++, 1, 1, 3);
            return;
        }
        grid->addWidget(first, row, 1);
        grid->addWidget(new QLabel(texts::kFilterSizeTo), row, 2);
        grid->addWidget(second, row++, 3);
    };
    line(texts::kFilterName, namePatterns_);
    line(texts::kFilterExcludeName, excludeNamePatterns_);
    line(texts::kFilterSize, minSize_, maxSize_);
    line(texts::kFilterDate, newerThan_, olderThan_);
    line(texts::kFilterLastDays, lastDays_);
    line(texts::kFilterExcludePaths, excludedPaths_);
    // The check boxes carry their own text, so they span all four columns and bypass the helper,
    // advancing the row themselves.
    grid->addWidget(listHidden_, row++, 0, 1, 4);
    grid->addWidget(oneFileSystem_, row++, 0, 1, 4);
    line(texts::kFilterChecksum, checksum_);
    return page;
}

namespace {

// Splits at ';', trims each item and drops blank ones: "*.txt; ;*.pdf" gives "*.txt" and "*.pdf".
// The items are UTF-8, unlike the Shift-JIS Extension and CustomSeparator.
std::vector<std::string> ListOf(const QString& text)
{
    std::vector<std::string> items;
    for (const QString& item : text.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!item.trimmed().isEmpty())
            items.push_back(item.trimmed().toStdString());
    return items;
}

// "", "1024", "10K", "1.5M", "2G": nothing for an empty text; false when it
// cannot be read.
bool ReadSize(const QString& text, std::optional<std::int64_t>& size)
{
    QString number = text.trimmed().toUpper();
    // Cleared before anything can fail, so an empty or unreadable text never leaves an earlier
    // value behind.
    size.reset();
    if (number.isEmpty())
        return true;
    // Without a suffix the number counts bytes. The text is in upper case by now, so "10k" is read
    // like "10K".
    double unit = 1;
    if (number.endsWith(QLatin1Char('K')) || number.endsWith(QLatin1Char('M')) ||
        number.endsWith(QLatin1Char('G'))) {
        const QChar suffix = number.back();
        unit = suffix == QLatin1Char('K')   ? 1024.0
               : suffix == QLatin1Char('M') ? 1048576.0
                                            : 1073741824.0;
        number.chop(1);
    }
    // A suffix alone, such as "K", leaves an empty number here and is refused, as are negative
    // values.
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok || value < 0)
        return false;
    // Fractions are applied before the cut to whole bytes: "1.5M" is 1.5 * 1048576 = 1572864.
    size = static_cast<std::int64_t>(value * unit);
    return true;
}

// "yyyy-mm-dd" as local midnight.
bool ReadDate(const QString& text, std::optional<std::time_t>& time)
{
    time.reset();
    if (text.trimmed().isEmpty())
        return true;
    // A date that does not exist, such as 2026-02-30, comes back invalid and counts as unreadable
    // rather than being shifted to a nearby day.
    const QDate date = QDate::fromString(text.trimmed(), Qt::ISODate);
    if (!date.isValid())
        return false;
    time = static_cast<std::time_t>(date.startOfDay().toSecsSinceEpoch());
    return true;
}

} // namespace

// Fills the filter part of the options and returns false when a size or date cannot be read.
// Options() ignores the result, while ConfirmClose uses it to keep the dialog open.
bool OptionsDialog::ReadFilters(listing::ListingOptions& options) const
{
    options.NamePatterns = ListOf(namePatterns_->text());
    options.ExcludeNamePatterns = ListOf(excludeNamePatterns_->text());
    options.ExcludedPaths = ListOf(excludedPaths_->text());
    options.ListHidden = listHidden_->isChecked();
    options.OneFileSystem = oneFileSystem_->isChecked();
    options.Checksum = checksum_->currentIndex();
    // The chain stops at the first unreadable field, so the fields after it are not read and keep
    // the values the caller passed in.
    bool readable = ReadSize(minSize_->text(), options.MinSize) &&
                    ReadSize(maxSize_->text(), options.MaxSize) &&
                    ReadDate(newerThan_->text(), options.NewerThan) &&
                    ReadDate(olderThan_->text(), options.OlderThan);
    // The last N days: N times 24 hours before now, as the CLI's "7d".
    if (lastDays_->value() > 0) {
        // Counted from the moment of the call, so the bound moves between calls: 7 days is 7 *
        // 86400 = 604800 seconds back.
        const std::time_t since =
            std::time(nullptr) - static_cast<std::time_t>(lastDays_->value()) * 86400;
        // The later of the two bounds wins. On 10 March with 7 days, a typed 1 January gives way
        // to 3 March, while a typed 8 March stays.
        if (!options.NewerThan || *options.NewerThan < since)
            options.NewerThan = since;
    }
    return readable;
}

// Appends a tab with a raised note panel on top and, below it, the controls beside a closing
// button. The new tab's index is the number of earlier calls, so a page inserted in between shifts
// those after it.
QWidget* OptionsDialog::AddPage(const QString& caption, const QStringList& notes,
                                const QString& smallNote, QWidget* controls,
                                const QString& buttonName)
{
    ++pageCount_;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet%1").arg(pageCount_));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("Panel%1").arg(pageCount_));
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
    // Buttons in a QDialog are auto-default by default; without this, Enter in a line edit could
    // press the button and close the dialog.
    button->setAutoDefault(false);
    // For a visible dialog, close() leads through reject() to done(), so the button undergoes the
    // same checks as Escape. The dialog result is therefore Rejected even here, and the choices
    // have to be read through Options().
    connect(button, &QPushButton::clicked, this, &QWidget::close);
    auto* row = new QHBoxLayout;
    row->addWidget(controls, 1);
    row->addWidget(button, 0, Qt::AlignBottom);
    layout->addLayout(row, 1);

    pages_->addTab(page, caption);
    return page;
}

// Can be called at any time, also while a filter field is unreadable; that filter and the sizes
// and dates read after it are then left unset, apart from the bound by days.
listing::ListingOptions OptionsDialog::Options() const
{
    listing::ListingOptions options;
    options.Order = static_cast<listing::ListOrder>(orderGroup_->ItemIndex());
    options.Separator = static_cast<listing::SeparatorKind>(separatorGroup_->ItemIndex());
    options.CustomSeparator = ToCp932(customSeparator_->text());
    options.Fields = static_cast<listing::ListFields>(fieldsGroup_->ItemIndex());
    options.PdfAfterList = pdfAfterList_->isChecked();
    options.FilterByExtension = filterByExtension_->isChecked();
    options.Extension = ToCp932(extension_->text());
    // A character without a Shift-JIS form would be '?', a wildcard.
    options.ExtensionText = FromCp932(options.Extension) != extension_->text()
                                ? extension_->text().toStdString()
                                : std::string();
    options.Encoding = static_cast<listing::ListEncoding>(encodingGroup_->ItemIndex());
    options.SortFiles = sortFiles_->isChecked();
    ReadFilters(options);
    return options;
}

// The Page values must follow the order of the AddPage calls in the constructor, since they are
// used as tab indexes.
void OptionsDialog::ShowPage(Page page)
{
    pages_->setCurrentIndex(static_cast<int>(page));
}

bool OptionsDialog::ConfirmClose()
{
    // An empty text matters only while the custom choice is selected. It is not trimmed, so a
    // single blank passes as a separator.
    if (separatorGroup_->ItemIndex() == static_cast<int>(listing::SeparatorKind::Custom) &&
        customSeparator_->text().isEmpty()) {
        dialogs_.ShowMessage(this, texts::kNeedSeparator);
        return false;
    }
    // A trial read whose options are thrown away; only its success counts. The filters page is
    // brought forward first, so the field in question is visible behind the message.
    if (listing::ListingOptions options; !ReadFilters(options)) {
        ShowPage(Page::Filters);
        dialogs_.ShowMessage(this, texts::kBadFilter);
        return false;
    }
    return true;
}

// Every way of closing (a "決定" button, the title bar, Escape) ends here.
void OptionsDialog::done(int result)
{
    // When the check refuses, QDialog::done is not reached: the dialog stays visible, its modal
    // loop goes on and the entered values are kept.
    if (ConfirmClose())
        QDialog::done(result);
}

} // namespace quillrow::app
