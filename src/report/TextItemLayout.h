#pragma once

// Where a text item's characters go when it is drawn on screen: the same
// lines as printing gives (words from TakeWord, the same wrapping, cutting,
// alignment and bottom limit), each character at the position its PDF widths give,
// measured in the item's face (its font from the page's measuring fonts, at
// its size and spacing). Drawing is left to the desktop program; this part
// decides only what goes where.

#include "report/Control.h"

#include <string>
#include <vector>

namespace quillrow::report {

class TPRText;

struct LaidOutChar {
    std::size_t Offset = 0; // into TextItemLayout::text
    std::size_t Length = 0; // 1, or 2 for a double-byte character
    float X = 0;            // page units from the item's left edge, alignment included
};

struct LaidOutLine {
    std::size_t Offset = 0; // the bytes shown, into TextItemLayout::text
    std::size_t Length = 0;
    float Top = 0; // page units from the item's top: line k at k * Leading rounded
    std::vector<LaidOutChar> Chars;
};

struct TextItemLayout {
    std::string Text; // the item's PrintText
    // The Japanese faces read a lead byte and its trail byte as one
    // character; the standard faces read every byte as a character.
    bool DoubleByte = false;
    std::vector<LaidOutLine> Lines;

    std::string_view LineText(const LaidOutLine& line) const
    {
        return std::string_view(Text).substr(line.Offset, line.Length);
    }
};

// Lays out the item as it prints into rect (page coordinates). The item must
// sit on a page (whose height turns the coordinates, and whose fonts
// measure); without one the layout is empty.
TextItemLayout LayOutTextItem(const TPRText& item, Rect rect);

} // namespace quillrow::report
