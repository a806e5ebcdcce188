#include "DocTestSupport.h"
#include "pdf/PdfExceptions.h"
#include "pdf/canvas/RegistryFontFace.h"
#include "pdf/canvas/WrapLines.h"
#include "pdf/fonts/MeasuringFonts.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace quillrow::pdf::test {
namespace {

TEST(TextLayout, CountFittingCharsStopsAtTheFirstByteThatPassesTheWidth)
{
    const struct {
        const char* Font;
        float CharSpace;
        float WordSpace;
        std::string Text;
        float Width;
        int Expected;
    } cases[] = {
        {"FixedWidth", 0, 0, "abc", 12, 2},
        {"FixedWidth", 0, 0, "abc", 11.99f, 1},
        {"FixedWidth", 0, 0, "abc", 100, 3},
        {"FixedWidth", 0, 0, "abc", 0, 0},
        {"FixedWidth", 0, 0, "abc", -1, 0},
        {"FixedWidth", 0, 0, "", 0, 0},
        {"FixedWidth", 1, 0, "abc", 14, 2}, // spacing after the last byte counts here
        {"FixedWidth", 1, 0, "abc", 13.99f, 1},
        {"FixedWidth", 0, 2, "a b", 13.99f, 1},
        {"FixedWidth", 0, 2, "a b", 14, 2},
        {"Gothic", 0, 0, Sjis("あい"), 9.99f, 0}, // a character is never split
        {"Gothic", 0, 0, Sjis("あい"), 10, 2},
        {"Gothic", 0, 0, Sjis("あい"), 19.99f, 2},
        {"Gothic", 0, 0, Sjis("あい"), 20, 4},
        {"PGothic", 0, 0, "iW", 2.11f + 7.41f, 1},
    };
    for (const auto& c : cases) {
        OnePageDoc page;
        TPdfCanvas& canvas = page.Canvas();
        canvas.SelectFont(c.Font, 10);
        canvas.SetCharSpacing(c.CharSpace);
        canvas.SetWordSpacing(c.WordSpace);
        EXPECT_EQ(canvas.CountFittingChars(c.Text, c.Width), c.Expected)
            << c.Font << " \"" << c.Text << "\" in " << c.Width;
    }
}

// Japanese has no spaces: every double-byte character and half-width katakana
// is a word of its own, except where a character must not begin a line
// (closing punctuation, small kana, the long vowel mark) or must not end one
// (opening brackets).
TEST(TextLayout, TakeWordBreaksAroundJapaneseCharacters)
{
    const struct {
        std::string Text;
        int Position;
        std::string Word;
        int Next;
    } cases[] = {
        {Sjis("日本"), 1, Sjis("日"), 3},
        {Sjis("ab日"), 1, "ab", 3},
        {Sjis("日ab"), 1, Sjis("日"), 3},
        {Sjis("日ab cd"), 3, "ab ", 6},
        {Sjis("本。次"), 1, Sjis("本。"), 5},
        {Sjis("文、」次"), 1, Sjis("文、」"), 7},
        {Sjis("「日」本"), 1, Sjis("「日」"), 7},
        {Sjis("あっ"), 1, Sjis("あっ"), 5},
        {Sjis("コーヒー"), 1, Sjis("コー"), 5},
        {Sjis("ｶﾀ"), 1, Sjis("ｶ"), 2},
        {Sjis("ｶｰﾄﾞ"), 1, Sjis("ｶｰ"), 3},
        {Sjis("｢ｶ｣ｶ"), 1, Sjis("｢ｶ｣"), 4},
        {Sjis("日)x"), 1, Sjis("日)x"), 5}, // ")" keeps the ASCII word after it
        {Sjis("(日"), 1, Sjis("(日"), 4},
        {Sjis("日\r\n本"), 1, Sjis("日\r\n"), 5},
        {Sjis("日 本"), 1, Sjis("日 "), 4},
        {"a\x82", 1, "a\x82", 3}, // a lone lead byte at the end is a single byte
        // A NUL is never a trail byte: the lead byte before it stands alone.
        {std::string("a\x82\0b", 4), 1, std::string("a\x82\0b", 4), 5},
    };
    for (const auto& c : cases) {
        int position = c.Position;
        const ExactText text(c.Text);
        EXPECT_EQ(TPdfCanvas::TakeWord(text.View(), position), c.Word)
            << c.Text << " @" << c.Position;
        EXPECT_EQ(position, c.Next) << c.Text << " @" << c.Position;
    }
}

TEST(TextLayout, TakeWordEndsAfterASpaceACrLfOrTheText)
{
    const struct {
        std::string Text;
        int Position;
        std::string Word;
        int Next;
    } cases[] = {
        {"ab cd", 1, "ab ", 4},
        {"ab cd", 4, "cd", 6},
        {"ab cd", 6, "", 6},
        {"ab cd", 99, "", 99},
        {"", 1, "", 1},
        {"  ", 1, " ", 2},
        {"ab\r\ncd", 1, "ab\r\n", 5},
        {"a\rb\nc d", 1, "a\rb\nc ", 7}, // lone CR and LF stay inside
        {"\n\r\n", 1, "\n\r\n", 4},
        {"a\r\nb", 3, "\n", 4},               // the CR before the word still pairs with the LF
        {Sjis("日本 語"), 3, Sjis("本 "), 6}, // a space stays with the character before it
        {"ab", 0, "ab", 3},                   // a position before the text starts at its first byte
    };
    for (const auto& c : cases) {
        int position = c.Position;
        const ExactText text(c.Text);
        EXPECT_EQ(TPdfCanvas::TakeWord(text.View(), position), c.Word)
            << c.Text << " @" << c.Position;
        EXPECT_EQ(position, c.Next) << c.Text << " @" << c.Position;
    }
}

struct WrapCase {
    const char* What;
    const char* Font;
    float Size;
    float Leading;
    float WordSpace;
    TPdfRectangle Rect;
    std::string Text;
    bool WordWrap;
    std::string Expected; // content after the state operators
};

std::string Wrap(const WrapCase& c)
{
    OnePageDoc page;
    TPdfCanvas& canvas = page.Canvas();
    canvas.SelectFont(c.Font, c.Size);
    canvas.SetTextLeading(c.Leading);
    canvas.SetWordSpacing(c.WordSpace);
    const std::string state = page.Written();
    const ExactText text(c.Text);
    canvas.WrapTextInRect(c.Rect, text.View(), c.WordWrap);
    return page.Written().substr(state.size());
}

TEST(TextLayout, WrapTextInRectWritesOneTextObject)
{
    const TPdfRectangle exportBox = PdfRectangle(33, 738, 563, 33);
    const TPdfRectangle narrow = PdfRectangle(0, 100, 30, 0);
    const WrapCase cases[] = {
        {"two lines", "Gothic", 12, 14, 0, exportBox, "ab\r\ncd", false,
         "BT\n33 727.8 Td\n(ab) Tj\nT*\n(cd) Tj\nET\n"},
        {"empty text", "Gothic", 12, 14, 0, exportBox, "", false, "BT\n33 727.8 Td\nET\n"},
        {"empty line", "Gothic", 12, 14, 0, exportBox, "ab\r\n\r\ncd", false,
         "BT\n33 727.8 Td\n(ab) Tj\nT*\nT*\n(cd) Tj\nET\n"},
        {"empty first line", "Gothic", 12, 14, 0, exportBox, "\r\nab", false,
         "BT\n33 727.8 Td\nT*\n(ab) Tj\nET\n"},
        {"lone CR and LF", "Gothic", 12, 14, 0, exportBox, "a\rb\nc", false,
         "BT\n33 727.8 Td\n(a\\rb\\nc) Tj\nET\n"},
        {"CR LF at the end stays", "Gothic", 12, 14, 0, exportBox, "ab\r\n", false,
         "BT\n33 727.8 Td\n(ab\\r\\n) Tj\nET\n"},
        {"Japanese", "Gothic", 12, 14, 0, exportBox, Sjis("あい\r\nう"), false,
         "BT\n33 727.8 Td\n<82A082A2> Tj\nT*\n<82A4> Tj\nET\n"},
        {"cut without wrapping", "FixedWidth", 10, 12, 0, narrow, "abcdefgh ij", false,
         "BT\n0 91.5 Td\n(abcde) Tj\nET\n"},
        {"words wrap", "FixedWidth", 10, 12, 0, narrow, "ab cd ef", true,
         "BT\n0 91.5 Td\n(ab ) Tj\nT*\n(cd ef) Tj\nET\n"},
        {"words wrap at the right edge of a box away from 0", "FixedWidth", 10, 12, 0,
         PdfRectangle(100, 100, 130, 0), "ab cd ef", true,
         "BT\n100 91.5 Td\n(ab ) Tj\nT*\n(cd ef) Tj\nET\n"},
        {"word spacing moves the edge", "FixedWidth", 10, 12, 3, narrow, "ab cd", true,
         "BT\n0 91.5 Td\n(ab ) Tj\nT*\n(cd) Tj\nET\n"},
        {"no wrap at the edge", "FixedWidth", 10, 12, 0, narrow, "ab cd", true,
         "BT\n0 91.5 Td\n(ab cd) Tj\nET\n"},
        {"one wide word is cut", "FixedWidth", 10, 12, 0, narrow, "abcdefghij", true,
         "BT\n0 91.5 Td\n(abcde) Tj\nET\n"},
        {"wide word after a short one", "FixedWidth", 10, 12, 0, narrow, "ab abcdefghij", true,
         "BT\n0 91.5 Td\n(ab ) Tj\nT*\n(abcde) Tj\nET\n"},
        {"lone lead byte at the end", "Gothic", 12, 14, 0, exportBox, "ab\r\nc \x82", true,
         "BT\n33 727.8 Td\n(ab) Tj\nT*\n(c \x82) Tj\nET\n"},
        {"first line shown in a flat box", "Gothic", 12, 14, 0, PdfRectangle(0, 10, 100, 10),
         "ab\r\ncd", false, "BT\n0 -0.2 Td\n(ab) Tj\nT*\nET\n"},
    };
    for (const WrapCase& c : cases)
        EXPECT_EQ(Wrap(c), c.Expected) << c.What;
}

// A position that cannot be written is refused before the text object is
// begun: a lone "BT" would make the next text object "BT BT ... ET".
TEST(TextLayout, WrapTextInRectRefusesAnUnwritablePositionBeforeWriting)
{
    const float huge = std::numeric_limits<float>::infinity();
    for (const TPdfRectangle rect :
         {PdfRectangle(huge, 100, 200, 0), PdfRectangle(0, huge, 200, 0),
          PdfRectangle(0, -huge, 200, 0), PdfRectangle(1e30f, 100, 200, 0)}) {
        OnePageDoc page;
        TPdfCanvas& canvas = page.Canvas();
        canvas.SelectFont("Gothic", 12);
        const std::string before = page.Written();
        EXPECT_THROW(canvas.WrapTextInRect(rect, "ab", false), EPdfInvalidValue);
        EXPECT_EQ(page.Written(), before);
    }
}

// The bytes of each "<hex> Tj" and "(...) Tj" line of a content stream (the
// literal form only without escapes).
std::vector<std::string> ShownLines(const std::string& content)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t end; (end = content.find(" Tj\n", at)) != std::string::npos; at = end + 4) {
        const std::size_t start = content.rfind('\n', end) + 1;
        const std::string operand = content.substr(start + 1, end - start - 2);
        if (content[start] == '(') {
            lines.push_back(operand);
            continue;
        }
        std::string bytes;
        for (std::size_t i = 0; i + 1 < operand.size(); i += 2)
            bytes.push_back(static_cast<char>(std::stoi(operand.substr(i, 2), nullptr, 16)));
        lines.push_back(bytes);
    }
    return lines;
}

// A Japanese sentence without spaces fills each line and loses nothing.
TEST(TextLayout, WrappedJapaneseFillsEachLineAndLosesNothing)
{
    const std::string sentence =
        Sjis("空白のない長い日本語の文は単語の区切りがないため、折り返しの位置を一文字ごとに"
             "決める必要があります。行頭に句読点や小さい「ゃ」「っ」が来ないように、"
             "禁則処理も行います（例：ちょっと）。");
    for (const char* font : {"Gothic", "PMincyo"}) {
        SCOPED_TRACE(font);
        const WrapCase c{"", font, 12, 14, 0, PdfRectangle(40, 800, 340, 40), sentence, true, ""};
        const std::vector<std::string> lines = ShownLines(Wrap(c));
        std::string joined;
        for (const std::string& line : lines)
            joined += line;
        EXPECT_EQ(joined, sentence);
        ASSERT_GT(lines.size(), 2u);
        OnePageDoc page;
        page.Canvas().SelectFont(font, 12);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_LE(page.Canvas().MeasureWidth(lines[i]), 300) << i;
            if (i + 1 < lines.size()) { // the next line's first word did not fit
                int position = 1;
                const std::string_view next = TPdfCanvas::TakeWord(lines[i + 1], position);
                EXPECT_GT(page.Canvas().MeasureWidth(lines[i] + std::string(next)), 300) << i;
            }
        }
    }
}

int Count(const std::string& text, const std::string& what)
{
    int count = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// The export's box holds 50 lines of 12 points with a leading of 14.
TEST(TextLayout, FiftyLinesFitTheExportBoxAndTheRestIsDropped)
{
    for (int lines : {49, 50, 51, 60}) {
        std::string text;
        for (int i = 1; i <= lines; ++i)
            text += "L" + std::to_string(i) + (i < lines ? "\r\n" : "");
        const WrapCase c{"", "Gothic", 12, 14, 0, PdfRectangle(33, 738, 563, 33), text, false, ""};
        const std::string written = Wrap(c);
        EXPECT_EQ(Count(written, " Tj\n"), std::min(lines, 50)) << lines;
        EXPECT_EQ(Count(written, "T*\n"), std::min(lines - 1, 50)) << lines;
        EXPECT_NE(written.find("(L" + std::to_string(std::min(lines, 50)) + ") Tj\n"),
                  std::string::npos);
        EXPECT_EQ(written.find("(L51)"), std::string::npos);
        EXPECT_TRUE(written.ends_with("ET\n"));
    }
}

// Without word wrap the text is cut at its CR LF pairs directly; those must
// be the lines the word walk gives when nothing wraps (a box too wide for
// any word to pass its edge), down to the last line above the bottom.
TEST(TextLayout, UnwrappedLinesAreTheWordWalksLines)
{
    std::string many;
    for (int i = 0; i < 12; ++i)
        many += "line " + std::to_string(i) + "\r\n";
    const std::string texts[] = {
        "",
        "ab",
        "ab\r\ncd",
        "ab\r\n",
        "\r\n",
        "\r\n\r\n",
        "\r\nab\r\n\r\n",
        "a\r\r\nb",
        "a\rb\nc\n\r\n",
        " \r\n \r\n ",
        "\x82\r\nx",        // a lead byte before CR
        "\x82\xA0\r\n\x82", // a lone lead byte at the end
        Sjis("日本語、（括弧）の文。\r\nｶﾀｶﾅ\r\n"),
        "\xE6\x97\xA5\xE6\x9C\xAC\r\n\xE8\xAA\x9E", // UTF-8 bytes
        many,
        many + "end",
    };
    MeasuringFonts fonts;
    const RegistryFontFace face(&fonts.Font("Gothic"), 12);
    for (const std::string& text : texts) {
        const auto lay = [&](bool wordWrap, float right) {
            std::vector<std::string> events;
            const auto show = [&events](std::string_view line) { events.emplace_back(line); };
            // Five lines of 12 points with a leading of 14 fit.
            WrapLines(PdfRectangle(10, 100, right, 30), text, wordWrap, 14, face, show,
                      [&events] { events.emplace_back("T*"); });
            return events;
        };
        const std::vector<std::string> cut = lay(false, 40);
        EXPECT_EQ(cut, lay(true, 1e9f)) << text;
        EXPECT_LE(cut.size() - static_cast<std::size_t>(std::count(cut.begin(), cut.end(), "T*")),
                  5u)
            << text;
    }
}

} // namespace
} // namespace quillrow::pdf::test
