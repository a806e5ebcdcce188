// Folder totals against du and find, folder by folder, on a tree with hard
// links, symbolic links and folders holding only folders.

#include "support/Cli.h"
#include "support/Command.h"
#include "support/Files.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

using namespace quillrow::testing;

namespace {

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', from);
        fields.push_back(line.substr(from, tab - from));
        if (tab == std::string::npos)
            return fields;
        from = tab + 1;
    }
}

std::string Shell(const std::string& command)
{
    std::string out = RunCommand(command).output;
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

// What du and find say of a folder: its files (every entry that is not a
// folder, as the list has them) and bytes alone and with all below. du counts
// the folders' own sizes too, which the list does not: they are taken off.
std::vector<std::string> Oracle(const std::string& folder)
{
    const std::string q = Quote(folder);
    const std::string sum = " | awk '{s += $1} END {print s + 0}'";
    return {Shell("find " + q + " -mindepth 1 -maxdepth 1 ! -type d | wc -l"),
            Shell("find " + q + " -mindepth 1 -maxdepth 1 ! -type d -printf '%s\\n'" + sum),
            Shell("find " + q + " ! -type d | wc -l"),
            Shell("echo $(( $(du --apparent-size -b -l -s " + q + " | cut -f1) - $(find " + q +
                  " -type d -printf '%s\\n'" + sum + ") ))")};
}

TEST(CliTotalsTest, EveryFolderAgreesWithDuAndFind)
{
    TempTree tree;
    tree.File("R/a.txt", std::string(100, 'x'));
    tree.File("R/A/b.bin", std::string(3000, 'x'));
    tree.File("R/A/B/c.txt", "hello");
    tree.File("R/A/B/C/d.txt", std::string(70000, 'x'));
    tree.File("R/only/folders/here/e.txt", "12");
    tree.Link("R/A/link", "../a.txt");
    ASSERT_EQ(::link((tree / "R/A/b.bin").c_str(), (tree / "R/A/B/hard.bin").c_str()), 0);
    const std::string root = tree / "R";
    const CliResult result = RunCli({.args = {"list", root, "--totals", "--encoding", "utf-8"}});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> lines = Lines(result.out);
    int folderLines = 0;
    for (const std::string& line : lines) {
        if (!line.starts_with(root + "/"))
            continue;
        const std::vector<std::string> fields = Fields(line);
        ASSERT_EQ(fields.size(), 5u) << line;
        EXPECT_EQ(std::vector<std::string>(fields.begin() + 1, fields.end()), Oracle(fields[0]))
            << fields[0];
        ++folderLines;
    }
    EXPECT_EQ(folderLines, 4); // A, A/B, A/B/C, only/folders/here
    const std::vector<std::string> whole = Oracle(root);
    EXPECT_EQ(lines.back(), "合計\t" + whole[2] + "\t" + whole[3]);

    // Off, the list is as it always was: no totals anywhere.
    const CliResult plain = RunCli({.args = {"list", root, "--encoding", "utf-8"}});
    for (const std::string& line : Lines(plain.out))
        if (!line.starts_with("\t")) {
            // the header and folder lines: one field
            EXPECT_EQ(Fields(line).size(), 1u) << line;
        }
    EXPECT_EQ(Lines(plain.out).size() + 1, lines.size());
}

// The data formats carry the same totals.
TEST(CliTotalsTest, DataFormatsCarryTheTotals)
{
    TempTree tree;
    tree.File("R/a.txt", "123");
    tree.File("R/S/b.txt", "45");
    tree.File("R/S/T/c.txt", "6789");
    const std::string root = tree / "R";
    const CliResult json =
        RunCli({.args = {"list", root, "--totals", "--format", "json", "--sort-files"}});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_NE(json.out.find("{\"kind\":\"folder\",\"path\":\"" + root +
                            "/S\",\"name\":\"S\",\"files\":1,\"bytes\":2,\"all_files\":2,"
                            "\"all_bytes\":6}\n"),
              std::string::npos)
        << json.out;
    EXPECT_TRUE(json.out.ends_with("{\"kind\":\"totals\",\"path\":\"" + root +
                                   "\",\"files\":3,\"bytes\":9}\n"))
        << json.out;
    const CliResult csv =
        RunCli({.args = {"list", root, "--totals", "--format", "csv", "--csv-header", "en"}});
    const std::vector<std::string> rows = Lines(csv.out);
    EXPECT_EQ(rows.front(), "folder,name,kind,date,mtime,size,files,bytes,all_files,all_bytes\r");
    EXPECT_NE(csv.out.find(root + "/S/T,,folder,,,,1,4,1,4\r\n"), std::string::npos) << csv.out;
    EXPECT_EQ(rows.back(), root + ",,totals,,,,3,9,3,9\r");
}

} // namespace
