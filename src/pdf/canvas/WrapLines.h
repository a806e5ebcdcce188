#pragma once

// The line breaking of WrapTextInRect, shared by the canvas's own fonts and
// the embedded fonts of UTF-8 text: only how a word is measured and how a
// line is shown differ between them.

#include "pdf/PdfRectangle.h"
#include "pdf/canvas/PdfCanvas.h"

#include <cstddef>
#include <string_view>

namespace quillrow::pdf {

struct WrapMetrics {
    float FontSize = 0;
    float Leading = 0;
    float WordSpace = 0;
    float CharSpace = 0;
};

// For texts whose runs are never split (see WrapLines' split).
struct NoRunSplit {
    std::size_t operator()(std::string_view, float) const { return 0; }
};

// Lines break after CR LF and, with wordWrap, before a word that would pass
// the rectangle's right edge. Lines that would reach below the rectangle's
// bottom are dropped, but the first line is always shown. Each line is a
// slice of text; show(line) shows it (an empty line is not shown) and
// nextLine() moves to the next one.
//
// A word takes on the line what it takes when shown: measure(word) (its
// width with the character spacing between its characters) plus the
// character spacing after its last character, and the word spacing after a
// trailing space once another word follows. So a line that wrapping keeps
// together is one the show function shows whole (it counts the characters
// that fit the same way), and only a single word wider than the rectangle
// is ever cut. Comparisons are made on the exact sums of those single values.
//
// split(word, width) is asked about a word that is wider than the whole
// rectangle when it would start a line: it returns the length of the longest
// head of the word that fits the width and may be broken off (a glued run of
// Japanese characters may break between any two of them as a last resort),
// or 0 to keep the word whole and cut. The rest of the word is laid out next.
template <typename Measure, typename Show, typename NextLine, typename Split = NoRunSplit>
void WrapLines(TPdfRectangle rect, std::string_view text, bool wordWrap, const WrapMetrics& metrics,
               Measure measure, Show show, NextLine nextLine, Split split = {})
{
    const float width = rect.Right - rect.Left;
    const auto extent = [&](std::string_view word) {
        return word.empty() ? 0.0f : measure(word) + metrics.CharSpace;
    };
    const auto advance = [&metrics](float x, std::string_view word, float w) {
        x = x + w;
        if (word.ends_with(' '))
            x = x + metrics.WordSpace;
        return x;
    };
    int position = 1;
    // The next word; at the start of a line a word too wide for any line is
    // shortened to the head split gives, and position moved back to its rest.
    const auto takeWord = [&](bool startsLine, float& w) {
        std::string_view word = TPdfCanvas::TakeWord(text, position);
        w = extent(word);
        if (wordWrap && startsLine && w > width) {
            const std::size_t head = split(word, width);
            if (head > 0 && head < word.size()) {
                position -= static_cast<int>(word.size() - head);
                word = word.substr(0, head);
                w = extent(word);
            }
        }
        return word;
    };
    float w = 0;
    // Words follow each other in the text, so a line is always a slice of it.
    std::string_view line = takeWord(true, w);
    float x = advance(rect.Left, line, w);
    while (position <= static_cast<int>(text.size())) {
        bool lineEnd = false;
        if (line.ends_with("\r\n")) {
            line.remove_suffix(2);
            lineEnd = true;
        }
        std::string_view word = takeWord(false, w);
        if ((wordWrap && static_cast<double>(x) + w > rect.Right) || lineEnd) {
            if (!line.empty())
                show(line);
            line = {};
            nextLine();
            rect.Top = rect.Top - metrics.Leading;
            if (static_cast<double>(rect.Bottom) + metrics.FontSize > rect.Top)
                break;
            x = rect.Left;
            if (wordWrap && w > width) { // take the word again, as a line's first
                position -= static_cast<int>(word.size());
                word = takeWord(true, w);
            }
        }
        x = advance(x, word, w);
        line = line.empty() ? word : std::string_view(line.data(), line.size() + word.size());
    }
    if (!line.empty())
        show(line);
}

} // namespace quillrow::pdf
