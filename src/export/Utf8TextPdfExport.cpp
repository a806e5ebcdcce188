#include "export/Utf8TextPdfExport.h"

#include "pdf/PdfDoc.h"
#include "pdf/canvas/PdfCanvas.h"
#include "pdf/canvas/PdfDeflatedStream.h"
#include "pdf/canvas/PdfUtf8Text.h"
#include "pdf/fonts/PdfUnicodeFonts.h"
#include "platform/CodePage.h"

#include <memory>

namespace quillrow::exporter {

using namespace quillrow::report;

// The fonts and the text path of the document being written.
class Utf8TextPdfExporter::PageText {
public:
    explicit PageText(pdf::TPdfDoc& document)
        : fonts(document.GetXref()),
          text(document.GetCanvas(), fonts, kFontSize)
    {
    }

    // Starts compressing the content of the page just printed.
    void PageDone(pdf::TPdfDoc& document)
    {
        const pdf::TPdfDictionary* page = document.GetCanvas().CurrentPage();
        if (page == nullptr)
            return;
        if (auto* contents = dynamic_cast<pdf::PdfDeflatedStream*>(page->ValueByName("Contents")))
            contents->DeflateAhead(worker);
    }

    pdf::PdfDeflateWorker worker; // first in, last out: it reads the pages' streams
    pdf::PdfUnicodeFonts fonts;
    pdf::PdfUtf8Text text;
};

namespace {

// The page's lines joined by CR LF, without blanks and control bytes at
// either end, as the text item prints them.
std::string PrintText(const std::vector<std::string_view>& lines)
{
    std::string text;
    for (const auto line : lines) {
        text += line;
        text += "\r\n";
    }
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    std::size_t first = 0;
    while (first < text.size() && blank(text[first]))
        ++first;
    std::size_t last = text.size();
    while (last > first && blank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

} // namespace

Utf8TextPdfExporter::Utf8TextPdfExporter()
{
    Page.SetName("PRPage1");
    Page.SetBounds(0, 0, 596, 771);
    Page.SetMarginTop(32);
    Page.SetMarginLeft(32);
    Page.SetMarginRight(32);
    Page.SetMarginBottom(32);
    Page.OnPrintPage = [this](Control&, TPRCanvas& canvas) { PrintLines(canvas); };
    Report.SetUseOutlines(true);
    Report.SetViewerPreference(
        pdf::TPdfViewerPreferences{pdf::TPdfViewerPreference::vpCenterWindow});
}

void Utf8TextPdfExporter::PrintLines(TPRCanvas& canvas)
{
    pdf::TPdfCanvas& c = *canvas.PdfPageCanvas;
    c.SetFillColor(0);
    c.SetCharSpacing(0);
    c.SetWordSpacing(0);
    c.SetTextLeading(kLeading);
    const Rect rect = Page.ContentRect();
    const auto height = static_cast<float>(Page.Height());
    const pdf::TPdfRectangle pdfRect =
        pdf::PdfRectangle(static_cast<float>(rect.Left), height - static_cast<float>(rect.Top),
                          static_cast<float>(rect.Right), height - static_cast<float>(rect.Bottom));
    text_->text.WrapTextInRect(pdfRect, PrintText(pageLines_), false);
}

std::size_t Utf8TextPdfExporter::Export(const LineSource& lines, const std::string& fileName,
                                        ExportProgress& progress)
{
    progress.Begin();
    std::size_t missing = 0;
    try {
        missing = Print(lines, fileName, progress);
    } catch (...) {
        progress.End();
        Report.DiscardDocument();
        throw;
    }
    progress.End();
    return missing;
}

std::size_t Utf8TextPdfExporter::Print(const LineSource& lines, const std::string& fileName,
                                       ExportProgress& progress)
{
    progress.SetMaximum(static_cast<int>(lines.Count()));
    Report.SetFileName(fileName);
    Report.OpenDocument();
    pdf::TPdfDoc& document = *Report.Document();
    document.SetContentStreamMaker(
        [](pdf::TPdfObjectMgr* objects) -> std::unique_ptr<pdf::TPdfStream> {
            return std::make_unique<pdf::PdfDeflatedStream>(objects);
        });
    // Nothing touches a printed page again: keep each one as its bytes.
    document.SetCompactFinishedPages(true);
    const auto text = std::make_unique<PageText>(document);
    text_ = text.get();
    struct Reset {
        PageText*& text;
        ~Reset() { text = nullptr; }
    } reset{text_};
    pageLines_.clear();
    for (std::size_t i = 0; i < lines.Count(); ++i) {
        if (i > 0 && i % kLinesPerPage == 0) {
            Report.PrintPage(Page);
            text->PageDone(document);
            pageLines_.clear();
        }
        pageLines_.push_back(lines.Line(i));
        progress.SetPosition(static_cast<int>(i));
        progress.Refresh();
    }
    Report.PrintPage(Page);
    text->PageDone(document);
    text->fonts.Finish();
    Report.FinishDocument();
    return text->text.MissingShown();
}

std::size_t ExportUtf8TextToPdf(std::span<const std::string> lines, const std::string& fileName,
                                ExportProgress& progress)
{
    Utf8TextPdfExporter exporter;
    return exporter.Export(VectorLines(lines), fileName, progress);
}

std::size_t ExportUtf8TextToPdf(const TextFileLines& lines, const std::string& fileName,
                                ExportProgress& progress)
{
    Utf8TextPdfExporter exporter;
    return exporter.Export(FileLines(lines), fileName, progress);
}

std::string MissingCharactersNotice(std::size_t count)
{
    return platform::Utf8ToCp932(std::to_string(count) +
                                 " 文字はインストールされているフォントにないため □ "
                                 "で表示しました。");
}

} // namespace quillrow::exporter
