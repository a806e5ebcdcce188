#include "export/TextPdfExport.h"

#include "pdf/PdfDoc.h"

namespace quillrow::exporter {

using namespace quillrow::report;

TextPdfExporter::TextPdfExporter()
{
    page_.SetName("PRPage1");
    page_.SetBounds(0, 0, 596, 771);
    page_.SetMarginTop(32);
    page_.SetMarginLeft(32);
    page_.SetMarginRight(32);
    page_.SetMarginBottom(32);

    auto panel = std::make_unique<TPRLayoutPanel>();
    panel->SetName("PrLayoutPanel1");
    panel->SetAlign(alClient);
    TPRLayoutPanel* layout = Control::Place(std::move(panel), page_);

    auto text = std::make_unique<TPRText>();
    text->SetName("PRText1");
    text->SetAlign(alClient);
    text->SetFontName(fnGothic);
    text->SetFontSize(12);
    text->SetLeading(14);
    text->SetWordWrap(false);
    text_ = Control::Place(std::move(text), *layout);

    report_.SetUseOutlines(true);
    report_.SetViewerPreference(
        pdf::TPdfViewerPreferences{pdf::TPdfViewerPreference::vpCenterWindow});
}

void TextPdfExporter::Export(std::span<const std::string> lines, const std::string& fileName,
                             ExportProgress& progress)
{
    Export(VectorLines(lines), fileName, progress);
}

void TextPdfExporter::Export(const LineSource& lines, const std::string& fileName,
                             ExportProgress& progress)
{
    progress.Begin();
    try {
        Print(lines, fileName, progress);
    } catch (...) {
        progress.End();
        report_.DiscardDocument();
        throw;
    }
    progress.End();
}

void TextPdfExporter::Print(const LineSource& lines, const std::string& fileName,
                            ExportProgress& progress)
{
    const std::size_t count = lines.Count();
    progress.SetMaximum(static_cast<int>(count));
    report_.SetFileName(fileName);
    report_.OpenDocument();
    // Nothing touches a printed page again: keep each one as its bytes.
    report_.Document()->SetCompactFinishedPages(true);
    auto& pageLines = text_->Lines();
    pageLines.clear();
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0 && i % kLinesPerPage == 0) {
            report_.PrintPage(page_);
            pageLines.clear();
        }
        pageLines.emplace_back(lines.Line(i));
        progress.SetPosition(static_cast<int>(i));
        progress.Refresh();
    }
    report_.PrintPage(page_);
    report_.FinishDocument();
}

void ExportTextToPdf(std::span<const std::string> lines, const std::string& fileName,
                     ExportProgress& progress)
{
    TextPdfExporter exporter;
    exporter.Export(lines, fileName, progress);
}

void ExportTextToPdf(const TextFileLines& lines, const std::string& fileName,
                     ExportProgress& progress)
{
    TextPdfExporter exporter;
    exporter.Export(FileLines(lines), fileName, progress);
}

} // namespace quillrow::exporter
