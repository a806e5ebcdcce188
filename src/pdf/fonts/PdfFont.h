#pragma once

// The base of all fonts. A font builds its dictionaries in a document when it
// is created, then answers how wide the character at a byte position of a
// text is.
//
// Fonts are made through the registry (pdf/fonts/PdfFontRegistry.h), which
// default-constructs the class and runs its virtual Create(objectMgr, name).
//
// Measuring, for the canvas. Widths are in thousandths of the font size.
//   - CharWidthAt(text, i) for i = 1, 2, ... size: the width of each byte. A
//     double-byte character reports its whole width at its lead byte and 0 at
//     its trail byte. Asking for consecutive positions of the same text (1,
//     2, 3 ...) costs constant time per byte in every font; starting anywhere
//     else is correct too but may cost a walk back over the text.
//   - CharWidths(text, widths): the same widths for all bytes at once, in one
//     pass. Prefer it when measuring a whole text.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "pdf/PdfDictionaryWrapper.h"

namespace quillrow::pdf {

class TPdfDictionary;
class TPdfObjectMgr;

// One dictionary entry whose value is a name.
struct TPDF_STR_TBL {
    std::string_view Key;
    std::string_view Value;
};

// One dictionary entry whose value is an integer.
struct TPDF_INT_TBL {
    std::string_view Key;
    std::int32_t Value;
};

class TPdfFont : public TPdfDictionaryWrapper {
public:
    TPdfFont() = default;
    ~TPdfFont() override = default;

    // Sets Name. A concrete font first runs its base's Create, then builds and
    // registers its dictionaries with objectMgr and hands its top-level font
    // dictionary to SetData.
    virtual void Create(TPdfObjectMgr& objectMgr, std::string_view name);

    // Width of the character at a 1-based byte position; 0 in this base and
    // for a position outside the text.
    virtual int CharWidthAt(std::string_view text, int position) const;

    // CharWidthAt of every position of text, widths[i] for position i + 1.
    // widths must hold at least text.size() entries.
    virtual void CharWidths(std::string_view text, std::span<int> widths) const;

    // The registry name the font was created under ("Arial", "Gothic,Bold").
    const std::string& Name() const { return name_; }

    // Adds each row as a name entry / number entry, in table order.
    static void AddNameEntries(TPdfDictionary& dictionary, std::span<const TPDF_STR_TBL> table);
    static void AddNumberEntries(TPdfDictionary& dictionary, std::span<const TPDF_INT_TBL> table);

private:
    std::string name_;
};

} // namespace quillrow::pdf
