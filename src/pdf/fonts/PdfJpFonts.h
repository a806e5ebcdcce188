#pragma once

// The sixteen Japanese fonts: Gothic and Mincyo, each fixed-pitch and
// proportional, in regular, bold, italic and bold-italic. Each is a Type0 font
// whose descendant is a CIDFontType2 font of the Adobe-Japan1 collection;
// nothing is embedded, and the viewer substitutes a Japanese font for the
// BaseFont name. Text is written as Shift-JIS bytes and decoded with the CMap
// in "Encoding": a small embedded CMap (pdf/fonts/PdfJpBlankCMap.h) that uses
// 90ms-RKSJ-H (fixed pitch) or 90msp-RKSJ-H (proportional) and draws tabs and
// the other bytes without a glyph as the ordinary space, so that they print
// blank, at the width the writer measures, in every common viewer. One such
// stream serves all fonts of a pitch in a document. The styles differ only in
// the descriptor's Flags, ItalicAngle and StemV.

#include "pdf/fonts/PdfFontRegistry.h"
#include "pdf/fonts/PdfJpBlankCMap.h"
#include "pdf/fonts/PdfType0Font.h"

#include <span>
#include <string_view>

namespace quillrow::pdf {

class TPdfJpFont : public TPdfType0Font {
public:
    // Builds and registers the three dictionaries, in this order: the
    // top-level Type0 font, its CIDFontType2 descendant and the descendant's
    // font descriptor; then SetData with the top-level font.
    void Create(TPdfObjectMgr& objectMgr, std::string_view name) override;

    // Adds "Flags", "ItalicAngle" and "StemV" to the font descriptor.
    virtual void AddDescriptorItems(TPdfDictionary& descriptor);
    // Adds the "W" array to the descendant font.
    virtual void AddWidthItems(TPdfDictionary& cidFont);
    // The BaseFont name, which is also the registry name.
    virtual std::string_view BaseFontName() const;

protected:
    static void AddStyle(TPdfDictionary& descriptor, std::int32_t flags, std::int32_t italicAngle,
                         std::int32_t stemV);
    // Refers "Encoding" to the document's embedded CMap of that kind
    // (registering it when it is the first) and measures with codeToCid.
    void UseBlankCMap(TPdfObjectMgr& objectMgr, const PdfBlankCMap& kind, PdfCodeToCid codeToCid);

private:
    // Registers the descendant CIDFontType2 font, refers to it from type0's
    // "DescendantFonts" and fills it up to its "W" array.
    TPdfDictionary& AddDescendantFont(TPdfObjectMgr& objectMgr, TPdfDictionary& type0);
    // Registers and fills the descendant's font descriptor.
    TPdfDictionary& AddFontDescriptor(TPdfObjectMgr& objectMgr);
};

// Declares 500 for the half-width CIDs 231..631 and for CID 1, the space that
// viewers draw for control bytes and spaces through the embedded CMap
// "90ms-RKSJ-H-Blank"; everything else is 1000. The first fixed-pitch font of
// a document registers that CMap stream right after its descriptor.
class TPdfJpFixedFont : public TPdfJpFont {
public:
    void Create(TPdfObjectMgr& objectMgr, std::string_view name) override;
    void AddWidthItems(TPdfDictionary& cidFont) override;
};

// Proportional widths for Latin, kana and full-width letters; the embedded
// CMap "90msp-RKSJ-H-Blank", whose blank bytes measure CID 1's width (the
// space's). The first proportional font of a document registers it.
class TPdfJpProportionalFont : public TPdfJpFont {
public:
    void Create(TPdfObjectMgr& objectMgr, std::string_view name) override;
};

// "Gothic": Flags 5, ItalicAngle 0, StemV 78
class TPdfGothic : public TPdfJpFixedFont {
public:
    void AddDescriptorItems(TPdfDictionary& descriptor) override;
    std::string_view BaseFontName() const override;
};

// "Gothic,Bold": Flags 262149, ItalicAngle 0, StemV 156
class TPdfGothicBold : public TPdfJpFixedFont {
public:
    void AddDescriptorItems(TPdfDictionary& descriptor) override;
    std::string_view BaseFontName() const override;
};

// "Gothic,Italic": Flags 5, ItalicAngle -11, StemV 78
class TPdfGothicItalic : public TPdfJpFixedFont {
public:
    void AddDescriptorItems(TPdfDictionary& descriptor) override;
    std::string_view BaseFontName() const override;
};

// "Gothic,BoldItalic": Flags 262149, ItalicAngle -11, StemV 156
class TPdfGothicBoldItalic : public TPdfJpFixedFont {
public:
    void AddDescriptorItems(TPdfDictionary& descriptor) override;
    std::string_view BaseFontName() const override;
};

// "Mincyo": Flags 7, ItalicAngle 0, StemV 78
class TPdfMincyo : public TPdfJpFixedFont {
public:
    void AddDescriptorItems(TPdfDictionary& descriptor) override;
    std::string_view BaseFontName() const override;
};

// "Mincyo,Bold": Flags 262151, ItalicAngle 0, StemV 156
class TPdfMincyoBold : public TPdfJpFixedFont {
public:
    void AddDescriptorItems(TPdfDictionary& descriptor) override;
    std::string_view BaseFontName() const override;
};

// "Mincyo,Italic": Flags 7, ItalicAngle -11, StemV 78
class TPdfMincyoItalic : public TPdfJpFixedFont {
public:
    void AddDescriptorItems(TPdfDictionary& descriptor) override;
    std::string_view BaseFontName() const override;
};

// "Mincyo,BoldItalic": Flags 262151, ItalicAngle -11, StemV 156
class TPdfMincyoBoldItalic : public TPdfJpFixedFont {
public:
    void AddDescriptorItems(TPdfDictionary& descriptor) override;
    std::string_view BaseFontName() const override;
};

// "PGothic": Flags 4, ItalicAngle 0, StemV 78
class TPdfPGothic : public TPdfJpProportionalFont {
public:
    void AddWidthItems(TPdfDictionary& cidFont) override;
    void AddDescriptorItems(TPdfDictionary& descriptor) override;
    std::string_view BaseFontName() const override;
};

// "PGothic,Bold": Flags 262148, ItalicAngle 0, StemV 156
class TPdfPGothicBold : public TPdfPGothic {
public:
    void AddDescriptorItems(TPdfDictionary& descriptor) override;
    std::string_view BaseFontName() const override;
};

// "PGothic,Italic": Flags 4, ItalicAngle -11, StemV 78
class TPdfPGothicItalic : public TPdfPGothic {
public:
    void AddDescriptorItems(TPdfDictionary& descriptor) override;
    std::string_view BaseFontName() const override;
};

// "PGothic,BoldItalic": Flags 262148, ItalicAngle -11, StemV 156
class TPdfPGothicBoldItalic : public TPdfPGothic {
public:
    void AddDescriptorItems(TPdfDictionary& descriptor) override;
    std::string_view BaseFontName() const override;
};

// "PMincyo": Flags 6, ItalicAngle 0, StemV 78
class TPdfPMincyo : public TPdfJpProportionalFont {
public:
    void AddWidthItems(TPdfDictionary& cidFont) override;
    void AddDescriptorItems(TPdfDictionary& descriptor) override;
    std::string_view BaseFontName() const override;
};

// "PMincyo,Bold": Flags 262150, ItalicAngle 0, StemV 156
class TPdfPMincyoBold : public TPdfPMincyo {
public:
    void AddDescriptorItems(TPdfDictionary& descriptor) override;
    std::string_view BaseFontName() const override;
};

// "PMincyo,Italic": Flags 6, ItalicAngle -11, StemV 78
class TPdfPMincyoItalic : public TPdfPMincyo {
public:
    void AddDescriptorItems(TPdfDictionary& descriptor) override;
    std::string_view BaseFontName() const override;
};

// "PMincyo,BoldItalic": Flags 262150, ItalicAngle -11, StemV 156
class TPdfPMincyoBoldItalic : public TPdfPMincyo {
public:
    void AddDescriptorItems(TPdfDictionary& descriptor) override;
    std::string_view BaseFontName() const override;
};

// The registry names of the sixteen Japanese fonts with their classes.
std::span<const PdfFontRegistration> JpFontRegistrations();

} // namespace quillrow::pdf
