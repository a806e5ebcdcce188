#pragma once

// Where a text item's characters go when it is drawn on screen: the same
// lines as printing gives (words from TakeWord, the same wrapping, cutting,
// alignment and bottom limit), each character at the position its PDF widths give,
// measured on the measuring canvas of the item's page. Drawing is left to
// the desktop program; this part decides only what goes where.

#include "report/Control.h"

#include <string>
#include <vector>

namespace quillrow::report {

class TPRText;

struct LaidOutChar {
    std::size_t offset = 0; // into TextItemLayout::text
    std::size_t length = 0; // 1, or 2 for a double-byte character
    float x = 0;            // page units from the item's left edge, alignment included
};

struct LaidOutLine {
    std::size_t offset = 0; // the bytes shown, into TextItemLayout::text
    std::size_t length = 0;
    float top = 0; // page units from the item's top: line k at k * Leading rounded
    std::vector<LaidOutChar> chars;
};

struct TextItemLayout {
    std::string text; // the item's PrintText
    // The Japanese faces read a lead byte and its trail byte as one
    // character; the standard faces read every byte as a character.
    bool doubleByte = false;
    std::vector<LaidOutLine> lines;

    std::string_view LineText(const LaidOutLine& line) const
    {
        return std::string_view(text).substr(line.offset, line.length);
    }
};

// Lays out the item as it prints into rect (page coordinates). The item must
// sit on a page (its PreviewDocument measures); without one the layout is
// empty. Sets the font and spacing of the measuring canvas.
TextItemLayout LayOutTextItem(const TPRText& item, Rect rect);

} // namespace quillrow::report
