#pragma once

// A face of one of the registry's fonts (pdf/fonts): code page 932 bytes
// measured from the font's width tables at the size, spacing and horizontal
// scaling it holds, and shown as one "Tj" string on a canvas. The font may
// be any document's, or one made only for measuring (MeasuringFonts): the
// face itself never writes to a document.
//
// Each byte's advance is its glyph width scaled to the size (and the
// horizontal scaling), plus the character spacing when the byte has a width,
// plus the word spacing after a space that is not the last byte; a trail byte
// adds nothing, so a double-byte character is counted once and never split.

#include "pdf/canvas/PdfTextFace.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quillrow::pdf {

class TPdfFont;

class RegistryFontFace final : public PdfTextFace {
public:
    // The font is not owned and must outlive the face. The values are taken
    // as they are (a canvas checks its text state where it is set); a face
    // made so keeps them.
    RegistryFontFace(const TPdfFont* font, float fontSize, float charSpace = 0, float wordSpace = 0,
                     std::uint16_t horizontalScaling = 100);

    const TPdfFont* Font() const { return font_; }
    float FontSize() const override { return fontSize_; }
    float CharSpace() const override { return charSpace_; }
    float WordSpace() const override { return wordSpace_; }
    std::uint16_t HorizontalScaling() const { return horizontalScaling_; }

    // Without a font, measuring and showing fail with EPdfInvalidOperation
    // "<operation> --no font is selected", named as the canvas names them.
    float MeasureWidth(std::string_view text) const override;
    std::size_t CountFittingBytes(std::string_view text, float width) const override;
    // 2 for a lead byte with a byte after it in a Japanese font, else 1.
    std::size_t CharLength(std::string_view text, std::size_t position) const override;
    // The longest head that fits and ends next to a Japanese character, where
    // a line may break as a last resort; 0 when there is none, as in a Latin
    // word.
    std::size_t RunBreak(std::string_view word, float width) const override;
    void ShowFittingText(TPdfCanvas& canvas, std::string_view text, float width) override;

private:
    // The canvas's text state changes its face in place, once it has checked
    // the value.
    friend class TPdfCanvasAttribute;
    void SetFont(const TPdfFont* font) { font_ = font; }
    void SetFontSize(float value) { fontSize_ = value; }
    void SetCharSpace(float value) { charSpace_ = value; }
    void SetWordSpace(float value) { wordSpace_ = value; }
    void SetHorizontalScaling(std::uint16_t value) { horizontalScaling_ = value; }

    const TPdfFont& CurrentFont(const char* operation) const;
    float GlyphAdvance(int glyphWidth) const;
    template <class Advance>
    void ForEachAdvance(const char* operation, std::string_view text, Advance advance) const;

    const TPdfFont* font_;
    float fontSize_;
    float charSpace_;
    float wordSpace_;
    std::uint16_t horizontalScaling_;
    // The glyph widths of the text being measured; kept to save an allocation
    // per measurement.
    mutable std::vector<int> widths_;
};

} // namespace quillrow::pdf
