/*
 * Resolves each character to a font and glyph, remembers the answer, and embeds a font only once
 * one of its glyphs is prepared for showing. A first lookup runs from LookUp through Find to
 * LoadedFont, which opens font files on demand; Prepare then assigns the CID, and Finish completes
 * the embedded fonts. Glyph.Font is an index into loaded_, so entries there must keep their
 * positions.
 */
#include "pdf/embedded/PdfUnicodeFonts.h"

#include "pdf/PdfExceptions.h"
#include "pdf/embedded/PdfEmbeddedFont.h"
#include "pdf/embedded/PdfFontSubset.h"

namespace quillrow::pdf {

struct PdfUnicodeFonts::Loaded {
    std::unique_ptr<PdfFontSubset> Subset;
    std::unique_ptr<PdfEmbeddedFont> Pdf;
};

namespace {

constexpr char32_t kBox = 0x25A1; // □

bool IsControl(char32_t c)
{
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
}

} // namespace

PdfUnicodeFonts::PdfUnicodeFonts(TPdfObjectMgr& objects, const FontCoverage& coverage)
    : objects_(objects),
      coverage_(coverage)
{
    // The box: from the first font that has one, else that font's .notdef.
    for (std::size_t i = coverage_.FirstWith(kBox); i != FontCoverage::kNone;
         i = coverage_.FirstWith(kBox, i + 1)) {
        // A font listed for the box may still fail to load or yield glyph 0, so the search goes on
        // to the next one.
        if (Loaded* loaded = LoadedFont(i); loaded != nullptr) {
            if (const std::uint32_t id = loaded->Subset->GlyphOf(kBox); id != 0) {
                box_ = {IndexOf(loaded), id, loaded->Subset->WidthOf(id), true, true};
                return;
            }
        }
    }
    for (std::size_t i = 0; i < coverage_.size(); ++i) {
        if (Loaded* loaded = LoadedFont(i); loaded != nullptr) {
            box_ = {IndexOf(loaded), 0, loaded->Subset->WidthOf(0), true, true};
            return;
        }
    }
    throw EPdfError("PdfUnicodeFonts --no TrueType font is installed.");
}

PdfUnicodeFonts::~PdfUnicodeFonts() = default;

PdfUnicodeFonts::Loaded* PdfUnicodeFonts::LoadedFont(std::size_t coverageIndex)
{
    const auto found = byCoverage_.find(coverageIndex);
    if (found != byCoverage_.end())
        return found->second;
    const InstalledFont& font = coverage_.Font(coverageIndex);
    Loaded* loaded = nullptr;
    if (auto subset = PdfFontSubset::Load(font.File, font.Index)) {
        // Each entry has its own allocation, so the raw pointers in byCoverage_ survive when
        // loaded_ grows.
        loaded_.push_back(std::make_unique<Loaded>(Loaded{std::move(subset), nullptr}));
        loaded = loaded_.back().get();
    }
    // A failed load is stored as null too, so its file is tried only once.
    byCoverage_.emplace(coverageIndex, loaded);
    return loaded;
}

std::uint32_t PdfUnicodeFonts::IndexOf(const Loaded* loaded) const
{
    for (std::size_t i = 0; i < loaded_.size(); ++i)
        if (loaded_[i].get() == loaded)
            return static_cast<std::uint32_t>(i);
    return 0;
}

PdfUnicodeFonts::Glyph PdfUnicodeFonts::Find(char32_t c)
{
    if (IsControl(c)) {
        Glyph blank = GlyphOf(U' ');
        blank.StandIn = true;
        blank.Pdf = nullptr;
        blank.Cid = 0;
        return blank;
    }
    for (std::size_t i = coverage_.FirstWith(c); i != FontCoverage::kNone;
         i = coverage_.FirstWith(c, i + 1)) {
        Loaded* loaded = LoadedFont(i);
        if (loaded == nullptr)
            continue;
        if (const std::uint32_t id = loaded->Subset->GlyphOf(c); id != 0)
            return {IndexOf(loaded), id, loaded->Subset->WidthOf(id), false, false};
    }
    return box_;
}

PdfUnicodeFonts::Glyph& PdfUnicodeFonts::LookUp(char32_t c)
{
    if (c < kBasicPages * kPageGlyphs) {
        // U+3042, for example, is slot 0x42 of page 0x30.
        auto& page = basic_[c / kPageGlyphs];
        if (page == nullptr)
            page = std::make_unique<Glyph[]>(kPageGlyphs);
        Glyph& glyph = page[c % kPageGlyphs];
        if (!glyph.Known) {
            glyph = Find(c);
            glyph.Known = true;
        }
        return glyph;
    }
    const auto found = supplementary_.find(c);
    if (found != supplementary_.end())
        return found->second;
    Glyph glyph = Find(c);
    glyph.Known = true;
    // References to unordered_map elements survive rehashing, so the returned glyph stays valid as
    // more are added.
    return supplementary_.emplace(c, glyph).first->second;
}

void PdfUnicodeFonts::Prepare(Glyph& glyph, char32_t c)
{
    Loaded& loaded = *loaded_[glyph.Font];
    // Resource names follow the order of first showing, not of loading: U0, then U1.
    if (!loaded.Pdf) {
        loaded.Pdf = std::make_unique<PdfEmbeddedFont>(
            objects_, "U" + std::to_string(embeddedCount_++), *loaded.Subset);
    }
    glyph.Cid = loaded.Subset->Use(glyph.Id, c, glyph.StandIn);
    glyph.Pdf = loaded.Pdf.get();
}

void PdfUnicodeFonts::Finish()
{
    // Fonts loaded only for lookup or measuring have no Pdf and are skipped.
    for (const auto& loaded : loaded_)
        if (loaded->Pdf)
            loaded->Pdf->Finish();
}

} // namespace quillrow::pdf
