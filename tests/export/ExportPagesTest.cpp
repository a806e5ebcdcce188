// The export's pages one at a time: which lines each page holds, and a page
// filled on its own prints exactly as the whole export prints it.

#include "export/ExportPages.h"

#include "export/TextPdfExport.h"
#include "report/PReport.h"
#include "support/Command.h"
#include "support/Files.h"
#include "support/PdfFiles.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillrow::exporter {
namespace {

using namespace quillrow::testing;

TEST(ExportPages, PagesAndTheirLines)
{
    struct Case {
        std::size_t lines, pages, page, first, count;
    };
    const Case cases[] = {
        {0, 1, 0, 0, 0},     {49, 1, 0, 0, 49},
        {50, 1, 0, 0, 50},   {51, 2, 1, 50, 1},
        {100, 2, 1, 50, 50}, {101, 3, 2, 100, 1},
        {101, 3, 7, 101, 0}, {2'200'000, 44'000, 43'999, 2'199'950, 50},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExportPageCount(c.lines), c.pages) << c.lines;
        const ExportPageRange range = ExportPageLines(c.lines, c.page);
        EXPECT_EQ(range.first, c.first) << c.lines << " " << c.page;
        EXPECT_EQ(range.count, c.count) << c.lines << " " << c.page;
    }
}

TEST(ExportPages, APageFilledAloneIsTheExportedPage)
{
    TempFolder dir;
    std::vector<std::string> lines;
    for (int i = 0; i < 120; ++i)
        lines.push_back(i == 60 ? "" : "  line " + std::to_string(i) + "  ");
    NullExportProgress progress;
    ExportTextToPdf(lines, dir / "all.pdf", progress);
    const std::vector<std::string> exported = ContentStreams(ReadFile(dir / "all.pdf"));
    ASSERT_EQ(exported.size(), ExportPageCount(lines.size()));

    for (std::size_t page = 0; page < exported.size(); ++page) {
        TextPdfExporter exporter;
        const ExportPageRange range = ExportPageLines(lines.size(), page);
        FillExportPage(exporter.PageText(),
                       std::span<const std::string>(lines).subspan(range.first, range.count));
        report::TPReport report;
        report.SetFileName(dir / "one.pdf");
        report.OpenDocument();
        report.PrintPage(exporter.Page());
        report.FinishDocument();
        EXPECT_EQ(ContentStreams(ReadFile(dir / "one.pdf")).at(0), exported[page]) << page;
    }
}

} // namespace
} // namespace quillrow::exporter
