#pragma once

// A face of the embedded fonts (PdfUnicodeFonts): UTF-8 text measured from
// the widths of the glyphs that draw it, at the size and spacing the face
// holds, one character per UTF-8 sequence; and shown on a canvas as runs of
// two-byte CIDs, each run in its font with its own "Tf". Measuring makes no
// PDF object and writes nothing; showing makes a font's objects on its first
// glyph shown.

#include "pdf/canvas/PdfTextFace.h"
#include "pdf/embedded/PdfUnicodeFonts.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillrow::pdf {

class PdfEmbeddedFont;
class TPdfDictionary;

class EmbeddedFontFace final : public PdfTextFace {
public:
    // The fonts are not owned and must outlive the face.
    EmbeddedFontFace(PdfUnicodeFonts& fonts, float fontSize, float charSpace = 0,
                     float wordSpace = 0);

    float FontSize() const override { return fontSize_; }
    float CharSpace() const override { return charSpace_; }
    float WordSpace() const override { return wordSpace_; }
    void SetSpacing(float charSpace, float wordSpace)
    {
        charSpace_ = charSpace;
        wordSpace_ = wordSpace;
    }

    float MeasureWidth(std::string_view text) const override;
    std::size_t CountFittingBytes(std::string_view text, float width) const override;
    // The length of the UTF-8 sequence at position; 1 for a byte that begins
    // no valid sequence.
    std::size_t CharLength(std::string_view text, std::size_t position) const override;
    // 0: a run too wide for a line is kept whole and cut at the edge.
    std::size_t RunBreak(std::string_view, float) const override { return 0; }
    // Measures and shows in one pass. Choosing an embedded font leaves the
    // canvas without a current font, so that the canvas writes its own "Tf"
    // again when one of its fonts is chosen next; the embedded font is
    // chosen again on a new page or after the canvas chose a font of its own.
    void ShowFittingText(TPdfCanvas& canvas, std::string_view text, float width) override;

    // How many characters were shown as a box, as no installed font has them.
    std::size_t MissingShown() const { return missingShown_; }

private:
    // The spacing, read once per text rather than once a character.
    struct Spacing {
        float CharSpace;
        float WordSpace;
    };
    float Advance(const PdfUnicodeFonts::Glyph& glyph, char32_t c, bool last,
                  Spacing spacing) const;
    float WidthAtSize(std::uint16_t width) const;
    void SelectEmbedded(TPdfCanvas& canvas, PdfEmbeddedFont& font);

    PdfUnicodeFonts& fonts_;
    float fontSize_;
    float charSpace_;
    float wordSpace_;
    const TPdfDictionary* page_ = nullptr; // the page font_ was chosen on
    PdfEmbeddedFont* font_ = nullptr;
    std::string run_; // the string operand being built, kept for its memory
    std::size_t missingShown_ = 0;
    mutable std::uint16_t lastWidth_ = 0; // the glyph width last scaled, and the result
    mutable float lastWidthAtSize_ = 0;
};

// Decodes the UTF-8 sequence at pos and advances pos past it; a byte that is
// not part of a valid sequence decodes as U+FFFD and advances by one.
char32_t NextUtf8Char(std::string_view text, std::size_t& pos);

} // namespace quillrow::pdf
