#pragma once

// The pages of the text export, one at a time: how many pages a list of
// lines makes and which lines a page holds, so that a page can be laid out
// on its own (for a preview) exactly as the export prints it.

#include "export/TextPdfExport.h"
#include "report/PRText.h"

#include <cstddef>
#include <span>
#include <string>

namespace quillrow::exporter {

inline constexpr std::size_t kExportLinesPerPage = TextPdfExporter::kLinesPerPage;

// max(1, ceil(lineCount / 50)): an empty list still gives one empty page.
std::size_t ExportPageCount(std::size_t lineCount);

struct ExportPageRange {
    std::size_t first = 0;
    std::size_t count = 0;
};

// The lines page `page` (from 0) holds: from 50 page up to 50 (page + 1),
// within the list.
ExportPageRange ExportPageLines(std::size_t lineCount, std::size_t page);

// Puts a page's lines into the export's text item, as the export does before
// it prints that page, and tells the item's observers.
void FillExportPage(report::TPRText& text, std::span<const std::string> pageLines);

} // namespace quillrow::exporter
