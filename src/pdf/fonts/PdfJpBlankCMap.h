#pragma once

// The CMaps that the Japanese fonts embed as their "Encoding": each uses a
// predefined Shift-JIS CMap (90ms-RKSJ-H for the fixed-pitch fonts,
// 90msp-RKSJ-H for the proportional ones) and sends the single bytes that
// CMap leaves without a glyph to CID 1, the ordinary space: the control bytes
// (TAB among them), 0x7F, 0x80 and 0xFD..0xFF, and in the fixed-pitch CMap
// the space itself. The predefined CMaps give the control bytes a CID only
// through their notdefrange, which common viewers ignore, and 0x7F, 0x80 and
// 0xFD..0xFF nothing at all, so viewers drew boxes or nothing, at widths of
// their own. The proportional CMap also keeps 0x7E at CID 631, where the
// writer measures it. The fixed-pitch space's own CID 231 is drawn by many viewers
// through a font that lacks it. With these CMaps every such byte prints blank
// at CID 1's width.
//
// The writer measures with the same mapping (MapCode90msBlank,
// MapCode90mspBlank), so what it measures is what the viewers advance.

#include "pdf/fonts/PdfJpCMap.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quillrow::pdf {

// A single byte that the embedded CMaps send to CID 1 in both pitches.
constexpr bool IsBlankByte(unsigned char byte)
{
    return byte < 0x20 || byte == 0x7F || byte == 0x80 || byte >= 0xFD;
}

struct PdfBlankCMap {
    std::string_view Name;    // "CMapName", also the font's resource key
    std::string_view UseCMap; // the predefined CMap it builds on
    bool SpaceToBlank;        // whether 0x20 goes to CID 1 too
    // Whether 0x7E goes to CID 631, the half-width tilde, as in 90ms-RKSJ-H
    // and as the writer measures it; 90msp-RKSJ-H alone gives CID 95.
    bool TildeTo631;
};

inline constexpr PdfBlankCMap kFixedBlankCMap{"90ms-RKSJ-H-Blank", "90ms-RKSJ-H", true, false};
inline constexpr PdfBlankCMap kProportionalBlankCMap{"90msp-RKSJ-H-Blank", "90msp-RKSJ-H", false,
                                                     true};

// The CID the embedded CMap gives a single byte in place of the predefined
// CMap's; 0 where it leaves the byte to the predefined CMap.
std::int32_t BlankCMapCid(const PdfBlankCMap& cmap, unsigned char byte);

// The CMap program (PostScript text, each line ending in LF).
std::string BlankCMapProgram(const PdfBlankCMap& cmap);

// MapCode90ms and MapCode90msp with the single bytes of the embedded CMaps
// sent to CID 1.
std::int32_t MapCode90msBlank(std::string_view text, int position);
std::int32_t MapCode90mspBlank(std::string_view text, int position);

} // namespace quillrow::pdf
