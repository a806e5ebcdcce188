#pragma once

// The line breaking of WrapTextInRect, shared by the canvas's own fonts and
// the embedded fonts of UTF-8 text: only how a word is measured and how a
// line is shown differ between them.

#include "pdf/PdfRectangle.h"
#include "pdf/canvas/PdfCanvas.h"

#include <string_view>

namespace quillrow::pdf {

struct WrapMetrics {
    float FontSize = 0;
    float Leading = 0;
    float WordSpace = 0;
};

// Lines break after CR LF and, with wordWrap, before a word that would pass
// the rectangle's right edge. Lines that would reach below the rectangle's
// bottom are dropped, but the first line is always shown. Each line is a
// slice of text; show(line) shows it (an empty line is not shown) and
// nextLine() moves to the next one. Comparisons are made on the exact sums
// of the single values measure(word) returns.
template <typename Measure, typename Show, typename NextLine>
void WrapLines(TPdfRectangle rect, std::string_view text, bool wordWrap, const WrapMetrics& metrics,
               Measure measure, Show show, NextLine nextLine)
{
    const auto advance = [&metrics](float x, std::string_view word, float w) {
        x = x + w;
        if (word.ends_with(' '))
            x = x + metrics.WordSpace;
        return x;
    };
    int position = 1;
    // Words follow each other in the text, so a line is always a slice of it.
    std::string_view line = TPdfCanvas::TakeWord(text, position);
    float x = advance(rect.Left, line, measure(line));
    while (position <= static_cast<int>(text.size())) {
        bool lineEnd = false;
        if (line.ends_with("\r\n")) {
            line.remove_suffix(2);
            lineEnd = true;
        }
        const std::string_view word = TPdfCanvas::TakeWord(text, position);
        const float w = measure(word);
        if ((wordWrap && static_cast<double>(x) + w > rect.Right) || lineEnd) {
            if (!line.empty())
                show(line);
            line = {};
            nextLine();
            rect.Top = rect.Top - metrics.Leading;
            if (static_cast<double>(rect.Bottom) + metrics.FontSize > rect.Top)
                break;
            x = rect.Left;
        }
        x = advance(x, word, w);
        line = line.empty() ? word : std::string_view(line.data(), line.size() + word.size());
    }
    if (!line.empty())
        show(line);
}

} // namespace quillrow::pdf
