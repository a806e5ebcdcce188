// The text export: paging, progress, errors, and the file read back by qpdf,
// poppler and MuPDF.

#include "export/TextLines.h"
#include "export/TextPdfExport.h"
#include "pdf/PdfClock.h"
#include "support/Command.h"
#include "support/Files.h"
#include "support/PdfFiles.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace quillrow::exporter {
namespace {

using namespace quillrow::testing;

// Records what the export does with its progress display.
class RecordingProgress : public ExportProgress {
public:
    // Begin, SetMaximum and End write to one string, so a single comparison checks their order and
    // number, as in "begin;max 3;end;". Positions and repaints come once per line and are kept
    // apart.
    void Begin() override { Log += "begin;"; }
    void SetMaximum(int maximum) override { Log += "max " + std::to_string(maximum) + ";"; }
    void SetPosition(int position) override { Positions.push_back(position); }
    void Refresh() override { ++Repaints; }
    void End() override { Log += "end;"; }

    std::string Log;
    std::vector<int> Positions;
    int Repaints = 0;
};

std::vector<std::string> NumberedLines(int count)
{
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i)
        lines.push_back("line " + std::to_string(i));
    return lines;
}

// Both ends are included, and each line ends in a newline, as PageText returns it.
std::string ExpectedPageText(int first, int last)
{
    std::string text;
    for (int i = first; i <= last; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

TEST(Export, PagesOfFiftyLinesReadBack)
{
    TempFolder dir;
    // The counts lie on both sides of the page limits: 50 lines fill one page, and 51 need a
    // second.
    for (int count : {0, 1, 49, 50, 51, 100, 101}) {
        SCOPED_TRACE(count);
        const std::string file = dir / ("p" + std::to_string(count) + ".pdf");
        RecordingProgress progress;
        ExportTextToPdf(NumberedLines(count), file, progress);

        // The maximum is the number of lines, and an empty export still begins and ends its
        // display.
        EXPECT_EQ(progress.Log, "begin;max " + std::to_string(count) + ";end;");
        ASSERT_EQ(progress.Positions.size(), static_cast<std::size_t>(count));
        // Positions count from 0, so the last one reported is count - 1 and not the maximum.
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(progress.Positions[static_cast<std::size_t>(i)], i);
        EXPECT_EQ(progress.Repaints, count);

        ASSERT_TRUE(QpdfAccepts(file));
        // Rounding up gives (51 + 49) / 50 = 2 pages. For 0 lines the formula would give 0, but
        // the export still makes one empty page.
        const int pages = count == 0 ? 1 : (count + 49) / 50;
        ASSERT_EQ(PageCount(file), pages);
        for (int page = 1; page <= pages; ++page) {
            const int first = (page - 1) * 50 + 1;
            // The last page may be short: with 101 lines, page 3 runs from 101 to min(101, 150) =
            // 101.
            const int last = std::min(count, page * 50);
            EXPECT_EQ(PageText(file, page), count == 0 ? "" : ExpectedPageText(first, last));
        }
    }
}

TEST(Export, JapaneseLinesAreCutAtTheRightMargin)
{
    TempFolder dir;
    const std::string file = dir / "jp.pdf";
    // 100 ASCII digits (88 fit in 530 points at 6 points each), 50 kanji (44
    // fit at 12 points each), half-width katakana and leading spaces.
    std::string digits;
    for (int i = 0; i < 100; ++i)
        digits += static_cast<char>('0' + i % 10);
    std::string kanji;
    for (int i = 0; i < 50; ++i)
        kanji += "\x93\xFA"; // 日

    // The lines are Shift-JIS bytes. Half-width katakana take one byte and 6 points, kanji two
    // bytes and 12 points.
    const std::vector<std::string> lines = {"   first", digits, kanji, "\xB6\xC0\xB6\xC5 \x96\xBC"};
    NullExportProgress progress;
    ExportTextToPdf(lines, file, progress);
    ASSERT_TRUE(QpdfAccepts(file));
    std::string kanjiUtf8;
    for (int i = 0; i < 44; ++i)
        kanjiUtf8 += "日";
    // An 89th digit would need 534 points and a 45th kanji 540, both over 530. The rest of such a
    // line is dropped and not carried to a new row, so four lines in give four lines out. The
    // leading spaces don't appear in the extracted text.
    EXPECT_EQ(PageText(file, 1),
              "first\n" + digits.substr(0, 88) + "\n" + kanjiUtf8 + "\nｶﾀｶﾅ 名\n");
}

TEST(Export, RendersWithPopplerAndMupdf)
{
    TempFolder dir;
    const std::string file = dir / "render.pdf";
    // Sixty lines make two pages, so the checks for a second image have something to find.
    auto lines = NumberedLines(60);
    lines[0] = "\x8C\x9F\x8D\xF5\x8E\x77\x92\xE8\x83\x66\x83\x42\x83\x8C\x83\x4E\x83\x67\x83\x8A"
               "\x81\x46 /home/user"; // 検索指定ディレクトリ： /home/user
    NullExportProgress progress;
    ExportTextToPdf(lines, file, progress);
    EXPECT_EQ(RunCommand("pdftoppm -r 30 -png " + Quote(file) + " " + Quote(dir / "page") + " 2>&1")
                  .status,
              0);
    EXPECT_TRUE(std::filesystem::exists(dir / "page-1.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "page-2.png"));
    EXPECT_EQ(RunCommand("mutool draw -q -r 30 -o " + Quote(dir / "mu-%d.png") + " " + Quote(file) +
                         " 2>&1")
                  .status,
              0);
    EXPECT_TRUE(std::filesystem::exists(dir / "mu-2.png"));
    EXPECT_EQ(PageText(file, 1).rfind("検索指定ディレクトリ： /home/user\nline 2\n", 0), 0u);
}

// A grey-level page as the readers render it (binary PGM, 8 bits).
struct GrayPage {
    int Width = 0;
    int Height = 0;
    // One byte per pixel, row after row from the top, so pixel (x, y) is at y * Width + x. 0 is
    // black and 255 white.
    std::string Pixels;

    // Dark pixels in a box given in points from the page's top left corner, at
    // the given resolution.
    int DarkPixels(double dpi, double left, double top, double right, double bottom) const
    {
        // Fractions are cut off: at 100 dpi, 33 points become 45.8 and so pixel 45.
        const auto px = [dpi](double points) { return static_cast<int>(points * dpi / 72); };
        int dark = 0;
        // The box is clamped to the page, so one reaching past an edge can't index outside Pixels.
        // Its right and bottom edges are not counted.
        for (int y = std::max(0, px(top)); y < std::min(Height, px(bottom)); ++y) {
            for (int x = std::max(0, px(left)); x < std::min(Width, px(right)); ++x) {
                // Where char is signed, white (255) would read as -1 and count as dark without the
                // cast.
                dark += static_cast<unsigned char>(
                            Pixels[static_cast<std::size_t>(y * Width + x)]) < 128;
            }
        }
        return dark;
    }
};

GrayPage ReadPgm(const std::string& file)
{
    std::istringstream in(ReadFile(file));
    std::string magic;
    int maxValue = 0;
    GrayPage page;
    in >> magic >> page.Width >> page.Height >> maxValue;
    in.get(); // the one white-space byte before the pixels
    // A failed header read leaves a value that doesn't pass here. The caller then gets an empty
    // page of width 0.
    if (magic != "P5" || maxValue != 255 || page.Width <= 0 || page.Height <= 0)
        return {};
    // Each side is widened before multiplying, so the product isn't computed in int.
    page.Pixels.resize(static_cast<std::size_t>(page.Width) *
                       static_cast<std::size_t>(page.Height));
    in.read(page.Pixels.data(), static_cast<std::streamsize>(page.Pixels.size()));
    // A file with too few pixels sets the stream's fail state and also gives the empty page.
    return in ? page : GrayPage{};
}

// Each word pdftotext finds with its left edge in whole points ("A 33\n"),
// line by line from the top, left to right.
std::string WordsAndLeftEdges(const std::string& file)
{
    const std::string html = RunCommand("pdftotext -q -bbox " + Quote(file) + " -").output;
    // Tuples compare from the left, so sorting by top, then left, gives reading order.
    std::vector<std::tuple<int, int, std::string>> words; // top, left, word
    const std::string open = "<word xMin=\"";
    for (std::size_t at = html.find(open); at != std::string::npos; at = html.find(open, at)) {
        at += open.size();
        // atoi stops at the decimal point, which yields the whole points: "33.6" gives 33.
        const int left = std::atoi(html.c_str() + at);
        // The 6 skips the length of yMin=" itself.
        const int top = std::atoi(html.c_str() + html.find("yMin=\"", at) + 6);
        const std::size_t textStart = html.find('>', at) + 1;
        words.emplace_back(top, left,
                           html.substr(textStart, html.find("</word>", textStart) - textStart));
    }
    std::sort(words.begin(), words.end());
    std::string text;
    for (const auto& [top, left, word] : words)
        text += word + " " + std::to_string(left) + "\n";
    return text;
}

// Tabs and spaces of the fixed-pitch Gothic face must print blank and half an
// em wide: "A", four of them, "B" puts B 24 points after A's cell, with
// nothing drawn between, in poppler and in MuPDF alike.
TEST(Export, TabsAndSpacesPrintBlankInPopplerAndMupdf)
{
    TempFolder dir;
    const std::string file = dir / "blank.pdf";
    NullExportProgress progress;
    // Four tabs and four spaces must come out alike. A's cell is 6 points wide from 33, and four
    // blanks of 6 follow, so B starts at 33 + 30 = 63.
    const std::vector<std::string> lines = {"A\t\t\t\tB", "A    B"};
    ExportTextToPdf(lines, file, progress);
    ASSERT_TRUE(QpdfAccepts(file));
    // The run of blanks is extracted as a single space, so this can't show its width; the left
    // edges checked next do.
    EXPECT_EQ(PageText(file, 1, "-raw"), "A B\nA B\n");
    EXPECT_EQ(WordsAndLeftEdges(file), "A 33\nB 63\nA 33\nB 63\n");

    // This must equal the -r 100 given to both renderers, or the boxes in points would miss the
    // glyphs.
    constexpr double kDpi = 100;
    const std::string popplerPrefix = dir / "poppler";
    ASSERT_EQ(
        RunCommand("pdftoppm -r 100 -gray " + Quote(file) + " " + Quote(popplerPrefix) + " 2>&1")
            .status,
        0);
    ASSERT_EQ(RunCommand("mutool draw -q -r 100 -c gray -o " + Quote(dir / "mupdf.pgm") + " " +
                         Quote(file) + " 2>&1")
                  .status,
              0);
    for (const std::string& image : {popplerPrefix + "-1.pgm", dir / "mupdf.pgm"}) {
        SCOPED_TRACE(image);
        const GrayPage page = ReadPgm(image);
        // An image ReadPgm refused has width 0 and stops here. 828 pixels at 100 dpi are about 596
        // points, which confirms the scale used for the boxes.
        ASSERT_EQ(page.Width, 828);
        for (int line = 0; line < 2; ++line) {
            SCOPED_TRACE(line);
            // The line's baseline, in points from the top: 771 - 727.8, then 14 lower each.
            const double baseline = 43.2 + 14 * line;
            const double top = baseline - 10;
            // Ink is required in both letter cells, since a blank or misplaced rendering would
            // otherwise pass the test of the gap between them.
            EXPECT_GT(page.DarkPixels(kDpi, 33, top, 39, baseline + 1), 0); // A
            // MuPDF's substitute face lets the serif of A reach a point past its cell.
            EXPECT_EQ(page.DarkPixels(kDpi, 42, top - 2, 62, baseline + 3), 0); // blank
            EXPECT_GT(page.DarkPixels(kDpi, 63, top, 69, baseline + 1), 0);     // B
        }
    }
}

TEST(Export, SameInputAndClockGiveTheSameBytes)
{
    // The override is held for the whole test. With the real clock, the two exports could carry
    // different creation dates and so differ in bytes.
    const pdf::PdfClockOverride clock([] { return pdf::PdfLocalTime{2024, 1, 2, 3, 4, 5}; });
    TempFolder dir;
    auto lines = NumberedLines(120);
    // Tab, parentheses and backslash have escapes in a PDF string, which the last check of this
    // test looks for.
    lines[3] = "\t(tab) and \\ backslash";
    NullExportProgress progress;
    ExportTextToPdf(lines, dir / "a.pdf", progress);
    ExportTextToPdf(lines, dir / "b.pdf", progress);
    const std::string a = ReadFile(dir / "a.pdf");
    EXPECT_EQ(a, ReadFile(dir / "b.pdf"));
    EXPECT_NE(a.find("/CreationDate (D:20240102030405)"), std::string::npos);

    const auto streams = ContentStreams(a);
    // 120 lines fill two pages of 50 and leave 20 for the third, whose stream is short enough to
    // compare whole.
    ASSERT_EQ(streams.size(), 3u);
    EXPECT_EQ(streams[2], R"(/F0 10 Tf
/F1 12 Tf
0 0 0 rg
14 TL
BT
33 727.8 Td
(line 101) Tj
T*
(line 102) Tj
T*
(line 103) Tj
T*
(line 104) Tj
T*
(line 105) Tj
T*
(line 106) Tj
T*
(line 107) Tj
T*
(line 108) Tj
T*
(line 109) Tj
T*
(line 110) Tj
T*
(line 111) Tj
T*
(line 112) Tj
T*
(line 113) Tj
T*
(line 114) Tj
T*
(line 115) Tj
T*
(line 116) Tj
T*
(line 117) Tj
T*
(line 118) Tj
T*
(line 119) Tj
T*
(line 120) Tj
ET
)");
    EXPECT_NE(streams[0].find("T*\n(\\t\\(tab\\) and \\\\ backslash) Tj\nT*\n"), std::string::npos);
}

TEST(Export, UncreatableFileFailsWithProgressEnded)
{
    TempFolder dir;
    // A plain file stands where the path needs a folder, which makes the system report ENOTDIR.
    WriteFile(dir / "file", "");
    RecordingProgress progress;
    try {
        ExportTextToPdf(NumberedLines(3), dir / "file/out.pdf", progress);
        FAIL() << "no error";
    } catch (const report::EFCreateError& e) {
        EXPECT_EQ(e.ErrorNumber(), ENOTDIR);
    }
    // End must be logged although the file could not be created, so a display that was opened gets
    // closed on failure too.
    EXPECT_EQ(progress.Log, "begin;max 3;end;");
}

TEST(Export, MissingFolderFailsWithTheFileName)
{
    TempFolder dir;
    RecordingProgress progress;
    try {
        ExportTextToPdf(NumberedLines(3), dir / "no/such.pdf", progress);
        FAIL() << "no error";
    } catch (const report::EFCreateError& e) {
        // Beyond the error number, the message must hold the full path, so the user can tell which
        // file failed.
        EXPECT_NE(std::string(e.what()).find(dir / "no/such.pdf"), std::string::npos);
        EXPECT_EQ(e.ErrorNumber(), ENOENT);
    }
    EXPECT_EQ(progress.Log, "begin;max 3;end;");
}

} // namespace
} // namespace quillrow::exporter
