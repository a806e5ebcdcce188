#pragma once

// The text state of a page canvas and the width arithmetic that goes with it.

#include <cstdint>
#include <string_view>
#include <vector>

namespace quillrow::pdf {

class TPdfFont;

class TPdfCanvasAttribute {
public:
    void SetWordSpace(float value);
    void SetCharSpace(float value);
    void SetFontSize(float value);
    void SetHorizontalScaling(std::uint16_t value);
    void SetLeading(float value);
    // The font is not owned: the document's font list owns it.
    void SetFont(TPdfFont* font) { font_ = font; }

    float WordSpace() const { return wordSpace_; }
    float CharSpace() const { return charSpace_; }
    float FontSize() const { return fontSize_; }
    TPdfFont* Font() const { return font_; }
    float Leading() const { return leading_; }
    std::uint16_t HorizontalScaling() const { return horizontalScaling_; }

    // Advance width of the text in user-space units; the character spacing
    // after the last character is not counted.
    float MeasureWidth(std::string_view text) const;
    // How many leading bytes of the text fit in width.
    int CountFittingChars(std::string_view text, float width) const;

private:
    const TPdfFont& CurrentFont(const char* operation) const;
    float GlyphAdvance(int glyphWidth) const;
    template <class Advance>
    void ForEachAdvance(const char* operation, std::string_view text, Advance advance) const;

    float wordSpace_ = 0;
    float charSpace_ = 0;
    float fontSize_ = 0;
    TPdfFont* font_ = nullptr;
    float leading_ = 0;
    std::uint16_t horizontalScaling_ = 0;
    // The glyph widths of the text being measured; kept to save an allocation
    // per measurement.
    mutable std::vector<int> widths_;
};

} // namespace quillrow::pdf
