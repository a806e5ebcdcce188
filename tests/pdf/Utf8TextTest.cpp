// The UTF-8 text path: installed fonts in order, widths from the fonts,
// cutting without splitting a character, the font runs and codes written,
// stand-ins for control characters and for characters no font has, and the
// ToUnicode map.

#include "DocTestSupport.h"
#include "pdf/embedded/FontCoverage.h"
#include "pdf/embedded/PdfEmbeddedFont.h"
#include "pdf/embedded/PdfUnicodeFonts.h"
#include "pdf/embedded/PdfUtf8Text.h"

#include <gtest/gtest.h>
#include <string>

namespace quillrow::pdf::test {
namespace {

struct Utf8Page : OnePageDoc {
    PdfUnicodeFonts Fonts{doc.GetXref()};
    PdfUtf8Text Text{Canvas(), Fonts, 12};
};

TEST(Utf8Text, IpaGothicComesFirst)
{
    const FontCoverage& coverage = FontCoverage::Installed();
    ASSERT_GT(coverage.size(), 1u);
    EXPECT_NE(coverage.Font(0).Family.find("IPAGothic"), std::string::npos);
    EXPECT_EQ(coverage.FirstWith(U'日'), 0u);
    EXPECT_NE(coverage.FirstWith(U'한'), 0u); // Hangul: a font after IPAGothic
}

// IPAGothic is fixed pitch like the code page 932 export's Gothic: half-width
// characters 6 points at size 12, full-width ones 12.
TEST(Utf8Text, MeasuresAndCutsWholeCharacters)
{
    Utf8Page page;
    EXPECT_FLOAT_EQ(page.Text.MeasureWidth("a\xE6\x97\xA5"), 18); // a日
    EXPECT_FLOAT_EQ(page.Text.MeasureWidth(""), 0);
    const ExactText twoKanji("\xE6\x97\xA5\xE6\x97\xA5"); // 日日
    EXPECT_EQ(page.Text.CountFittingBytes(twoKanji.View(), 23.9f), 3u);
    EXPECT_EQ(page.Text.CountFittingBytes(twoKanji.View(), 24), 6u);
    EXPECT_EQ(page.Text.CountFittingBytes(twoKanji.View(), 11.9f), 0u);
    const ExactText cut("a\xE6\x97"); // a sequence cut short: one U+FFFD per byte
    EXPECT_EQ(page.Text.CountFittingBytes(cut.View(), 1000), 3u);
}

TEST(Utf8Text, RunsPerFontWithTheirOwnCodes)
{
    Utf8Page page;
    page.Text.ShowText("a\t\xED\x95\x9C"
                       "a"); // a, tab, 한, a
    const std::string written = page.Written();
    // IPAGothic for "a" and the tab (a blank of its own code), the Hangul
    // font for 한, IPAGothic again for the last "a" with the first code.
    const char expected[] =
        "/U0 12 Tf\n(\0\1\0\2) Tj\n/U1 12 Tf\n(\0\1) Tj\n/U0 12 Tf\n(\0\1) Tj\n";
    EXPECT_EQ(written, std::string(expected, sizeof expected - 1));
    const TPdfDictionary* resources = TPdfDoc::GetPageResource(page.Canvas().GetPage(), "Font");
    ASSERT_NE(resources, nullptr);
    EXPECT_NE(resources->ValueByName("U0"), nullptr);
    EXPECT_NE(resources->ValueByName("U1"), nullptr);
    EXPECT_EQ(page.Text.MissingShown(), 0u);
}

// Word wrap breaks before a word that would pass the box's right edge (the
// box does not start at 0), after CR LF, and drops lines below the bottom.
TEST(Utf8Text, WrapsWordsInTheBox)
{
    const auto count = [](const std::string& text, std::string_view what) {
        std::size_t n = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    };
    struct Case {
        float Bottom;
        std::size_t LineBreaks, Shown;
    };
    // "ab cd " fits 40 points (6 a character); "ef" ends its line; "gh" last.
    // A line whose top, one leading of 14 lower, leaves less than the font
    // size above the bottom is dropped.
    for (const Case& c : {Case{500, 2, 3}, Case{674, 2, 2}, Case{675, 1, 1}}) {
        Utf8Page page;
        page.Canvas().SetTextLeading(14);
        page.Text.WrapTextInRect({100, 700, 140, c.Bottom}, "ab cd ef\r\ngh", true);
        const std::string written = page.Written();
        EXPECT_EQ(count(written, "T*"), c.LineBreaks) << written;
        EXPECT_EQ(count(written, " Tj"), c.Shown) << written;
        EXPECT_EQ(written.substr(0, 9), "14 TL\nBT\n");
        EXPECT_EQ(written.substr(written.size() - 3), "ET\n");
    }
}

TEST(Utf8Text, CodesThatNeedEscapesInAString)
{
    Utf8Page page;
    // The printable ASCII characters get the codes 1 to 94 in order, among
    // them those whose low byte is LF, CR, "(", ")" and "\".
    std::string text;
    for (char c = '!'; c <= '~'; ++c)
        text += c;
    page.Text.ShowText(text);
    const std::string written = page.Written();
    EXPECT_NE(written.find(std::string("\0\\n", 3)), std::string::npos);
    EXPECT_NE(written.find(std::string("\0\\r", 3)), std::string::npos);
    EXPECT_NE(written.find(std::string("\0\\(\0\\)", 6)), std::string::npos);
    EXPECT_NE(written.find(std::string("\0\\\\", 3)), std::string::npos);
}

TEST(Utf8Text, CharacterWithoutFontIsCountedAndShownAsABox)
{
    const FontCoverage& coverage = FontCoverage::Installed();
    char32_t missing = 0;
    for (char32_t c = 0x10FFFD; c > 0x10F000 && missing == 0; --c)
        if (coverage.FirstWith(c) == FontCoverage::kNone)
            missing = c;
    ASSERT_NE(missing, 0u);
    Utf8Page page;
    const PdfUnicodeFonts::Glyph& glyph = page.Fonts.GlyphOf(missing);
    EXPECT_TRUE(glyph.Missing);
    EXPECT_EQ(glyph.Width, page.Fonts.GlyphOf(U'\u25A1').Width);
    page.Text.ShowText("\xF4\x8F\xBF\xBD"); // U+10FFFD
    EXPECT_EQ(page.Text.MissingShown(), missing == 0x10FFFD ? 1u : 0u);
}

TEST(Utf8Text, ToUnicodeMapsCodesToUtf16)
{
    const std::string cmap = ToUnicodeCMap(U"A\U00020BB7");
    EXPECT_NE(cmap.find("2 beginbfchar\n<0001> <0041>\n<0002> <D842DFB7>\nendbfchar\n"),
              std::string::npos);
    EXPECT_NE(cmap.find("/CMapName /Adobe-Identity-UCS def"), std::string::npos);
    const std::string many = ToUnicodeCMap(std::u32string(150, U'x'));
    EXPECT_NE(many.find("100 beginbfchar\n"), std::string::npos);
    EXPECT_NE(many.find("50 beginbfchar\n<0065>"), std::string::npos);
}

} // namespace
} // namespace quillrow::pdf::test
