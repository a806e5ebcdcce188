// The list's filters against find's predicates, case by case on one tree:
// the files listed are the files find selects, in every combination.

#include "support/Cli.h"
#include "support/Command.h"
#include "support/Files.h"
#include "support/TempTree.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace quillrow::testing;

namespace {

class CliFiltersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::time_t early = Utc(2024, 1, 10, 8), middle = Utc(2024, 6, 20, 12),
                          late = Utc(2025, 3, 1, 18);
        tree_.File("R/a.txt", std::string(10, 'x'), early);
        tree_.File("R/b.TXT", std::string(2000, 'x'), middle);
        tree_.File("R/notes.md", std::string(100, 'x'), late);
        tree_.File("R/app.log", std::string(5000, 'x'), middle);
        tree_.File("R/.hidden.txt", "x", late);
        tree_.File("R/.dot/inner.txt", "xx", middle);
        tree_.File("R/sub/c.txt", std::string(1024, 'x'), late);
        tree_.File("R/sub/d.log", std::string(1025, 'x'), early);
        tree_.File("R/sub/x/e.md", "", middle);
        tree_.File("R/sub/x/deeper/f.txt", "abc", late);
        tree_.File("R/other/x/g.txt", "abcd", early);
        // A link is listed as a file with its own size and the date of what
        // it points to; here both dates are one, as find sees the link's own.
        tree_.Link("R/link.txt", "a.txt");
        tree_.Touch("R/link.txt", early);
        root_ = tree_ / "R";
    }

    // The paths of the listed files, sorted.
    std::vector<std::string> Listed(const std::vector<std::string>& options)
    {
        std::vector<std::string> args{"list", root_, "--format",
                                      "json", "-o",  tree_ / "list.jsonl"};
        args.insert(args.end(), options.begin(), options.end());
        const CliResult result = RunCli({.args = args});
        EXPECT_EQ(result.status, 0) << result.err;
        return Sorted(
            RunCommand("jq -r 'select(.kind == \"file\") | .path' " + Quote(tree_ / "list.jsonl"))
                .output);
    }

    std::vector<std::string> Found(const std::string& predicates)
    {
        return Sorted(
            RunCommand("TZ=UTC find " + Quote(root_) + " ! -type d " + predicates).output);
    }

    static std::vector<std::string> Sorted(const std::string& text)
    {
        std::vector<std::string> lines = Lines(text);
        std::erase(lines, std::string());
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    TempTree tree_;
    std::string root_;
};

TEST_F(CliFiltersTest, SameFilesAsFind)
{
    struct Case {
        std::vector<std::string> Options;
        std::string Find;
    };
    const Case cases[] = {
        {{}, ""},
        {{"--ext", "txt", "--ext", "md"}, "\\( -iname '*.txt' -o -iname '*.md' \\)"},
        {{"--name", "*.log", "--name", "[ab]*"}, "\\( -name '*.log' -o -name '[ab]*' \\)"},
        {{"--exclude-name", "*.txt"}, "! -name '*.txt'"},
        {{"--min-size", "1K"}, "! -size -1024c"},
        {{"--max-size", "1024"}, "! -size +1024c"},
        {{"--min-size", "2", "--max-size", "2000"}, "! -size -2c ! -size +2000c"},
        {{"--newer", "2024-06-01"}, "-newermt '2024-06-01'"},
        {{"--older", "2024-06-20 13:00"}, "! -newermt '2024-06-20 13:00'"},
        {{"--newer", "2024-02-01", "--older", "2025-01-01"},
         "-newermt '2024-02-01' ! -newermt '2025-01-01'"},
        {{"--no-hidden"}, "-not -path '*/.*'"},
        {{"--exclude", "sub/x"}, "-not -path " + Quote(root_ + "/sub/x/*")},
        {{"--exclude", root_ + "/sub"}, "-not -path " + Quote(root_ + "/sub/*")},
        {{"--exclude", "x"}, "-not -path '*/x/*'"},
        {{"--one-file-system"}, "-xdev"},
        {{"--ext", "txt", "--no-hidden", "--min-size", "3", "--exclude", "other"},
         "-iname '*.txt' -not -path '*/.*' ! -size -3c -not -path '*/other/*'"},
    };
    for (const Case& c : cases) {
        const std::string label = c.Options.empty() ? "(none)" : c.Options.front();
        const auto found = Found(c.Find);
        EXPECT_FALSE(found.empty()) << label;
        EXPECT_EQ(Listed(c.Options), found) << label << " " << c.Find;
    }
}

// The header names the filters in force on a line of its own, and only then.
TEST_F(CliFiltersTest, HeaderNamesTheFilters)
{
    const CliResult plain = RunCli({.args = {"list", root_, "--ext", "txt"}});
    ASSERT_EQ(plain.status, 0);
    EXPECT_EQ(Lines(plain.out)[0], "検索指定ディレクトリ： " + root_);
    EXPECT_TRUE(Lines(plain.out)[1].starts_with("\t")) << Lines(plain.out)[1]; // a file line

    const CliResult filtered = RunCli(
        {.args = {"list", root_, "--ext", "txt", "--ext", "md", "--min-size", "10M", "--no-hidden",
                  "--newer", "2024-06-01", "--exclude", "sub/x", "--name", "*a*"}});
    ASSERT_EQ(filtered.status, 0);
    EXPECT_EQ(Lines(filtered.out)[0], "検索指定ディレクトリ： " + root_);
    EXPECT_EQ(Lines(filtered.out)[1],
              "フィルタ： ext txt;md, name *a*, min-size 10485760, newer 2024-06-01 00:00:00, "
              "no-hidden, exclude " +
                  root_ + "/sub/x");
    EXPECT_EQ(Lines(filtered.out).size(), 2u); // no file is that large
}

// The data formats name the filters as the text header does, and only when
// there are any: CSV in a row of kind "filters" after the column names, JSON
// Lines in the list object.
TEST_F(CliFiltersTest, DataFormatsNameTheFilters)
{
    const std::string named = "ext txt;md, min-size 1024";
    const std::vector<std::string> filters{"--ext", "txt", "--ext", "md", "--min-size", "1K"};
    auto list = [&](const std::vector<std::string>& format, bool filtered) {
        std::vector<std::string> args{"list", root_, "--sort-files"};
        args.insert(args.end(), format.begin(), format.end());
        if (filtered)
            args.insert(args.end(), filters.begin(), filters.end());
        const CliResult result = RunCli({.args = args});
        EXPECT_EQ(result.status, 0) << result.err;
        return Lines(result.out);
    };
    const std::vector<std::string> csv{"--format", "csv",          "--encoding",
                                       "utf-8",    "--csv-header", "en"};
    const std::vector<std::string> rows = list(csv, true);
    EXPECT_EQ(rows[1], root_ + ",\"" + named + "\",filters,,,\r");
    EXPECT_NE(rows[3].find("/sub,c.txt,file,"), std::string::npos) << rows[3];
    EXPECT_NE(list(csv, false)[1].find(",file,"), std::string::npos);

    const std::vector<std::string> json{"--format", "json"};
    EXPECT_NE(list(json, true)[0].find(",\"filters\":\"" + named + "\"}"), std::string::npos);
    EXPECT_EQ(list(json, false)[0].find("filters"), std::string::npos);
}

} // namespace

// An extension is matched by characters: one without a Shift-JIS form
// matches only itself, never any character as '?' does.
TEST_F(CliFiltersTest, ExtensionsMatchByCharacters)
{
    TempTree names;
    for (const char* name : {"a.😀", "b.x", "f.🙂", "d.鷗", "e.欧", "g.txt", "h.t😀t"})
        names.File(std::string("N/") + name);
    root_ = names / "N";
    struct Case {
        std::vector<std::string> Options;
        std::vector<std::string> Listed;
    };
    const Case cases[] = {
        {{"--ext", "😀"}, {"a.😀"}},
        {{"--ext", "txt", "--ext", "😀"}, {"a.😀", "g.txt"}},
        {{"--ext", "😀", "--ext", "TXT"}, {"a.😀", "g.txt"}},
        {{"--ext", "t?t"}, {"g.txt", "h.t😀t"}}, // a typed '?' stays a wildcard
        {{"--ext", "?"}, {"a.😀", "b.x", "d.鷗", "e.欧", "f.🙂"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> expected;
        for (const std::string& name : c.Listed)
            expected.push_back(root_ + "/" + name);
        for (const char* encoding : {"cp932", "utf-8"}) {
            std::vector<std::string> options = c.Options;
            options.insert(options.end(), {"--encoding", encoding});
            EXPECT_EQ(Listed(options), expected) << c.Options[1] << " " << encoding;
        }
    }
}
