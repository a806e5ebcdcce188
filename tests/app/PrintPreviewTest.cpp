// The preview of the PDF export: its pages painted on screen against the
// written PDF as poppler draws it at 72 dots per inch, paging, zoom and the
// design view, and the first page of a very long list.

#include "AppFixture.h"
#include "app/widgets/ReportPainter.h"
#include "app/widgets/ReportView.h"
#include "app/windows/PdfPageDialog.h"
#include "app/windows/PrintPreviewWindow.h"
#include "export/TextExporter.h"
#include "export/TextPdfExport.h"
#include "export/Utf8TextPdfExport.h"
#include "pdf/PdfClock.h"
#include "platform/CodePage.h"
#include "report/PRLayoutPanel.h"
#include "report/PRText.h"
#include "report/PReport.h"
#include "report/TextItemLayout.h"
#include "support/Command.h"
#include "support/Files.h"
#include "support/PdfFiles.h"
#include "support/TempFolder.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QtMath>
#include <cmath>
#include <map>

using namespace quillrow;
using namespace quillrow::testing;

namespace {

// Ink: what is clearly darker than the paper in either picture.
bool Ink(const QImage& image, int x, int y)
{
    // qGray weighs the channels into 0 to 255, so a pixel counts as ink only in the darker half
    // and the pale fringe of smoothed glyph edges is ignored. x and y must lie inside the image.
    return qGray(image.pixel(x, y)) < 128;
}

// The ink of one printed line, within the band of rows its characters can
// reach: top and bottom rows, first and last columns, and which columns.
struct LineInk {
    // -1 means no ink was found. The first inked pixel sets all four together, so a test of top
    // alone tells whether the band is empty.
    int top = -1, bottom = -1, left = -1, right = -1;
    std::vector<bool> columns;
};

// Both row limits are inclusive and are clamped to the picture, so a band may reach past its
// edges. A band without ink keeps the four -1 values and a full-width vector of false.
LineInk InkIn(const QImage& image, int firstRow, int lastRow)
{
    LineInk ink;
    ink.columns.assign(static_cast<std::size_t>(image.width()), false);
    for (int y = std::max(firstRow, 0); y <= std::min(lastRow, image.height() - 1); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!Ink(image, x, y))
                continue;
            ink.columns[static_cast<std::size_t>(x)] = true;
            // Rows are walked downwards, so the first hit fixes the top and each later one may
            // overwrite the bottom.
            if (ink.top < 0)
                ink.top = y;
            ink.bottom = y;
            // The left edge needs its own test for -1, since a plain minimum would stay at -1. The
            // right edge does not, because every column is greater than -1.
            ink.left = ink.left < 0 ? x : std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
        }
    }
    return ink;
}

// Inked columns of one picture with no ink within `slack` columns in the other.
int UnmatchedColumns(const LineInk& a, const LineInk& b, int slack)
{
    // This looks in one direction only, so a full comparison calls it twice with the arguments
    // swapped. Both pictures must have the same width, because the width of `a` also bounds the
    // index into `b`. With slack 1, ink at column 10 is matched by ink at 9, 10 or 11; ink at 12
    // leaves it unmatched.
    int unmatched = 0;
    const int width = static_cast<int>(a.columns.size());
    for (int x = 0; x < width; ++x) {
        if (!a.columns[static_cast<std::size_t>(x)])
            continue;
        bool found = false;
        for (int d = -slack; d <= slack && !found; ++d)
            found = x + d >= 0 && x + d < width && b.columns[static_cast<std::size_t>(x + d)];
        unmatched += found ? 0 : 1;
    }
    return unmatched;
}

// A line's characters without blanks, with the few characters poppler reads
// back as other code points for the Japanese character collection.
QString Comparable(QString text)
{
    // The same replacements run on the expected text and on the text read back, so it does not
    // matter which side holds which form of a character.
    text.replace(QChar(0x0332), QLatin1Char('_'));
    text.replace(QChar(0x00A5), QLatin1Char('\\'));
    text.replace(QChar(0x203E), QLatin1Char('~'));
    text.replace(QChar(0x301C), QChar(0xFF5E));
    // Without the Unicode properties option, \s does not match the ideographic space U+3000, so
    // that character stays in the result. pageSetupPageMatchesTheReader removes it separately.
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

// `page` counts from 1, as poppler does, while PrintPreviewWindow::ShowPage counts from 0. At 72
// dots per inch one pixel is one point, which fits RenderPageImage at scale 1.0. With -singlefile
// the output is named exactly prefix.png, without a page number, so a second call in the same
// folder overwrites the first picture; the returned image is already in memory by then.
QImage ReaderPage(const std::string& pdf, int page, const TempFolder& dir)
{
    const std::string prefix = dir / "reader";
    const std::string p = std::to_string(page);
    const auto r = RunCommand("pdftoppm -q -r 72 -png -singlefile -f " + p + " -l " + p + " " +
                              Quote(pdf) + " " + Quote(prefix));
    // A failed run gives a null image, which callers notice through isNull or through the
    // comparison of sizes.
    if (r.status != 0)
        return {};
    return QImage(QString::fromStdString(prefix + ".png")).convertToFormat(QImage::Format_RGB32);
}

// Compares the screen picture of a page holding one text item in `rect` with
// the reader's picture of the same page: the same characters on each line,
// every line's ink starting on the same row and at the same column within 1
// pixel (2 when the reader draws with another face). When the reader draws
// with the same face as the screen (sameGlyphs), also the bottom row, the
// last column and every inked column within 1 pixel.
void CompareWithReader(const report::TPRText& item, report::Rect rect, const QImage& screen,
                       const QImage& reader, const std::string& readerText, bool sameGlyphs)
{
    // The sizes come first because the ink comparison below uses the same rows and columns in both
    // pictures. A failing check returns from this helper only, not from the test that called it,
    // so calls to it stand last in their tests.
    QCOMPARE(screen.size(), reader.size());
    // The variable holds the beginning of a file name, not a folder: a value of out/a gives
    // out/a-screen.png and out/a-reader.png. Each comparison overwrites the pictures of the one
    // before.
    if (qEnvironmentVariableIsSet("QUILLROW_KEEP_PICTURES")) {
        const QString keep = qEnvironmentVariable("QUILLROW_KEEP_PICTURES");
        screen.save(keep + QStringLiteral("-screen.png"));
        reader.save(keep + QStringLiteral("-reader.png"));
    }
    // The rows are laid out again here from the item and `rect`, so `rect` must be the area in
    // which the page really places the item. Line tops are relative to it.
    const report::TextItemLayout layout = report::LayOutTextItem(item, rect);
    QStringList shown;
    // Rows that are blank after Comparable are dropped on both sides, so an empty row needs no
    // counterpart. The remaining rows must agree in text, number and order.
    for (const auto& line : layout.Lines)
        if (!Comparable(app::FromCp932(layout.LineText(line))).isEmpty())
            shown << Comparable(app::FromCp932(layout.LineText(line)));
    QStringList read;
    for (const QString& line : QString::fromStdString(readerText).split(QLatin1Char('\n')))
        if (!Comparable(line).isEmpty())
            read << Comparable(line);
    QCOMPARE(shown, read);

    const double size = item.FontSize();
    for (const auto& line : layout.Lines) {
        // The baseline lies 0.85 of the font size below the top of the line, and the band runs
        // from 0.95 of the size above it to 0.2 below. For size 14, rect.Top 33 and line.Top 0 the
        // baseline is 44.9 and the band covers rows 32 to 47. With a leading of 19 the next band
        // starts at row 51, so neighbouring lines do not mix.
        const double baseline = rect.Top + line.Top + 0.85 * size;
        const int first = static_cast<int>(std::ceil(baseline - 0.95 * size));
        const int last = static_cast<int>(std::floor(baseline + 0.2 * size));
        const LineInk a = InkIn(screen, first, last);
        const LineInk b = InkIn(reader, first, last);
        const QString where =
            QStringLiteral("line at %1: ").arg(baseline) + app::FromCp932(layout.LineText(line));
        // A line must have ink in both pictures or in neither. Only then do the positions mean
        // anything, as a blank line leaves them all at -1.
        QVERIFY2((a.top < 0) == (b.top < 0), qPrintable(where));
        if (a.top < 0)
            continue;
        QVERIFY2(std::abs(a.top - b.top) <= 1,
                 qPrintable(where + QStringLiteral(" top %1 / %2").arg(a.top).arg(b.top)));
        // A substitute face draws the line's first character with its own side
        // bearing: し starts 0.15 em from the pen in IPAPGothic but 0.27 em in
        // the full-width face poppler takes instead (1.7 pixels at 14 points).
        const int leftSlack = sameGlyphs ? 1 : 2;
        QVERIFY2(std::abs(a.left - b.left) <= leftSlack,
                 qPrintable(where + QStringLiteral(" left %1 / %2").arg(a.left).arg(b.left)));
        // With a substitute face the glyph shapes and widths differ, so the checks on bottom,
        // right edge and columns hold only for equal glyphs.
        if (!sameGlyphs)
            continue;
        QVERIFY2(std::abs(a.bottom - b.bottom) <= 1,
                 qPrintable(where + QStringLiteral(" bottom %1 / %2").arg(a.bottom).arg(b.bottom)));
        QVERIFY2(std::abs(a.right - b.right) <= 1,
                 qPrintable(where + QStringLiteral(" right %1 / %2").arg(a.right).arg(b.right)));
        // Both directions are needed: the first finds strokes that only the screen has, the second
        // finds strokes that only the reader has.
        const int missing = UnmatchedColumns(a, b, 1) + UnmatchedColumns(b, a, 1);
        QVERIFY2(missing == 0, qPrintable(where + QStringLiteral(" %1 columns").arg(missing)));
    }
}

// Builds a list in code page 932: a heading, then a folder row at 1, 11, 21 and so on, and file
// rows between them. The size column depends on the index, so row 2 ends in 48213 + 2 * 7 = 48227,
// which keeps the file rows distinct and shows up a shifted page.
std::vector<std::string> SampleList(std::size_t count)
{
    std::vector<std::string> lines{Sjis("検索指定ディレクトリ： /home/user/2024年度_営業資料")};
    for (std::size_t i = 1; i < count; ++i) {
        if (i % 10 == 1) {
            lines.push_back(Sjis("/home/user/2024年度_営業資料/データ") + std::to_string(i));
            continue;
        }
        lines.push_back(Sjis("\t見積書_株式会社サンプル(") + std::to_string(i) +
                        Sjis(").xlsx\t2024/03/11 10:20:30\t") + std::to_string(48213 + i * 7));
    }
    // These fixed positions require a count of at least 59. At 50 rows a page, the overlong row
    // falls on the first page, and the empty row and the full-width row fall on the second, which
    // is the page compared with the reader.
    lines[5] = "   leading spaces and a very long line " + std::string(120, 'W') + " cut here";
    lines[57] = "";
    lines[58] = Sjis("全角文字だけの行、ここまで。ＡＢＣ１２３～￥");
    return lines;
}

// The fetcher keeps a reference, so the list must outlive the window that uses it and must not be
// a temporary. It does no range check: first + count may not exceed the size of the list. Each
// call copies only the rows asked for.
app::PreviewLineFetcher FetchFrom(const std::vector<std::string>& lines)
{
    return [&lines](std::size_t first, std::size_t count) {
        return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(first),
                                        lines.begin() + static_cast<std::ptrdiff_t>(first + count));
    };
}

// A page like the export's with one text item client-aligned in a layout
// panel.
struct OneItemPage {
    // Declared first and owning the controls placed in it; `text` only points at the item inside
    // and is valid as long as the page lives.
    report::TPRPage page;
    report::TPRText* text;

    OneItemPage()
    {
        // The rectangle {33, 33, 563, 738} used by the tests is this page less 33 units on each
        // side: 596 - 33 = 563 and 771 - 33 = 738.
        page.SetBounds(0, 0, 596, 771);
        auto* panel = report::Control::Place(std::make_unique<report::TPRLayoutPanel>(), page);
        panel->SetAlign(report::alClient);
        text = report::Control::Place(std::make_unique<report::TPRText>(), *panel);
        text->SetAlign(report::alClient);
    }
};

} // namespace

// Each private slot is one test, run by Qt Test in the order of declaration, with initTestCase
// called once before them. Except for the application fixture in the two menu tests, a test builds
// its own window, view or page, so none relies on the state another has left.
class PrintPreviewTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { PrepareTests(); }

    // The second page of a list as the preview shows it, at one pixel a
    // unit, against the written PDF's second page.
    void exportPageMatchesTheReader()
    {
        TempFolder dir;
        const std::vector<std::string> lines = SampleList(120);
        const std::string pdf = dir / "list.pdf";
        exporter::NullExportProgress progress;
        exporter::ExportTextToPdf(lines, pdf, progress);

        // The window fetches rows from `lines` whenever a page is shown, so the list is declared
        // before it and destroyed after it.
        app::PrintPreviewWindow window(lines.size(), FetchFrom(lines));
        // At 50 rows a page, 120 rows make pages of 50, 50 and 20.
        QCOMPARE(window.PageCount(), std::size_t{3});
        // Index 1 is the second page here; the same page is number 2 for ReaderPage and PageText
        // below.
        window.ShowPage(1);
        const QImage screen = app::RenderPageImage(window.Page(), 1.0, false);
        const QImage reader = ReaderPage(pdf, 2, dir);
        QVERIFY(!reader.isNull());
        // The page holds a layout panel as its first control, and the panel holds the text item as
        // its first control.
        const auto& item = *dynamic_cast<report::TPRText*>(
            window.Page().Controls().front()->Controls().front().get());
        // Row 50 opens the second page. Checking it first tells a wrong page apart from a drawing
        // difference.
        QCOMPARE(item.Lines().front(), lines[50]);
        CompareWithReader(item, {33, 33, 563, 738}, screen, reader, PageText(pdf, 2, "-raw"), true);
    }

    // A UTF-8 list with names outside code page 932: the preview draws the
    // rows and characters the PDF holds (café, 😀, U+FFFD, not '?'), each
    // row's ink where the reader puts it.
    void utf8PageMatchesTheReader()
    {
        TempFolder dir;
        std::vector<std::string> lines;
        // Sixty rows put indexes 50 to 59 on the second page, so the special rows set below at 51
        // to 54 are all on the page that is compared.
        for (int i = 0; i < 60; ++i)
            lines.push_back("\t見積書_" + std::to_string(i) + ".xlsx\t2024/03/11 10:20:30\t" +
                            std::to_string(48213 + i * 7));
        lines[51] = "\tcafé 😀 Ελληνικά Русский 한국어 𠮷野家.txt";
        lines[52] = "\tbad\xEF\xBF\xBDname.bin";
        // Too long for one row, so the preview and the PDF have to cut it after the same
        // character.
        lines[53] = "a long line " + std::string(150, 'W') + " cut";
        lines[54] = "";
        const std::string pdf = dir / "utf8.pdf";
        exporter::NullExportProgress progress;
        exporter::ExportUtf8TextToPdf(lines, pdf, progress);

        // The two empty arguments are the page setup and the page fields, left at their defaults.
        app::PrintPreviewWindow window(lines.size(), FetchFrom(lines), listing::ListEncoding::Utf8,
                                       {}, {});
        window.ShowPage(1);
        // For a UTF-8 list the rows are read from Placed() rather than from a text item, and the
        // same rows are handed to RenderPageImage further down.
        const auto& placed = window.Placed();
        QStringList shown;
        for (const auto& line : placed) {
            QString text;
            for (const auto& c : line.Chars)
                text += QString::fromStdString(c.Text);
            if (!Comparable(text).isEmpty())
                shown << Comparable(text);
        }
        // Comparing the two sides alone would not notice a character lost in both, so the expected
        // names are looked for first. They are written without blanks because Comparable has
        // removed them.
        QVERIFY(shown.join(QString()).contains(QStringLiteral("café😀ΕλληνικάРусский한국어𠮷野家")));
        QVERIFY(shown.join(QString()).contains(QStringLiteral("bad\uFFFDname")));
        QStringList read;
        for (const QString& line :
             QString::fromStdString(PageText(pdf, 2, "-raw")).split(QLatin1Char('\n')))
            if (!Comparable(line).isEmpty())
                read << Comparable(line);
        QCOMPARE(shown, read);

        const QImage screen = app::RenderPageImage(window.Page(), 1.0, false, placed);
        const QImage reader = ReaderPage(pdf, 2, dir);
        QCOMPARE(screen.size(), reader.size());
        if (qEnvironmentVariableIsSet("QUILLROW_KEEP_PICTURES")) {
            screen.save(qEnvironmentVariable("QUILLROW_KEEP_PICTURES") + "-utf8-screen.png");
            reader.save(qEnvironmentVariable("QUILLROW_KEEP_PICTURES") + "-utf8-reader.png");
        }
        for (const auto& line : placed) {
            // This is the same band as in CompareWithReader, but each placed line carries its own
            // baseline and font size, so nothing has to be derived from a line top.
            const int first = static_cast<int>(std::ceil(line.Baseline - 0.95 * line.FontSize));
            const int last = static_cast<int>(std::floor(line.Baseline + 0.2 * line.FontSize));
            const LineInk a = InkIn(screen, first, last);
            const LineInk b = InkIn(reader, first, last);
            const QString where = QStringLiteral("line at %1").arg(line.Baseline);
            QVERIFY2((a.top < 0) == (b.top < 0), qPrintable(where));
            if (a.top < 0)
                continue;
            QVERIFY2(std::abs(a.left - b.left) <= 1,
                     qPrintable(where + QStringLiteral(" left %1 / %2").arg(a.left).arg(b.left)));
            // The right edge gets one pixel more than the left one.
            QVERIFY2(
                std::abs(a.right - b.right) <= 2,
                qPrintable(where + QStringLiteral(" right %1 / %2").arg(a.right).arg(b.right)));
        }
    }

    // With a page setup (A4 landscape, 10 points, header and footer fields,
    // wrapping) the preview shows the second page as the PDF prints it, in
    // both encodings: the same rows, header and footer, each row's ink where
    // the reader puts it.
    void pageSetupPageMatchesTheReader()
    {
        exporter::PageSetup setup;
        setup.Paper = exporter::Paper::A4;
        setup.Landscape = true;
        setup.FontSize = 10;
        setup.Header = "{file}\t{date}";
        setup.Footer = "{page} / {pages}";
        setup.Wrap = true;
        const exporter::PageFields fields{"list.txt", "/home/user", "2024/05/06 07:08"};
        // Both encodings run inside one test, so a failure in the first ends it before the second
        // is tried.
        for (const auto encoding : {listing::ListEncoding::ShiftJis, listing::ListEncoding::Utf8}) {
            const bool utf8 = encoding == listing::ListEncoding::Utf8;
            std::vector<std::string> lines = SampleList(130);
            // Far wider than the page, so with Wrap set it continues on further rows and moves
            // everything after it down.
            lines[60] = Sjis("長い行：") + std::string(300, 'x') + Sjis("、終わり");
            // The finished list is converted as a whole, so both rounds print the same text and
            // differ only in encoding.
            if (utf8)
                for (std::string& line : lines)
                    line = platform::Cp932ToUtf8(line);
            TempFolder dir;
            const std::string pdf = dir / "setup.pdf";
            exporter::NullExportProgress progress;
            exporter::TextExporter(encoding, setup, fields)
                .Export(exporter::VectorLines(lines), pdf, progress);

            app::PrintPreviewWindow window(lines.size(), FetchFrom(lines), encoding, setup, fields);
            // Wrapped rows make the number of pages hard to tell from the 130 lines, so the PDF's
            // own count is the measure.
            QCOMPARE(window.PageCount(), static_cast<std::size_t>(PageCount(pdf)));
            window.ShowPage(1);
            // A common form for the two sources of text on a page: the lines in Placed() and the
            // rows laid out by the report's text item.
            struct Band {
                QString text;
                double baseline, size;
            };
            std::vector<Band> bands;
            // In the UTF-8 round these lines are the whole page. In the Shift-JIS round they are
            // the header and footer, and the list rows are added from the text item below.
            for (const auto& line : window.Placed()) {
                QString text;
                for (const auto& c : line.Chars)
                    text += QString::fromStdString(c.Text);
                bands.push_back({text, line.Baseline, line.FontSize});
            }
            if (!utf8) {
                const auto& item = *dynamic_cast<report::TPRText*>(
                    window.Page().Controls().front()->Controls().front().get());
                // The page setup changes paper and orientation, so the area is asked from the
                // page; the fixed rectangle of the other tests would be wrong here.
                const report::Rect rect = window.Page().ContentRect();
                const report::TextItemLayout laid = report::LayOutTextItem(item, rect);
                for (const auto& line : laid.Lines)
                    bands.push_back({app::FromCp932(laid.LineText(line)),
                                     rect.Top + line.Top + 0.85 * item.FontSize(),
                                     item.FontSize()});
            }
            // A reader joins the parts of a header on one baseline into one line.
            std::map<double, QString> byBaseline;
            // Bands are joined only when their baselines are exactly equal, in the order in which
            // they were collected. Two parts "ab" and "cd" on one baseline become "abcd".
            for (const Band& band : bands)
                byBaseline[band.baseline] += Comparable(band.text).remove(QChar(0x3000));
            QStringList shown, read;
            for (const auto& [baseline, text] : byBaseline)
                if (!text.isEmpty())
                    shown << text;
            for (const QString& line :
                 QString::fromStdString(PageText(pdf, 2, "-raw")).split(QLatin1Char('\n')))
                if (!Comparable(line).isEmpty())
                    read << Comparable(line).remove(QChar(0x3000));
            // The reader may return header, rows and footer in another order than the map, so both
            // lists are sorted. This checks which rows are there and how often, not their
            // sequence.
            shown.sort();
            read.sort();
            QCOMPARE(shown, read);
            // The footer "{page} / {pages}" gives "2 / 3" on this page, and Comparable removes the
            // blanks. It also shows that printed page numbers start at 1.
            QVERIFY(shown.contains(QStringLiteral("2/3")));

            // The report item paints its face at the report's screen size
            // (8 points for 10, drawn 10.67 pixels high), so only pages whose
            // rows the writer places itself are compared ink for ink.
            if (!utf8)
                continue;
            const QImage screen = app::RenderPageImage(window.Page(), 1.0, false, window.Placed());
            const QImage reader = ReaderPage(pdf, 2, dir);
            QCOMPARE(screen.size(), reader.size());
            for (const Band& band : bands) {
                const int first = static_cast<int>(std::ceil(band.baseline - 0.95 * band.size));
                const int last = static_cast<int>(std::floor(band.baseline + 0.2 * band.size));
                const LineInk a = InkIn(screen, first, last);
                const LineInk b = InkIn(reader, first, last);
                QVERIFY2((a.top < 0) == (b.top < 0), qPrintable(band.text));
                if (a.top < 0)
                    continue;
                // Only the top row and the left edge are compared here; the right edge and the
                // bottom are not.
                QVERIFY2(
                    std::abs(a.top - b.top) <= 1,
                    qPrintable(band.text + QStringLiteral(" top %1 / %2").arg(a.top).arg(b.top)));
                QVERIFY2(std::abs(a.left - b.left) <= 1,
                         qPrintable(band.text + QStringLiteral(" left %1 / %2 top %3 / %4")
                                                    .arg(a.left)
                                                    .arg(b.left)
                                                    .arg(a.top)
                                                    .arg(b.top)));
            }
        }
    }

    // A proportional face with word wrap: lines break at the same words.
    void proportionalWrapMatchesTheReader()
    {
        TempFolder dir;
        OneItemPage layout;
        report::TPRText& text = *layout.text;
        text.SetFontName(report::fnPGothic);
        text.SetFontSize(14);
        text.SetLeading(19);
        text.SetWordSpace(1.5f);
        text.SetCharSpace(0.25f);
        text.SetWordWrap(true);
        // The four texts cover breaks at Latin words, breaks at blanks in mixed Japanese text with
        // half-width kana, an empty paragraph, and a long run of W that offers no blank to break
        // at.
        text.SetLines({
            "The quick brown fox jumps over the lazy dog while the proportional face keeps "
            "every letter at its own width, so where a line breaks depends on each word.",
            Sjis("日本語の文も プロポーショナルな 字幅で 並び、空白で 区切られた 語の 前で "
                 "折り返します。ｶﾀｶﾅ ﾊﾝｶｸ も 混ぜて Mixed 半角 and 全角 words 並べる。"),
            "",
            "Tiny iii lll WWW mmm ... words, narrow and wide: illustrate WWWWWWWW at the edge "
            "of the rectangle and WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.",
        });
        const std::string pdf = dir / "wrap.pdf";
        report::TPReport report;
        // The file name is set before the document is opened, and the PDF is read only after
        // FinishDocument has completed it.
        report.SetFileName(pdf);
        report.OpenDocument();
        report.PrintPage(layout.page);
        report.FinishDocument();

        const QImage screen = app::RenderPageImage(layout.page, 1.0, false);
        const QImage reader = ReaderPage(pdf, 1, dir);
        QVERIFY(!reader.isNull());
        const report::TextItemLayout laid = report::LayOutTextItem(text, {33, 33, 563, 738});
        // Four texts can give more than six rows only if some of them were wrapped.
        QVERIFY(laid.Lines.size() > 6); // wrapped, not cut
        // The last argument is false: for the proportional face, the text of each row, its top and
        // its left edge have to match, but not its exact glyph columns.
        CompareWithReader(text, {33, 33, 563, 738}, screen, reader, PageText(pdf, 1, "-raw"),
                          false);
    }

    // Page keys, the page box and the buttons turn pages; the zoom and the
    // design view change the view; "PDF出力..." accepts, "閉じる" rejects.
    void pagingZoomAndDesignView()
    {
        const std::vector<std::string> lines = SampleList(120);
        app::PrintPreviewWindow window(lines.size(), FetchFrom(lines));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* box = window.findChild<QSpinBox*>(QStringLiteral("pageNumber"));
        // The item is looked up once and read again after each page turn below, so the test also
        // relies on the window refilling the same item instead of building a new one.
        auto* text = dynamic_cast<report::TPRText*>(
            window.Page().Controls().front()->Controls().front().get());
        QVERIFY(box && text);
        QCOMPARE(box->maximum(), 3);
        const auto* area = window.findChild<QScrollArea*>(QStringLiteral("previewArea"));
        QCOMPARE(area->verticalScrollBar()->value(), 0);
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("pageCount"))->text(),
                 QStringLiteral("/ 3 ページ"));

        // The keys go to the window, not to the page box, so the window itself has to handle them.
        QTest::keyClick(&window, Qt::Key_PageDown);
        QCOMPARE(window.CurrentPage(), std::size_t{1});
        QCOMPARE(box->value(), 2);
        QCOMPARE(text->Lines().front(), lines[50]);
        QTest::keyClick(&window, Qt::Key_PageDown);
        // The page before this key is already the last one, index 2, so a further Page Down has to
        // leave it there.
        QTest::keyClick(&window, Qt::Key_PageDown);
        QCOMPARE(window.CurrentPage(), std::size_t{2});
        // Two full pages take 100 of the 120 rows, which leaves 20.
        QCOMPARE(text->Lines().size(), std::size_t{20});
        QTest::keyClick(&window, Qt::Key_PageUp);
        QCOMPARE(window.CurrentPage(), std::size_t{1});
        box->setFocus();
        // The box still shows 2. Selecting it makes the typed 1 replace that digit instead of
        // being added to it.
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("1"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(window.CurrentPage(), std::size_t{0});
        QVERIFY(window.isVisible()); // Enter turned the page, pressed no button
        QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("nextPage")),
                          Qt::LeftButton);
        QCOMPARE(window.CurrentPage(), std::size_t{1});

        app::ReportView& view = window.View();
        auto* zoom = window.findChild<QComboBox*>(QStringLiteral("zoom"));
        // Entry 1 is actual size, entry 2 is double size and entry 0 fits the page to the width of
        // the window.
        zoom->setCurrentIndex(1);
        QCOMPARE(view.Zoom(), 1.0);
        // The page is 596 units wide at 72 to the inch, scaled to the dots per inch of the view
        // and rounded up. At 96 that is 794.67, so 795 pixels, and 1590 at double zoom.
        QCOMPARE(view.width(), qCeil(596 * view.logicalDpiX() / 72.0));
        zoom->setCurrentIndex(2);
        QCOMPARE(view.width(), qCeil(596 * 2 * view.logicalDpiX() / 72.0));
        zoom->setCurrentIndex(0);
        // Fitted, the page may be up to 4 pixels narrower than the visible area but not wider,
        // which would call for a horizontal scroll bar.
        QVERIFY(view.width() <= area->viewport()->width());
        QVERIFY(view.width() >= area->viewport()->width() - 4);

        QVERIFY(!view.DesignView());
        ClickCheckBox(window.findChild<QCheckBox*>(QStringLiteral("designView")));
        QVERIFY(view.DesignView());

        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("savePdf")),
                          Qt::LeftButton);
        QCOMPARE(window.result(), int(QDialog::Accepted));
    }

    // Every accepted change of a shown component repaints the view; a value
    // that is refused or unchanged does not.
    void changesRepaint()
    {
        // Declared before the view, because the view holds a pointer to the page and must be
        // destroyed first.
        OneItemPage layout;
        app::ReportView view;
        view.SetPage(&layout.page);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // An event filter that only counts. Returning false passes every event on, so the view
        // still paints as usual.
        struct PaintCounter : QObject {
            int paints = 0;
            bool eventFilter(QObject*, QEvent* event) override
            {
                paints += event->type() == QEvent::Paint ? 1 : 0;
                return false;
            }
        } counter;
        view.installEventFilter(&counter);
        // The first round of events uses up paints still pending from earlier steps, and only then
        // is the counter cleared. Without that, a late paint would be credited to the change under
        // test.
        const auto repainted = [&](auto change) {
            QCoreApplication::processEvents();
            counter.paints = 0;
            change();
            QCoreApplication::processEvents();
            return counter.paints > 0;
        };
        report::TPRText& text = *layout.text;
        QVERIFY(repainted([&] { text.SetFontSize(20); }));
        // This depends on the line before it: the size is already 20, so setting it again is no
        // change. The negative size after it is refused.
        QVERIFY(!repainted([&] { text.SetFontSize(20); }));
        QVERIFY(!repainted([&] { text.SetFontSize(-3); }));
        QVERIFY(repainted([&] { text.SetLines({"changed"}); }));
        QVERIFY(repainted([&] { text.SetWordWrap(true); }));
        QVERIFY(repainted([&] { layout.page.SetMarginLeft(50); }));
        QVERIFY(repainted([&] { view.SetDesignView(true); }));
        // Once the page is detached, a change to its items must not reach the view. Any paint
        // caused by detaching itself is used up before `repainted` starts counting.
        view.SetPage(nullptr);
        QVERIFY(!repainted([&] { text.SetFontBold(true); }));
    }

    // "印刷プレビュー" shows the text view's pages; "PDF出力..." goes straight on
    // to the save dialog and writes the very bytes "出力のみ" writes, "閉じる"
    // writes nothing; an empty view shows no preview.
    void previewFromTheMenu()
    {
        TempFolder dir;
        // Both exports below have to see the same time for their files to be byte for byte equal,
        // so the override stays in place until the end of the test.
        const pdf::PdfClockOverride clock([] { return pdf::PdfLocalTime{2024, 5, 6, 7, 8, 9}; });
        AppUnderTest app;
        // The document is still empty, so the action must not open any window at all.
        app.Action("PrintPreview1")->trigger();
        QVERIFY(app.dialogs.calls.empty());

        const std::vector<std::string> lines = SampleList(120);
        app.Document().SetLines(lines);
        QCOMPARE(app.Action("PrintPreview1")->text(), QStringLiteral("印刷プレビュー"));
        // A failed QVERIFY inside the script leaves only the script. This flag is therefore
        // checked after the action, and it also stays false if the script never ran.
        bool seenLastPage = false;
        // Runs while the preview is open inside ExecModal. It has to finish by pressing a button
        // that closes the window, otherwise the trigger below would not return.
        app.dialogs.scripts[QStringLiteral("PrintPreviewWindow")] = [&](QDialog& window) {
            auto& preview = static_cast<app::PrintPreviewWindow&>(window);
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            QTest::keyClick(&window, Qt::Key_PageDown);
            QTest::keyClick(&window, Qt::Key_PageDown);
            auto* text = dynamic_cast<report::TPRText*>(
                preview.Page().Controls().front()->Controls().front().get());
            // Two Page Down keys lead to index 2, which starts at row 100 and holds the remaining
            // 20 rows.
            seenLastPage = preview.CurrentPage() == 2 && text->Lines().size() == 20 &&
                           text->Lines().front() == lines[100];
            QTest::mouseClick(Child<QPushButton>(window, "savePdf"), Qt::LeftButton);
        };
        // Taken in order: the first name answers the save dialog after the preview, the second the
        // one opened by N3. They have no extension; the files are read back with .pdf added.
        app.dialogs.files = {QString::fromStdString(dir / "previewed"),
                             QString::fromStdString(dir / "direct")};
        app.Action("PrintPreview1")->trigger();
        QVERIFY(seenLastPage);
        // Checked before N3 is triggered, because that action records calls of its own.
        QCOMPARE(app.dialogs.calls.size(), std::size_t{2});
        QCOMPARE(app.dialogs.calls[0].kind, DialogCall::Kind::Modal);
        QCOMPARE(app.dialogs.calls[1].kind, DialogCall::Kind::Save);
        app.Action("N3")->trigger();
        const std::string previewed = ReadBytes(dir / "previewed.pdf");
        QVERIFY(!previewed.empty());
        QVERIFY(previewed == ReadBytes(dir / "direct.pdf"));

        // Cleared so that the count below covers only the run in which the preview is closed. A
        // single call then means that no save dialog followed.
        app.dialogs.calls.clear();
        app.dialogs.scripts[QStringLiteral("PrintPreviewWindow")] = [](QDialog& window) {
            QTest::mouseClick(Child<QPushButton>(window, "closePreview"), Qt::LeftButton);
        };
        app.Action("PrintPreview1")->trigger();
        QCOMPARE(app.dialogs.calls.size(), std::size_t{1});
    }

    // The page setup chosen from the options window's PDF page is
    // remembered, and the preview and the export both use it.
    void pageSetupFromTheOptionsWindow()
    {
        TempFolder dir;
        AppUnderTest app;
        app.dialogs.scripts[QStringLiteral("PdfPageDialog")] = [](QDialog& dialog) {
            Child<QComboBox>(dialog, "paper")->setCurrentIndex(1); // A4
            Child<QLineEdit>(dialog, "footer")->setText(QStringLiteral("{page} / {pages}"));
            Child<QCheckBox>(dialog, "wrap")->setChecked(true);
            dialog.accept();
        };
        // The click returns only after the script has accepted the dialog, so the remembered setup
        // can be read straight away.
        Child<QPushButton>(app.options, "pdfPageSetup")->click();
        const exporter::PageSetup remembered = app::RememberedPageSetup();
        QCOMPARE(remembered.Paper, exporter::Paper::A4);
        QVERIFY(remembered.Wrap);

        app.Document().SetLines(SampleList(120));
        bool a4 = false;
        app.dialogs.scripts[QStringLiteral("PrintPreviewWindow")] = [&](QDialog& window) {
            auto& preview = static_cast<app::PrintPreviewWindow&>(window);
            // A4 upright is 595 by 842 points, against 596 by 771 for the page used in the tests
            // without a page setup.
            a4 = preview.Page().Width() == 595 && preview.Page().Height() == 842 &&
                 !preview.Placed().empty(); // the footer
            Child<QPushButton>(window, "savePdf")->click();
        };
        app.dialogs.files = {QString::fromStdString(dir / "out")};
        app.Action("PrintPreview1")->trigger();
        QVERIFY(a4);
        const std::string pdf = dir / "out.pdf";
        // The status of a pipe is that of its last command, so it is 0 only when grep found the
        // line.
        QVERIFY(RunCommand("pdfinfo " + Quote(pdf) + " | grep -q '595 x 842 pts (A4)'").status ==
                0);
        // The last page has to read "n / n". The number is taken from the PDF, because wrapping
        // can add rows and with them pages.
        QVERIFY(PageText(pdf, PageCount(pdf))
                    .find(std::to_string(PageCount(pdf)) + " / " +
                          std::to_string(PageCount(pdf))) != std::string::npos);
    }

    // The first page of a 2,200,000-line list shows at once: pages are laid
    // out as they are shown.
    void firstPageOfAVeryLongList()
    {
        // The list is built before the timer starts, so only opening the window and drawing its
        // first page are measured.
        std::vector<std::string> lines(2'200'000);
        for (std::size_t i = 0; i < lines.size(); ++i)
            lines[i] = Sjis("\t顧客一覧_") + std::to_string(i) + ".csv\t2024/01/02 3:04:05\t15330";
        QElapsedTimer timer;
        timer.start();
        app::PrintPreviewWindow window(lines.size(), FetchFrom(lines));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Grabbing draws the view into a pixmap before it returns, so the measured time includes
        // the painting and not just the request for it.
        const QPixmap first = window.View().grab();
        const qint64 elapsed = timer.elapsed();
        qInfo("first page of 2,200,000 lines shown in %lld ms", elapsed);
        QVERIFY(!first.isNull());
        // 2,200,000 rows at 50 a page make 44,000 pages.
        QCOMPARE(window.PageCount(), std::size_t{44'000});
        QVERIFY2(elapsed < 1000, qPrintable(QString::number(elapsed)));
        // The last page has index 43,999, which the page box shows as 44,000.
        window.ShowPage(43'999);
        QCOMPARE(window.findChild<QSpinBox*>(QStringLiteral("pageNumber"))->value(), 44'000);
    }
};

// The test class with its Q_OBJECT macro is declared in a source file, so the moc output is
// included below, after the class.
QTEST_MAIN(PrintPreviewTest)
#include "PrintPreviewTest.moc"
