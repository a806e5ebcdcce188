#pragma once

// A composite (Type0) font over one CID-keyed descendant font. It measures
// Shift-JIS text: each character's code is mapped to a CID (SetCodeToCid),
// and the CID's width is the one the descendant's "W" array declares, else
// the descendant's "DW" for a double-byte character or the descriptor's
// "MissingWidth" for a single byte. A declared width of 0 counts as
// undeclared. Trail bytes measure 0.
//
// All widths are resolved per character code once both the dictionaries
// (SetData) and the code map are known, so measuring costs one table read per
// byte. CharWidthAt remembers the lead-byte parity at the position it was last
// asked about, so asking for the positions of one text in order (1, 2, 3 ...)
// never walks back over the text; CharWidths measures a whole text in one
// pass. Both give the same widths.

#include "pdf/fonts/PdfCodeWidths.h"
#include "pdf/fonts/PdfFont.h"
#include "pdf/fonts/PdfJpCMap.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace quillrow::pdf {

class TPdfType0Font : public TPdfFont {
public:
    TPdfType0Font();
    ~TPdfType0Font() override;

    // The code map of the font's encoding (MapCode90ms or MapCode90msp).
    virtual void SetCodeToCid(PdfCodeToCid codeToCid);

    // Stores the top-level font dictionary and reads back, from its first
    // descendant font, "DW", the "MissingWidth" of its "FontDescriptor" and
    // its "W" array. Fails with EPdfInvalidValue on a malformed "W" array or
    // a width that does not fit 0..65535.
    void SetData(TPdfDictionary& data) override;

    int CharWidthAt(std::string_view text, int position) const override;
    void CharWidths(std::string_view text, std::span<int> widths) const override;
    bool HasDoubleByteChars() const override { return true; }

    const std::vector<TPdfCIDWidthItem>& WidthItems() const { return widthItems_; }
    std::uint16_t DefaultWidth() const { return defaultWidth_; }
    std::uint16_t MissingWidth() const { return missingWidth_; }

private:
    void ResolveCodeWidths();
    bool AfterLeadByte(std::string_view text, std::size_t index) const;

    PdfCodeToCid codeToCid_ = nullptr;
    std::vector<TPdfCIDWidthItem> widthItems_;
    std::uint16_t defaultWidth_ = 0;
    std::uint16_t missingWidth_ = 0;
    std::unique_ptr<PdfCodeWidths> codeWidths_; // null until both the data and the map are set

    // Where the last CharWidthAt call left off: the text, the index after the
    // byte it measured, and whether that byte was a lead byte.
    mutable const char* lastText_ = nullptr;
    mutable std::size_t lastSize_ = 0;
    mutable std::size_t nextIndex_ = 0;
    mutable bool nextAfterLead_ = false;
};

} // namespace quillrow::pdf
