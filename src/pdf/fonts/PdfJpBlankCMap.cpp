/*
 * Produces the text of an embedded CMap and the measuring functions that agree with it.
 * BlankCMapCid decides which single bytes differ from the predefined CMap, and both sides ask it:
 * BlankCMapProgram for each byte value, MapBlank before it falls back to the predefined lookup. A
 * change to that decision therefore reaches the output and the measuring together.
 */
#include "pdf/fonts/PdfJpBlankCMap.h"

#include "pdf/PdfText.h"

namespace quillrow::pdf {

namespace {

// The code spaces of the predefined Shift-JIS CMaps, and the bytes
// 0xFD..0xFF, which they leave out, as single bytes.
constexpr std::string_view kCodeSpace = "5 begincodespacerange\n"
                                        "<00> <80>\n"
                                        "<8140> <9FFC>\n"
                                        "<A0> <DF>\n"
                                        "<E040> <FCFC>\n"
                                        "<FD> <FF>\n"
                                        "endcodespacerange\n";

// Only a single byte is replaced. In the pair 0x81 0x80 the second byte is a trail byte, so it
// goes to the predefined mapping, which answers -1, although 0x80 alone is blank. A position
// outside the text also goes there and gives 0.
std::int32_t MapBlank(const PdfBlankCMap& cmap, PdfCodeToCid predefined, std::string_view text,
                      int position)
{
    if (position >= 1 && static_cast<std::size_t>(position) <= text.size() &&
        ClassifyByte(text, position) == PdfByteClass::Single) {
        const auto byte = static_cast<unsigned char>(text[static_cast<std::size_t>(position) - 1]);
        if (const std::int32_t cid = BlankCMapCid(cmap, byte); cid != 0)
            return cid;
    }
    return predefined(text, position);
}

} // namespace

std::int32_t BlankCMapCid(const PdfBlankCMap& cmap, unsigned char byte)
{
    if (IsBlankByte(byte) || (cmap.SpaceToBlank && byte == 0x20))
        return 1;
    if (cmap.TildeTo631 && byte == 0x7E)
        return 631;
    return 0;
}

std::string BlankCMapProgram(const PdfBlankCMap& cmap)
{
    // The entries are collected first because their count must stand before them, at begincidchar.
    std::string blankChars;
    int count = 0;
    // Both CMaps come to 38 entries: 32 control bytes, 0x7F, 0x80 and 0xFD..0xFF make 37, plus the
    // space or the tilde. A begincidchar block may hold at most 100. The counter is an int because
    // an unsigned char could never pass 0xFF.
    for (int byte = 0; byte <= 0xFF; ++byte) {
        const std::int32_t cid = BlankCMapCid(cmap, static_cast<unsigned char>(byte));
        if (cid == 0)
            continue;
        blankChars += "<" + TextToHex(std::string(1, static_cast<char>(byte))) + "> " +
                      FormatInteger(cid) + "\n";
        ++count;
    }
    return "/CIDInit /ProcSet findresource begin\n"
           "12 dict begin\n"
           "begincmap\n"
           "/CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) /Supplement 2 >> def\n"
           "/CMapName /" +
           std::string(cmap.Name) +
           " def\n"
           "/CMapType 1 def\n"
           "/" +
           std::string(cmap.UseCMap) + " usecmap\n" + std::string(kCodeSpace) +
           FormatInteger(count) + " begincidchar\n" + blankChars +
           "endcidchar\n"
           "endcmap\n"
           "CMapName currentdict /CMap defineresource pop\n"
           "end\n"
           "end\n";
}

std::int32_t MapCode90msBlank(std::string_view text, int position)
{
    return MapBlank(kFixedBlankCMap, &MapCode90ms, text, position);
}

std::int32_t MapCode90mspBlank(std::string_view text, int position)
{
    return MapBlank(kProportionalBlankCMap, &MapCode90msp, text, position);
}

} // namespace quillrow::pdf
