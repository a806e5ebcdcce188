#pragma once

// An item with font settings, and the choice of the registered PDF font name
// they stand for.

#include "report/PRItem.h"

#include <cstdint>
#include <string>

namespace quillrow::report {

enum TPRFontName { fnFixedWidth, fnArial, fnTimesRoman, fnGothic, fnMincyo, fnPGothic, fnPMincyo };

class TPRCustomLabel : public TPRItem {
public:
    std::string ClassName() const override { return "TPRCustomLabel"; }

    // The registered font name for FontName, FontBold and FontItalic.
    std::string PdfFontName() const;

    std::int32_t FontColor() const { return fontColor_; }
    // Above 0x0FFFFFFF raises EPdfInvalidValue; negative system colours print
    // black.
    void SetFontColor(std::int32_t value);
    TPRFontName FontName() const { return fontName_; }
    void SetFontName(TPRFontName value) { Store(fontName_, value); }
    float FontSize() const { return fontSize_; }
    // Only sizes above 0 are taken; others are ignored.
    // Ignores sizes up to 0; EPdfInvalidValue above 300 (kMaxFontSize).
    void SetFontSize(float value);
    static constexpr float kMaxFontSize = 300;
    bool FontBold() const { return fontBold_; }
    void SetFontBold(bool value) { Store(fontBold_, value); }
    bool FontItalic() const { return fontItalic_; }
    void SetFontItalic(bool value) { Store(fontItalic_, value); }
    float CharSpace() const { return charSpace_; }
    // EPdfInvalidValue outside -30 to 300, what the canvas can print.
    void SetCharSpace(float value);
    float WordSpace() const { return wordSpace_; }
    // Negative values are ignored.
    void SetWordSpace(float value);

private:
    std::int32_t fontColor_ = 0;
    TPRFontName fontName_ = fnGothic;
    float fontSize_ = 12;
    bool fontBold_ = false;
    bool fontItalic_ = false;
    float charSpace_ = 0;
    float wordSpace_ = 0;
};

} // namespace quillrow::report
