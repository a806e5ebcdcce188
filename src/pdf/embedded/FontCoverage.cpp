/*
 * Asks fontconfig for its sorted font list, keeps the faces that can be embedded, and tells which
 * of them has a given character. The constructor fills two parallel vectors, the fonts and their
 * character sets, so that one index serves both; a change to the order of one must be made to the
 * other. The character sets are borrowed from the sorted set, which therefore lives as long as the
 * object. If the configuration cannot be loaded or the sort gives nothing, both vectors stay empty
 * and lookups find no font.
 */
#include "pdf/embedded/FontCoverage.h"

#include <algorithm>
#include <cstring>
#include <fontconfig/fontconfig.h>
#include <set>
#include <utility>

namespace quillrow::pdf {

// Holds the configuration and the sorted font set, which own the character
// sets, for as long as the sets are asked.
struct FontCoverage::Sets {
    FcConfig* Config = nullptr;
    FcFontSet* Sorted = nullptr;
    // Borrowed from the patterns in Sorted, so they are not destroyed on their own.
    std::vector<FcCharSet*> Charsets;
    ~Sets()
    {
        if (Sorted != nullptr)
            FcFontSetDestroy(Sorted);
        if (Config != nullptr)
            FcConfigDestroy(Config);
    }
};

namespace {

std::string StringOf(FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr)
        return {};
    return reinterpret_cast<const char*>(value);
}

// A pattern can carry several family names, so each is compared, while StringOf reads just the
// first.
bool HasFamily(FcPattern* pattern, const char* family)
{
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i)
        if (std::strcmp(reinterpret_cast<const char*>(value), family) == 0)
            return true;
    return false;
}

// An upright, regular face with TrueType outlines (not CFF, not bitmaps
// only, not colour layers only).
bool Embeddable(FcPattern* pattern)
{
    if (StringOf(pattern, FC_FONTFORMAT) != "TrueType")
        return false;
    FcBool outline = FcFalse;
    if (FcPatternGetBool(pattern, FC_OUTLINE, 0, &outline) != FcResultMatch || !outline)
        return false;
    FcBool color = FcFalse;
    if (FcPatternGetBool(pattern, FC_COLOR, 0, &color) == FcResultMatch && color)
        return false;
    // The defaults set here stay when the pattern has no slant or weight, so such a face counts as
    // upright and regular.
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(pattern, FC_SLANT, 0, &slant);
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(pattern, FC_WEIGHT, 0, &weight);
    return slant == FC_SLANT_ROMAN && weight < FC_WEIGHT_DEMIBOLD;
}

} // namespace

const FontCoverage& FontCoverage::Installed()
{
    static const FontCoverage coverage;
    return coverage;
}

FontCoverage::FontCoverage() : sets_(std::make_unique<Sets>())
{
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr)
        return;
    sets_->Config = config;
    FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=ja"));
    FcConfigSubstitute(config, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    // FcFalse turns trimming off: a font stays in the list even if the fonts before it already
    // cover its characters.
    sets_->Sorted = FcFontSort(config, wanted, FcFalse, nullptr, &result);
    FcPatternDestroy(wanted);
    if (sets_->Sorted != nullptr) {
        std::set<std::pair<std::string, int>> seen;
        std::size_t primary = kNone;
        for (int i = 0; i < sets_->Sorted->nfont; ++i) {
            FcPattern* pattern = sets_->Sorted->fonts[i];
            FcCharSet* charset = nullptr;
            if (!Embeddable(pattern) ||
                FcPatternGetCharSet(pattern, FC_CHARSET, 0, &charset) != FcResultMatch)
                continue;
            InstalledFont font{StringOf(pattern, FC_FILE), 0, StringOf(pattern, FC_FAMILY)};
            FcPatternGetInteger(pattern, FC_INDEX, 0, &font.Index);
            // An index of 0x20001 becomes 1, so the instances of one variable face share a key and
            // the check below keeps the first.
            font.Index &= 0xFFFF; // the higher bits name an instance of a variable font
            if (font.File.empty() || !seen.emplace(font.File, font.Index).second)
                continue;
            if (primary == kNone && HasFamily(pattern, kPrimaryFamily))
                primary = fonts_.size();
            fonts_.push_back(std::move(font));
            sets_->Charsets.push_back(charset);
        }
        // Moves the primary font to the front and keeps the order of the rest: with primary 2, A B
        // C D becomes C A B D. Position 0 needs no move.
        if (primary != kNone && primary != 0) {
            std::rotate(fonts_.begin(), fonts_.begin() + static_cast<std::ptrdiff_t>(primary),
                        fonts_.begin() + static_cast<std::ptrdiff_t>(primary) + 1);
            std::rotate(sets_->Charsets.begin(),
                        sets_->Charsets.begin() + static_cast<std::ptrdiff_t>(primary),
                        sets_->Charsets.begin() + static_cast<std::ptrdiff_t>(primary) + 1);
        }
    }
}

FontCoverage::~FontCoverage() = default;

bool FontCoverage::Has(std::size_t index, char32_t c) const
{
    return index < sets_->Charsets.size() && FcCharSetHasChar(sets_->Charsets[index], c);
}

// Passing the last result plus one continues the search; a start at or past the end gives kNone.
std::size_t FontCoverage::FirstWith(char32_t c, std::size_t from) const
{
    for (std::size_t i = from; i < fonts_.size(); ++i)
        if (FcCharSetHasChar(sets_->Charsets[i], c))
            return i;
    return kNone;
}

} // namespace quillrow::pdf
