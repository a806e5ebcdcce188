// quillrow-cli compare on a generated pair of trees changed in every way,
// each saved format (and the folder itself) against each, with the report
// expected; exit statuses as diff has them.

#include "support/Cli.h"
#include "support/Files.h"
#include "support/TempTree.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace quillrow::testing;

namespace {

// Checks the compare command on two small trees, old and new, that differ in known ways. Before
// the tests run, the suite builds both trees once and has the list command save each of them in
// every format of the table that has a file extension; the tests then share these files through
// one static pointer. One test pairs every old form with every new form and reduces each JSON
// report to a set of strings, which must equal the set worked out for that pair. The others cover
// equal input, the text report and the error exits.
constexpr std::time_t kTime = 1797336994;    // 2026-12-15 12:16:34 UTC
constexpr std::time_t kLater = kTime + 3600; // an hour later

// One way of giving a tree to compare. An empty Extension means the folder itself is passed, so no
// list is saved for it.
struct Format {
    const char* Name;
    std::vector<std::string> ListArgs; // given to list after -o FILE
    const char* Extension;
    bool ShiftJis;
};

// The text report test and the error test take entries 0 and 1 by index, so these must stay the
// Shift-JIS and the UTF-8 comma lists.
const Format kFormats[] = {
    {"text-sjis", {"--sep", "comma"}, ".txt", true},
    {"text-utf8", {"--sep", "comma", "--encoding", "utf-8"}, ".txt", false},
    {"csv", {"--format", "csv", "--encoding", "utf-8-bom"}, ".csv", false},
    {"csv-sjis", {"--format", "csv", "--csv-header", "en"}, ".csv", true},
    {"json", {"--format", "json"}, ".jsonl", false},
    {"folder", {}, "", false},
};

class CliCompareTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        trees = new TempTree;
        const TempTree& t = *trees;
        for (const char* side : {"old", "new"}) {
            const std::string r = std::string(side) + "/";
            const bool isNew = r == "new/";
            t.File(r + "same.txt", "same", kTime);
            // 5 bytes become 6 at the same time, so only the size differs; date.txt below keeps
            // its one byte and differs only in time.
            t.File(r + "size.txt", isNew ? "longer" : "short", kTime);
            t.File(r + "date.txt", "d", isNew ? kLater : kTime);
            // A Shift-JIS list holds '?' for the emoji. The file is the same on both sides, so no
            // pairing may report it, even when only one list has the '?'.
            t.File(r + "表😀.txt", "outside code page 932", kTime);
            t.File(r + "a,b.txt", "holds the separator", kTime);
            t.File(r + "c,d.txt", isNew ? "longer" : "c", kTime);
            t.File(r + "keep/k.txt", "k", kTime);
            // The two moved files keep name, size and time and change only their folder. keep
            // exists on both sides, while from, named and renamed exist on one side each and so
            // are reported as folders too.
            t.File(r + (isNew ? "keep/move.txt" : "from/move.txt"), "moving", kTime);
            t.File(r + (isNew ? "renamed/f.txt" : "named/f.txt"), "f", kTime);
        }
        t.File("old/gone.txt", "g", kTime);
        t.File("new/added.txt", "a", kTime);
        t.File("new/新😀.txt", "new, outside code page 932", kTime);
        for (const auto& format : kFormats) {
            for (const char* side : {"old", "new"}) {
                if (format.Extension[0] == '\0')
                    continue;
                std::vector<std::string> args{"list", t / side, "-o", ListOf(format, side)};
                args.insert(args.end(), format.ListArgs.begin(), format.ListArgs.end());
                const CliResult run = RunCli({args});
                ASSERT_EQ(run.status, 0) << run.err;
            }
        }
    }

    static void TearDownTestSuite() { delete trees; }

    // The format's name is part of the file name because extensions repeat: old-text-sjis.txt and
    // old-text-utf8.txt would otherwise be one file.
    static std::string ListOf(const Format& format, const std::string& side)
    {
        if (format.Extension[0] == '\0')
            return *trees / side;
        return *trees / (side + "-" + format.Name + format.Extension);
    }

    static TempTree* trees;
};

TempTree* CliCompareTest::trees = nullptr;

// The differences of a JSON report as "kind type folder|name".
std::set<std::string> Differences(const std::string& json)
{
    // A set makes the comparison independent of the report's order; an entry reported twice would
    // count once.
    std::set<std::string> found;
    std::istringstream lines(json);
    std::string line;
    const auto field = [](const std::string& text, const std::string& key) {
        const auto at = text.find("\"" + key + "\":\"");
        if (at == std::string::npos)
            return std::string();
        // The 4 covers the two quotes around the key, the colon and the quote that opens the
        // value: for kind, "kind":" is 4 + 4 = 8 characters. The value ends at the next quote,
        // which is enough as no name in the trees holds one.
        const auto begin = at + key.size() + 4;
        return text.substr(begin, text.find('"', begin) - begin);
    };
    while (std::getline(lines, line)) {
        if (line.find("\"kind\":\"summary\"") != std::string::npos)
            continue;
        std::string text =
            field(line, "kind") + " " + field(line, "type") + " " + field(line, "folder");
        // A file in the start folder has an empty folder field, giving "removed file |gone.txt"; a
        // folder entry ends after its path.
        if (field(line, "type") == "file")
            text += "|" + field(line, "name");
        const std::string changed = field(line, "changed");
        if (!changed.empty())
            text += " " + changed;
        found.insert(text);
    }
    return found;
}

// One Shift-JIS list in the pair is enough to turn 新😀.txt into 新?.txt.
std::set<std::string> Expected(bool shiftJis, bool moves)
{
    std::set<std::string> expected{
        "removed file |gone.txt",
        "added file |added.txt",
        "changed file |size.txt size",
        "changed file |date.txt date",
        "changed file |c,d.txt size",
        "removed folder from",
        "removed folder named",
        "added folder renamed",
        shiftJis ? "added file |新?.txt" : "added file |新😀.txt",
    };
    // With moves on, a removed and an added entry merge into one under the new folder, so four
    // entries become two; the folder entries stay either way.
    if (moves) {
        expected.insert({"moved file keep|move.txt", "moved file renamed|f.txt"});
    } else {
        expected.insert({"removed file from|move.txt", "added file keep|move.txt",
                         "removed file named|f.txt", "added file renamed|f.txt"});
    }
    return expected;
}

TEST_F(CliCompareTest, EachFormatAgainstEach)
{
    for (const auto& oldFormat : kFormats) {
        for (const auto& newFormat : kFormats) {
            SCOPED_TRACE(std::string(oldFormat.Name) + " against " + newFormat.Name);
            for (const bool moves : {false, true}) {
                // The separator is passed for every pair, but it is the text lists that need it:
                // they were saved with commas and would not be read with the default tab.
                std::vector<std::string> args{"compare",
                                              ListOf(oldFormat, "old"),
                                              ListOf(newFormat, "new"),
                                              "--sep",
                                              "comma",
                                              "--format",
                                              "json"};
                if (moves)
                    args.push_back("--moved");
                const CliResult run = RunCli({args});
                EXPECT_EQ(run.status, 1) << run.err;
                EXPECT_EQ(Differences(run.out),
                          Expected(oldFormat.ShiftJis || newFormat.ShiftJis, moves))
                    << run.out;
            }
        }
    }
}

// For the Shift-JIS lists this means that 新?.txt in the list has to match 新😀.txt on disk.
TEST_F(CliCompareTest, ASavedListAgainstItsOwnFolderIsTheSame)
{
    for (const auto& format : kFormats) {
        SCOPED_TRACE(format.Name);
        const CliResult run =
            RunCli({{"compare", ListOf(format, "new"), *trees / "new", "--sep", "comma"}});
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("違いはありません。"), std::string::npos) << run.out;
    }
}

TEST_F(CliCompareTest, TextReportGroupsByFolderAndSavesInTheOldListsEncoding)
{
    const std::string report = *trees / "report.txt";
    const CliResult run =
        RunCli({{"compare", ListOf(kFormats[0], "old"), ListOf(kFormats[0], "new"), "--sep",
                 "comma", "--moved", "-o", report}});
    EXPECT_EQ(run.status, 1) << run.err;
    const std::string bytes = ReadFile(report);
    EXPECT_NE(bytes.find("\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\x92\xC7\x89\xC1 1"), std::string::npos); // "追加 1" in Shift-JIS
    const CliResult shown = RunCli({{"compare", ListOf(kFormats[1], "old"),
                                     ListOf(kFormats[1], "new"), "--sep", "comma", "--moved"}});
    // The 4 same files are same.txt, 表😀.txt, a,b.txt and keep/k.txt; the 3 changed are size.txt,
    // date.txt and c,d.txt. The moved files count in neither added nor removed.
    EXPECT_NE(shown.out.find("ファイル: 追加 2, 削除 1, 変更 3, 移動 2, 不明 0, 同じ 4\n"),
              std::string::npos)
        << shown.out;
    EXPECT_NE(shown.out.find("\nkeep\n  > move.txt  from から移動\n"), std::string::npos);
    EXPECT_NE(shown.out.find("\nrenamed\n  + [フォルダ] renamed\n  > f.txt  named から移動\n"),
              std::string::npos);
}

TEST_F(CliCompareTest, TroubleExitsWithTwoAndNamesTheFile)
{
    // These go beside the old and new folders, not into them, so the tests that compare the
    // folders themselves see no extra file.
    WriteFile(*trees / "junk.txt", "not a list\n");
    WriteFile(*trees / "empty.txt", "");
    struct Case {
        std::vector<std::string> Args;
        std::string Message;
    };
    const std::string old = ListOf(kFormats[0], "old");
    const Case cases[] = {
        {{"compare", old, *trees / "missing.txt", "--sep", "comma"},
         "missing.txt: No such file or directory"},
        {{"compare", old, *trees / "junk.txt", "--sep", "comma"}, "junk.txt: not a directory list"},
        {{"compare", old, *trees / "empty.txt", "--sep", "comma"}, "empty.txt: the file is empty"},
        // Both lists are read at once; the old one's error is the one told.
        {{"compare", *trees / "missing.txt", *trees / "junk.txt"}, "missing.txt: No such file"},
        {{"compare", old, old}, "no file line fits"}, // made with comma, read as tab
        {{"compare", old, old, "--sep", "comma", "-o", old}, "is the list"},
        {{"compare", old}, "compare takes two"},
        {{"compare", old, old, "--format", "html"}, "--format takes text, csv or json"},
    };
    for (const auto& c : cases) {
        const CliResult run = RunCli({c.Args});
        EXPECT_EQ(run.status, 2) << c.Message;
        EXPECT_NE(run.err.find(c.Message), std::string::npos) << run.err;
    }
    // One case above names the old list as its own output. Its first two bytes must still be 検 in
    // Shift-JIS, the start of the list's header line, so the refusal has to come before the output
    // is written.
    EXPECT_EQ(ReadFile(old).substr(0, 2), "\x8C\x9F"); // the list is left as it was
}

} // namespace
