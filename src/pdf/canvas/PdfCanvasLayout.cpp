// The canvas's text layout: words, fitting and lines laid into a rectangle.

#include "pdf/PdfText.h"
#include "pdf/canvas/PdfCanvas.h"

#include <cassert>

namespace quillrow::pdf {

namespace {

bool EndsWith(std::string_view text, std::string_view tail)
{
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

} // namespace

// A word runs up to and including a space, a CR LF pair or the end of the
// text. Positions count from 1; a position before the first byte is taken as
// the first byte, so nothing is read outside the text.
std::string_view TPdfCanvas::TakeWord(std::string_view text, int& position)
{
    const auto length = static_cast<int>(text.size());
    if (position > length)
        return {};
    const int start = position < 1 ? 1 : position;
    int i = start;
    for (; i < length; ++i) {
        const char b = text[i - 1];
        if (b == ' ' || (b == '\n' && i > 1 && text[i - 2] == '\r'))
            break;
    }
    position = i + 1;
    return text.substr(start - 1, i - start + 1);
}

void TPdfCanvas::ShowFittingText(std::string_view line, float width)
{
    const int count = CountFittingChars(line, width);
    ShowTextString(line.substr(0, count));
}

// One text object; each line starts at the rectangle's left edge, one leading
// below the last. Lines break after CR LF and, with wordWrap, before a word
// that would pass the right edge; a line too wide is cut. Lines that would
// reach below the rectangle's bottom are dropped, but the first line is always
// shown. Comparisons are made on the exact sums of the stored single values.
void TPdfCanvas::WrapTextInRect(TPdfRectangle rect, std::string_view text, bool wordWrap)
{
    const TPdfCanvasAttribute& state = *textState_;
    const auto y0 = static_cast<float>(rect.Top - state.FontSize() * 0.85);
    const float width = rect.Right - rect.Left;
    const auto advance = [&state](float x, std::string_view word, float w) {
        x = x + w;
        if (EndsWith(word, " "))
            x = x + state.WordSpace();
        return x;
    };

    // A coordinate that cannot be written is refused before anything is, so
    // the page never holds a text object without its end.
    FormatReal(rect.Left);
    FormatReal(y0);
    BeginTextObject();
    MoveTextPosition(rect.Left, y0);
    int position = 1;
    // Words follow each other in the text, so a line is always a slice of it.
    std::string_view line = TakeWord(text, position);
    float x = advance(rect.Left, line, MeasureWidth(line));
    while (position <= static_cast<int>(text.size())) {
        bool lineEnd = false;
        if (EndsWith(line, "\r\n")) {
            line.remove_suffix(2);
            lineEnd = true;
        }
        const std::string_view word = TakeWord(text, position);
        const float w = MeasureWidth(word);
        if ((wordWrap && static_cast<double>(x) + w > rect.Right) || lineEnd) {
            if (!line.empty())
                ShowFittingText(line, width);
            line = {};
            NextTextLine();
            rect.Top = rect.Top - state.Leading();
            if (static_cast<double>(rect.Bottom) + state.FontSize() > rect.Top)
                break;
            x = rect.Left;
        }
        x = advance(x, word, w);
        assert(line.empty() || line.data() + line.size() == word.data());
        line = line.empty() ? word : std::string_view(line.data(), line.size() + word.size());
    }
    if (!line.empty())
        ShowFittingText(line, width);
    EndTextObject();
}

} // namespace quillrow::pdf
