#pragma once

#include "pdf/fonts/PdfJpCMap.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace quillrow::pdf {

// Every CID from StartCid to EndCid has width Width (thousandths of the font
// size).
class TPdfCIDWidthItem {
public:
    std::int32_t StartCid = 0;
    std::int32_t EndCid = 0;
    std::uint16_t Width = 0;
};

// The width of a CID in a list of width items: the item that decides is the
// first whose EndCid is at or above cid; it gives its Width when cid is at or
// above its StartCid, else 0. No item qualifying also gives 0.
class PdfCidWidthFinder {
public:
    explicit PdfCidWidthFinder(std::span<const TPdfCIDWidthItem> items);
    std::uint16_t Find(std::int32_t cid) const;

private:
    std::span<const TPdfCIDWidthItem> items_;
    // Highest EndCid of the items up to each index: ascending, so the first
    // deciding item is found by a binary search.
    std::vector<std::int32_t> endCidPrefixMax_;
};

// The width of every character code of a Japanese font, resolved once from
// its code-to-CID map, its width items and its two fallbacks, so that
// measuring a text costs one table read per byte.
//
// A code resolves as: cid = the map's CID; w = the width the items declare
// for cid; when w is 0, the fallback: defaultWidth for a double-byte code,
// missingWidth for a single-byte one. A trail byte measures 0.
class PdfCodeWidths {
public:
    // codeToCid must depend only on the class and code of the character at
    // the position it is asked about, as the 90ms and 90msp maps do.
    PdfCodeWidths(PdfCodeToCid codeToCid, std::span<const TPdfCIDWidthItem> items,
                  std::uint16_t defaultWidth, std::uint16_t missingWidth);

    std::uint16_t SingleWidth(unsigned char byte) const { return single_[byte]; }
    std::uint16_t DoubleWidth(unsigned char lead, unsigned char trail) const
    {
        return double_[static_cast<std::size_t>(LeadIndex(lead)) * 256 + trail];
    }

    // Width of the byte at index (0-based) of text. afterLead tells whether
    // the byte before it is a lead byte (equivalently: the run of lead bytes
    // before it has odd length); nextAfterLead is set to the same for the
    // byte after it, so a text is measured front to back without looking back.
    std::uint16_t WidthAt(std::string_view text, std::size_t index, bool afterLead,
                          bool& nextAfterLead) const
    {
        const auto byte = static_cast<unsigned char>(text[index]);
        nextAfterLead = false;
        if (afterLead && byte != 0x00)
            return 0; // trail byte
        if (IsLeadByte(byte) && index + 1 < text.size()) {
            nextAfterLead = true;
            return DoubleWidth(byte, static_cast<unsigned char>(text[index + 1]));
        }
        return single_[byte];
    }

    // The widths of all bytes of text, in one pass; widths must hold at
    // least text.size() entries.
    void Measure(std::string_view text, std::span<int> widths) const;

private:
    static constexpr std::size_t kLeadByteCount = 31 + 29; // 0x81..0x9F, 0xE0..0xFC
    static constexpr int LeadIndex(unsigned char lead)
    {
        return lead <= 0x9F ? lead - 0x81 : 31 + (lead - 0xE0);
    }

    std::array<std::uint16_t, 256> single_{};
    std::vector<std::uint16_t> double_; // one row of 256 trail bytes per lead byte
};

} // namespace quillrow::pdf
