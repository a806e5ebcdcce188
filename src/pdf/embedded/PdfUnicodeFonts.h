#pragma once

// The fonts that draw UTF-8 text in one document: for every character the
// first installed font that has it (IPAGothic first), each embedded as a
// subset of the glyphs drawn. A control character draws as a blank, and a
// character that no installed font has draws as a box (U+25A1) that still
// copies out as the character itself.

#include "pdf/embedded/FontCoverage.h"

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace quillrow::pdf {

class PdfEmbeddedFont;
class PdfFontSubset;
class TPdfObjectMgr;

class PdfUnicodeFonts {
public:
    // How one character is drawn: by which font, with which glyph and how wide.
    struct Glyph {
        std::uint32_t Font = 0;  // index among the loaded fonts
        std::uint32_t Id = 0;    // glyph in that font
        std::uint16_t Width = 0; // thousandths of the font size
        bool StandIn = false;    // a blank or a box in place of the character
        bool Missing = false;    // no installed font has the character
        bool Known = false;      // looked up already
        // Set by Prepare when the glyph is first shown.
        PdfEmbeddedFont* Pdf = nullptr;
        std::uint16_t Cid = 0;
    };

    // objects: the document's object manager; it owns the PDF objects made.
    // Throws EPdfError when no usable font is installed.
    explicit PdfUnicodeFonts(TPdfObjectMgr& objects,
                             const FontCoverage& coverage = FontCoverage::Installed());
    ~PdfUnicodeFonts();
    PdfUnicodeFonts(const PdfUnicodeFonts&) = delete;
    PdfUnicodeFonts& operator=(const PdfUnicodeFonts&) = delete;

    // The glyph of the character, looked up on first use and kept.
    Glyph& GlyphOf(char32_t c)
    {
        if (c < kBasicPages * kPageGlyphs) {
            const auto& page = basic_[c / kPageGlyphs];
            if (page != nullptr && page[c % kPageGlyphs].Known)
                return page[c % kPageGlyphs];
        }
        return LookUp(c);
    }

    // Makes a glyph of c ready to show: sets Pdf, the font that shows it
    // (its PDF objects made on its first use), and Cid, its code there.
    void Prepare(Glyph& glyph, char32_t c);

    // Writes the subsets of every font used. Once, before the document is saved.
    void Finish();

private:
    struct Loaded;
    Glyph Find(char32_t c);
    Glyph& LookUp(char32_t c);
    Loaded* LoadedFont(std::size_t coverageIndex);
    std::uint32_t IndexOf(const Loaded* loaded) const;

    TPdfObjectMgr& objects_;
    const FontCoverage& coverage_;
    std::vector<std::unique_ptr<Loaded>> loaded_;         // in order of loading
    std::unordered_map<std::size_t, Loaded*> byCoverage_; // null: cannot be loaded
    // The Basic Multilingual Plane, found on demand, in pages made when first
    // needed: a text uses few of them, and two megabytes made at once cost
    // a short export a tenth of its time.
    static constexpr std::size_t kPageGlyphs = 256;
    static constexpr std::size_t kBasicPages = 256;
    std::array<std::unique_ptr<Glyph[]>, kBasicPages> basic_;
    std::unordered_map<char32_t, Glyph> supplementary_;
    Glyph box_;
    std::size_t embeddedCount_ = 0;
};

} // namespace quillrow::pdf
