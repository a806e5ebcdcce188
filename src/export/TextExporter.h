#pragma once

// The text export: a list's lines printed as rows on pages of one PDF file,
// through the page writer of the list's encoding (code page 932 in the
// registry's Gothic face, or UTF-8 in embedded fonts), with the page setup's
// paper, margins, size, header, footer and wrapping. One page loop and one
// error path for every encoding; a preview lays out single pages with the
// same writer.

#include "export/ExportProgress.h"
#include "export/LineSource.h"
#include "export/PageSetup.h"
#include "export/PageWriter.h"
#include "export/RowReader.h"
#include "listing/ListingOptions.h"
#include "report/PRPage.h"
#include "report/PReport.h"

#include <memory>
#include <string>
#include <vector>

namespace quillrow::exporter {

class TextExporter {
public:
    // Throws EPageSetupError for a setup that leaves no room for a line.
    explicit TextExporter(listing::ListEncoding encoding, const PageSetup& setup = {},
                          PageFields fields = {});
    ~TextExporter();

    // Writes the lines to fileName. The progress display is begun first and
    // ended at the end, also when the export fails; errors propagate, and a
    // file that stood at fileName before is then left as it was. Gives the
    // number of characters drawn as a box because no installed font has them.
    std::size_t Export(const LineSource& lines, const std::string& fileName,
                       ExportProgress& progress);

    // A preview: the pages of the lines (read once when wrapping), then one
    // page at a time laid out on Page() as the export prints it.
    std::size_t Paginate(const LineSource& lines);
    void LayOutPage(const LineSource& lines, std::size_t page);
    report::TPRPage& Page() { return page_; }
    // What the writer draws itself on the page laid out last.
    std::vector<PlacedLine> Placed() { return writer_->Placed(); }

    const PageGeometry& Geometry() const { return geometry_; }
    PageWriter& Writer() { return *writer_; }

private:
    std::size_t Print(const LineSource& lines, const std::string& fileName,
                      ExportProgress& progress);
    std::unique_ptr<RowReader> Rows(const LineSource& lines);
    std::size_t PageCount(const LineSource& lines, RowReader& rows);
    // Reads the next page's rows into the writer; gives how many there were.
    std::size_t FillPage(RowReader& rows, std::size_t page, std::size_t pages,
                         ExportProgress* progress);

    PageSetup setup_;
    PageFields fields_;
    PageGeometry geometry_;
    bool toUtf8_;
    report::TPRPage page_;
    report::TPReport report_;
    std::unique_ptr<PageWriter> writer_;
    std::vector<std::string> rows_; // of the page being filled, kept for their memory
    std::vector<PageStart> starts_; // from Paginate
};

} // namespace quillrow::exporter
