#pragma once

// The canvas's path for UTF-8 text: measuring, cutting and showing text in
// the embedded fonts of PdfUnicodeFonts, and laying text into a rectangle the
// same way WrapTextInRect lays code page 932 text. A line can take glyphs from
// several fonts; each run of one font is shown with its own "Tf" and a string
// of two-byte CIDs. Character and word spacing and the leading come from the
// canvas's text state; the size is this object's own. Choosing an embedded
// font leaves the canvas without a current font, so the canvas writes its
// own "Tf" again when one of its fonts is chosen next.

#include "pdf/PdfRectangle.h"
#include "pdf/embedded/EmbeddedFontFace.h"
#include "pdf/embedded/PdfUnicodeFonts.h"

#include <cstddef>
#include <string_view>

namespace quillrow::pdf {

class TPdfCanvas;

class PdfUtf8Text {
public:
    PdfUtf8Text(TPdfCanvas& canvas, PdfUnicodeFonts& fonts, float fontSize);

    float FontSize() const { return face_.FontSize(); }

    // The advance of the text, as TPdfCanvas::MeasureWidth counts it, with
    // one character per UTF-8 sequence.
    float MeasureWidth(std::string_view text);
    // How many leading bytes of the text fit in width; never splits a character.
    std::size_t CountFittingBytes(std::string_view text, float width);
    // Shows the text at the current position (inside a text object).
    void ShowText(std::string_view text);
    // Shows the leading characters of the text that fit in width.
    void ShowFittingText(std::string_view text, float width);
    // One text object with the text's lines laid into the rectangle; see
    // TPdfCanvas::WrapTextInRect.
    void WrapTextInRect(TPdfRectangle rect, std::string_view text, bool wordWrap);

    // How many characters were shown as a box, as no installed font has them.
    std::size_t MissingShown() const { return face_.MissingShown(); }

    // The face the text is measured and shown in, with the canvas's current
    // character and word spacing.
    EmbeddedFontFace& Face();

private:
    TPdfCanvas& canvas_;
    EmbeddedFontFace face_;
};

} // namespace quillrow::pdf
