/*
 * Checks the font registry and the fonts it makes: which names exist, which class each constructs,
 * what its dictionary holds and how wide its characters are. Most tests go through FontMaker,
 * which looks a name up, constructs the font into its own cross-reference table and adds the
 * resource name, F0 for the first. Widths are read from the font's Widths array, starting at
 * FirstChar, and this holds for the built-in dictionaries as for one passed to SetData. The maker
 * owns the fonts, so references to them are good only while it lives.
 */
#include "FontTestSupport.h"
#include "pdf/PdfExceptions.h"
#include "pdf/fonts/PdfFonts.h"
#include "pdf/fonts/PdfJpFonts.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillrow::pdf::test {
namespace {

// The vectors are compared whole, so the order of registration counts as well as the names. Seven
// families in four styles make 28.
TEST(FontRegistryTest, HoldsExactlyTheTwentyEightNames)
{
    const std::vector<std::string> expected = {
        "FixedWidth",  "FixedWidth-Bold", "FixedWidth-Italic", "FixedWidth-BoldItalic",
        "Arial",       "Arial-Bold",      "Arial-Italic",      "Arial-BoldItalic",
        "Times-Roman", "Times-Bold",      "Times-Italic",      "Times-BoldItalic",
        "Gothic",      "Gothic,Bold",     "Gothic,Italic",     "Gothic,BoldItalic",
        "Mincyo",      "Mincyo,Bold",     "Mincyo,Italic",     "Mincyo,BoldItalic",
        "PGothic",     "PGothic,Bold",    "PGothic,Italic",    "PGothic,BoldItalic",
        "PMincyo",     "PMincyo,Bold",    "PMincyo,Italic",    "PMincyo,BoldItalic",
    };
    std::vector<std::string> names;
    for (const PdfFontRegistration& font : RegisteredFonts())
        names.emplace_back(font.Name);
    EXPECT_EQ(names, expected);

    FontMaker maker;
    for (const std::string& name : expected) {
        // Also shows that each registered name can be constructed and that the font keeps the name
        // it was asked for, not the name of its base font.
        const TPdfFont& font = maker.Make(name);
        EXPECT_EQ(font.Name(), name);
        ASSERT_NE(font.Data(), nullptr) << name;
    }
}

TEST(FontRegistryTest, UnregisteredNamesHaveNoClass)
{
    // Near misses on purpose: names are matched exactly, so case, a trailing space, and a hyphen
    // where the Gothic names have a comma all fail. Helvetica is the base font of Arial but not a
    // name to ask for.
    for (const char* name :
         {"Courier", "Helvetica", "Gothic-Bold", "gothic", "arial", "Arial ", "", "Pdf-Bitmap"})
        EXPECT_EQ(LookUp(name), nullptr) << name;
}

TEST(FontRegistryTest, EachNameConstructsItsClass)
{
    FontMaker maker;
    EXPECT_NE(dynamic_cast<TPdfArialBold*>(&maker.Make("Arial-Bold")), nullptr);
    EXPECT_NE(dynamic_cast<TPdfTimesBoldItalic*>(&maker.Make("Times-BoldItalic")), nullptr);
    EXPECT_NE(dynamic_cast<TPdfGothicBold*>(&maker.Make("Gothic,Bold")), nullptr);
    EXPECT_NE(dynamic_cast<TPdfPMincyoItalic*>(&maker.Make("PMincyo,Italic")), nullptr);
}

TEST(FontTableTest, TableRowsBecomeNameAndNumberEntries)
{
    // No cross-reference table is needed, as the helpers only add direct entries, in the order of
    // the rows.
    TPdfDictionary dictionary;
    const TPDF_STR_TBL names[] = {{"Encoding", "WinAnsiEncoding"}, {"Subtype", "Type1"}};
    const TPDF_INT_TBL numbers[] = {{"Descent", -141}, {"FirstChar", 32}};
    TPdfFont::AddNameEntries(dictionary, names);
    TPdfFont::AddNumberEntries(dictionary, numbers);
    EXPECT_EQ(ValueBytes(dictionary), "<<\r\n/Encoding /WinAnsiEncoding\r\n/Subtype "
                                      "/Type1\r\n/Descent -141\r\n/FirstChar 32\r\n>>");
}

TEST(StandardFontTest, ArialWritesOneDictionaryWithoutWidths)
{
    FontMaker maker;
    const TPdfFont& arial = maker.Make("Arial");
    EXPECT_EQ(maker.xref.ItemCount(), 2u); // the free entry and the font dictionary
    EXPECT_EQ(arial.Data()->ObjectNumber(), 1);
    EXPECT_EQ(maker.ObjectBytes(1),
              "<<\r\n/Type /Font\r\n/Subtype /Type1\r\n/Encoding /WinAnsiEncoding\r\n"
              "/FirstChar 32\r\n/LastChar 255\r\n/BaseFont /Helvetica\r\n/Name /F0\r\n>>");
    ASSERT_NE(arial.Data()->PdfArrayByName("Widths"), nullptr);
    // The bytes compared above have no Widths, yet the dictionary answers for it: the array is
    // kept for measuring and left out of the output. It covers codes 32 to 255, which is 224
    // entries.
    EXPECT_EQ(arial.Data()->PdfArrayByName("Widths")->ItemCount(), 224u);
}

// Widths runs parallel to kTellingCodes, so both need the same length and order; the test indexes
// them together.
struct StandardRow {
    const char* RegistryName;
    const char* BaseFont;
    std::vector<int> Widths; // at the codes of kTellingCodes
};

// A sample of codes at which the tables can be told apart. At 39, for example, Helvetica has 191
// and Helvetica-Bold 238.
const std::vector<int> kTellingCodes = {32,  39,  48,  65,  87,  97,  105,
                                        109, 128, 150, 151, 160, 173, 255};
// Round brackets are needed: they give fourteen times 600, while braces would give the two values
// 14 and 600.
const std::vector<int> kCourier(14, 600);
const std::vector<int> kHelvetica = {278, 191, 556, 667,  944, 556, 222,
                                     833, 556, 556, 1000, 0,   0,   500};
const std::vector<int> kHelveticaBold = {278, 238, 556, 722,  944, 556, 278,
                                         889, 556, 556, 1000, 0,   0,   556};

// The Helvetica obliques share the widths of their upright faces, but each of the four Times faces
// has a row of its own.
const StandardRow kStandardRows[] = {
    {"FixedWidth", "Courier", kCourier},
    {"FixedWidth-Bold", "Courier-Bold", kCourier},
    {"FixedWidth-Italic", "Courier-Oblique", kCourier},
    {"FixedWidth-BoldItalic", "Courier-BoldOblique", kCourier},
    {"Arial", "Helvetica", kHelvetica},
    {"Arial-Bold", "Helvetica-Bold", kHelveticaBold},
    {"Arial-Italic", "Helvetica-Oblique", kHelvetica},
    {"Arial-BoldItalic", "Helvetica-BoldOblique", kHelveticaBold},
    {"Times-Roman",
     "Times-Roman",
     {250, 180, 500, 722, 944, 444, 278, 778, 500, 500, 1000, 0, 0, 500}},
    {"Times-Bold",
     "Times-Bold",
     {250, 278, 500, 722, 1000, 500, 278, 833, 500, 500, 1000, 0, 0, 500}},
    {"Times-Italic",
     "Times-Italic",
     {250, 214, 500, 611, 833, 500, 278, 722, 500, 500, 889, 0, 0, 444}},
    {"Times-BoldItalic",
     "Times-BoldItalic",
     {250, 278, 500, 667, 889, 500, 278, 778, 500, 500, 1000, 0, 0, 444}},
};

TEST(StandardFontTest, EachFontHasItsBaseFontAndWidths)
{
    FontMaker maker;
    for (const StandardRow& row : kStandardRows) {
        SCOPED_TRACE(row.RegistryName);
        // A cast to a reference throws std::bad_cast when the font is not a Type 1 font, so a
        // wrong class fails the test instead of being read.
        const auto& font = dynamic_cast<const TPdfType1Font&>(maker.Make(row.RegistryName));
        EXPECT_EQ(font.Data()->PdfNameByName("BaseFont")->Value(), row.BaseFont);
        EXPECT_EQ(font.FirstChar(), 32);
        EXPECT_EQ(font.LastChar(), 255);
        for (std::size_t i = 0; i < kTellingCodes.size(); ++i)
            EXPECT_EQ(font.Width(static_cast<unsigned char>(kTellingCodes[i])), row.Widths[i])
                << "code " << kTellingCodes[i];
        // Control bytes (tab, CR, LF among them) add no width.
        for (int code = 0; code < 32; ++code)
            EXPECT_EQ(font.Width(static_cast<unsigned char>(code)), 0) << "code " << code;
    }
}

TEST(StandardFontTest, ObliquesMeasureLikeTheirUprightFaces)
{
    FontMaker maker;
    const auto& arial = dynamic_cast<const TPdfType1Font&>(maker.Make("Arial"));
    const auto& italic = dynamic_cast<const TPdfType1Font&>(maker.Make("Arial-Italic"));
    const auto& times = dynamic_cast<const TPdfType1Font&>(maker.Make("Times-Roman"));
    const auto& timesItalic = dynamic_cast<const TPdfType1Font&>(maker.Make("Times-Italic"));
    // Collects over all 256 codes: one differing width is enough to show that Times-Italic does
    // not borrow the table of Times-Roman.
    bool timesDiffer = false;
    for (int code = 0; code < 256; ++code) {
        EXPECT_EQ(arial.Width(static_cast<unsigned char>(code)),
                  italic.Width(static_cast<unsigned char>(code)));
        timesDiffer |= times.Width(static_cast<unsigned char>(code)) !=
                       timesItalic.Width(static_cast<unsigned char>(code));
    }
    EXPECT_TRUE(timesDiffer);
}

TEST(StandardFontTest, MeasuresEveryByteOnItsOwn)
{
    FontMaker maker;
    const TPdfFont& arial = maker.Make("Arial");
    // "Ai", a space, then the two bytes of a double-byte character, which get
    // the widths of the WinAnsi characters 0x82 and 0xA0.
    const std::string text = "Ai " + Raw({0x82, 0xA0});
    // 667, 222 and 278 are "A", "i" and the space. The last two bytes are measured singly, 0x82 as
    // 222 and 0xA0 as 0, since a standard font knows no double-byte characters.
    const std::vector<int> expected = {667, 222, 278, 222, 0};
    EXPECT_EQ(FontMaker::WidthsAt(arial, text), expected);
    EXPECT_EQ(FontMaker::WidthsOf(arial, text), expected);
    // Positions count from 1, so in this text of five bytes 0 and 6 both lie outside, and the
    // answer is 0 rather than an error.
    EXPECT_EQ(arial.CharWidthAt(text, 0), 0);
    EXPECT_EQ(arial.CharWidthAt(text, 6), 0);
}

TEST(StandardFontTest, SetDataReadsWidthsBackAndRejectsWhatDoesNotFit)
{
    FontMaker maker;
    auto& font = dynamic_cast<TPdfType1Font&>(maker.Make("FixedWidth"));
    TPdfDictionary own;
    own.AddNumberItem("FirstChar", 250);
    own.AddNumberItem("LastChar", 251);
    own.AddNumberItem("MissingWidth", 7);
    // Six widths starting at 250 cover 250 to 255 exactly: 250 gets 1 and 255 gets 6. Codes below
    // 250 fall back to MissingWidth, 7.
    own.AddInternalItem("Widths", TPdfArray::CreateNumArray(nullptr, {1, 2, 3, 4, 5, 6}));
    font.SetData(own);
    // The font keeps a pointer to the caller's dictionary, not a copy, so the dictionary has to
    // exist for as long as the font is using it.
    EXPECT_EQ(font.Data(), &own);
    EXPECT_EQ(font.Width(0x41), 7);
    EXPECT_EQ(font.Width(250), 1);
    EXPECT_EQ(font.Width(255), 6); // LastChar does not bound the list

    // Builds a dictionary that is good but for one entry. The entry under test is added last, so
    // for FirstChar and LastChar it takes the place of the good value. The dictionary dies with
    // the call, so the font must not hold on to it.
    const auto rejects = [&](const char* key, std::unique_ptr<TPdfObject> value) {
        TPdfDictionary bad;
        bad.AddNumberItem("FirstChar", 32);
        bad.AddNumberItem("LastChar", 255);
        bad.AddItem(key, std::move(value));
        EXPECT_THROW(font.SetData(bad), EPdfInvalidValue) << key;
        EXPECT_EQ(font.Data(), &own) << "a rejected dictionary changes nothing";
        EXPECT_EQ(font.Width(250), 1);
    };
    rejects("Widths", TPdfArray::CreateNumArray(nullptr, {65536}));
    rejects("Widths", TPdfArray::CreateNumArray(nullptr, {-1}));
    // One width too many: 225 entries from code 32 would reach 256, past the last byte value.
    rejects("Widths", TPdfArray::CreateNumArray(nullptr, std::vector<std::int32_t>(225, 1)));
    rejects("FirstChar", std::make_unique<TPdfNumber>(256));
    rejects("LastChar", std::make_unique<TPdfNumber>(-1));
    rejects("MissingWidth", std::make_unique<TPdfNumber>(70000));
}

} // namespace
} // namespace quillrow::pdf::test
