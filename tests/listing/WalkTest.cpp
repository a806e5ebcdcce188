// The list lines of odd trees, compared byte for byte.

#include "listing/JobFakes.h"
#include "listing/ListingTexts.h"
#include "listing/TreeWalk.h"
#include "platform/CodePage.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <system_error>

using namespace quillrow::listing;
using namespace quillrow::testing;
using quillrow::platform::Utf8ToCp932;

namespace {

// Both texts are in code page 932, the encoding of the default list, so they join the expected
// lines without conversion.
const std::string kHeader(texts::kHeaderLabel);
const std::string kUnavailable(texts::kDateUnavailable);

// Builds the expected file lines of one folder from a map of name to line. The walk lists files as
// readdir gives them, an order that differs between file systems, so the lines are picked in that
// order. Names without a map entry, such as subfolders, are skipped.
std::vector<std::string> Block(const std::string& folder,
                               const std::map<std::string, std::string>& lines)
{
    std::vector<std::string> out;
    for (const auto& name : ReaddirOrder(folder))
        if (const auto it = lines.find(name); it != lines.end())
            out.push_back(it->second);
    return out;
}

class WalkTest : public ::testing::Test {
protected:
    // The expected date texts are the UTC times given to the files, so the zone must be set before
    // a walk formats them.
    void SetUp() override { UseUtc(); }
    TempTree tree_;
    JobRig rig_;
};

} // namespace

TEST_F(WalkTest, MixedTree)
{
    // Odd seconds show the rounding: 3:04:05 is listed as 3:04:04.
    const std::time_t t = Utc(2024, 1, 2, 3, 4, 5);
    tree_.File("R/root.txt", "12345", t);
    tree_.Link("R/link", "root.txt");
    tree_.Link("R/loop", "."); // a link to a folder is a file, never entered
    tree_.Link("R/gone", "nowhere");
    tree_.File("R/A/a.txt", "1", Utc(1975, 6, 1));
    // One second past midnight rounds down to 0:00:00, and a midnight time is left out, so the
    // date stands alone as for a.txt.
    tree_.File("R/A/X/x.TXT", "22", Utc(2024, 1, 2, 0, 0, 1));
    // Folders are ordered by name level by level, so A/X comes before a-b. Sorting whole paths
    // would put a-b between A and A/X, since '-' (0x2D) is below '/' (0x2F).
    tree_.File("R/a-b/z", "", t);
    tree_.File("R/B/C/c.txt", "333", t); // B holds only a folder: no line for B
    tree_.File("R/b/lower", "", t);
    tree_.Folder("R/empty/deeper");
    tree_.File("R/\xE6\x97\xA5\xE6\x9C\xAC/\xEF\xBD\xB1,b.txt", "x", t); // 日本/ｱ,b.txt
    tree_.File("R/emoji/\xF0\x9F\x98\x80\xE3\x80\x9C.txt", "xy", t);     // 😀〜.txt
    tree_.File("R/raw/bad\xFF"
               "name",
               "xyz", t); // not UTF-8
    tree_.File("R/cr/a\rb", "", t);
    ASSERT_EQ(::mkfifo((tree_ / "R/fifo").c_str(), 0644), 0);
    tree_.Touch("R/fifo", t);
    // Must follow the creation of the entries in R, as each new one resets the folder's last-write
    // time. The line of loop shows this date.
    tree_.Touch("R", Utc(2023, 5, 6, 7, 8, 9));

    ASSERT_TRUE(rig_.Run(tree_ / "R"));
    const std::string r = tree_ / "R";
    const std::string d = "2024/01/02 3:04:04";
    std::vector<std::string> expected{kHeader + r};
    // A link is listed with its target's date but its own size, the length of the target text:
    // "root.txt" gives 8, "." gives 1, "nowhere" gives 7.
    for (const auto& line : Block(r, {{"root.txt", "\troot.txt\t" + d + "\t5"},
                                      {"link", "\tlink\t" + d + "\t8"},
                                      {"loop", "\tloop\t2023/05/06 7:08:08\t1"},
                                      {"gone", "\tgone\t" + kUnavailable + "\t7"},
                                      {"fifo", "\tfifo\t" + d + "\t0"}}))
        expected.push_back(line);
    // Each folder listed here holds a single file, so its lines need no readdir order.
    const std::vector<std::string> rest = {
        r + "/A",
        "\ta.txt\t1975/06/01\t1",
        r + "/A/X",
        "\tx.TXT\t2024/01/02\t2",
        r + "/a-b",
        "\tz\t" + d + "\t0",
        r + "/B/C",
        "\tc.txt\t" + d + "\t3",
        r + "/b",
        "\tlower\t" + d + "\t0",
        r + "/cr",
        "\ta?b\t" + d + "\t0",
        r + "/emoji",
        "\t?\x81\x60.txt\t" + d + "\t2",
        r + "/raw",
        "\tbad?name\t" + d + "\t3",
        r + "/" + Utf8ToCp932("日本"),
        "\t" + Utf8ToCp932("ｱ,b.txt") + "\t" + d + "\t1",
    };
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(rig_.text.lines, expected);
    // The start folder is not among the 12, but B and the two empty folders are, though they have
    // no line.
    EXPECT_EQ(rig_.text.folderCount, "12");
}

TEST_F(WalkTest, ExtensionFilter)
{
    // Midnight leaves the bare date in the expected lines.
    const std::time_t t = Utc(2024, 1, 2);
    tree_.File("R/a.TXT", "1", t);
    tree_.File("R/a.txt.bak", "2", t);
    tree_.File("R/txt", "3", t);
    tree_.File("R/sub.txt/inner.txt", "4", t); // a folder whose name matches is still walked
    tree_.File("R/other/b.exe", "5", t);
    ListingOptions options;
    options.FilterByExtension = true;
    options.Extension = "txt";
    options.Separator = SeparatorKind::Comma;
    options.Order = ListOrder::SizeNameDate;
    rig_.Run(tree_ / "R", options);
    const std::string r = tree_ / "R";
    EXPECT_EQ(rig_.text.lines,
              (std::vector<std::string>{kHeader + r, ",1,a.TXT,2024/01/02", r + "/sub.txt",
                                        ",1,inner.txt,2024/01/02"}));
    EXPECT_EQ(rig_.text.fileCount, "2");

    // The filter stays on with an empty extension. A second rig keeps these lines apart from those
    // of the first run.
    options.Extension = "";
    JobRig noDot;
    noDot.Run(tree_ / "R", options); // "*." : names without a dot
    EXPECT_EQ(noDot.text.lines, (std::vector<std::string>{kHeader + r, ",1,txt,2024/01/02"}));
}

TEST_F(WalkTest, CaseOnlySiblingsEachKeepTheirSubtree)
{
    const std::time_t t = Utc(2024, 1, 2);
    tree_.File("R/b/y/1", "", t);
    tree_.File("R/B/x/2", "", t);
    tree_.File("R/b/3", "", t);
    tree_.File("R/B/4", "", t);
    rig_.Run(tree_ / "R");
    const std::string r = tree_ / "R";
    // B and b differ in case alone, yet B's whole subtree is finished before b starts. Merging the
    // two would mix their files.
    EXPECT_EQ(rig_.text.lines,
              (std::vector<std::string>{kHeader + r, r + "/B", "\t4\t2024/01/02\t0", r + "/B/x",
                                        "\t2\t2024/01/02\t0", r + "/b", "\t3\t2024/01/02\t0",
                                        r + "/b/y", "\t1\t2024/01/02\t0"}));
}

TEST_F(WalkTest, FileDateTextOfAPath)
{
    tree_.File("f", "", Utc(2024, 1, 2, 3, 4, 5));
    tree_.Link("dangling", "nowhere");
    EXPECT_EQ(GetFileDateText(tree_ / "f"), "2024/01/02 3:04:04");
    // The date is read through the link, so a missing target leaves none even though the link
    // itself has one.
    EXPECT_EQ(GetFileDateText(tree_ / "dangling"), kUnavailable);
    EXPECT_EQ(GetFileDateText(tree_ / "missing"), kUnavailable);
}

TEST_F(WalkTest, CensusCountsEverything)
{
    tree_.File("R/1");
    tree_.File("R/A/2");
    tree_.File("R/A/B/3");
    tree_.Folder("R/C");
    // Following this link would count the files under A twice.
    tree_.Link("R/L", "A");
    ListingState state;
    RunControl control;
    ASSERT_TRUE(CountTree(tree_ / "R", state, control));
    EXPECT_EQ(state.CensusFileCount, 4); // the link counts as a file
    EXPECT_EQ(state.FolderCount, 4);
    EXPECT_EQ(state.SubfolderNames.size(), 3u);
    // A and C may come in either order, but B lies one level deeper and so must be last.
    EXPECT_EQ(state.SubfolderNames.back(), "B"); // breadth first

    // An empty folder holds nothing; one that cannot be read is an error
    // that names it, never an empty folder.
    tree_.Folder("empty");
    ListingState empty;
    EXPECT_FALSE(CountTree(tree_ / "empty", empty, control));
    ListingState missing;
    try {
        CountTree(tree_ / "nothing-here", missing, control);
        ADD_FAILURE() << "no error";
    } catch (const std::system_error& error) {
        // The error must carry the system's own code as well as the path.
        EXPECT_EQ(error.code().value(), ENOENT);
        EXPECT_NE(std::string(error.what()).find(tree_ / "nothing-here"), std::string::npos);
    }
}
