// The canvas's text layout: words, fitting and lines laid into a rectangle.

#include "pdf/PdfText.h"
#include "pdf/canvas/Cp932LineBreaks.h"
#include "pdf/canvas/PdfCanvas.h"
#include "pdf/canvas/WrapLines.h"

namespace quillrow::pdf {

std::size_t TPdfCanvas::RunBreak(std::string_view word, float width) const
{
    return textState_->Face().RunBreak(word, width);
}

// A word runs up to and including a space, a CR LF pair, a Japanese character
// (or a run that the line-start and line-end rules keep together) or the end
// of the text. Positions count from 1; a position before the first byte is
// taken as the first byte, so nothing is read outside the text.
std::string_view TPdfCanvas::TakeWord(std::string_view text, int& position)
{
    const auto length = static_cast<int>(text.size());
    if (position > length)
        return {};
    const int start = position < 1 ? 1 : position;
    int i = start; // first byte of the current character
    for (;;) {
        const Cp932Char current = Cp932CharAt(text, i);
        const int last = i + current.Length - 1;
        if (last >= length || current.Code == ' ' ||
            (current.Code == '\n' && i > 1 && text[i - 2] == '\r') ||
            MayBreakBetween(current, Cp932CharAt(text, last + 1))) {
            i = last;
            break;
        }
        i = last + 1;
    }
    position = i + 1;
    return text.substr(start - 1, i - start + 1);
}

void TPdfCanvas::ShowFittingText(std::string_view line, float width)
{
    textState_->Face().ShowFittingText(*this, line, width);
}

void TPdfCanvas::ShowAlignedLine(std::string_view line, float width, float& lineOffset)
{
    const RegistryFontFace& face = textState_->Face();
    if (textAlignment_ != PdfTextAlignment::Left) {
        std::string_view shown = line.substr(0, face.CountFittingBytes(line, width));
        while (!shown.empty() &&
               (shown.back() == ' ' || shown.back() == '\r' || shown.back() == '\n'))
            shown.remove_suffix(1);
        const float room = width - face.MeasureWidth(shown);
        const float offset = textAlignment_ == PdfTextAlignment::Center ? room / 2 : room;
        if (offset != lineOffset)
            MoveTextPosition(offset - lineOffset, 0);
        lineOffset = offset;
    }
    ShowFittingText(line, width);
}

// One text object; each line starts at the rectangle's left edge, one leading
// below the last, and a line too wide is cut (see WrapLines for the breaks).
void TPdfCanvas::WrapTextInRect(TPdfRectangle rect, std::string_view text, bool wordWrap)
{
    const TPdfCanvasAttribute& state = *textState_;
    const auto y0 = static_cast<float>(rect.Top - state.FontSize() * 0.85);
    const float width = rect.Right - rect.Left;

    // A coordinate that cannot be written is refused before anything is, so
    // the page never holds a text object without its end.
    FormatReal(rect.Left);
    FormatReal(y0);
    BeginTextObject();
    MoveTextPosition(rect.Left, y0);
    float lineOffset = 0;
    const auto show = [&](std::string_view line) { ShowAlignedLine(line, width, lineOffset); };
    WrapLines(rect, text, wordWrap, state.Leading(), state.Face(), show,
              [this] { NextTextLine(); });
    EndTextObject();
}

} // namespace quillrow::pdf
