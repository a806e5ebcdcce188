// Comparison of lists given as bytes: facts compared where both lists have
// them, checksums from CSV and JSON Lines, Shift-JIS names against UTF-8
// names, moves, unsure files, and the report in its three forms.

#include "compare/ListComparison.h"

#include "compare/ComparisonReport.h"
#include "compare/ListFile.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

using namespace quillrow::compare;

namespace {

// Feeds small lists written in the tests through Read() into snapshots, compares two of them with
// CompareLists(), and flattens the differences, mostly with Kinds(), into lines, so that one
// vector comparison checks both content and order. The last test turns such a result into its
// text, CSV and JSON reports. Where a text list departs from the default of name, date and size
// after tabs, the test must pass the matching layout to Read(). The source name matters too, as it
// returns in the NotCompared sentences and in the reports.
ListSnapshot Read(const std::string& bytes, const std::string& source,
                  quillrow::listing::ListingOptions layout = {})
{
    return ReadListBytes(bytes, source, layout);
}

// Gives one line for each difference, in the order of the result: label, the word folder for a
// folder, the path below the start folder, a bar and the name, then what changed. In the start
// folder the path is empty, so gone.txt reads 削除 |gone.txt, while m.txt in a reads 削除 a|m.txt.
std::vector<std::string> Kinds(const ComparisonResult& result)
{
    std::vector<std::string> kinds;
    for (const auto& d : result.Differences) {
        std::string text = std::string(KindLabel(d.Kind)) + (d.IsFolder ? " folder " : " ") +
                           d.Folder + (d.Name.empty() ? "" : "|" + d.Name);
        if (d.Changed != 0)
            text += " " + ChangeText(d);
        kinds.push_back(text);
    }
    return kinds;
}

const std::string kOldText = "検索指定ディレクトリ： /old\n"
                             "\tsame.txt\t2026/01/02 3:04:06\t10\n"
                             "\tsize.txt\t2026/01/02 3:04:06\t10\n"
                             "\tgone.txt\t2026/01/02 3:04:06\t1\n"
                             "/old/a\n"
                             "\tm.txt\t2026/01/02\t5\n";

TEST(ListComparison, TextAgainstJsonLinesBelowTheirOwnStartFolders)
{
    const std::string json =
        "{\"kind\":\"list\",\"path\":\"/new\",\"made\":\"x\",\"made_unix\":1}\n"
        "{\"kind\":\"file\",\"path\":\"/new/same.txt\",\"name\":\"same.txt\",\"size\":10,"
        "\"mtime\":null,\"mtime_unix\":null,\"date\":\"2026/01/02 3:04:06\"}\n"
        "{\"kind\":\"file\",\"path\":\"/new/size.txt\",\"name\":\"size.txt\",\"size\":11,"
        "\"mtime\":null,\"mtime_unix\":null,\"date\":\"2026/01/02 3:04:06\"}\n"
        "{\"kind\":\"file\",\"path\":\"/new/new.txt\",\"name\":\"new.txt\",\"size\":1,"
        "\"mtime\":null,\"mtime_unix\":null,\"date\":\"2026/01/02 3:04:06\"}\n"
        "{\"kind\":\"folder\",\"path\":\"/new/b\",\"name\":\"b\"}\n"
        "{\"kind\":\"file\",\"path\":\"/new/b/m.txt\",\"name\":\"m.txt\",\"size\":5,"
        "\"mtime\":null,\"mtime_unix\":null,\"date\":\"2026/01/02\"}\n";
    const auto oldList = Read(kOldText, "old.txt");
    const auto newList = Read(json, "new.jsonl");
    auto result = CompareLists(oldList, newList);
    // Paths are compared below each list's own start, so /old/same.txt and /new/same.txt are one
    // file. Files of the start folder come first, by name whatever their kind, and a folder's own
    // line stands before its files.
    EXPECT_EQ(Kinds(result), (std::vector<std::string>{
                                 "削除 |gone.txt",
                                 "追加 |new.txt",
                                 "変更 |size.txt サイズ 10 → 11",
                                 "削除 folder a",
                                 "削除 a|m.txt",
                                 "追加 folder b",
                                 "追加 b|m.txt",
                             }));
    EXPECT_EQ(result.Counts.Unchanged, 1u);
    EXPECT_EQ(result.NotCompared, (std::vector<std::string>{"checksum: not in either list"}));
    // m.txt has the same name, size 5 and date in a and b, so its removal and addition become one
    // move, listed under the new folder with a in OldFolder. gone.txt and new.txt also share size
    // and date but not the name, and stay two differences. The folders a and b are still reported.
    result = CompareLists(oldList, newList, {.DetectMoves = true});
    EXPECT_EQ(Kinds(result), (std::vector<std::string>{
                                 "削除 |gone.txt",
                                 "追加 |new.txt",
                                 "変更 |size.txt サイズ 10 → 11",
                                 "削除 folder a",
                                 "追加 folder b",
                                 "移動 b|m.txt",
                             }));
    EXPECT_EQ(result.Differences.back().OldFolder, "a");
}

TEST(ListComparison, ChecksumsAndTimesWhereBothListsHaveThem)
{
    const std::string oldCsv =
        "folder,name,kind,date,mtime,size,sha256\r\n"
        "/r,a.txt,file,2026/01/02 3:04:06,2026-01-02T03:04:06+00:00,1,aa\r\n"
        "/r,\"b,\"\"q\"\".txt\",file,2026/01/02 3:04:06,"
        "2026-01-02T03:04:06+00:00,1,bb\r\n"
        "/r,c.txt,file,2026/01/02 3:04:06,2026-01-02T03:04:06+00:00,1,cc\r\n";
    // The same times told in another zone, one checksum changed.
    const std::string newCsv =
        "フォルダ,ファイル名,種類,日付,更新日時,ファイルサイズ,sha256\r\n"
        "/s,a.txt,file,2026/01/02 12:04:06,2026-01-02T12:04:06+09:00,1,aa\r\n"
        "/s,\"b,\"\"q\"\".txt\",file,2026/01/02 12:04:06,"
        "2026-01-02T12:04:06+09:00,1,b2\r\n"
        "/s,c.txt,file,2026/01/02 12:04:08,2026-01-02T12:04:08+09:00,1,cc\r\n";
    // The date columns differ in every row, but mtime carries the zone: 12:04:06+09:00 is
    // 03:04:06+00:00, so a.txt is unchanged. c.txt is 2 seconds later and counts as changed.
    // Doubled quotes in the b row stand for single ones inside the name.
    const auto result = CompareLists(Read(oldCsv, "old.csv"), Read(newCsv, "new.csv"));
    EXPECT_EQ(Kinds(result), (std::vector<std::string>{
                                 "変更 |b,\"q\".txt チェックサム sha256:bb → sha256:b2",
                                 "変更 |c.txt 日付 2026/01/02 3:04:06 → 2026/01/02 12:04:08",
                             }));
    EXPECT_EQ(result.OldStart, "/r");
    EXPECT_EQ(result.NewStart, "/s");
    // Against a text list: the checksum is named as not compared.
    const auto mixed = CompareLists(
        Read(oldCsv, "old.csv"), Read("検索指定ディレクトリ： /r\n\ta.txt\t2026/01/02 3:04:06\t1\n"
                                      "\tb,\"q\".txt\t2026/01/02 3:04:06\t1\n"
                                      "\tc.txt\t2026/01/02 3:04:06\t1\n",
                                      "new.txt"));
    // A fact that only one list has is no difference. It is named in NotCompared instead, so that
    // an equal result does not suggest the checksums were compared.
    EXPECT_TRUE(mixed.Same());
    EXPECT_EQ(mixed.NotCompared,
              (std::vector<std::string>{"checksum: not in the new list (new.txt)"}));
}

TEST(ListComparison, NameOnlyListsAndUnreadableDatesAreNamedAsNotCompared)
{
    quillrow::listing::ListingOptions namesOnly;
    namesOnly.Fields = quillrow::listing::ListFields::NameOnly;
    const auto nameOnly = Read("検索指定ディレクトリ： /r\n\tsame.txt\n\tsize.txt\n\tgone.txt\n"
                               "/r/a\n\tm.txt\n",
                               "names.txt", namesOnly);
    auto result = CompareLists(Read(kOldText, "old.txt"), nameOnly);
    EXPECT_TRUE(result.Same());
    EXPECT_EQ(result.NotCompared, (std::vector<std::string>{"size: not in the new list (names.txt)",
                                                            "date: not in the new list (names.txt)",
                                                            "checksum: not in either list"}));
    // 使用中（取得不可） stands where the date should be, so this list has no date for the file. The size
    // still agrees, and the date is counted as not compared instead of as a change.
    const auto busy =
        Read("検索指定ディレクトリ： /r\n\tsame.txt\t使用中（取得不可）\t10\n", "busy.txt");
    result = CompareLists(Read("検索指定ディレクトリ： /r\n\tsame.txt\t2026/01/02\t10\n", "ok.txt"),
                          busy);
    EXPECT_TRUE(result.Same());
    EXPECT_EQ(result.NotCompared[1], "date: of 1 files, unreadable in one list");
}

TEST(ListComparison, ShiftJisNamesMatchTheUtf8NamesTheyStandFor)
{
    using quillrow::platform::Utf8ToCp932;
    // 😀 has no Shift-JIS form: the Shift-JIS list holds '?'.
    const auto sjis =
        Read(Utf8ToCp932("検索指定ディレクトリ： /r\r\n\t表😀.txt\t2026/01/02\t1\r\n"), "sjis.txt");
    const auto utf8 = Read("検索指定ディレクトリ： /r\n\t表😀.txt\t2026/01/02\t1\n"
                           "\t新😀.txt\t2026/01/02\t1\n",
                           "utf8.txt");
    const auto result = CompareLists(sjis, utf8);
    // 表😀.txt matches the 表?.txt of the Shift-JIS list, since it takes that form when converted.
    // The file without a partner is reported in its Shift-JIS form as well, 新?.txt, and the result
    // carries a note.
    EXPECT_EQ(Kinds(result), (std::vector<std::string>{"追加 |新?.txt"}));
    EXPECT_FALSE(result.Notes.empty());
}

TEST(ListComparison, AFileAnAmbiguousLineMayStandForIsUnsure)
{
    quillrow::listing::ListingOptions blank;
    blank.Order = quillrow::listing::ListOrder::DateNameSize;
    blank.Separator = quillrow::listing::SeparatorKind::Custom;
    blank.CustomSeparator = " ";
    // With a space as separator this line reads two ways: date 2026/12/15 1:02:03 and name x, or
    // date 2026/12/15 and name 1:02:03 x, each with size 5. The JSON list holds the second name,
    // so neither a match nor an addition can be claimed: the file is unsure, with one note.
    const auto text =
        Read("検索指定ディレクトリ： /r\n 2026/12/15 1:02:03 x 5\n", "old.txt", blank);
    const auto json = Read("{\"kind\":\"list\",\"path\":\"/r\"}\n"
                           "{\"kind\":\"file\",\"path\":\"/r/1:02:03 x\",\"name\":\"1:02:03 x\","
                           "\"size\":5,\"date\":\"2026/12/15\"}\n",
                           "new.jsonl");
    const auto result = CompareLists(text, json);
    EXPECT_EQ(Kinds(result), (std::vector<std::string>{"不明 |1:02:03 x"}));
    EXPECT_EQ(result.Notes.size(), 1u);
}

TEST(ListComparison, ManyFoldersAreComparedInHalvesAndJoinedInOrder)
{
    // Enough folders for the comparison to split them between two threads;
    // the old list names them in reverse, so the order comes from the merge.
    std::string oldText = "検索指定ディレクトリ： /r\n";
    std::string newText = "検索指定ディレクトリ： /r\n";
    std::vector<std::string> expected;
    const int folders = 600;
    for (int f = folders - 1; f >= 0; --f) {
        // Three digits with leading zeros make the order by name the order by number: d099 comes
        // before d100. The expected list relies on this, as it is built by counting up.
        char folder[16];
        std::snprintf(folder, sizeof folder, "d%03d", f);
        oldText += "/r/" + std::string(folder) + "\n\ta\t1\n\tb\t2\n";
    }
    for (int f = 0; f < folders; ++f) {
        char folder[16];
        std::snprintf(folder, sizeof folder, "d%03d", f);
        newText += "/r/" + std::string(folder) + "\n";
        if (f % 7 != 0)
            newText += "\ta\t1\n";
        newText += f % 5 == 0 ? "\tb\t3\n" : "\tb\t2\n";
        // Within a folder the removal of a comes before the change of b. A folder such as d035,
        // whose number both 7 and 5 divide, gives both lines.
        if (f % 7 == 0)
            expected.push_back("removed " + std::string(folder) + "|a");
        if (f % 5 == 0)
            expected.push_back("changed " + std::string(folder) + "|b");
    }
    quillrow::listing::ListingOptions layout;
    layout.Fields = quillrow::listing::ListFields::NameAndSize;
    const auto result = CompareLists(Read(oldText, "old", layout), Read(newText, "new", layout));
    std::vector<std::string> got;
    for (const auto& d : result.Differences)
        got.push_back((d.Kind == DifferenceKind::Removed ? "removed " : "changed ") + d.Folder +
                      "|" + d.Name);
    EXPECT_EQ(got, expected);
    // Multiples of 7 from 0 to 599 are 86, the last being 595, and multiples of 5 are 120. Of the
    // 1200 files in the old list that leaves 994 unchanged.
    EXPECT_EQ(result.Counts.Removed, 86u);
    EXPECT_EQ(result.Counts.Changed, 120u);
    EXPECT_EQ(result.Counts.Unchanged, 2u * folders - 86 - 120);
}

TEST(ComparisonReport, TextCsvAndJson)
{
    // gone.txt is removed, n,1.txt added and size.txt changed in both size and date, while
    // same.txt and m.txt stay the same, which gives the counts 1, 1, 1 and 2 in the report.
    const auto result =
        CompareLists(Read(kOldText, "old.txt"),
                     Read("検索指定ディレクトリ： /new\n\tsame.txt\t2026/01/02 3:04:06\t10\n"
                          "\tsize.txt\t2026/01/02 3:04:08\t12\n"
                          "/new/a\n\tm.txt\t2026/01/02\t5\n\tn,1.txt\t2026/01/02\t5\n",
                          "new.txt"));
    EXPECT_EQ(ReportText(result),
              "旧: old.txt (text list, UTF-8, /old)\n"
              "新: new.txt (text list, UTF-8, /new)\n"
              "ファイル: 追加 1, 削除 1, 変更 1, 移動 0, 不明 0, 同じ 2\n"
              "フォルダ: 追加 0, 削除 0\n"
              "\n"
              "(検索指定ディレクトリ)\n"
              "  - gone.txt  2026/01/02 3:04:06  1\n"
              "  * size.txt  サイズ 10 → 12, 日付 2026/01/02 3:04:06 → 2026/01/02 3:04:08\n"
              "\n"
              "a\n"
              "  + n,1.txt  2026/01/02  5\n"
              "\n"
              "比較できなかった項目:\n"
              "  checksum: not in either list\n");
    // Old values stay empty for an added file and new values for a removed one. Changes are joined
    // with a semicolon, so that field needs no quotes, while the comma in n,1.txt forces them.
    EXPECT_EQ(ReportCsv(result),
              "kind,type,folder,name,old_folder,changed,old_size,new_size,old_date,new_date,"
              "old_checksum,new_checksum\r\n"
              "removed,file,,gone.txt,,,1,,2026/01/02 3:04:06,,,\r\n"
              "changed,file,,size.txt,,size;date,10,12,2026/01/02 3:04:06,2026/01/02 3:04:08,,\r\n"
              "added,file,a,\"n,1.txt\",,,,5,,2026/01/02,,\r\n");
    const std::string json = ReportJson(result);
    EXPECT_TRUE(json.starts_with("{\"kind\":\"summary\",\"old\":\"old.txt\",\"new\":\"new.txt\","));
    // Objects stand one to a line. Here old and new hold size and date but no checksum key, as
    // neither list has one.
    EXPECT_NE(json.find("{\"kind\":\"changed\",\"type\":\"file\",\"folder\":\"\",\"name\":"
                        "\"size.txt\",\"changed\":\"size;date\",\"old\":{\"size\":10,\"date\":"
                        "\"2026/01/02 3:04:06\"},\"new\":{\"size\":12,\"date\":\"2026/01/02 "
                        "3:04:08\"}}\n"),
              std::string::npos)
        << json;
}

} // namespace
