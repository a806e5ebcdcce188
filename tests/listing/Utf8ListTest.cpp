// The UTF-8 list: names kept as they are on disk, in the same order and with
// the same filter as the code page 932 list; and files put in name order.

#include "listing/JobFakes.h"
#include "listing/ListingTexts.h"
#include "platform/CodePage.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

using namespace quillrow::listing;
using namespace quillrow::testing;
using quillrow::platform::Cp932ToUtf8;
using quillrow::platform::Utf8ToCp932;

namespace {

class Utf8ListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseUtc();
        const std::time_t t = Utc(2024, 1, 2, 3, 4, 5);
        for (const char* name : kNames)
            tree_.File(std::string("R/") + name, "abc", t);
        tree_.File("R/Mot\xC3\xB6rhead/track.txt", "1", t);
        tree_.Link("R/gone", "nowhere"); // date unavailable
    }

    // Every kind of name the list must keep: Latin, Greek, Cyrillic, Hangul,
    // a kanji beyond JIS X 0208, U+301C, half-width katakana, emoji, names
    // that are not UTF-8, a CR, and names whose code page 932 texts are equal.
    static constexpr const char* kNames[] = {
        "caf\xC3\xA9.txt",                                                      // café.txt
        "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC.txt", // Ελληνικά.txt
        "\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9.txt", // Русский.txt
        "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4.txt",                     // 한국어.txt
        "\xF0\xA0\xAE\xB7\xE9\x87\x8E\xE5\xAE\xB6.txt",                 // 𠮷野家.txt
        "\xE3\x80\x9Cwave.txt",                                         // 〜wave.txt
        "\xEF\xBE\x8A\xEF\xBE\x9D\xEF\xBD\xB6\xEF\xBD\xB8.txt",         // ﾊﾝｶｸ.txt
        "\xF0\x9F\x98\x80.txt",                                         // 😀.txt
        "\xC3\xA8.txt",                                                 // è.txt
        "\xC3\xA9.txt",                                                 // é.txt
        "bad\xFF\xFEname",
        "a\rb",
        "Zeta.TXT",
    };

    TempTree tree_;
};

const std::string kFffd = "\xEF\xBF\xBD";

} // namespace

TEST_F(Utf8ListTest, KeepsEveryNameAndSortsFilesLikeFolders)
{
    ListingOptions options;
    options.Encoding = ListEncoding::Utf8;
    options.SortFiles = true;
    options.Fields = ListFields::NameAndDate;
    JobRig rig;
    ASSERT_TRUE(rig.Run(tree_ / "R", options));
    const std::string r = tree_ / "R";
    const std::string d = "\t2024/01/02 3:04:04";
    // By code page 932 text with ASCII folded ("?" < "a" < 0x81 < 0x83 <
    // 0x84 < 0xCA), equal texts by their native bytes.
    const std::vector<std::string> expected{
        Cp932ToUtf8(std::string(texts::kHeaderLabel)) + r,
        "\t\xC3\xA8.txt" + d,                                 // ?.txt (C3 A8)
        "\t\xC3\xA9.txt" + d,                                 // ?.txt (C3 A9)
        "\t\xF0\x9F\x98\x80.txt" + d,                         // ?.txt (F0)
        "\t\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4.txt" + d,     // ???.txt
        "\t\xF0\xA0\xAE\xB7\xE9\x87\x8E\xE5\xAE\xB6.txt" + d, // ?野家.txt
        "\ta?b" + d,
        "\tbad" + kFffd + kFffd + "name" + d,
        "\tcaf\xC3\xA9.txt" + d,
        "\tgone\t" + Cp932ToUtf8(std::string(texts::kDateUnavailable)),
        "\tZeta.TXT" + d,
        "\t\xE3\x80\x9Cwave.txt" + d,
        "\t\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC.txt" + d,
        "\t\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9.txt" + d,
        "\t\xEF\xBE\x8A\xEF\xBE\x9D\xEF\xBD\xB6\xEF\xBD\xB8.txt" + d,
        r + "/Mot\xC3\xB6rhead",
        "\ttrack.txt" + d,
    };
    EXPECT_EQ(rig.text.lines, expected);
}

// The two encodings list the same entries in the same order: each UTF-8 line,
// converted to code page 932, is the Shift-JIS line at the same place.
TEST_F(Utf8ListTest, SameEntriesInTheSameOrderAsShiftJis)
{
    tree_.File("R/A/x.TXT", "", Utc(2024, 1, 2));
    tree_.File("R/\xC3\xA9t\xC3\xA9/y.txt", "", Utc(2024, 1, 2)); // été
    tree_.File("R/\xC3\xA9t\xC3\xA9/z.bin", "", Utc(2024, 1, 2));
    struct Case {
        bool Filter, Sort;
        SeparatorKind Separator;
    };
    for (const Case c :
         {Case{false, false, SeparatorKind::Tab}, Case{true, false, SeparatorKind::Custom},
          Case{true, true, SeparatorKind::Comma}}) {
        ListingOptions options;
        options.FilterByExtension = c.Filter;
        options.Extension = "txt";
        options.SortFiles = c.Sort;
        options.Separator = c.Separator;
        options.CustomSeparator = "\x81\x45"; // ・
        JobRig cp932, utf8;
        ASSERT_TRUE(cp932.Run(tree_ / "R", options));
        options.Encoding = ListEncoding::Utf8;
        ASSERT_TRUE(utf8.Run(tree_ / "R", options));
        ASSERT_EQ(utf8.text.lines.size(), cp932.text.lines.size());
        for (std::size_t i = 0; i < cp932.text.lines.size(); ++i)
            EXPECT_EQ(Utf8ToCp932(utf8.text.lines[i]), cp932.text.lines[i]) << i;
        EXPECT_EQ(utf8.text.fileCount, cp932.text.fileCount);
    }
}
