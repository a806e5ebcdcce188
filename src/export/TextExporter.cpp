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
      toUtf8_(encoding != listing::ListEncoding::Utf8 && setup.embedFonts)
{
    page_.SetName("PRPage1");
    page_.SetBounds(0, 0, geometry_.width, geometry_.height);
    page_.SetMarginTop(geometry_.marginTop);
    page_.SetMarginLeft(geometry_.marginLeft);
    page_.SetMarginRight(geometry_.marginRight);
    page_.SetMarginBottom(geometry_.marginBottom);
    if (encoding == listing::ListEncoding::Utf8 || setup.embedFonts)
        writer_ = std::make_unique<EmbeddedPageWriter>(page_, geometry_, setup.embedFonts);
    else
        writer_ = std::make_unique<RegistryPageWriter>(page_, geometry_);
    report_.SetUseOutlines(true);
    report_.SetViewerPreference(
        pdf::TPdfViewerPreferences{pdf::TPdfViewerPreference::vpCenterWindow});
}

TextExporter::~TextExporter()
{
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
    return std::make_unique<RowReader>(lines, *writer_, toUtf8_, setup_.wrap,
                                       static_cast<float>(rect.Right - rect.Left));
}

// The pages the rows fill: counted from the lines alone unless lines wrap,
// when the reader reads every row once.
std::size_t TextExporter::PageCount(const LineSource& lines, RowReader& rows)
{
    const std::size_t perPage = geometry_.linesPerPage;
    if (!setup_.wrap)
        return std::max<std::size_t>(1, (lines.Count() + perPage - 1) / perPage);
    return PageStarts(rows, perPage).size();
}

std::size_t TextExporter::FillPage(RowReader& rows, std::size_t page, std::size_t pages,
                                   ExportProgress* progress)
{
    std::size_t count = 0;
    for (; count < geometry_.linesPerPage; ++count) {
        if (rows_.size() <= count)
            rows_.emplace_back();
        if (!rows.Next(rows_[count]))
            break;
        if (progress != nullptr) {
            progress->SetPosition(static_cast<int>(rows.Line()));
            progress->Refresh();
        }
    }
    const auto side = [&](const std::string& text, bool centreAlone) {
        return text.empty() ? LineParts{}
                            : SplitParts(ExpandFields(text, fields_, page + 1, pages), centreAlone);
    };
    writer_->SetPage({std::span<const std::string>(rows_).first(count), side(setup_.header, false),
                      side(setup_.footer, true)});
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
        setup_.header.empty() && setup_.footer.empty() ? 0 : PageCount(lines, *rows);
    rows->Seek(0, 0);
    for (std::size_t page = 0;; ++page) {
        const std::size_t count = FillPage(*rows, page, pages, &progress);
        // The page before was the last full one; an empty list has one empty page.
        if (count == 0 && page > 0)
            break;
        report_.PrintPage(page_);
        writer_->PageDone(document);
        if (count < geometry_.linesPerPage)
            break;
    }
    const std::size_t missing = writer_->Finish();
    report_.FinishDocument();
    return missing;
}

std::size_t TextExporter::Paginate(const LineSource& lines)
{
    if (!setup_.wrap) {
        starts_.clear();
        return PageCount(lines, *Rows(lines));
    }
    const auto rows = Rows(lines);
    starts_ = PageStarts(*rows, geometry_.linesPerPage);
    return starts_.size();
}

void TextExporter::LayOutPage(const LineSource& lines, std::size_t page)
{
    const auto rows = Rows(lines);
    const std::size_t pages = setup_.wrap ? starts_.size() : PageCount(lines, *rows);
    if (setup_.wrap)
        rows->Seek(starts_.at(page).line, starts_.at(page).row);
    else
        rows->Seek(std::min(page * geometry_.linesPerPage, lines.Count()), 0);
    FillPage(*rows, page, pages, nullptr);
}

} // namespace quillrow::exporter
