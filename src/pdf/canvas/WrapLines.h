#pragma once

// The line breaking of every text laid into a rectangle: the canvas's
// WrapTextInRect, the UTF-8 text path, the report's screen layout. Words are
// measured and runs broken in a face (PdfTextFace); only how a line is shown
// differs between them.

#include "pdf/PdfRectangle.h"
#include "pdf/canvas/PdfCanvas.h"
#include "pdf/canvas/PdfTextFace.h"

#include <cstddef>
#include <string_view>

namespace quillrow::pdf {

// Lines break after CR LF and, with wordWrap, before a word that would pass
// the rectangle's right edge. Lines that would reach below the rectangle's
// bottom (a leading further down each, the face's size above the bottom) are
// dropped, but the first line is always shown. Each line is a slice of text;
// show(line) shows it (an empty line is not shown) and nextLine() moves to
// the next one.
//
// A word takes on the line what it takes when shown: its width in the face
// (with the character spacing between its characters) plus the character
// spacing after its last character, and the word spacing after a trailing
// space once another word follows. So a line that wrapping keeps together is
// one the show function shows whole (it counts the characters that fit the
// same way), and only a single word wider than the rectangle is ever cut.
// Comparisons are made on the exact sums of those single values.
//
// A word wider than the whole rectangle when it would start a line is
// shortened to the head the face's RunBreak gives (a glued run of Japanese
// characters may break between any two of them as a last resort), unless
// that is 0; the rest of the word is laid out next.
//
// Without wordWrap nothing needs measuring: the lines are the text's CR LF
// lines (a text ending in CR LF shows its last line with the CR LF), as the
// words would give them.
template <typename Show, typename NextLine>
void WrapLines(TPdfRectangle rect, std::string_view text, bool wordWrap, float leading,
               const PdfTextFace& face, Show show, NextLine nextLine)
{
    const float fontSize = face.FontSize();
    if (!wordWrap) {
        for (std::size_t start = 0;;) {
            const std::size_t end = text.find("\r\n", start);
            if (end == std::string_view::npos || end + 2 == text.size()) {
                if (start < text.size())
                    show(text.substr(start));
                return;
            }
            if (end > start)
                show(text.substr(start, end - start));
            nextLine();
            rect.Top = rect.Top - leading;
            if (static_cast<double>(rect.Bottom) + fontSize > rect.Top)
                return;
            start = end + 2;
        }
    }
    const float width = rect.Right - rect.Left;
    const float charSpace = face.CharSpace();
    const float wordSpace = face.WordSpace();
    const auto extent = [&](std::string_view word) {
        return word.empty() ? 0.0f : face.MeasureWidth(word) + charSpace;
    };
    const auto advance = [wordSpace](float x, std::string_view word, float w) {
        x = x + w;
        if (word.ends_with(' '))
            x = x + wordSpace;
        return x;
    };
    int position = 1;
    // The next word; at the start of a line a word too wide for any line is
    // shortened to the head RunBreak gives, and position moved back to its
    // rest.
    const auto takeWord = [&](bool startsLine, float& w) {
        std::string_view word = TPdfCanvas::TakeWord(text, position);
        w = extent(word);
        if (startsLine && w > width) {
            const std::size_t head = face.RunBreak(word, width);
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
        if (static_cast<double>(x) + w > rect.Right || lineEnd) {
            if (!line.empty())
                show(line);
            line = {};
            nextLine();
            rect.Top = rect.Top - leading;
            if (static_cast<double>(rect.Bottom) + fontSize > rect.Top)
                break;
            x = rect.Left;
            if (w > width) { // take the word again, as a line's first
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
