// Label font settings, the registered font names and the printed text.

#include "report/PReport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillrow::report {
namespace {

// Checks label settings and printed text through setters and getters alone, with no page or PDF
// written. Two tests run tables of cases and make a fresh object for each case, so no setting
// carries over. The other two change one item step by step, so there an expectation can depend on
// the calls before it. A style is a suffix whose form depends on the face: "-Bold" after Arial,
// ",Bold" after Mincyo, while plain Times gets "-Roman".
TEST(CustomLabel, PdfFontNameByFaceAndStyle)
{
    struct Case {
        TPRFontName Face;
        bool Bold;
        bool Italic;
        const char* Name;
    };
    const Case cases[] = {
        {fnFixedWidth, false, false, "FixedWidth"},
        {fnFixedWidth, true, true, "FixedWidth-BoldItalic"},
        {fnArial, false, false, "Arial"},
        {fnArial, true, false, "Arial-Bold"},
        {fnTimesRoman, false, false, "Times-Roman"},
        {fnTimesRoman, true, false, "Times-Bold"},
        {fnTimesRoman, false, true, "Times-Italic"},
        {fnTimesRoman, true, true, "Times-BoldItalic"},
        {fnGothic, false, false, "Gothic"},
        {fnGothic, false, true, "Gothic,Italic"},
        {fnMincyo, true, false, "Mincyo,Bold"},
        {fnPGothic, true, true, "PGothic,BoldItalic"},
        {fnPMincyo, true, true, "PMincyo,BoldItalic"},
        {fnPMincyo, false, false, "PMincyo"},
    };
    for (const Case& c : cases) {
        TPRCustomLabel label;
        label.SetFontName(c.Face);
        label.SetFontBold(c.Bold);
        label.SetFontItalic(c.Italic);
        EXPECT_EQ(label.PdfFontName(), c.Name);
    }
}

TEST(CustomLabel, DefaultsAndAssignmentRules)
{
    TPRText text;
    EXPECT_EQ(text.FontName(), fnGothic);
    EXPECT_EQ(text.FontSize(), 12);
    EXPECT_EQ(text.Leading(), 14);
    EXPECT_EQ(text.Width(), 100);
    EXPECT_EQ(text.Height(), 30);
    EXPECT_TRUE(text.Printable());
    EXPECT_FALSE(text.WordWrap());

    // Sizes of zero and below are ignored without an error, so the default stays.
    text.SetFontSize(0);
    text.SetFontSize(-3);
    EXPECT_EQ(text.FontSize(), 12);
    text.SetFontSize(9.5f);
    EXPECT_EQ(text.FontSize(), 9.5f);
    text.SetWordSpace(-1);
    EXPECT_EQ(text.WordSpace(), 0);
    text.SetWordSpace(2);
    EXPECT_EQ(text.WordSpace(), 2);
    // Character space may be negative, unlike word space above.
    text.SetCharSpace(-1);
    EXPECT_EQ(text.CharSpace(), -1);
    text.SetLeading(-1);
    EXPECT_EQ(text.Leading(), 14);
    text.SetLeading(0);
    EXPECT_EQ(text.Leading(), 0);

    text.SetFontColor(-1);
    EXPECT_EQ(text.FontColor(), -1);
    // The highest color taken: one more throws, and this color must survive the throw.
    text.SetFontColor(0x0FFFFFFF);
    try {
        text.SetFontColor(0x10000000);
        FAIL() << "no error";
    } catch (const pdf::EPdfInvalidValue& e) {
        EXPECT_STREQ(e.what(), "the color you selected is not allowed.");
    }
    EXPECT_EQ(text.FontColor(), 0x0FFFFFFF);
}

TEST(TextItem, PrintTextTrimsOnlyTheEndsOfTheWholeText)
{
    struct Case {
        std::vector<std::string> Lines;
        std::string Text;
    };
    const Case cases[] = {
        {{}, ""},
        {{"  a", "b  ", ""}, "a\r\nb"},
        {{"", " \t", "  x  ", "", " y", "", ""}, "x  \r\n\r\n y"},
        {{std::string("\0a\x01", 3)}, "a"},
        {{"\x82\xA0 ", "\xB1"}, "\x82\xA0 \r\n\xB1"},
    };
    for (const Case& c : cases) {
        TPRText text;
        text.SetLines(c.Lines);
        EXPECT_EQ(text.PrintText(), c.Text);
    }
}

TEST(TextItem, LinesAreTheOwnedList)
{
    TPRText text;
    text.Lines().push_back("one");
    text.Lines().push_back("two");
    EXPECT_EQ(text.PrintText(), "one\r\ntwo");
    text.Lines().clear();
    EXPECT_EQ(text.PrintText(), "");
}

} // namespace
} // namespace quillrow::report
