#pragma once

// The base of all fonts. A font builds its dictionaries in a document when it
// is created, then answers how wide the character at a byte position of a
// text is.
//
// Fonts are made through the registry (pdf/fonts/PdfFontRegistry.h), which
// default-constructs the class and runs its virtual Create(objectMgr, name).
//
// Measuring, for the canvas. Widths are in thousandths of the font size and
// never negative; a double-byte Shift-JIS character reports its whole width
// at its lead byte and 0 at its trail byte, so it is counted once.
//   - CharWidthAt(text, i), i = 1 .. text.size(): the width of the byte at i.
//     Ask for the positions of one text in order (1, 2, 3 ...), as a
//     measuring loop does: every font then answers in constant time per byte.
//     Any other order gives the same widths but may walk back over the text.
//   - CharWidths(text, widths): the widths of all bytes at once, in one pass,
//     widths[i - 1] being CharWidthAt(text, i). Faster still; use it when a
//     whole text is measured and apply the per-byte arithmetic to the array.
// A position outside the text measures 0, and nothing reads past the end of
// the text (a lead byte that ends it measures as a single byte). A font is
// used from one thread: CharWidthAt keeps where it left off.

#include "pdf/PdfDictionaryWrapper.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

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

    // Whether a lead byte and the byte after it are read as one character
    // (the Japanese fonts); false in this base, where every byte is one.
    virtual bool HasDoubleByteChars() const { return false; }

    // The registry name the font was created under ("Arial", "Gothic,Bold").
    const std::string& Name() const { return name_; }

    // Adds each row as a name entry / number entry, in table order.
    static void AddNameEntries(TPdfDictionary& dictionary, std::span<const TPDF_STR_TBL> table);
    static void AddNumberEntries(TPdfDictionary& dictionary, std::span<const TPDF_INT_TBL> table);

private:
    std::string name_;
};

} // namespace quillrow::pdf
