/*
 * Splits a list of lines into fixed-size pages and loads one page's lines into the report's text
 * item.
 */
#include "export/ExportPages.h"

#include <algorithm>

namespace quillrow::exporter {

std::size_t ExportPageCount(std::size_t lineCount)
{
    return std::max<std::size_t>(1, (lineCount + kExportLinesPerPage - 1) / kExportLinesPerPage);
}

ExportPageRange ExportPageLines(std::size_t lineCount, std::size_t page)
{
    // The test keeps a huge page number from overflowing the product. With 120 lines, page 2 gives
    // first 100 and count 20; page 3 gives 120 and 0.
    const std::size_t first =
        page < lineCount / kExportLinesPerPage + 1 ? page * kExportLinesPerPage : lineCount;
    return {std::min(first, lineCount),
            std::min(lineCount - std::min(first, lineCount), kExportLinesPerPage)};
}

void FillExportPage(report::TPRText& text, std::span<const std::string> pageLines)
{
    text.Lines().assign(pageLines.begin(), pageLines.end());
    text.Changed();
}

} // namespace quillrow::exporter
