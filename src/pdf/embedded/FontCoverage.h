#pragma once

// The installed fonts that can draw a character, found through fontconfig:
// IPAGothic first (the face of the code page 932 export), then every other
// installed TrueType font in fontconfig's order of preference for a Japanese
// sans-serif face. Only upright regular faces with TrueType outlines are
// taken, as those are what a CIDFontType2 font can embed.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace quillrow::pdf {

struct InstalledFont {
    std::string File;
    int Index = 0; // the face's index in a font collection
    std::string Family;
};

class FontCoverage {
public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    static constexpr const char* kPrimaryFamily = "IPAGothic";

    // The fonts installed when first asked, looked up once per process.
    static const FontCoverage& Installed();

    ~FontCoverage();
    FontCoverage(const FontCoverage&) = delete;
    FontCoverage& operator=(const FontCoverage&) = delete;

    std::size_t size() const { return fonts_.size(); }
    const InstalledFont& Font(std::size_t index) const { return fonts_[index]; }
    // Whether fontconfig lists the character for the font.
    bool Has(std::size_t index, char32_t c) const;
    // The first font from index `from` on that has the character, or kNone.
    std::size_t FirstWith(char32_t c, std::size_t from = 0) const;

private:
    FontCoverage();
    struct Sets;

    std::vector<InstalledFont> fonts_;
    std::unique_ptr<Sets> sets_; // the character sets, position for position
};

} // namespace quillrow::pdf
