// The export's pages one at a time, as a preview lays them out: how many
// pages a list makes, and a page laid out on its own prints exactly as the
// whole export prints it, in both encodings.

#include "export/RowReader.h"
#include "export/TextExporter.h"
#include "export/TextPdfExport.h"
#include "export/Utf8TextPdfExport.h"
#include "pdf/PdfDoc.h"
#include "platform/CodePage.h"
#include "report/PRText.h"
#include "report/PReport.h"
#include "support/Files.h"
#include "support/PdfFiles.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillrow::exporter {
namespace {

using namespace quillrow::testing;

// Lines that are only counted: "line N".
class CountedLines : public LineSource {
public:
    explicit CountedLines(std::size_t count) : count_(count) {}
    std::size_t Count() const override { return count_; }
    std::string_view Line(std::size_t index) const override
    {
        text_ = "line " + std::to_string(index);
        return text_;
    }

private:
    std::size_t count_;
    mutable std::string text_;
};

TEST(ExportPages, PagesAndTheirFirstLines)
{
    struct Case {
        std::size_t Lines, Pages, Page;
        const char* First; // the page's first row, empty for none
    };
    const Case cases[] = {
        {0, 1, 0, ""},         {49, 1, 0, "line 0"},    {50, 1, 0, "line 0"},
        {51, 2, 1, "line 50"}, {101, 3, 2, "line 100"}, {2'200'000, 44'000, 43'999, "line 2199950"},
    };
    for (const Case& c : cases) {
        TextExporter exporter(listing::ListEncoding::ShiftJis);
        const CountedLines lines(c.Lines);
        EXPECT_EQ(exporter.Paginate(lines), c.Pages) << c.Lines;
        exporter.LayOutPage(lines, c.Page);
        const auto& text =
            dynamic_cast<report::TPRText&>(*exporter.Page().Controls().front()->Controls().front());
        EXPECT_EQ(text.Lines().empty() ? "" : text.Lines().front(), c.First) << c.Lines;
    }
}

// Prints the page laid out last into a document of its own; gives its content.
std::string PrintedAlone(TextExporter& exporter, const std::string& file)
{
    report::TPReport report;
    report.SetFileName(file);
    report.OpenDocument();
    exporter.Writer().Open(*report.Document());
    report.PrintPage(exporter.Page());
    exporter.Writer().Finish();
    report.FinishDocument();
    exporter.Writer().Close();
    return ContentStreams(ReadFile(file)).at(0);
}

TEST(ExportPages, APageLaidOutAloneIsTheExportedPage)
{
    TempFolder dir;
    std::vector<std::string> lines;
    for (int i = 0; i < 120; ++i)
        lines.push_back(i == 60 ? "" : "  line " + std::to_string(i) + "  ");
    NullExportProgress progress;
    ExportTextToPdf(lines, dir / "all.pdf", progress);
    const std::vector<std::string> exported = ContentStreams(ReadFile(dir / "all.pdf"));
    ASSERT_EQ(exported.size(), 3u);
    for (std::size_t page = 0; page < exported.size(); ++page) {
        TextExporter exporter(listing::ListEncoding::ShiftJis);
        exporter.Paginate(VectorLines(lines));
        exporter.LayOutPage(VectorLines(lines), page);
        EXPECT_EQ(PrintedAlone(exporter, dir / "one.pdf"), exported[page]) << page;
    }
}

// Every row of the lines, read on from where the reader stands.
std::vector<std::string> AllRows(RowReader& reader)
{
    std::vector<std::string> rows;
    for (std::string row; reader.Next(row);)
        rows.push_back(row);
    return rows;
}

// The export reads the rows twice with one reader, to count the pages and to
// print them; the second reading skips the measuring of lines that fit. Both
// readings, and a fresh reader's, must give the same rows, in each writer.
TEST(ExportPages, RowsReadAgainAreTheSameRows)
{
    const std::vector<std::string> utf8 = {
        "短い行", std::string(60, 'x') + "「括弧」" + std::string(40, 'y'),
        "",       "あいうえお、かきくけこ。さしすせそ（たちつてと）なにぬねの",
        "fits",   std::string(30, 'z')};
    struct Case {
        listing::ListEncoding Encoding;
        bool Embed;
    };
    for (const Case c :
         {Case{listing::ListEncoding::ShiftJis, false}, Case{listing::ListEncoding::ShiftJis, true},
          Case{listing::ListEncoding::Utf8, false}}) {
        std::vector<std::string> lines;
        for (const auto& line : utf8)
            lines.push_back(
                c.Encoding == listing::ListEncoding::Utf8 ? line : platform::Utf8ToCp932(line));
        PageSetup setup;
        setup.Wrap = true;
        setup.EmbedFonts = c.Embed;
        TextExporter exporter(c.Encoding, setup);
        const bool toUtf8 = c.Encoding != listing::ListEncoding::Utf8 && c.Embed;
        const VectorLines source(lines);
        RowReader reader(source, exporter.Writer(), toUtf8, true, 100);
        const std::vector<std::string> first = AllRows(reader);
        reader.Seek(0, 0);
        EXPECT_EQ(AllRows(reader), first);
        RowReader fresh(source, exporter.Writer(), toUtf8, true, 100);
        EXPECT_EQ(AllRows(fresh), first);
        EXPECT_GT(first.size(), lines.size() + 3) << "some lines must wrap";
        EXPECT_EQ(std::count(first.begin(), first.end(), "fits"), 1);
    }
}

} // namespace
} // namespace quillrow::exporter
