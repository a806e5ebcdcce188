/*
 * Sets up one report page and a writer for the list's encoding, then uses them for an export or a
 * preview. Export prints page after page into a document: FillPage reads the rows and hands them
 * to the writer, and the report prints the page. A preview calls Paginate and then LayOutPage,
 * which fills a page in the same way without printing it. With wrapping, Paginate must come first,
 * because LayOutPage looks up the page starts it stored. The page, the writer and the row buffers
 * are shared by both uses.
 */
#include "export/TextExporter.h"

#include "export/EmbeddedPageWriter.h"
#include "export/RegistryPageWriter.h"
#include "pdf/PdfDoc.h"

namespace quillrow::exporter {

using namespace quillrow::report;

TextExporter::TextExporter(listing::ListEncoding encoding, const PageSetup& setup,
                           PageFields fields)
    : setup_(setup),
      fields_(std::move(fields)),
      geometry_(GeometryOf(setup)),
      toUtf8_(encoding != listing::ListEncoding::Utf8 && setup.EmbedFonts)
{
    page_.SetName("PRPage1");
    page_.SetBounds(0, 0, geometry_.Width, geometry_.Height);
    page_.SetMarginTop(geometry_.MarginTop);
    page_.SetMarginLeft(geometry_.MarginLeft);
    page_.SetMarginRight(geometry_.MarginRight);
    page_.SetMarginBottom(geometry_.MarginBottom);
    // UTF-8 lists get the embedded writer even when EmbedFonts is off.
    if (encoding == listing::ListEncoding::Utf8 || setup.EmbedFonts)
        writer_ = std::make_unique<EmbeddedPageWriter>(page_, geometry_, setup.EmbedFonts);
    else
        writer_ = std::make_unique<RegistryPageWriter>(page_, geometry_);
    report_.SetUseOutlines(true);
    report_.SetViewerPreference(
        pdf::TPdfViewerPreferences{pdf::TPdfViewerPreference::vpCenterWindow});
}

TextExporter::~TextExporter()
{
    // The handler may point to the writer, so it is removed before either of them is destroyed.
    page_.OnPrintPage = nullptr;
}

std::size_t TextExporter::Export(const LineSource& lines, const std::string& fileName,
                                 ExportProgress& progress)
{
    progress.Begin();
    std::size_t missing = 0;
    try {
        missing = Print(lines, fileName, progress);
    } catch (...) {
        progress.End();
        // The writer lets go of its fonts and streams before the document they belong to is
        // discarded. The error then goes on to the caller unchanged.
        writer_->Close();
        report_.DiscardDocument();
        throw;
    }
    progress.End();
    writer_->Close();
    return missing;
}

std::unique_ptr<RowReader> TextExporter::Rows(const LineSource& lines)
{
    const Rect rect = page_.ContentRect();
    // The reader refers to the lines and to this exporter's writer, so it must not outlive them.
    return std::make_unique<RowReader>(lines, *writer_, toUtf8_, setup_.Wrap,
                                       static_cast<float>(rect.Right - rect.Left));
}

// The pages the rows fill: counted from the lines alone unless lines wrap,
// when the reader reads every row once.
std::size_t TextExporter::PageCount(const LineSource& lines, RowReader& rows)
{
    const std::size_t perPage = geometry_.LinesPerPage;
    // Rounds up: 120 lines at 50 a page make 3 pages, and an empty list still makes 1.
    if (!setup_.Wrap)
        return std::max<std::size_t>(1, (lines.Count() + perPage - 1) / perPage);
    // This leaves the reader at the end of the list, so it needs a Seek before its rows are read
    // again.
    return PageStarts(rows, perPage).size();
}

std::size_t TextExporter::FillPage(RowReader& rows, std::size_t page, std::size_t pages,
                                   ExportProgress* progress)
{
    std::size_t count = 0;
    for (; count < geometry_.LinesPerPage; ++count) {
        if (rows_.size() <= count)
            rows_.emplace_back();
        // The row buffers are reused from page to page. Only the first count of them belong to
        // this page, which is why just those are passed on below.
        if (!rows.Next(rows_[count]))
            break;
        if (progress != nullptr) {
            // The position counts lines, not rows, so it stands still while a wrapped line gives
            // out its rows.
            progress->SetPosition(static_cast<int>(rows.Line()));
            progress->Refresh();
        }
    }
    const auto side = [&](const std::string& text, bool centreAlone) {
        // Pages are counted from 0 inside and from 1 in the text. The fields are filled in before
        // the text is cut at its tabs.
        return text.empty() ? LineParts{}
                            : SplitParts(ExpandFields(text, fields_, page + 1, pages), centreAlone);
    };
    writer_->SetPage({std::span<const std::string>(rows_).first(count), side(setup_.Header, false),
                      side(setup_.Footer, true)});
    return count;
}

std::size_t TextExporter::Print(const LineSource& lines, const std::string& fileName,
                                ExportProgress& progress)
{
    progress.SetMaximum(static_cast<int>(lines.Count()));
    report_.SetFileName(fileName);
    report_.OpenDocument();
    pdf::TPdfDoc& document = *report_.Document();
    // Nothing touches a printed page again: keep each one as its bytes.
    document.SetCompactFinishedPages(true);
    writer_->Open(document);
    // One reader for counting and for printing: what it learnt about the
    // lines while counting spares it work the second time.
    const auto rows = Rows(lines);
    const std::size_t pages =
        setup_.Header.empty() && setup_.Footer.empty() ? 0 : PageCount(lines, *rows);
    rows->Seek(0, 0);
    for (std::size_t page = 0;; ++page) {
        const std::size_t count = FillPage(*rows, page, pages, &progress);
        // The page before was the last full one; an empty list has one empty page.
        if (count == 0 && page > 0)
            break;
        report_.PrintPage(page_);
        writer_->PageDone(document);
        if (count < geometry_.LinesPerPage)
            break;
    }
    // Must come before the document is finished, while the writer can still add to it.
    const std::size_t missing = writer_->Finish();
    report_.FinishDocument();
    return missing;
}

std::size_t TextExporter::Paginate(const LineSource& lines)
{
    if (!setup_.Wrap) {
        // Without wrapping a page start is simple arithmetic, so starts from an earlier call are
        // dropped.
        starts_.clear();
        return PageCount(lines, *Rows(lines));
    }
    const auto rows = Rows(lines);
    starts_ = PageStarts(*rows, geometry_.LinesPerPage);
    return starts_.size();
}

void TextExporter::LayOutPage(const LineSource& lines, std::size_t page)
{
    const auto rows = Rows(lines);
    const std::size_t pages = setup_.Wrap ? starts_.size() : PageCount(lines, *rows);
    // With wrapping, a page number past the end makes at() throw. Without it, the start is held to
    // the line count, which gives a page without rows.
    if (setup_.Wrap)
        rows->Seek(starts_.at(page).Line, starts_.at(page).Row);
    else
        rows->Seek(std::min(page * geometry_.LinesPerPage, lines.Count()), 0);
    FillPage(*rows, page, pages, nullptr);
}

} // namespace quillrow::exporter
