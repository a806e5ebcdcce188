/*
 * Edits the page setup of the PDF export and keeps it in QSettings between runs.
 * RememberedPageSetup reads the stored values and RememberPageSetup writes them, under the same
 * keys in one group. The dialog fills its controls from a given setup, Setup reads them back, and
 * accept stores the result only when exporter::GeometryOf takes it. The same check runs on
 * loading, so a caller gets either a setup that passed it or the default. Unset margins and lines
 * per page need care: the store, the controls and PageSetup mark them in different ways.
 */
#include "app/windows/PdfPageDialog.h"

#include "app/UiTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>

namespace quillrow::app {
namespace {

using exporter::Paper;

// QSettings cannot be copied; the returned temporary is built directly in the caller's variable.
QSettings Store()
{
    return QSettings(QStringLiteral("Quillrow"), QStringLiteral("Quillrow"));
}

// The index in this array is the index in the combo box, so the order must match
// texts::kPaperItems. The assertion below checks only that the lengths agree.
const Paper kPapers[] = {Paper::Seed, Paper::A4, Paper::A3, Paper::B5, Paper::Letter, Paper::Legal};
static_assert(std::size(kPapers) == std::size(texts::kPaperItems));

// A tab splits a header into its parts; the line edit shows it as "\t".
QString Shown(const std::string& text)
{
    return QString::fromStdString(text).replace(QLatin1Char('\t'), QStringLiteral("\\t"));
}

// The reverse of Shown: a typed backslash and t become one tab. It works on a copy because replace
// changes the string in place.
std::string Taken(const QString& text)
{
    return QString(text).replace(QStringLiteral("\\t"), QStringLiteral("\t")).toStdString();
}

} // namespace

exporter::PageSetup RememberedPageSetup()
{
    QSettings store = Store();
    store.beginGroup(QStringLiteral("pdf"));
    exporter::PageSetup setup;
    // A missing or unknown paper name falls back to Seed and does not fail the load.
    setup.Paper =
        exporter::PaperByName(store.value(QStringLiteral("paper")).toString().toStdString())
            .value_or(Paper::Seed);
    setup.Landscape = store.value(QStringLiteral("landscape"), false).toBool();
    // Only a stored key sets the margins. Zero is a valid margin, so it cannot stand for "not set"
    // as it does for the lines per page below.
    if (store.contains(QStringLiteral("margins")))
        setup.MarginsMm = store.value(QStringLiteral("margins")).toDouble();
    setup.FontSize = store.value(QStringLiteral("fontSize"), 12.0).toFloat();
    if (const int lines = store.value(QStringLiteral("linesPerPage"), 0).toInt(); lines > 0)
        setup.LinesPerPage = lines;
    setup.Header = store.value(QStringLiteral("header")).toString().toStdString();
    setup.Footer = store.value(QStringLiteral("footer")).toString().toStdString();
    setup.Wrap = store.value(QStringLiteral("wrap"), false).toBool();
    setup.EmbedFonts = store.value(QStringLiteral("embedFonts"), false).toBool();
    // A remembered setup that no longer makes a page gives way to the default.
    try {
        // Called only for its exception; the geometry itself is not used here.
        exporter::GeometryOf(setup);
    } catch (const exporter::EPageSetupError&) {
        // The whole setup is dropped, not just one value, since the values fail in combination.
        return {};
    }
    return setup;
}

void RememberPageSetup(const exporter::PageSetup& setup)
{
    QSettings store = Store();
    store.beginGroup(QStringLiteral("pdf"));
    store.setValue(QStringLiteral("paper"), QString::fromLatin1(exporter::PaperName(setup.Paper)));
    store.setValue(QStringLiteral("landscape"), setup.Landscape);
    // Removing the key keeps an earlier margin from coming back on the next load.
    if (setup.MarginsMm)
        store.setValue(QStringLiteral("margins"), *setup.MarginsMm);
    else
        store.remove(QStringLiteral("margins"));
    store.setValue(QStringLiteral("fontSize"), static_cast<double>(setup.FontSize));
    // Zero is written for "not set"; loading takes only numbers above zero.
    store.setValue(QStringLiteral("linesPerPage"), setup.LinesPerPage.value_or(0));
    store.setValue(QStringLiteral("header"), QString::fromStdString(setup.Header));
    store.setValue(QStringLiteral("footer"), QString::fromStdString(setup.Footer));
    store.setValue(QStringLiteral("wrap"), setup.Wrap);
    store.setValue(QStringLiteral("embedFonts"), setup.EmbedFonts);
}

// The time is read at the call, so fields made earlier keep their old time. The braces fill file,
// folder and date by position.
exporter::PageFields ExportFields(const QString& file, const QString& folder)
{
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm"));
    return {file.toStdString(), folder.toStdString(), now.toStdString()};
}

PdfPageDialog::PdfPageDialog(const exporter::PageSetup& setup, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PdfPageDialog"));
    setWindowTitle(texts::kPageSetupCaption);
    paper_ = new QComboBox;
    paper_->setObjectName(QStringLiteral("paper"));
    for (std::size_t i = 0; i < std::size(kPapers); ++i) {
        paper_->addItem(texts::kPaperItems[i]);
        // A paper that is not in kPapers would leave the first entry selected.
        if (kPapers[i] == setup.Paper)
            paper_->setCurrentIndex(static_cast<int>(i));
    }
    landscape_ = new QCheckBox(texts::kLandscape);
    landscape_->setObjectName(QStringLiteral("landscape"));
    landscape_->setChecked(setup.Landscape);
    ownMargins_ = new QCheckBox(texts::kOwnMargins);
    ownMargins_->setObjectName(QStringLiteral("ownMargins"));
    ownMargins_->setChecked(setup.MarginsMm.has_value());
    margins_ = new QDoubleSpinBox;
    margins_->setObjectName(QStringLiteral("margins"));
    margins_->setRange(0, 100);
    margins_->setDecimals(1);
    // The box shows 11.3 when no margin is set, but Setup ignores that number until the check box
    // is on.
    margins_->setValue(setup.MarginsMm.value_or(11.3));
    // The state is set by hand because the check box was filled before the connection existed and
    // sends no signal for it.
    margins_->setEnabled(ownMargins_->isChecked());
    connect(ownMargins_, &QCheckBox::toggled, margins_, &QWidget::setEnabled);
    fontSize_ = new QDoubleSpinBox;
    fontSize_->setObjectName(QStringLiteral("fontSize"));
    fontSize_->setRange(4, 72);
    fontSize_->setDecimals(1);
    // The spin box clamps to its range: a setup with 100 points would show, and be read back, as
    // 72.
    fontSize_->setValue(setup.FontSize);
    linesPerPage_ = new QSpinBox;
    linesPerPage_->setObjectName(QStringLiteral("linesPerPage"));
    linesPerPage_->setRange(0, 500);
    // The special text replaces the number at the minimum, here 0, which Setup reads as "not set".
    linesPerPage_->setSpecialValueText(texts::kLinesFromPaper);
    linesPerPage_->setValue(setup.LinesPerPage.value_or(0));
    header_ = new QLineEdit(Shown(setup.Header));
    header_->setObjectName(QStringLiteral("header"));
    header_->setPlaceholderText(texts::kHeaderExample);
    footer_ = new QLineEdit(Shown(setup.Footer));
    footer_->setObjectName(QStringLiteral("footer"));
    footer_->setPlaceholderText(texts::kFooterExample);
    wrap_ = new QCheckBox(texts::kWrapLongLines);
    wrap_->setObjectName(QStringLiteral("wrap"));
    wrap_->setChecked(setup.Wrap);
    embedFonts_ = new QCheckBox(texts::kEmbedFonts);
    embedFonts_->setObjectName(QStringLiteral("embedFonts"));
    embedFonts_->setChecked(setup.EmbedFonts);

    auto* form = new QFormLayout;
    form->addRow(texts::kPaperLabel, paper_);
    form->addRow(QString(), landscape_);
    // The check box takes the place of the row's label, next to the value it switches on.
    form->addRow(ownMargins_, margins_);
    form->addRow(texts::kFontSizeLabel, fontSize_);
    form->addRow(texts::kLinesPerPageLabel, linesPerPage_);
    form->addRow(texts::kHeaderLabel, header_);
    form->addRow(texts::kFooterLabel, footer_);
    form->addRow(QString(), wrap_);
    form->addRow(QString(), embedFonts_);
    auto* fields = new QLabel(texts::kPageFieldsNote);
    fields->setWordWrap(true);
    error_ = new QLabel;
    error_->setObjectName(QStringLiteral("setupError"));
    error_->setStyleSheet(QStringLiteral("color: #b00000"));
    error_->setWordWrap(true);
    error_->hide();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // accept is virtual, so OK runs the override below with its check, although the base class is
    // named here.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(fields);
    layout->addWidget(error_);
    layout->addWidget(buttons);
}

exporter::PageSetup PdfPageDialog::Setup() const
{
    exporter::PageSetup setup;
    // currentIndex is -1 when nothing is selected; max turns that into the first paper.
    setup.Paper = kPapers[std::max(0, paper_->currentIndex())];
    setup.Landscape = landscape_->isChecked();
    if (ownMargins_->isChecked())
        setup.MarginsMm = margins_->value();
    setup.FontSize = static_cast<float>(fontSize_->value());
    if (linesPerPage_->value() > 0)
        setup.LinesPerPage = linesPerPage_->value();
    setup.Header = Taken(header_->text());
    setup.Footer = Taken(footer_->text());
    setup.Wrap = wrap_->isChecked();
    setup.EmbedFonts = embedFonts_->isChecked();
    return setup;
}

// Nothing is stored on Cancel, nor on a setup that fails the check.
void PdfPageDialog::accept()
{
    try {
        exporter::GeometryOf(Setup());
    } catch (const exporter::EPageSetupError& e) {
        error_->setText(QString::fromUtf8(e.what()));
        error_->show();
        // Returning without QDialog::accept keeps the window open with the message showing, so the
        // values can be corrected.
        return;
    }
    RememberPageSetup(Setup());
    QDialog::accept();
}

} // namespace quillrow::app
