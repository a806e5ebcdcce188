/*
 * Checks the Japanese Type0 fonts from two sides: the PDF objects they write, compared byte for
 * byte, and the widths they measure. A FontMaker creates fonts by name in its own xref, so the
 * expected object numbers depend on the order of the Make calls, and fonts of one pitch share a
 * CMap stream. Measuring turns a byte position into a CID, looks it up in the items read from "W"
 * and otherwise falls back to a default; ReferenceWidth repeats this the slow way. WArrayTest
 * loads hand-made dictionaries into a bare font instead.
 */
#include "FontTestSupport.h"
#include "pdf/PdfExceptions.h"
#include "pdf/fonts/PdfJpCMap.h"
#include "pdf/fonts/PdfJpFonts.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace quillrow::pdf::test {
namespace {

// The CMap the fixed-pitch fonts share: 90ms-RKSJ-H with the control bytes,
// the space, 0x7F, 0x80 and 0xFD..0xFF sent to CID 1.
const std::string kFixedBlankCMap = R"cmap(/CIDInit /ProcSet findresource begin
12 dict begin
begincmap
/CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) /Supplement 2 >> def
/CMapName /90ms-RKSJ-H-Blank def
/CMapType 1 def
/90ms-RKSJ-H usecmap
5 begincodespacerange
<00> <80>
<8140> <9FFC>
<A0> <DF>
<E040> <FCFC>
<FD> <FF>
endcodespacerange
38 begincidchar
<00> 1
<01> 1
<02> 1
<03> 1
<04> 1
<05> 1
<06> 1
<07> 1
<08> 1
<09> 1
<0A> 1
<0B> 1
<0C> 1
<0D> 1
<0E> 1
<0F> 1
<10> 1
<11> 1
<12> 1
<13> 1
<14> 1
<15> 1
<16> 1
<17> 1
<18> 1
<19> 1
<1A> 1
<1B> 1
<1C> 1
<1D> 1
<1E> 1
<1F> 1
<20> 1
<7F> 1
<80> 1
<FD> 1
<FE> 1
<FF> 1
endcidchar
endcmap
CMapName currentdict /CMap defineresource pop
end
end
)cmap";

// The proportional fonts' CMap: the same on 90msp-RKSJ-H, whose space is CID 1
// already.
std::string ProportionalBlankCMap()
{
    std::string cmap = kFixedBlankCMap;
    // The loop ends because the replacement "90msp-" no longer contains "90ms-". It changes two
    // places, the CMap's own name and the usecmap line.
    for (std::size_t at; (at = cmap.find("90ms-")) != std::string::npos;)
        cmap.replace(at, 5, "90msp-");
    // The space is CID 1 in 90msp-RKSJ-H already; 0x7E keeps the CID 631
    // of 90ms-RKSJ-H.
    cmap.replace(cmap.find("<20> 1\n"), 7, "<7E> 631\n");
    // The two names grow by one character each and the replaced entry by two, so 660 bytes become
    // the 664 expected as /Length. The number of entries stays 38, and 7E keeps the codes
    // ascending because it stands just before 7F.
    return cmap;
}

std::string BlankCMapStreamBytes()
{
    // The stream has no filter, so /Length is the size of the plain CMap text. The line break
    // before "endstream" is not counted.
    return "<<\r\n/Length 660\r\n/Type /CMap\r\n/CMapName /90ms-RKSJ-H-Blank\r\n"
           "/CIDSystemInfo <<\r\n/Registry (Adobe)\r\n/Ordering (Japan1)\r\n/Supplement 2\r\n>>\r\n"
           "/UseCMap /90ms-RKSJ-H\r\n>>\r\nstream\r\n" +
           kFixedBlankCMap + "\nendstream";
}

TEST(JpFontTest, FixedPitchFontsShareOneCMapStream)
{
    // First is the object number of the Type0 dictionary. The CIDFont and the descriptor must
    // follow directly, as First + 1 and First + 2.
    struct Case {
        const char* Name;
        std::int32_t First;
        std::string Type0, CidFont, Descriptor;
    };
    // Arial takes object 1 and the name F0. Gothic then takes 2 to 4 and adds the CMap as 5, so
    // Mincyo,Bold starts at 6 and still points to 5. The "W" array here has two ranges in start,
    // end, width form: CID 1 alone, and CIDs 231 to 631, all 500 wide.
    const Case cases[] = {
        {"Gothic", 2,
         "<<\r\n/BaseFont /Gothic\r\n/DescendantFonts [3 0 R ]\r\n/Type /Font\r\n"
         "/Subtype /Type0\r\n/Encoding 5 0 R\r\n/Name /F1\r\n>>",
         "<<\r\n/Type /Font\r\n/Subtype /CIDFontType2\r\n/WinCharSet /128\r\n"
         "/BaseFont /Gothic\r\n"
         "/CIDSystemInfo <<\r\n/Registry (Adobe)\r\n/Ordering (Japan1)\r\n/Supplement 2\r\n>>\r\n"
         "/DW 1000\r\n/W [1 1 500 231 631 500 ]\r\n/FontDescriptor 4 0 R\r\n>>",
         "<<\r\n/Type /FontDescriptor\r\n/BaseFont /Gothic\r\n/Ascent 859\r\n"
         "/CapHeight 859\r\n/Descent -141\r\n/MissingWidth 500\r\n/Flags 5\r\n"
         "/ItalicAngle 0\r\n/StemV 78\r\n/FontBBox [0 -141 1000 859 ]\r\n>>"},
        {"Mincyo,Bold", 6,
         "<<\r\n/BaseFont /Mincyo,Bold\r\n/DescendantFonts [7 0 R ]\r\n/Type /Font\r\n"
         "/Subtype /Type0\r\n/Encoding 5 0 R\r\n/Name /F2\r\n>>",
         "<<\r\n/Type /Font\r\n/Subtype /CIDFontType2\r\n/WinCharSet /128\r\n"
         "/BaseFont /Mincyo,Bold\r\n"
         "/CIDSystemInfo <<\r\n/Registry (Adobe)\r\n/Ordering (Japan1)\r\n/Supplement 2\r\n>>\r\n"
         "/DW 1000\r\n/W [1 1 500 231 631 500 ]\r\n/FontDescriptor 8 0 R\r\n>>",
         "<<\r\n/Type /FontDescriptor\r\n/BaseFont /Mincyo,Bold\r\n/Ascent 859\r\n"
         "/CapHeight 859\r\n/Descent -141\r\n/MissingWidth 500\r\n/Flags 262151\r\n"
         "/ItalicAngle 0\r\n/StemV 156\r\n/FontBBox [0 -141 1000 859 ]\r\n>>"},
    };
    FontMaker maker;
    // A font made first that is not Japanese moves the numbering, so the test would notice object
    // numbers that were fixed instead of taken from the xref.
    maker.Make("Arial");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TPdfFont& font = maker.Make(c.Name);
        EXPECT_EQ(font.Data()->ObjectNumber(), c.First);
        EXPECT_EQ(maker.ObjectBytes(c.First), c.Type0);
        EXPECT_EQ(maker.ObjectBytes(c.First + 1), c.CidFont);
        EXPECT_EQ(maker.ObjectBytes(c.First + 2), c.Descriptor);
    }
    // The first fixed-pitch font registers the CMap after its three
    // dictionaries; the second refers to the same stream.
    EXPECT_EQ(maker.xref.ItemCount(), 9u);
    // Read after both fonts exist, so the second font must not have changed or replaced the
    // stream.
    EXPECT_EQ(maker.ObjectBytes(5), BlankCMapStreamBytes());
    // Ties the text in this test to the /Length written out in BlankCMapStreamBytes; an edit to
    // the CMap has to change both.
    EXPECT_EQ(kFixedBlankCMap.size(), 660u);
}

TEST(JpFontTest, ProportionalFontWritesItsWidthListAndEncoding)
{
    FontMaker maker;
    // The reference is used again after the second Make call, so the maker must keep earlier fonts
    // alive and in place.
    const TPdfFont& font = maker.Make("PGothic,Bold");
    maker.Make("PMincyo");
    // Three dictionaries and the CMap, then PMincyo's three dictionaries.
    EXPECT_EQ(maker.xref.ItemCount(), 8u);
    EXPECT_EQ(maker.ObjectBytes(1),
              "<<\r\n/BaseFont /PGothic,Bold\r\n/DescendantFonts [2 0 R ]\r\n/Type /Font\r\n"
              "/Subtype /Type0\r\n/Encoding 4 0 R\r\n/Name /F0\r\n>>");
    // Object 5 is the Type0 dictionary of PMincyo. It refers to the CMap that PGothic,Bold
    // registered as object 4.
    EXPECT_NE(maker.ObjectBytes(5).find("/Encoding 4 0 R\r\n"), std::string::npos);
    EXPECT_EQ(maker.ObjectBytes(4),
              "<<\r\n/Length 664\r\n/Type /CMap\r\n/CMapName /90msp-RKSJ-H-Blank\r\n"
              "/CIDSystemInfo <<\r\n/Registry (Adobe)\r\n/Ordering (Japan1)\r\n/Supplement 2\r\n"
              ">>\r\n/UseCMap /90msp-RKSJ-H\r\n>>\r\nstream\r\n" +
                  ProportionalBlankCMap() + "\nendstream");
    const std::string cidFont = maker.ObjectBytes(2);
    // Cuts out the value of "W". The space in "/W " keeps the search from stopping at /WinCharSet,
    // the 3 skips the key itself, and the value ends where /FontDescriptor, the next key, begins.
    const std::string w = cidFont.substr(
        cidFont.find("/W ") + 3, cidFont.find("\r\n/FontDescriptor") - cidFont.find("/W ") - 3);
    // Here "W" has the nested form: a start CID followed by a list of widths for consecutive CIDs.
    // CID 1, the space, is 305 wide and CID 2 is 219. A gap in the CIDs, as before 326, 631, 633
    // and 780, needs a new start number.
    EXPECT_EQ(w.substr(0, 14), "[1 [305 219 50");
    EXPECT_NE(w.find(" 414 ] 326 [500 441 "), std::string::npos);
    EXPECT_NE(w.find(" 230 ] 631 [500 ] 633 [664 "), std::string::npos);
    EXPECT_NE(w.find(" 500 500 500 ] 780 [684 "), std::string::npos);
    EXPECT_EQ(w.substr(w.size() - 16), " 961 727 777 ] ]");
    const auto& type0 = dynamic_cast<const TPdfType0Font&>(font);
    // Each width in a nested list becomes an item of its own, so the sum adds up the lengths of
    // the runs, 462 in all. The first 95 are CIDs 1 to 95.
    EXPECT_EQ(type0.WidthItems().size(), 95u + 64 + 1 + 63 + 8 + 10 + 26 + 26 + 83 + 63 + 23);
}

struct JpRow {
    const char* Name;
    const char* Encoding; // the predefined CMap named or used
    std::int32_t Flags, ItalicAngle, StemV;
};

bool IsFixedPitch(const JpRow& row)
{
    // Compares the text; two const char pointers compared directly would only compare addresses.
    return std::string_view(row.Encoding) == "90ms-RKSJ-H";
}

TEST(JpFontTest, EachFontHasItsNameEncodingAndStyle)
{
    // The values follow a pattern: bold adds 262144 to Flags and doubles StemV, italic changes
    // only ItalicAngle, Mincyo adds 2 to the Flags of Gothic, and the proportional faces have 1
    // less than the fixed ones. The order of the rows matters too, because the object numbers
    // checked below depend on it.
    const JpRow rows[] = {
        {"Gothic", "90ms-RKSJ-H", 5, 0, 78},
        {"Gothic,Bold", "90ms-RKSJ-H", 262149, 0, 156},
        {"Gothic,Italic", "90ms-RKSJ-H", 5, -11, 78},
        {"Gothic,BoldItalic", "90ms-RKSJ-H", 262149, -11, 156},
        {"Mincyo", "90ms-RKSJ-H", 7, 0, 78},
        {"Mincyo,Bold", "90ms-RKSJ-H", 262151, 0, 156},
        {"Mincyo,Italic", "90ms-RKSJ-H", 7, -11, 78},
        {"Mincyo,BoldItalic", "90ms-RKSJ-H", 262151, -11, 156},
        {"PGothic", "90msp-RKSJ-H", 4, 0, 78},
        {"PGothic,Bold", "90msp-RKSJ-H", 262148, 0, 156},
        {"PGothic,Italic", "90msp-RKSJ-H", 4, -11, 78},
        {"PGothic,BoldItalic", "90msp-RKSJ-H", 262148, -11, 156},
        {"PMincyo", "90msp-RKSJ-H", 6, 0, 78},
        {"PMincyo,Bold", "90msp-RKSJ-H", 262150, 0, 156},
        {"PMincyo,Italic", "90msp-RKSJ-H", 6, -11, 78},
        {"PMincyo,BoldItalic", "90msp-RKSJ-H", 262150, -11, 156},
    };
    // One maker serves all rows, so that the sharing of the CMap streams across fonts can be seen.
    FontMaker maker;
    for (const JpRow& row : rows) {
        SCOPED_TRACE(row.Name);
        const TPdfDictionary& type0 = *maker.Make(row.Name).Data();
        const auto* cidFont =
            dynamic_cast<TPdfDictionary*>(type0.PdfArrayByName("DescendantFonts")->Items(0));
        ASSERT_NE(cidFont, nullptr);
        const TPdfDictionary* descriptor = cidFont->PdfDictionaryByName("FontDescriptor");
        ASSERT_NE(descriptor, nullptr);
        EXPECT_EQ(cidFont->ObjectNumber(), type0.ObjectNumber() + 1);
        EXPECT_EQ(descriptor->ObjectNumber(), type0.ObjectNumber() + 2);
        for (const TPdfDictionary* d : {&type0, cidFont, descriptor})
            EXPECT_EQ(d->PdfNameByName("BaseFont")->Value(), row.Name);
        auto* cmap = dynamic_cast<TPdfStream*>(type0.ValueByName("Encoding"));
        // Gothic takes objects 1 to 3 and its CMap 4. The other seven fixed-pitch fonts fill 5 to
        // 25 with three objects each, PGothic takes 26 to 28, and its CMap becomes 29. Reordering
        // the table would change both numbers.
        ASSERT_NE(cmap, nullptr);
        // The first font of each pitch registered it right after its descriptor.
        EXPECT_EQ(cmap->ObjectNumber(), IsFixedPitch(row) ? 4 : 29);
        EXPECT_EQ(cmap->Attributes().PdfNameByName("CMapName")->Value(),
                  std::string(row.Encoding) + "-Blank");
        EXPECT_EQ(cmap->Attributes().PdfNameByName("UseCMap")->Value(), row.Encoding);
        // Without a filter the stream data can be compared directly with the CMap text.
        EXPECT_EQ(cmap->Attributes().ValueByName("Filter"), nullptr);
        EXPECT_EQ(cmap->Stream().Data(),
                  IsFixedPitch(row) ? kFixedBlankCMap : ProportionalBlankCMap());
        if (IsFixedPitch(row)) {
            // braces: the test macro holds an if of its own
            EXPECT_EQ(ValueBytes(*cidFont->ValueByName("W")), "[1 1 500 231 631 500 ]");
        }
        EXPECT_EQ(descriptor->PdfNumberByName("Flags")->Value(), row.Flags);
        EXPECT_EQ(descriptor->PdfNumberByName("ItalicAngle")->Value(), row.ItalicAngle);
        EXPECT_EQ(descriptor->PdfNumberByName("StemV")->Value(), row.StemV);
    }
}

TEST(JpFontTest, MeasuresCharactersWithTheDeclaredWidthsAndFallbacks)
{
    // The expected lists have one width per byte, not per character: a double-byte character puts
    // its whole width on the lead byte and 0 on the trail byte.
    struct Case {
        const char* What;
        std::string Text;
        std::vector<int> Gothic, Pgothic;
    };
    // Codes without a declared width show the two fallbacks. The unassigned pair 85 40 is measured
    // by its lead byte and gets the default width of 1000, while a lone lead byte at the end
    // counts as a single byte and gets the missing width of 500. 0xA0 is not one of the blank
    // bytes and keeps its own width of 500 in PGothic.
    const Case cases[] = {
        {"A i W", "AiW", {500, 500, 500}, {633, 211, 742}},
        {"tilde and space", "~ ", {500, 500}, {500, 305}},
        {"half-width katakana a", Raw({0xB1}), {500}, {617}},
        // The blank bytes measure CID 1, the space, whose width PGothic declares.
        {"control, DEL, 0x80, 0xA0, 0xFD, 0xFF",
         Raw({0x09, 0x7F, 0x80, 0xA0, 0xFD, 0xFF}),
         {500, 500, 500, 500, 500, 500},
         {305, 305, 305, 500, 305, 305}},
        {"hiragana a", Raw({0x82, 0xA0}), {1000, 0}, {941, 0}},
        {"ideographic space", Raw({0x81, 0x40}), {1000, 0}, {664, 0}},
        {"full-width A", Raw({0x82, 0x60}), {1000, 0}, {715, 0}},
        {"a kanji", Raw({0x88, 0x9F}), {1000, 0}, {1000, 0}},
        {"unassigned double-byte code", Raw({0x85, 0x40}), {1000, 0}, {1000, 0}},
        {"a lead byte after a lead byte is a trail byte",
         Raw({0x81, 0x81, 0x41}),
         {1000, 0, 500},
         {1000, 0, 633}},
        {"lone lead byte at the end", Raw({0x41, 0x82}), {500, 500}, {633, 500}},
        {"zero byte after a lead byte", Raw({0x82, 0x00}), {1000, 500}, {1000, 305}},
    };
    FontMaker maker;
    const TPdfFont& gothic = maker.Make("Gothic");
    const TPdfFont& pgothic = maker.Make("PGothic");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // The lists from WidthsAt and WidthsOf are held against the same expectation, so the two
        // ways of measuring cannot drift apart.
        EXPECT_EQ(FontMaker::WidthsAt(gothic, c.Text), c.Gothic);
        EXPECT_EQ(FontMaker::WidthsOf(gothic, c.Text), c.Gothic);
        EXPECT_EQ(FontMaker::WidthsAt(pgothic, c.Text), c.Pgothic);
        EXPECT_EQ(FontMaker::WidthsOf(pgothic, c.Text), c.Pgothic);
    }
}

// The widths as the font's definition gives them, computed the long way:
// classify, map the code to a CID, search the width items in order, fall back.
int ReferenceWidth(const TPdfType0Font& font, PdfCodeToCid map, std::string_view text, int position)
{
    // Positions count from 1. The map answers -1 for a trail byte, whose width is already counted
    // at its lead byte.
    const std::int32_t cid = map(text, position);
    if (cid == -1)
        return 0;
    int w = 0;
    // The first item that ends at or after the CID decides, even if it starts above it; later
    // items are then not consulted. With an item for 633 to 700 in front, CID 632 stops there and
    // gets 0, although a later item may cover it.
    for (const TPdfCIDWidthItem& item : font.WidthItems()) {
        if (item.EndCid >= cid) {
            w = cid >= item.StartCid ? item.Width : 0;
            break;
        }
    }
    // A declared width of 0 cannot be told from no declaration and goes on to the fallback.
    if (w != 0)
        return w;
    // Only a lead byte with a valid trail stands for a double-byte character and takes the default
    // width; a single byte takes the missing width.
    return ClassifyByte(text, position) == PdfByteClass::Lead ? font.DefaultWidth()
                                                              : font.MissingWidth();
}

TEST(JpFontTest, FastMeasuringAgreesWithTheDefinitionOnRandomText)
{
    FontMaker maker;
    const auto& mincyo = dynamic_cast<const TPdfType0Font&>(maker.Make("Mincyo,Bold"));
    const auto& pmincyo = dynamic_cast<const TPdfType0Font&>(maker.Make("PMincyo"));
    // Bytes that make long runs of lead-range bytes, kana, kanji and ASCII.
    const unsigned char alphabet[] = {0x00, 0x20, 0x41, 0x7E, 0x80, 0x81, 0x82, 0x83, 0x88, 0x9F,
                                      0xA0, 0xA6, 0xB1, 0xDF, 0xE0, 0xEA, 0xFC, 0xFD, 0x40, 0x60};
    // The fixed seed makes each run produce the same texts, so a failure can be repeated.
    std::mt19937 random(5);
    // The lengths run from 0 to 39, so empty texts and texts that end in a lone lead byte can
    // occur.
    for (int round = 0; round < 300; ++round) {
        std::string text(random() % 40, '\0');
        for (char& c : text)
            c = static_cast<char>(alphabet[random() % sizeof alphabet]);
        for (const auto* font : {&mincyo, &pmincyo}) {
            // The map must belong to the same CMap as the font. The two disagree on ordinary
            // ASCII, where for example "A" is a different CID in each, so a swap would give wrong
            // expectations.
            const PdfCodeToCid map = font == &mincyo ? &MapCode90msBlank : &MapCode90mspBlank;
            std::vector<int> expected;
            for (std::size_t i = 1; i <= text.size(); ++i)
                expected.push_back(ReferenceWidth(*font, map, text, static_cast<int>(i)));
            // Asked front to back first, then backwards below, so an answer may not depend on the
            // position asked for before.
            ASSERT_EQ(FontMaker::WidthsAt(*font, text), expected);
            ASSERT_EQ(FontMaker::WidthsOf(*font, text), expected);
            // Positions asked out of order give the same answers.
            for (std::size_t i = text.size(); i >= 1; --i)
                ASSERT_EQ(font->CharWidthAt(text, static_cast<int>(i)), expected[i - 1]);
        }
    }
}

// Where CharWidthAt left off in one text must not leak into another, even one
// that is a shorter view of the same bytes.
TEST(JpFontTest, InterleavedTextsAreMeasuredIndependently)
{
    // All three texts are measured in turn at each position, so whatever the font remembers from
    // the last call belongs to another text. The first two have equal length but opposite roles at
    // most positions: at position 2 the first has a trail byte and the second a lead byte.
    FontMaker maker;
    const TPdfFont& font = maker.Make("PGothic");
    const std::string kanji = Raw({0x88, 0x9F, 0x88, 0x9F, 0x88, 0x9F}); // lead, trail, ...
    const std::string shifted =
        Raw({0x41, 0x88, 0x9F, 0x88, 0x9F, 0x88});  // "A", then shifted by one
    // The view starts at the same address as the first text, so the address alone cannot identify
    // a text. Its third byte is a lead byte with its trail outside the view: it measures 500 here
    // but 1000 in the full text.
    const std::string_view prefix(kanji.data(), 3); // ends in a lone lead byte
    const std::vector<int> kanjiWidths = {1000, 0, 1000, 0, 1000, 0};
    const std::vector<int> shiftedWidths = {633, 1000, 0, 1000, 0, 500};
    const std::vector<int> prefixWidths = {1000, 0, 500};
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(font.CharWidthAt(kanji, i), kanjiWidths[static_cast<std::size_t>(i) - 1]) << i;
        EXPECT_EQ(font.CharWidthAt(shifted, i), shiftedWidths[static_cast<std::size_t>(i) - 1])
            << i;
        if (i <= 3) {
            EXPECT_EQ(font.CharWidthAt(prefix, i), prefixWidths[static_cast<std::size_t>(i) - 1])
                << i;
        }
    }
}

TEST(JpFontTest, TrailBytesMeasureZeroInEveryFont)
{
    FontMaker maker;
    // Five pairs of lead and trail byte, so each odd index counted from 0 is a trail byte. The
    // pair 81 81 has a trail byte that could itself be a lead byte.
    const std::string text = Raw({0x82, 0xA0, 0x88, 0x9F, 0x81, 0x81, 0xE0, 0x40, 0xFC, 0x4B});
    int japaneseFonts = 0;
    for (const PdfFontRegistration& entry : RegisteredFonts()) {
        const TPdfFont& font = maker.Make(entry.Name);
        if (dynamic_cast<const TPdfType0Font*>(&font) == nullptr)
            continue; // a standard font measures every byte on its own
        ++japaneseFonts;
        const std::vector<int> widths = FontMaker::WidthsOf(font, text);
        for (std::size_t i = 1; i < widths.size(); i += 2)
            EXPECT_EQ(widths[i], 0) << entry.Name << " position " << i + 1;
    }
    // Four faces in four styles. The count also keeps the test from passing when the loop skips
    // each font.
    EXPECT_EQ(japaneseFonts, 16);
}

// A Type0 font over a hand-made dictionary, to read unusual "W" arrays.
class WArrayTest : public ::testing::Test {
protected:
    // A W array and a code map under which byte b is CID b + 600 (so byte 31
    // is CID 631 and byte 32 CID 632).
    void Load(std::unique_ptr<TPdfArray> w)
    {
        // The three dictionaries are registered in the xref first, since the array and the entries
        // below refer to them while the xref owns them.
        auto& type0 = xref_.AddObject(std::make_unique<TPdfDictionary>(&xref_));
        auto& cidFont = xref_.AddObject(std::make_unique<TPdfDictionary>(&xref_));
        auto& descriptor = xref_.AddObject(std::make_unique<TPdfDictionary>(&xref_));
        auto descendants = std::make_unique<TPdfArray>(&xref_);
        descendants->AddItem(cidFont);
        type0.AddItem("DescendantFonts", std::move(descendants));
        cidFont.AddNumberItem("DW", 1000);
        cidFont.AddItem("W", std::move(w));
        cidFont.AddItem("FontDescriptor", descriptor);
        // The value differs from DW, so a result of 77 or 1000 tells which fallback was taken.
        descriptor.AddNumberItem("MissingWidth", 77);
        font_.SetCodeToCid([](std::string_view text, int position) -> std::int32_t {
            if (ClassifyByte(text, position) == PdfByteClass::Trail)
                return -1;
            // The position counts from 1, hence the subtraction. The cast keeps bytes from 0x80
            // upwards from turning negative and giving a CID below 600.
            return static_cast<unsigned char>(text[static_cast<std::size_t>(position) - 1]) + 600;
        });
        // Comes last because the dictionaries have to be complete when the font reads them.
        font_.SetData(type0);
    }

    // Builds the nested form, a start CID followed by an array: Nested(631, {0, 10}) declares 0
    // for CID 631 and 10 for CID 632.
    static std::unique_ptr<TPdfArray> Nested(std::int32_t first,
                                             std::initializer_list<std::int32_t> widths)
    {
        auto w = std::make_unique<TPdfArray>(nullptr);
        w->AddItem(std::make_unique<TPdfNumber>(first));
        w->AddItem(TPdfArray::CreateNumArray(nullptr, widths));
        return w;
    }

    // Declared before the font so that it is destroyed after it; the font's dictionaries live in
    // this xref.
    TPdfXref xref_;
    TPdfType0Font font_;
};

TEST_F(WArrayTest, RangeFormDeclaresOneItem)
{
    Load(TPdfArray::CreateNumArray(nullptr, {231, 631, 500}));
    ASSERT_EQ(font_.WidthItems().size(), 1u);
    EXPECT_EQ(font_.WidthItems()[0].StartCid, 231);
    EXPECT_EQ(font_.WidthItems()[0].EndCid, 631);
    EXPECT_EQ(font_.WidthItems()[0].Width, 500);
    EXPECT_EQ(font_.DefaultWidth(), 1000);
    EXPECT_EQ(font_.MissingWidth(), 77);
    const std::string text = Raw({31, 32}); // CIDs 631 and 632
    // CID 631 is the inclusive end of the range and gets 500. CID 632 lies past the last item and,
    // as a single byte, falls back to 77 and not to DW.
    EXPECT_EQ(FontMaker::WidthsAt(font_, text), (std::vector<int>{500, 77}));
}

TEST_F(WArrayTest, ZeroWidthCountsAsUndeclared)
{
    Load(Nested(631, {0, 10}));
    ASSERT_EQ(font_.WidthItems().size(), 2u);
    // The two 77s have different causes: CID 631 is declared with width 0, and CID 633 is not
    // declared at all.
    EXPECT_EQ(FontMaker::WidthsAt(font_, Raw({31, 32, 33})), (std::vector<int>{77, 10, 77}));
}

TEST_F(WArrayTest, FirstItemReachingTheCidDecides)
{
    // The second item would cover CID 632, but the first item already
    // reaches past it, and it starts above it.
    auto w = TPdfArray::CreateNumArray(nullptr, {633, 700, 5, 600, 640, 9});
    Load(std::move(w));
    // CID 632 meets the item 633 to 700 first and gets the missing width. CIDs 633 and 634 lie in
    // both ranges, and the first item wins with 5 over 9.
    EXPECT_EQ(FontMaker::WidthsAt(font_, Raw({32, 33, 34})), (std::vector<int>{77, 5, 5}));
}

TEST_F(WArrayTest, LoneFinalNumberIsIgnored)
{
    // The first three numbers form a complete range. The 700 has nothing after it and is dropped
    // without an error, whereas two leftover numbers are refused, as the next test shows with {1,
    // 5}.
    Load(TPdfArray::CreateNumArray(nullptr, {631, 631, 9, 700}));
    EXPECT_EQ(font_.WidthItems().size(), 1u);
}

TEST_F(WArrayTest, MalformedArraysAreRejected)
{
    struct Case {
        std::unique_ptr<TPdfArray> W;
        const char* Message;
    };
    // The cases hold unique_ptr members and cannot be copied, so they are moved in one by one
    // instead of coming from a braced list.
    std::vector<Case> cases;
    auto startNotNumber = std::make_unique<TPdfArray>(nullptr);
    startNotNumber->AddItem(std::make_unique<TPdfName>("A"));
    startNotNumber->AddItem(std::make_unique<TPdfNumber>(1));
    cases.push_back({std::move(startNotNumber), "invalid W array start pos.."});
    // A start and an end without a width are reported with the same message as a width that is not
    // a number, the case that follows.
    cases.push_back({TPdfArray::CreateNumArray(nullptr, {1, 5}), "invalid W array end pos.."});
    auto endNotNumber = TPdfArray::CreateNumArray(nullptr, {1, 5});
    endNotNumber->AddItem(std::make_unique<TPdfName>("W"));
    cases.push_back({std::move(endNotNumber), "invalid W array end pos.."});
    // After a start CID only a number, which opens a range, or an array of widths may follow; a
    // text is neither.
    auto valueNotNumberOrArray = TPdfArray::CreateNumArray(nullptr, {1});
    valueNotNumberOrArray->AddItem(std::make_unique<TPdfText>("x"));
    cases.push_back({std::move(valueNotNumberOrArray), "invalid W array value.."});
    cases.push_back(
        {TPdfArray::CreateNumArray(nullptr, {1, 2, 65536}), "SetData --invalid width value.."});
    for (Case& c : cases) {
        try {
            // Each round adds three new dictionaries to the same xref and reuses the same font, so
            // a rejected array must not stop the next one from being read.
            Load(std::move(c.W));
            ADD_FAILURE() << "accepted, expected " << c.Message;
        } catch (const EPdfInvalidValue& e) {
            EXPECT_STREQ(e.what(), c.Message);
        }
    }
}

} // namespace
} // namespace quillrow::pdf::test
