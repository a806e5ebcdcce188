/*
 * Checks the texts that make up a list: file lines, the header line, the fixed Japanese texts and
 * shortened paths. File lines are built from one entry and a set of options, and compared with
 * literal results for every order and field set. Japanese texts are typed here as UTF-8 and
 * converted to code page 932 before comparing, since the program holds them in that form. Path
 * lengths are measured in bytes.
 */
#include "listing/FileLine.h"

#include "listing/ListingTexts.h"
#include "listing/ShortenPath.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

using namespace quillrow::listing;
using quillrow::platform::Utf8ToCp932;

namespace {

// Order and fields come in as plain numbers so that a test can loop over them; the tests use 0 to
// 5 for the order and 0 to 3 for the fields. The custom text is given only together with
// SeparatorKind::Custom.
ListingOptions Options(int order, int fields, SeparatorKind separator, std::string custom = "")
{
    ListingOptions options;
    options.Order = static_cast<ListOrder>(order);
    options.Fields = static_cast<ListFields>(fields);
    options.Separator = separator;
    options.CustomSeparator = std::move(custom);
    return options;
}

} // namespace

TEST(FileLine, EveryOrderAndFieldSet)
{
    const FileEntry entry{"a.txt", 1234, "2024/01/02 3:04:04"};
    // Rows: order 0 to 5; columns: all, name only, name and size, name and date.
    const char* expected[6][4] = {
        {"|a.txt|2024/01/02 3:04:04|1234", "|a.txt", "|a.txt|1234", "|a.txt|2024/01/02 3:04:04"},
        {"|a.txt|1234|2024/01/02 3:04:04", "|a.txt", "|a.txt|1234", "|a.txt|2024/01/02 3:04:04"},
        {"|2024/01/02 3:04:04|a.txt|1234", "|a.txt", "|a.txt|1234", "|2024/01/02 3:04:04|a.txt"},
        {"|2024/01/02 3:04:04|1234|a.txt", "|a.txt", "|1234|a.txt", "|2024/01/02 3:04:04|a.txt"},
        {"|1234|2024/01/02 3:04:04|a.txt", "|a.txt", "|1234|a.txt", "|2024/01/02 3:04:04|a.txt"},
        {"|1234|a.txt|2024/01/02 3:04:04", "|a.txt", "|1234|a.txt", "|a.txt|2024/01/02 3:04:04"},
    };
    for (int order = 0; order < 6; ++order) {
        for (int fields = 0; fields < 4; ++fields) {
            EXPECT_EQ(FormatFileLine(entry, Options(order, fields, SeparatorKind::Custom, "|")),
                      expected[order][fields])
                << "order " << order << " fields " << fields;
        }
    }
}

TEST(FileLine, SeparatorsAreWrittenAsTheyAre)
{
    const FileEntry entry{"a,b.txt", 0, "2024/01/02"};
    // The comma inside the name is neither quoted nor escaped, so this line has four commas for
    // three fields.
    EXPECT_EQ(FormatFileLine(entry, Options(3, 0, SeparatorKind::Comma)), ",2024/01/02,0,a,b.txt");
    EXPECT_EQ(FormatFileLine(entry, Options(0, 1, SeparatorKind::Tab)), "\ta,b.txt");
    // With the name as the single field, the order makes no difference.
    EXPECT_EQ(FormatFileLine(entry, Options(4, 1, SeparatorKind::Comma)), ",a,b.txt");
    EXPECT_EQ(FormatFileLine(entry, Options(0, 2, SeparatorKind::Custom, " <> ")),
              " <> a,b.txt <> 0");
    // The size does not fit in 32 bits, whose largest unsigned value is 4294967295, so a narrower
    // type on the way would change the digits. The date is an ordinary text to the formatter, so
    // the "unavailable" text takes its place unchanged.
    const FileEntry big{"big", 5000000000LL, std::string(texts::kDateUnavailable)};
    EXPECT_EQ(FormatFileLine(big, Options(1, 0, SeparatorKind::Tab)),
              "\tbig\t5000000000\t" + std::string(texts::kDateUnavailable));
    EXPECT_EQ(FormatFileLine(big, Options(0, 2, SeparatorKind::Tab)), "\tbig\t5000000000");
}

TEST(FileLine, HeaderLine)
{
    // The label already ends in a space, and the path follows it with no separator of its own.
    EXPECT_EQ(HeaderLine("/"), Utf8ToCp932("検索指定ディレクトリ： /"));
    EXPECT_EQ(HeaderLine("/home/u/Data"), Utf8ToCp932("検索指定ディレクトリ： /home/u/Data"));
}

TEST(FileLine, FixedTextsAreTheirShiftJisForms)
{
    // Several texts mix half-width and full-width katakana, which have different bytes in code
    // page 932. Retyping a text in the other width makes its case fail.
    const std::pair<std::string_view, const char*> cases[] = {
        {texts::kHeaderLabel, "検索指定ディレクトリ： "},
        {texts::kDateUnavailable, "使用中（取得不可）"},
        {texts::kEmptyStartFolder, "検索ﾌｫﾙﾀﾞにはﾌｫﾙﾀﾞやﾌｧｲﾙが一つもありません"},
        {texts::kCensusFailed, "ﾌｫﾙﾀﾞ構成取得に失敗しました。"},
        {texts::kStopQuestion, "処理を中止しますか？"},
        {texts::kStatusCounting, "対象のﾌｫﾙﾀﾞ数を取得しています...."},
        {texts::kStatusWalking, "ﾃﾞｨﾚｸﾄﾘﾘｽﾄ作成中...."},
        {texts::kStatusSearching, "現在上記のﾌｫﾙﾀﾞ内を検索しています..."},
        {texts::kStatusWriting, "ﾃﾞｨﾚｸﾄﾘﾘｽﾄ出力中...."},
        {texts::kStatusComplete, "ﾃﾞｨﾚｸﾄﾘﾘｽﾄ作成完了"},
        {texts::kStatusIncomplete, "未完成のまま終了"},
        {texts::kPanelPleaseWait, "しばらくお待ちください。"},
        {texts::kPanelComplete, "☆！！Congratulations！！☆"},
        {texts::kPanelIncomplete, "☆Mission Incomplete☆"},
        {texts::kButtonStop, "中止(&E)"},
        {texts::kButtonDone, "完了(&E)"},
        {texts::kWindowCaption, "進行状況"},
        {texts::kFolderLabel, "検索ﾌｫﾙﾀﾞ："},
        {texts::kFileLabel, "発見ﾌｧｲﾙ："},
        {texts::kWaitForCensus, "ﾌｫﾙﾀﾞ構成がわかるまでお待ち下さい。"},
    };
    for (const auto& [text, utf8] : cases)
        EXPECT_EQ(text, Utf8ToCp932(utf8)) << utf8;
}

TEST(ShortenPath, CutsAfterThirtyFiveBytes)
{
    const std::string exact = "/home/user/Documents/Projects/abcde"; // 35 bytes
    // Guards the example itself: the next two checks need a path exactly at the limit.
    ASSERT_EQ(exact.size(), 35u);
    EXPECT_EQ(ShortenPath(exact, 35), exact);
    // At 36 bytes, one over the limit, everything between the first slash and the last name gives
    // way to dots.
    EXPECT_EQ(ShortenPath(exact + "f", 35), "/.../abcdef");
    // Just the last name is kept, even where more would fit: "/.../Some Longer Name/Target" has 28
    // bytes but is not the result.
    EXPECT_EQ(ShortenPath("/opt/Program Files/Tools/Some Longer Name/Target", 35), "/.../Target");
    EXPECT_EQ(ShortenPath("/", 35), "/");
}
