#pragma once

// The PDF objects of one embedded font subset: a Type0 font with the
// Identity-H encoding over a CIDFontType2 font, its descriptor, the subset
// font program (FontFile2), the CID-to-glyph map and a ToUnicode CMap, so
// that text copied or searched in a reader gives the characters back. The
// dictionaries exist from the font's first use, so pages can refer to it;
// the widths, the program and the maps are written by Finish, once every
// glyph the document draws is known.

#include "pdf/PdfObjects.h"

#include <string>

namespace quillrow::pdf {

class PdfFontSubset;

class PdfEmbeddedFont {
public:
    // objects: the document's object manager, which owns every object made
    // here. The subset must outlive this object.
    PdfEmbeddedFont(TPdfObjectMgr& objects, std::string resourceName, PdfFontSubset& subset);

    const std::string& ResourceName() const { return resourceName_; }
    // The top-level font dictionary, for the pages' font resources.
    TPdfDictionary& Data() const { return *type0_; }

    // Writes the subset of the glyphs used so far. Once only.
    void Finish();

private:
    std::string BaseFontName() const;
    TPdfStream& NewStream();

    TPdfObjectMgr& objects_;
    std::string resourceName_;
    PdfFontSubset& subset_;
    TPdfDictionary* type0_ = nullptr;
    TPdfDictionary* cidFont_ = nullptr;
    TPdfDictionary* descriptor_ = nullptr;
};

// The ToUnicode CMap of a font whose CIDs 1 to n stand for the given
// characters (texts[i] for CID i + 1).
std::string ToUnicodeCMap(const std::u32string& texts);

} // namespace quillrow::pdf
