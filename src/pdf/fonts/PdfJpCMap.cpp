#include "pdf/fonts/PdfJpCMap.h"

#include "pdf/fonts/PdfJpCMapTables.h"

#include <array>
#include <cstddef>

namespace quillrow::pdf {

namespace {

// 0x81..0x9F, then 0xE0..0xFC.
constexpr int kLeadByteCount = 31 + 29;

constexpr int LeadIndex(unsigned char lead)
{
    return lead <= 0x9F ? lead - 0x81 : 31 + (lead - 0xE0);
}

// The range tables expanded into one CID per code, so that a lookup costs an
// index instead of a search. The ranges do not overlap, so this gives what a
// search of the ranges in order gives.
struct DenseCidMap {
    std::array<std::uint16_t, 256> Single{};
    std::array<std::uint16_t, kLeadByteCount * 256> Double{};
};

template <std::size_t N> constexpr DenseCidMap Expand(const std::array<PdfCidRange, N>& ranges)
{
    DenseCidMap map;
    for (const PdfCidRange& range : ranges) {
        for (std::int32_t code = range.Low; code <= range.High; ++code) {
            const auto cid = static_cast<std::uint16_t>(range.FirstCid + (code - range.Low));
            if (code < 0x100)
                map.Single[static_cast<std::size_t>(code)] = cid;
            else
                map.Double[static_cast<std::size_t>(
                    LeadIndex(static_cast<unsigned char>(code >> 8)) * 256 + (code & 0xFF))] = cid;
        }
    }
    return map;
}

constexpr DenseCidMap k90ms = Expand(k90msRanges);
constexpr DenseCidMap k90msp = Expand(k90mspRanges);

std::int32_t MapCode(const DenseCidMap& map, std::string_view text, int position)
{
    if (position < 1 || static_cast<std::size_t>(position) > text.size())
        return 0;
    const auto byte = static_cast<unsigned char>(text[static_cast<std::size_t>(position) - 1]);
    switch (ClassifyByte(text, position)) {
    case PdfByteClass::Trail: return -1;
    case PdfByteClass::Single: return map.Single[byte];
    case PdfByteClass::Lead: break;
    }
    // A lead byte is never the last byte, so its trail byte is inside the text.
    const auto trail = static_cast<unsigned char>(text[static_cast<std::size_t>(position)]);
    return map.Double[static_cast<std::size_t>(LeadIndex(byte) * 256 + trail)];
}

} // namespace

PdfByteClass ClassifyByte(std::string_view text, int position)
{
    if (position < 1 || static_cast<std::size_t>(position) > text.size())
        return PdfByteClass::Single;
    const auto index = static_cast<std::size_t>(position) - 1;
    std::size_t run = 0;
    while (run < index && IsLeadByte(static_cast<unsigned char>(text[index - run - 1])))
        ++run;
    return ClassifyAfterRun(static_cast<unsigned char>(text[index]), run % 2 == 1,
                            index + 1 == text.size());
}

std::int32_t MapCode90ms(std::string_view text, int position)
{
    return MapCode(k90ms, text, position);
}

std::int32_t MapCode90msp(std::string_view text, int position)
{
    return MapCode(k90msp, text, position);
}

} // namespace quillrow::pdf
