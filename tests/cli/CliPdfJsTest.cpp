// The PDF of a list read by pdf.js, the reader of web browsers (run headless
// by tools/pdfjs/render.mjs): every page renders without a report about its
// fonts, copying gives back every list line, and the embedded fonts draw the
// same ink as poppler draws, cell by cell, so that no glyph is missing, boxed
// or drawn from a substitute font.

#include "platform/CodePage.h"
#include "support/Cli.h"
#include "support/Command.h"
#include "support/Files.h"
#include "support/PdfFiles.h"
#include "support/TempTree.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace quillrow::cli {
namespace {

using namespace quillrow::testing;

constexpr int kDpi = 144; // two pixels a point
constexpr int kPixelsPerPoint = kDpi / 72;
constexpr std::size_t kLinesPerPage = 50;

// Why pdf.js cannot run here; empty when it can.
std::string PdfJsMissing()
{
    if (RunCommand("node --version >/dev/null 2>&1").status != 0)
        return "node is not installed";
    if (!std::filesystem::exists(std::string(QUILLROW_PDFJS_DIR) +
                                 "/node_modules/pdfjs-dist/package.json"))
        return "pdf.js is not installed in tools/pdfjs";
    return "";
}

struct GreyImage {
    int Width = 0, Height = 0;
    std::string Pixels; // one byte a pixel, rows top down, 0 black
};

// A binary PGM file with 255 as its largest value, as pdftoppm -gray and
// render.mjs write them.
GreyImage ReadPgm(const std::string& path)
{
    std::istringstream in(ReadFile(path));
    std::string magic;
    int maxValue = 0;
    GreyImage image;
    in >> magic >> image.Width >> image.Height >> maxValue;
    if (magic != "P5" || maxValue != 255 || in.get() == EOF)
        return {};
    image.Pixels.resize(static_cast<std::size_t>(image.Width) * image.Height);
    in.read(image.Pixels.data(), static_cast<std::streamsize>(image.Pixels.size()));
    return in ? image : GreyImage{};
}

// The page cut into cells of half a full-width character (6 points) by one
// line (14 points), from the page's top left margin corner where the first
// line starts; each cell holds the darkness of its pixels summed.
struct InkGrid {
    static constexpr int kMargin = 32, kCellWidth = 6, kCellHeight = 14;
    int Columns = 0, Rows = 0;
    std::vector<long> Ink;

    explicit InkGrid(const GreyImage& page)
    {
        const int margin = kMargin * kPixelsPerPoint;
        const int cellWidth = kCellWidth * kPixelsPerPoint;
        const int cellHeight = kCellHeight * kPixelsPerPoint;
        Columns = (page.Width - 2 * margin) / cellWidth;
        Rows = (page.Height - 2 * margin) / cellHeight;
        Ink.assign(static_cast<std::size_t>(Columns) * Rows, 0);
        for (int y = margin; y < margin + Rows * cellHeight; ++y) {
            for (int x = margin; x < margin + Columns * cellWidth; ++x) {
                const auto grey = static_cast<unsigned char>(
                    page.Pixels[static_cast<std::size_t>(y) * page.Width + x]);
                Ink[Cell((y - margin) / cellHeight, (x - margin) / cellWidth)] += 255 - grey;
            }
        }
    }

    std::size_t Cell(int row, int column) const
    {
        return static_cast<std::size_t>(row) * Columns + column;
    }
};

// The cells where two renderings differ by more than anti-aliasing and
// hinting do: a third of the darker one's ink (dense kanji differ by up to a
// fifth), and at least the ink of a few pixels (a stray edge pixel is no
// glyph). Only the lines (from 0) that compared(line) accepts are compared.
std::vector<std::string> InkDifferences(const GreyImage& pdfJs, const GreyImage& poppler,
                                        const std::function<bool(std::size_t)>& compared)
{
    if (pdfJs.Width != poppler.Width || pdfJs.Height != poppler.Height || pdfJs.Width == 0)
        return {"page sizes differ"};
    const InkGrid ours(pdfJs), theirs(poppler);
    std::vector<std::string> differences;
    for (int row = 0; row < ours.Rows; ++row) {
        if (!compared(static_cast<std::size_t>(row)))
            continue;
        for (int column = 0; column < ours.Columns; ++column) {
            const long a = ours.Ink[ours.Cell(row, column)];
            const long b = theirs.Ink[theirs.Cell(row, column)];
            if (std::abs(a - b) > std::max(std::max(a, b) / 3, 6L * 255))
                differences.push_back("line " + std::to_string(row + 1) + ", cell " +
                                      std::to_string(column + 1) + ": pdf.js " + std::to_string(a) +
                                      ", poppler " + std::to_string(b));
        }
    }
    return differences;
}

// The text a reader copies from a line: blanks for its tabs, none at the
// ends.
std::string AsCopied(std::string line)
{
    std::replace(line.begin(), line.end(), '\t', ' ');
    const auto first = line.find_first_not_of(" \r");
    if (first == std::string::npos)
        return "";
    return line.substr(first, line.find_last_not_of(" \r") - first + 1);
}

class CliPdfJsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string missing = PdfJsMissing(); !missing.empty()) {
            // CI installs pdf.js through the project's scripts: missing there,
            // it is a fault of those scripts, not a reason to skip.
            if (std::getenv("CI") != nullptr)
                FAIL() << missing;
            GTEST_SKIP() << missing << ": tools/pdfjs/install.sh installs it "
                         << "(scripts/install-deps.sh runs it)";
        }
    }

    // The names of the UTF-8 list: every script and every kind of name a
    // code page 932 list loses; with plain names enough for a second page.
    void NamesTree()
    {
        const std::time_t t = Utc(2024, 1, 2, 3, 4, 5);
        for (const char* name :
             {"café.txt", "Ελληνικά.txt", "Русский.txt", "한국어.txt", "𠮷野家.txt", "〜wave.txt",
              "ﾊﾝｶｸ.txt", "😀.txt", "日本語.txt", "bad\xFF\xFEname"})
            tree_.File(std::string("R/") + name, "abc", t);
        tree_.File("R/Motörhead/track.txt", "1", t);
        for (int i = 0; i < 45; ++i)
            tree_.File("R/Motörhead/take " + std::to_string(i) + ".txt", "1", t);
    }

    // The list of R in the encoding, as list-ENCODING.txt and .pdf; the PDF's
    // name.
    std::string ExportList(const std::string& encoding)
    {
        const std::string list = tree_ / ("list-" + encoding);
        const CliResult result = RunCli({.args = {"list", tree_ / "R", "--encoding", encoding, "-o",
                                                  list + ".txt", "--pdf", list + ".pdf"}});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(PageCount(list + ".pdf"), 2);
        return list + ".pdf";
    }

    // The lines of that list on one page (from 1) as a reader copies them, in
    // UTF-8.
    std::vector<std::string> CopiedLines(const std::string& encoding, int page)
    {
        std::string text = ReadFile(tree_ / ("list-" + encoding + ".txt"));
        if (encoding == "cp932")
            text = platform::Cp932ToUtf8(text);
        const std::vector<std::string> lines = Lines(text);
        std::vector<std::string> copied;
        for (std::size_t i = (page - 1) * kLinesPerPage;
             i < std::min(lines.size(), page * kLinesPerPage); ++i)
            copied.push_back(AsCopied(lines[i]));
        return copied;
    }

    // Renders the file with pdf.js into the test's folder; pdf.js's reports
    // are its output.
    CommandResult RenderWithPdfJs(const std::string& pdf)
    {
        return RunCommand("node " + Quote(std::string(QUILLROW_PDFJS_DIR) + "/render.mjs") + " " +
                          Quote(pdf) + " " + Quote(tree_.Root()) + " " + std::to_string(kDpi) +
                          " 2>&1");
    }

    // The lines pdf.js copies from a page it rendered.
    std::vector<std::string> PdfJsText(int page)
    {
        return Lines(ReadFile(tree_ / ("page-" + std::to_string(page) + ".txt")));
    }

    GreyImage PdfJsPage(int page)
    {
        return ReadPgm(tree_ / ("page-" + std::to_string(page) + ".pgm"));
    }

    GreyImage PopplerPage(const std::string& pdf, int page)
    {
        const std::string n = std::to_string(page);
        const auto r =
            RunCommand("pdftoppm -gray -singlefile -r " + std::to_string(kDpi) + " -f " + n +
                       " -l " + n + " " + Quote(pdf) + " " + Quote(tree_ / "poppler"));
        return r.status == 0 ? ReadPgm(tree_ / "poppler.pgm") : GreyImage{};
    }

    TempTree tree_;
};

TEST_F(CliPdfJsTest, Utf8ListReadsBackAndDrawsAsInPoppler)
{
    NamesTree();
    const std::string pdf = ExportList("utf-8");
    const CommandResult render = RenderWithPdfJs(pdf);
    EXPECT_EQ(render.status, 0);
    EXPECT_EQ(render.output, "");
    for (int page = 1; page <= 2; ++page) {
        EXPECT_EQ(PdfJsText(page), CopiedLines("utf-8", page)) << "page " << page;
        const auto differences = InkDifferences(PdfJsPage(page), PopplerPage(pdf, page),
                                                [](std::size_t) { return true; });
        EXPECT_TRUE(differences.empty())
            << "page " << page << ": " << ::testing::PrintToString(differences);
    }
}

// The lines whose names code page 932 has too are drawn with the same
// IPAGothic glyphs at the same places as poppler draws the Shift-JIS list,
// whose font is not embedded and so comes from fontconfig, by character: a
// glyph map or widths that fooled both readers alike would show here.
TEST_F(CliPdfJsTest, Utf8ListDrawsCodePage932NamesAsTheShiftJisList)
{
    NamesTree();
    const std::string utf8 = ExportList("utf-8");
    const std::string shiftJis = ExportList("cp932");
    ASSERT_EQ(RenderWithPdfJs(utf8).status, 0);
    std::size_t compared = 0;
    for (int page = 1; page <= 2; ++page) {
        const std::vector<std::string> utf8Lines = CopiedLines("utf-8", page);
        const std::vector<std::string> shiftJisLines = CopiedLines("cp932", page);
        ASSERT_EQ(utf8Lines.size(), shiftJisLines.size());
        std::vector<bool> same(utf8Lines.size());
        for (std::size_t i = 0; i < same.size(); ++i)
            same[i] = utf8Lines[i] == shiftJisLines[i];
        compared += std::count(same.begin(), same.end(), true);
        const auto differences =
            InkDifferences(PdfJsPage(page), PopplerPage(shiftJis, page),
                           [&](std::size_t line) { return line >= same.size() || same[line]; });
        EXPECT_TRUE(differences.empty())
            << "page " << page << ": " << ::testing::PrintToString(differences);
    }
    // The header, 日本語.txt, Русский.txt, ﾊﾝｶｸ.txt, track.txt and the takes.
    EXPECT_EQ(compared, 50u);
}

// The Shift-JIS list names its Japanese font without embedding it: pdf.js
// draws it with a font of the system, and reads the text through the
// font's CMap.
TEST_F(CliPdfJsTest, ShiftJisListReadsBack)
{
    NamesTree();
    const CommandResult render = RenderWithPdfJs(ExportList("cp932"));
    EXPECT_EQ(render.status, 0);
    EXPECT_EQ(render.output, "");
    for (int page = 1; page <= 2; ++page)
        EXPECT_EQ(PdfJsText(page), CopiedLines("cp932", page)) << "page " << page;
}

// The export with every page option on, read by pdf.js and by Ghostscript
// as by poppler in the page options' own tests: no report from either, and
// the page number on every page.
TEST_F(CliPdfJsTest, PageOptionsReadBackInPdfJsAndGhostscript)
{
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "日本語の行 " + std::to_string(i) + "\n";
    text += std::string(200, 'w') + " 折り返す長い行\n";
    tree_.File("in.txt", text);
    for (const char* encoding : {"cp932", "utf-8"}) {
        SCOPED_TRACE(encoding);
        const std::string pdf = tree_ / (std::string("options-") + encoding + ".pdf");
        const CliResult made = RunCli(
            {.args = {"pdf", tree_ / "in.txt", "-o", pdf, "--encoding", encoding, "--paper", "a4",
                      "--landscape", "--margins", "15", "--font-size", "10", "--header",
                      "{file}\t{date}", "--page-numbers", "--wrap", "--embed-fonts"}});
        ASSERT_EQ(made.status, 0) << made.err;
        const int pages = PageCount(pdf);
        ASSERT_GE(pages, 2);
        const CommandResult render = RenderWithPdfJs(pdf);
        EXPECT_EQ(render.status, 0);
        EXPECT_EQ(render.output, "");
        const CommandResult ghostscript =
            RunCommand("gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=txtwrite -sOutputFile=- " +
                       Quote(pdf) + " 2>&1");
        EXPECT_EQ(ghostscript.status, 0) << ghostscript.output;
        EXPECT_EQ(ghostscript.output.find("rror"), std::string::npos) << ghostscript.output;
        for (int page = 1; page <= pages; ++page) {
            const std::string number = std::to_string(page) + " / " + std::to_string(pages);
            const std::string copied = ReadFile(tree_ / ("page-" + std::to_string(page) + ".txt"));
            EXPECT_NE(copied.find(number), std::string::npos) << "pdf.js, page " << page;
            EXPECT_NE(ghostscript.output.find(number), std::string::npos) << "Ghostscript";
        }
    }
}

} // namespace
} // namespace quillrow::cli
