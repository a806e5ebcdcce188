/*
 * Builds the PDF objects of one font in two stages. The constructor makes and links the
 * dictionaries that pages refer to while glyphs are still being numbered; Finish then takes names,
 * widths, glyph numbers, metrics and texts from the subset and completes them. Widths, glyph map
 * and text map all follow the subset's CIDs, which count from 1, so their order must agree. A
 * glyph first used after Finish would be in none of them.
 */
#include "pdf/embedded/PdfEmbeddedFont.h"

#include "pdf/PdfDeflatedStream.h"
#include "pdf/embedded/PdfFontSubset.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <vector>

namespace quillrow::pdf {
namespace {

constexpr std::size_t kCMapBlock = 100; // entries per bfchar block, the CMap limit

// Writes the low 16 bits as four digits, the highest first and with leading zeros kept, so 0x41
// gives 0041.
void AppendHex4(std::string& out, unsigned value)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4)
        out.push_back(kDigits[(value >> shift) & 0xF]);
}

void AppendUtf16Hex(std::string& out, char32_t c)
{
    // Characters above U+FFFF need a surrogate pair. For U+20BB7, v is 0x10BB7; its upper bits are
    // 0x42 and its lower ten 0x3B7, which gives D842DFB7.
    if (c >= 0x10000) {
        const char32_t v = c - 0x10000;
        AppendHex4(out, 0xD800 + (v >> 10));
        AppendHex4(out, 0xDC00 + (v & 0x3FF));
    } else {
        AppendHex4(out, c);
    }
}

void AppendNumber(std::string& out, std::size_t value)
{
    // Room enough for a 64-bit value, which has at most 20 digits, so to_chars cannot run out of
    // space.
    std::array<char, 24> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    out.append(digits.data(), end);
}

// Six capital letters from the glyphs in use, so that two different subsets
// of one font get different names.
std::string SubsetTag(const PdfFontSubset& subset, const std::string& resourceName)
{
    std::uint64_t hash = 1469598103934665603ull;
    const auto mix = [&hash](std::uint64_t value) {
        hash ^= value;
        hash *= 1099511628211ull;
    };
    // The resource name goes in as well, so that fonts showing the same characters do not get
    // their tag from the same input.
    for (const char c : resourceName)
        mix(static_cast<unsigned char>(c));
    // The subset stops at 0xFFFE CIDs, so the 16-bit counter can step past the last one and end
    // the loop without wrapping to 0.
    for (std::uint16_t cid = 1; cid <= subset.CidCount(); ++cid)
        mix(subset.TextOf(cid));
    std::string tag;
    // Takes base-26 digits, the lowest first: a hash of 27 would give BBAAAA.
    for (int i = 0; i < 6; ++i) {
        tag.push_back(static_cast<char>('A' + hash % 26));
        hash /= 26;
    }
    return tag;
}

} // namespace

std::string ToUnicodeCMap(const std::u32string& texts)
{
    std::string out = "/CIDInit /ProcSet findresource begin\n"
                      "12 dict begin\n"
                      "begincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n"
                      "/CMapType 2 def\n"
                      "1 begincodespacerange\n"
                      "<0000> <FFFF>\n"
                      "endcodespacerange\n";
    // 250 texts give blocks of 100, 100 and 50; an empty list gives no block at all.
    for (std::size_t first = 0; first < texts.size(); first += kCMapBlock) {
        const std::size_t count = std::min(kCMapBlock, texts.size() - first);
        AppendNumber(out, count);
        out += " beginbfchar\n";
        for (std::size_t i = first; i < first + count; ++i) {
            out += '<';
            // CID 0 has no text, so texts[0] belongs to code 0001.
            AppendHex4(out, static_cast<unsigned>(i + 1));
            out += "> <";
            AppendUtf16Hex(out, texts[i]);
            out += ">\n";
        }
        out += "endbfchar\n";
    }
    out += "endcmap\n"
           "CMapName currentdict /CMap defineresource pop\n"
           "end\n"
           "end\n";
    return out;
}

PdfEmbeddedFont::PdfEmbeddedFont(TPdfObjectMgr& objects, std::string resourceName,
                                 PdfFontSubset& subset)
    : objects_(objects),
      resourceName_(std::move(resourceName)),
      subset_(subset)
{
    type0_ = &objects_.AddObject(std::make_unique<TPdfDictionary>(&objects_));
    type0_->AddNameItem("Type", "Font");
    type0_->AddNameItem("Subtype", "Type0");
    // With Identity-H the two bytes of a shown character are the CID itself, so text can be
    // written before the subset's final glyph numbers are known.
    type0_->AddNameItem("Encoding", "Identity-H");
    cidFont_ = &objects_.AddObject(std::make_unique<TPdfDictionary>(&objects_));
    auto& descendants = type0_->AddItem("DescendantFonts", std::make_unique<TPdfArray>(&objects_));
    descendants.AddItem(*cidFont_);
    type0_->AddNameItem("Name", resourceName_);
    cidFont_->AddNameItem("Type", "Font");
    cidFont_->AddNameItem("Subtype", "CIDFontType2");
    auto& systemInfo = cidFont_->AddItem("CIDSystemInfo", std::make_unique<TPdfDictionary>());
    systemInfo.AddItem("Registry", std::make_unique<TPdfText>("Adobe"));
    systemInfo.AddItem("Ordering", std::make_unique<TPdfText>("Identity"));
    systemInfo.AddNumberItem("Supplement", 0);
    descriptor_ = &objects_.AddObject(std::make_unique<TPdfDictionary>(&objects_));
    cidFont_->AddItem("FontDescriptor", *descriptor_);
}

// The tag depends on the characters used so far, so the name can change with each new glyph.
// Finish therefore asks for it once and writes the same string to all three dictionaries.
std::string PdfEmbeddedFont::BaseFontName() const
{
    return SubsetTag(subset_, resourceName_) + "+" + subset_.PostScriptName();
}

TPdfStream& PdfEmbeddedFont::NewStream()
{
    return objects_.AddObject(std::make_unique<PdfDeflatedStream>(&objects_));
}

void PdfEmbeddedFont::Finish()
{
    // Comes first because it throws when the font cannot be subset, at which point no dictionary
    // has been changed yet.
    const PdfFontSubset::Program program = subset_.MakeSubset();
    const std::string baseFont = BaseFontName();
    type0_->AddNameItem("BaseFont", baseFont);
    cidFont_->AddNameItem("BaseFont", baseFont);

    // The width of any CID that W does not list, such as CID 0.
    cidFont_->AddNumberItem("DW", 1000);
    std::vector<std::int32_t> widths;
    widths.reserve(subset_.CidCount());
    for (std::uint16_t cid = 1; cid <= subset_.CidCount(); ++cid)
        widths.push_back(subset_.WidthOfCid(cid));
    // W holds the first CID and then the array of widths from there on: widths 500 and 1000 give
    // [1 [500 1000]].
    auto& w = cidFont_->AddItem("W", std::make_unique<TPdfArray>());
    w.AddItem(std::make_unique<TPdfNumber>(1));
    w.AddItem(TPdfArray::CreateNumArray(nullptr, widths));

    // Two bytes for each CID, high byte first, starting at CID 0: the glyph of CID 5 is in bytes
    // 10 and 11. Without the entry for CID 0 every later one would be off by one.
    TPdfStream& map = NewStream();
    std::string mapBytes;
    mapBytes.reserve(program.CidToGlyph.size() * 2);
    for (const std::uint16_t glyph : program.CidToGlyph) {
        mapBytes.push_back(static_cast<char>(glyph >> 8));
        mapBytes.push_back(static_cast<char>(glyph & 0xFF));
    }
    map.Stream().Write(mapBytes);
    cidFont_->AddItem("CIDToGIDMap", map);

    const PdfFontSubset::Metrics m = subset_.FontMetrics();
    descriptor_->AddNameItem("Type", "FontDescriptor");
    descriptor_->AddNameItem("FontName", baseFont);
    descriptor_->AddNumberItem("Flags", 4);
    descriptor_->AddItem("FontBBox", TPdfArray::CreateNumArray(
                                         nullptr, {m.BoxLeft, m.BoxBottom, m.BoxRight, m.BoxTop}));
    descriptor_->AddNumberItem("ItalicAngle", 0);
    descriptor_->AddNumberItem("Ascent", m.Ascent);
    descriptor_->AddNumberItem("Descent", m.Descent);
    descriptor_->AddNumberItem("CapHeight", m.CapHeight);
    descriptor_->AddNumberItem("StemV", 80);
    TPdfStream& file = NewStream();
    // Length1 is the size of the font program before compression, so it is taken from the bytes
    // and not from the stream.
    file.Attributes().AddNumberItem("Length1", static_cast<std::int32_t>(program.Bytes.size()));
    file.Stream().Write(program.Bytes);
    descriptor_->AddItem("FontFile2", file);

    // Collected in CID order, since ToUnicodeCMap derives each code from the position.
    std::u32string texts;
    texts.reserve(subset_.CidCount());
    for (std::uint16_t cid = 1; cid <= subset_.CidCount(); ++cid)
        texts.push_back(subset_.TextOf(cid));
    TPdfStream& toUnicode = NewStream();
    toUnicode.Stream().Write(ToUnicodeCMap(texts));
    type0_->AddItem("ToUnicode", toUnicode);
}

} // namespace quillrow::pdf
