// Lists read back: the text list under every layout, with names that hold
// the separator, Shift-JIS bytes and unreadable dates; CSV and JSON Lines
// with their quoting and optional facts.

#include "compare/CsvListReader.h"
#include "compare/JsonListReader.h"
#include "compare/ListFile.h"
#include "compare/TextListReader.h"
#include "compare/Utf8Check.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

using namespace quillrow::compare;
using quillrow::listing::ListFields;
using quillrow::listing::ListingOptions;
using quillrow::listing::ListOrder;
using quillrow::listing::SeparatorKind;

namespace {

// These tests build a list in memory, give it with a layout to ReadTextList or ReadListBytes, and
// check what comes back: files with their facts, folders, ambiguous lines, notes or a
// ListReadError. Layout() casts plain numbers to the order and field enums, so a case can be
// written as Layout(2, 0). The list's bytes carry no description of their layout, so each test
// must pass the one its lines were written in. The UTF-8 test stands apart and compares two
// checkers with each other.
ListingOptions Layout(int order, int fields, SeparatorKind kind = SeparatorKind::Tab,
                      std::string custom = "")
{
    ListingOptions options;
    options.Order = static_cast<ListOrder>(order);
    options.Fields = static_cast<ListFields>(fields);
    options.Separator = kind;
    options.CustomSeparator = std::move(custom);
    return options;
}

const std::string kHeader = "検索指定ディレクトリ： /r\n";

// Line starts with the separator and has no line end, which the loop adds. Size is nullopt and
// Date is empty where the layout leaves that fact out.
struct LineCase {
    const char* What;
    ListingOptions Layout;
    std::string Line;
    std::string Name;
    std::optional<std::int64_t> Size;
    std::string Date;
};

TEST(TextListReader, ReadsEveryLayoutAndNamesHoldingTheSeparator)
{
    const std::string date = "2026/12/15 12:16:34";
    // The layout settles which separators belong to the name. In ",x,12,34" with name and size,
    // the last field is the size 34, so the name is "x,12". With the date first and the size last,
    // everything between them is the name, as in "a,1,b".
    const LineCase cases[] = {
        {"order 0, all fields, tab", Layout(0, 0), "\ta.txt\t" + date + "\t12", "a.txt", 12, date},
        {"order 3, comma", Layout(3, 0, SeparatorKind::Comma), "," + date + ",7,a.txt", "a.txt", 7,
         date},
        {"order 5, midnight date", Layout(5, 0), "\t0\tz\t2026/12/15", "z", 0, "2026/12/15"},
        {"name only, name holds the separator", Layout(4, 1, SeparatorKind::Comma), ",a,b,c",
         "a,b,c", std::nullopt, ""},
        {"name and size, comma in name", Layout(0, 2, SeparatorKind::Comma), ",x,12,34", "x,12", 34,
         ""},
        {"name between date and size, comma in name", Layout(2, 0, SeparatorKind::Comma),
         "," + date + ",a,1,b,5", "a,1,b", 5, date},
        {"several-character separator", Layout(1, 0, SeparatorKind::Custom, "::"),
         "::a::b::3::" + date, "a::b", 3, date},
        {"blank separator, a date with its time", Layout(0, 3, SeparatorKind::Custom, " "),
         " my file.txt " + date, "my file.txt", std::nullopt, date},
        {"unreadable date", Layout(0, 0), "\tbusy.txt\t使用中（取得不可）\t9", "busy.txt", 9,
         "使用中（取得不可）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const auto list = ReadTextList(kHeader + c.Line + "\n", "L", c.Layout);
        // Files[0] is read below, so an empty result has to stop the test here. The first note, if
        // there is one, tells why the line was refused.
        ASSERT_EQ(list.Files.size(), 1u) << (list.Notes.empty() ? "" : list.Notes.front());
        EXPECT_EQ(list.Files[0].Name, c.Name);
        EXPECT_EQ(list.Files[0].Facts.Size, c.Size);
        EXPECT_EQ(list.Files[0].Facts.DateText, c.Date);
        // An unreadable date still counts as the date field: its text is kept in DateText, while
        // LocalTime stays empty.
        EXPECT_EQ(list.Files[0].Facts.LocalTime.has_value(),
                  !c.Date.empty() && c.Date != "使用中（取得不可）");
        EXPECT_TRUE(list.Ambiguous.empty());
    }
}

TEST(TextListReader, SaysSoForALineThatReadsSeveralWays)
{
    // With a blank separator and the date first, a file dated at midnight
    // whose name begins with a time reads two ways.
    const auto list = ReadTextList(kHeader + " 2026/12/15 1:02:03 x 5\n 2026/12/15 y 6\n", "L",
                                   Layout(2, 0, SeparatorKind::Custom, " "));
    ASSERT_EQ(list.Files.size(), 1u);
    EXPECT_EQ(list.Files[0].Name, "y");
    ASSERT_EQ(list.Ambiguous.size(), 1u);
    EXPECT_EQ(list.Ambiguous[0].Line, 2u);
    // Taking "1:02:03" as the name's start gives "1:02:03 x"; taking it as the date's time leaves
    // "x". The comparison also fixes the order of the two names.
    EXPECT_EQ(list.Ambiguous[0].Names, (std::vector<std::string>{"1:02:03 x", "x"}));
    ASSERT_EQ(list.Notes.size(), 1u);
    EXPECT_NE(list.Notes[0].find("line 2:"), std::string::npos);
}

TEST(TextListReader, ReadsShiftJisWithFoldersAndCrLf)
{
    using quillrow::platform::Utf8ToCp932;
    // In Shift-JIS the second byte of 表 is 0x5C, the ASCII backslash, so the name shows whether
    // bytes are taken in pairs.
    const std::string bytes = Utf8ToCp932("検索指定ディレクトリ： /r\r\n"
                                          "\t表.txt\t2026/01/02 3:04:06\t1\r\n"
                                          "/r/サブ\r\n"
                                          "\tb.txt\t2026/01/02\t2\r\n"
                                          "/r/サブ/深い\r\n"
                                          "\tc.txt\t2026/01/02\t3\r\n");
    const auto list = ReadListBytes(bytes, "L", Layout(0, 0));
    EXPECT_EQ(list.EncodingName, "Shift-JIS");
    EXPECT_TRUE(list.NamesInShiftJis);
    EXPECT_EQ(list.StartFolder, "/r");
    EXPECT_EQ(list.Folders, (std::vector<std::string>{"/r", "/r/サブ", "/r/サブ/深い"}));
    ASSERT_EQ(list.Files.size(), 3u);
    EXPECT_EQ(list.Files[0].Name, "表.txt");
    EXPECT_EQ(list.Files[2].Folder, 2u);
    EXPECT_EQ(list.Files[2].Line, 6u);
    EXPECT_TRUE(list.Notes.empty());
}

TEST(TextListReader, LinesEndInLfCrLfOrCr)
{
    const auto list =
        ReadTextList(kHeader + "\ta\t1\r\tb\t2\r\n\n\tc\t3\r\r\n\td\t4", "L", Layout(0, 2));
    ASSERT_EQ(list.Files.size(), 4u);
    const std::pair<std::string_view, std::uint32_t> expected[] = {
        {"a", 2}, {"b", 3}, {"c", 5}, {"d", 7}};
    for (std::size_t i = 0; i < list.Files.size(); ++i) {
        EXPECT_EQ(list.Files[i].Name, expected[i].first);
        EXPECT_EQ(list.Files[i].Line, expected[i].second);
    }
    EXPECT_TRUE(list.Notes.empty());
}

// The test asks for agreement, not for a fixed verdict. In "1234567表.txt" the three-byte character
// starts at offset 7 and so crosses the first eight-byte step. "abc\xC0\xAF" is a literal of its
// own because a hex escape would swallow the "def" that follows.
TEST(Utf8Check, AgreesWithTheFullCheck)
{
    // Multi-byte sequences across the eight-byte steps, cut short before an
    // ASCII byte or at the end, overlong, and stray continuation bytes.
    const std::string cases[] = {
        "",
        "plain ascii text, longer than a word",
        "1234567表.txt",
        "12345678\xE8\xA1\xA8",
        "1234567\xE8\xA1x",
        "1234567\xE8\xA1",
        "abc\xC0\xAF"
        "defghij",
        "abcdefg\x80hij",
        "\xEF\xBB\xBF検索指定ディレクトリ： /r\n",
        std::string("\x8C\x9F\x8D\xF5\x8E\x77 sjis"),
        "😀😀😀😀😀😀😀😀\xF0\x9F\x98",
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(IsUtf8List(text), quillrow::platform::IsValidUtf8(text));
    }
}

TEST(TextListReader, RefusesWhatIsNotAListOfTheGivenLayout)
{
    // Neither input has the header line, and the second has no line at all.
    EXPECT_THROW(ReadListBytes("hello\n", "L", Layout(0, 0)), ListReadError);
    EXPECT_THROW(ReadListBytes("", "L", Layout(0, 0)), ListReadError);
    // A list made with the comma separator, read as a tab list.
    try {
        // The header is good here, so the refusal has to come from the file line, which holds no
        // tab. The second argument is the name the message must begin its complaint with.
        ReadListBytes(kHeader + ",a.txt,2026/01/02,1\n", "old.txt", Layout(0, 0));
        FAIL();
    } catch (const ListReadError& e) {
        EXPECT_NE(std::string(e.what()).find("old.txt: no file line fits"), std::string::npos)
            << e.what();
    }
}

} // namespace
