#pragma once

// One installed TrueType font, loaded through HarfBuzz, and the glyphs a
// document draws with it. Each glyph used gets a CID, 1, 2, 3 ... in the order
// of first use; the subset holds only those glyphs, renumbered by HarfBuzz's
// subsetter, and the CID-to-glyph map says where each CID's glyph went.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace quillrow::pdf {

class PdfFontSubset {
public:
    // Null when the file cannot be read or has no TrueType outlines.
    static std::unique_ptr<PdfFontSubset> Load(const std::string& file, int index);
    ~PdfFontSubset();
    PdfFontSubset(const PdfFontSubset&) = delete;
    PdfFontSubset& operator=(const PdfFontSubset&) = delete;

    // The font's glyph for the character, or 0 when it has none.
    std::uint32_t GlyphOf(char32_t c) const;
    // The glyph's advance in thousandths of the font size, rounded.
    std::uint16_t WidthOf(std::uint32_t glyph) const;
    // The CID of the glyph, given on its first use; text is the character
    // the CID stands for when copied out of the document. A stand-in glyph
    // (a blank for a control character, the box for a character no font has)
    // gets a CID of its own for each character it stands for.
    std::uint16_t Use(std::uint32_t glyph, char32_t text, bool standIn = false);

    std::size_t CidCount() const { return cidGlyphs_.size(); }
    char32_t TextOf(std::uint16_t cid) const { return cidTexts_[cid - 1]; }
    std::uint16_t WidthOfCid(std::uint16_t cid) const { return cidWidths_[cid - 1]; }

    // The font's PostScript name (letters and digits only), "Font" if none.
    std::string PostScriptName() const;
    // Metrics for the font descriptor, in thousandths of the font size.
    struct Metrics {
        int Ascent = 0, Descent = 0, CapHeight = 0;
        int BoxLeft = 0, BoxBottom = 0, BoxRight = 0, BoxTop = 0;
    };
    Metrics FontMetrics() const;

    // The subset font program holding the glyphs of every CID, and for each
    // CID from 0 its glyph in the subset (CID 0 is .notdef). Throws when the
    // subsetter fails.
    struct Program {
        std::string Bytes;
        std::vector<std::uint16_t> CidToGlyph;
    };
    Program MakeSubset() const;

private:
    struct Handles;
    explicit PdfFontSubset(std::unique_ptr<Handles> handles);
    int Scale(int fontUnits) const;

    std::unique_ptr<Handles> handles_;
    unsigned upem_ = 1000;
    std::unordered_map<std::uint32_t, std::uint16_t> cidOfGlyph_;
    std::unordered_map<char32_t, std::uint16_t> cidOfStandIn_;
    std::vector<std::uint32_t> cidGlyphs_; // glyph of CID i + 1
    std::vector<char32_t> cidTexts_;
    std::vector<std::uint16_t> cidWidths_;
};

} // namespace quillrow::pdf
