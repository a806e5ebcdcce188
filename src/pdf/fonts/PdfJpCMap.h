#pragma once

// Shift-JIS (code page 932) byte classes and the mapping of Shift-JIS codes to
// CIDs of the Adobe-Japan1 collection, after the CMaps "90ms-RKSJ-H" (fixed
// pitch) and "90msp-RKSJ-H" (proportional). The Japanese fonts look their
// widths up by CID; the CIDs themselves never reach the output file.

#include "platform/Cp932Char.h"

#include <cstdint>
#include <string_view>

namespace quillrow::pdf {

enum class PdfByteClass { Single, Lead, Trail };

// One range of a code-to-CID table: the codes Low..High map to FirstCid
// upwards. Single-byte codes are the byte value, double-byte codes
// lead * 256 + trail.
struct PdfCidRange {
    std::int32_t Low;
    std::int32_t High;
    std::int32_t FirstCid;
};

// Maps the character at a 1-based byte position of a text to a CID: -1 for a
// trail byte, 0 for a code no range covers.
using PdfCodeToCid = std::int32_t (*)(std::string_view text, int position);

using platform::IsLeadByte;

// The class of a byte, given whether the run of consecutive lead bytes just
// before it has odd length and whether it is the last byte of its text.
// A lead byte without a following byte counts as a single byte, so nothing
// ever reads past the end of a text.
constexpr PdfByteClass ClassifyAfterRun(unsigned char byte, bool oddLeadRunBefore, bool isLast)
{
    if (byte == 0x00)
        return PdfByteClass::Single;
    if (oddLeadRunBefore)
        return PdfByteClass::Trail;
    if (IsLeadByte(byte) && !isLast)
        return PdfByteClass::Lead;
    return PdfByteClass::Single;
}

// Single, lead or trail byte at a 1-based position. A position outside the
// text is reported as a single byte.
PdfByteClass ClassifyByte(std::string_view text, int position);

// CID of the character at a 1-based position after 90ms-RKSJ-H (fixed-pitch
// fonts); -1 at a trail byte, 0 for an unmapped code or a position outside
// the text.
std::int32_t MapCode90ms(std::string_view text, int position);

// The same after 90msp-RKSJ-H (proportional fonts), where 0x7E keeps CID 631.
std::int32_t MapCode90msp(std::string_view text, int position);

} // namespace quillrow::pdf
