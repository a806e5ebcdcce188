#include "pdf/fonts/PdfCodeWidths.h"

#include <algorithm>
#include <limits>
#include <string>

namespace quillrow::pdf {

PdfCidWidthFinder::PdfCidWidthFinder(std::span<const TPdfCIDWidthItem> items) : items_(items)
{
    endCidPrefixMax_.reserve(items.size());
    std::int32_t highest = std::numeric_limits<std::int32_t>::min();
    for (const TPdfCIDWidthItem& item : items) {
        highest = std::max(highest, item.EndCid);
        endCidPrefixMax_.push_back(highest);
    }
}

std::uint16_t PdfCidWidthFinder::Find(std::int32_t cid) const
{
    // The first item with EndCid >= cid is where the running maximum first
    // reaches cid.
    const auto found = std::lower_bound(endCidPrefixMax_.begin(), endCidPrefixMax_.end(), cid);
    if (found == endCidPrefixMax_.end())
        return 0;
    const TPdfCIDWidthItem& item =
        items_[static_cast<std::size_t>(found - endCidPrefixMax_.begin())];
    return cid >= item.StartCid ? item.Width : 0;
}

PdfCodeWidths::PdfCodeWidths(PdfCodeToCid codeToCid, std::span<const TPdfCIDWidthItem> items,
                             std::uint16_t defaultWidth, std::uint16_t missingWidth)
    : double_(kLeadByteCount * 256)
{
    const PdfCidWidthFinder finder(items);
    const auto resolve = [&](std::string_view probe, std::uint16_t fallback) {
        const std::uint16_t declared = finder.Find(codeToCid(probe, 1));
        return declared != 0 ? declared : fallback;
    };
    // A byte alone is a single byte even when it is a lead byte (a lead byte
    // that ends a text), and a lead byte followed by any byte is the start of
    // a double-byte code: these probes ask the map exactly what a text asks.
    std::string probe(1, '\0');
    for (int byte = 0; byte < 256; ++byte) {
        probe[0] = static_cast<char>(byte);
        single_[static_cast<std::size_t>(byte)] = resolve(probe, missingWidth);
    }
    probe.resize(2);
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsLeadByte(static_cast<unsigned char>(lead)))
            continue;
        probe[0] = static_cast<char>(lead);
        for (int trail = 0; trail < 256; ++trail) {
            probe[1] = static_cast<char>(trail);
            double_[static_cast<std::size_t>(LeadIndex(static_cast<unsigned char>(lead))) * 256 +
                    static_cast<std::size_t>(trail)] = resolve(probe, defaultWidth);
        }
    }
}

void PdfCodeWidths::Measure(std::string_view text, std::span<int> widths) const
{
    // Character by character: a lead byte takes its trail byte along, except
    // a zero byte, which is a single byte even after a lead byte.
    const std::size_t size = std::min(text.size(), widths.size());
    std::size_t i = 0;
    while (i < size) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (IsLeadByte(byte) && i + 1 < text.size()) {
            const auto trail = static_cast<unsigned char>(text[i + 1]);
            widths[i] = DoubleWidth(byte, trail);
            if (i + 1 < size)
                widths[i + 1] = trail == 0x00 ? single_[0] : 0;
            i += 2;
        } else {
            widths[i] = single_[byte];
            ++i;
        }
    }
}

} // namespace quillrow::pdf
