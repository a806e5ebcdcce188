/*
 * Joins the lines into one trimmed text and wraps it into a PDF rectangle with the label's font
 * settings; the page found through the parents supplies the height for the flip.
 */
#include "report/PRText.h"

#include "pdf/canvas/PdfCanvas.h"
#include "report/PRCanvas.h"
#include "report/PRPage.h"
#include "report/ReportErrors.h"

namespace quillrow::report {

void TPRText::SetLeading(float value)
{
    // The limit itself is accepted: 300 is stored, 301 throws.
    if (value > 300)
        throw pdf::EPdfInvalidValue("SetLeading --invalid leading (at most 300).");
    if (value >= 0)
        Store(leading_, value);
}

std::string TPRText::PrintText() const
{
    std::size_t size = 0;
    // The 2 counts the CR LF, so the text below is appended without reallocation.
    for (const auto& line : lines_)
        size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (const auto& line : lines_) {
        text += line;
        text += "\r\n";
    }
    // Without the cast, bytes from 128 up would be negative where char is signed and would count
    // as blank.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    std::size_t first = 0;
    while (first < text.size() && blank(text[first]))
        ++first;
    std::size_t last = text.size();
    // Stopping at first makes an all-blank text come out empty.
    while (last > first && blank(text[last - 1]))
        --last;
    // The tail goes first, since erasing the head would shift last.
    text.erase(last);
    text.erase(0, first);
    return text;
}

void TPRText::PrintTo(TPRCanvas& canvas, Rect rect)
{
    const TPRPage* page = FindPage();
    if (page == nullptr)
        throw EReportError("PrintTo --the item is not on a page.");
    pdf::TPdfCanvas& c = *canvas.PdfPageCanvas;
    c.SelectFont(PdfFontName(), FontSize());
    c.SetFillColor(FontColor());
    c.SetCharSpacing(CharSpace());
    c.SetWordSpacing(WordSpace());
    c.SetTextLeading(leading_);
    const float height = static_cast<float>(page->Height());
    // Report y grows downwards, PDF y upwards: on a page 842 high, Top 100 and Bottom 130 become
    // 742 and 712.
    const pdf::TPdfRectangle pdfRect =
        pdf::PdfRectangle(static_cast<float>(rect.Left), height - static_cast<float>(rect.Top),
                          static_cast<float>(rect.Right), height - static_cast<float>(rect.Bottom));
    // The alignment applies to this item only.
    const pdf::PdfTextAlignment before = c.TextAlignment();
    c.SetTextAlignment(alignment_);
    c.WrapTextInRect(pdfRect, PrintText(), WordWrap());
    c.SetTextAlignment(before);
}

} // namespace quillrow::report
