#pragma once

// The text state of a page canvas: the font, size, spacing and horizontal
// scaling of its face (the width arithmetic, RegistryFontFace), and the
// leading.

#include "pdf/canvas/RegistryFontFace.h"

#include <cstdint>
#include <string_view>

namespace quillrow::pdf {

class TPdfFont;

class TPdfCanvasAttribute {
public:
    // Setters check their value (EPdfInvalidValue, naming the setter).
    void SetWordSpace(float value);
    void SetCharSpace(float value);
    void SetFontSize(float value);
    void SetHorizontalScaling(std::uint16_t value);
    void SetLeading(float value);
    // The font is not owned: the document's font list owns it.
    void SetFont(TPdfFont* font)
    {
        font_ = font;
        face_.SetFont(font);
    }

    float WordSpace() const { return face_.WordSpace(); }
    float CharSpace() const { return face_.CharSpace(); }
    float FontSize() const { return face_.FontSize(); }
    TPdfFont* Font() const { return font_; }
    float Leading() const { return leading_; }
    std::uint16_t HorizontalScaling() const { return face_.HorizontalScaling(); }
    // The current font at the current size and spacing, for measuring and
    // showing text as this state does.
    RegistryFontFace& Face() { return face_; }
    const RegistryFontFace& Face() const { return face_; }

    // Advance width of the text in user-space units; the character spacing
    // after the last character is not counted.
    float MeasureWidth(std::string_view text) const;
    // How many leading bytes of the text fit in width.
    int CountFittingChars(std::string_view text, float width) const;

private:
    TPdfFont* font_ = nullptr;
    // The scaling is 0 until the canvas attaches a page, which sets 100.
    RegistryFontFace face_{nullptr, 0, 0, 0, 0};
    float leading_ = 0;
};

} // namespace quillrow::pdf
