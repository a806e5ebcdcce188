#include "listing/JobFakes.h"
#include "listing/ListingTexts.h"
#include "platform/CodePage.h"
#include "support/TempTree.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>

using namespace quillrow::listing;
using namespace quillrow::testing;
using quillrow::platform::Utf8ToCp932;

namespace {

const std::string kHeader(texts::kHeaderLabel);
const std::time_t kTime = Utc(2024, 1, 2, 3, 4, 5); // shows as 2024/01/02 3:04:04
const std::string kDate = "2024/01/02 3:04:04";

// The lines of one folder: the given file lines in the order the file
// system lists the folder's entries.
std::vector<std::string> InFolderOrder(const std::string& folder,
                                       const std::map<std::string, std::string>& lines)
{
    std::vector<std::string> out;
    for (const auto& name : ReaddirOrder(folder)) {
        if (const auto it = lines.find(name); it != lines.end())
            out.push_back(it->second);
    }
    return out;
}

void Add(std::vector<std::string>& to, const std::vector<std::string>& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

class ListingJobTest : public ::testing::Test {
protected:
    void SetUp() override { UseUtc(); }

    // Start folder R with subfolders A and B, where A holds X.
    void SmallTree()
    {
        tree.File("R/r1.txt", "1", kTime);
        tree.File("R/r2.txt", "22", kTime);
        tree.File("R/B/b.txt", "333", kTime);
        tree.File("R/A/X/x.txt", "4444", kTime);
        tree.File("R/A/a.txt", "", kTime);
    }
    std::vector<std::string> SmallTreeLines() const
    {
        const std::string r = tree / "R";
        std::vector<std::string> lines{kHeader + r};
        Add(lines, InFolderOrder(r, {{"r1.txt", "\tr1.txt\t" + kDate + "\t1"},
                                     {"r2.txt", "\tr2.txt\t" + kDate + "\t2"}}));
        Add(lines, {r + "/A", "\ta.txt\t" + kDate + "\t0", r + "/A/X", "\tx.txt\t" + kDate + "\t4",
                    r + "/B", "\tb.txt\t" + kDate + "\t3"});
        return lines;
    }

    TempTree tree;
    JobRig rig;
};

} // namespace

TEST_F(ListingJobTest, CompleteRunWalksFoldersInPathOrder)
{
    SmallTree();
    EXPECT_TRUE(rig.Run(tree / "R"));
    EXPECT_EQ(rig.text.lines, SmallTreeLines());
    EXPECT_EQ(rig.text.fileCount, "5");
    EXPECT_EQ(rig.text.folderCount, "3");
    EXPECT_EQ(rig.chooser.shown, 1);
    // Breadth first: the subfolders of R in the order R gives them, then X.
    std::vector<std::string> census = InFolderOrder(tree / "R", {{"A", "A"}, {"B", "B"}});
    census.push_back("X");
    EXPECT_EQ(rig.chooser.items, census);
    EXPECT_EQ(rig.progress.status, texts::kStatusComplete);
    EXPECT_EQ(rig.progress.panel, texts::kPanelComplete);
    EXPECT_EQ(rig.progress.button, texts::kButtonDone);
    EXPECT_FALSE(rig.progress.labelsVisible);
    EXPECT_EQ(rig.progress.panelFont.Points, 12);
    EXPECT_TRUE(rig.progress.panelFont.Bold);
    EXPECT_TRUE(rig.prompts.questions.empty());
    // Walk: maximum = census files + 10; one position per subfolder line, then
    // all lines; output: from 0, one position per list line.
    EXPECT_EQ(rig.progress.maxima, (std::vector<std::int64_t>{15, 8}));
    EXPECT_EQ(rig.progress.positions,
              (std::vector<std::int64_t>{0, 1, 2, 3, 5, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}));
    const std::vector<std::string> phases = {std::string(texts::kStatusCounting),
                                             std::string(texts::kStatusWalking)};
    EXPECT_EQ(
        std::vector<std::string>(rig.progress.statuses.begin(), rig.progress.statuses.begin() + 2),
        phases);
}

TEST_F(ListingJobTest, EmptyStartFolderEndsCompleteWithNothingListed)
{
    tree.Folder("R");
    EXPECT_TRUE(rig.Run(tree / "R"));
    EXPECT_TRUE(rig.text.lines.empty());
    EXPECT_TRUE(rig.text.modifiedCleared);
    EXPECT_EQ(rig.prompts.notices, (std::vector<std::string>{std::string(texts::kEmptyStartFolder),
                                                             std::string(texts::kCensusFailed)}));
    EXPECT_EQ(rig.text.fileCount, "7"); // counts untouched
    EXPECT_EQ(rig.progress.status, texts::kStatusComplete);
    EXPECT_EQ(rig.progress.panel, texts::kPanelComplete);
    EXPECT_EQ(rig.chooser.shown, 0);
}

TEST_F(ListingJobTest, StopDuringWalkLeavesTextViewEmpty)
{
    SmallTree();
    rig.events.onEvent = [this](int count) {
        if (count == 3) // after the first root file line
            rig.control.RequestStop();
    };
    EXPECT_FALSE(rig.Run(tree / "R"));
    EXPECT_TRUE(rig.text.lines.empty());
    EXPECT_EQ(rig.text.fileCount, "7");
    EXPECT_EQ(rig.text.folderCount, "8");
    EXPECT_EQ(rig.prompts.questions, std::vector<std::string>{std::string(texts::kStopQuestion)});
    EXPECT_TRUE(rig.control.StopRequested());
    EXPECT_EQ(rig.progress.status, texts::kStatusIncomplete);
    EXPECT_EQ(rig.progress.panel, texts::kPanelIncomplete);
    EXPECT_EQ(rig.progress.button, texts::kButtonDone);
    EXPECT_FALSE(rig.progress.labelsVisible);
}

TEST_F(ListingJobTest, StopPressedDuringCensusIsAskedAtTheFirstCheckPoint)
{
    SmallTree();
    rig.chooser.choose = [this](FolderSelection&) { rig.control.RequestStop(); };
    EXPECT_FALSE(rig.Run(tree / "R"));
    EXPECT_EQ(rig.prompts.questions.size(), 1u);
    EXPECT_EQ(rig.events.count, 3); // census, walk start, first root line
    EXPECT_TRUE(rig.text.lines.empty());
}

TEST_F(ListingJobTest, StopDuringLineByLineOutputKeepsLinesWritten)
{
    SmallTree();
    rig.text.afterAppend = [this](std::size_t count) {
        if (count == 3)
            rig.control.RequestStop();
    };
    EXPECT_FALSE(rig.Run(tree / "R"));
    const auto all = SmallTreeLines();
    EXPECT_EQ(rig.text.lines, std::vector<std::string>(all.begin(), all.begin() + 3));
    EXPECT_EQ(rig.text.fileCount, "7");
    EXPECT_EQ(rig.progress.status, texts::kStatusIncomplete);
}

TEST_F(ListingJobTest, CancelAnsweredGoesOn)
{
    SmallTree();
    rig.prompts.answerOk = false;
    rig.events.onEvent = [this](int count) {
        if (count == 5)
            rig.control.RequestStop();
    };
    EXPECT_TRUE(rig.Run(tree / "R"));
    EXPECT_EQ(rig.prompts.questions.size(), 1u);
    EXPECT_FALSE(rig.control.StopRequested());
    EXPECT_EQ(rig.text.lines, SmallTreeLines());
    EXPECT_EQ(rig.progress.panel, texts::kPanelComplete);
}

TEST_F(ListingJobTest, ErrorEndsThroughTheFinish)
{
    SmallTree();
    rig.text.failOnAppend = true;
    EXPECT_THROW(rig.Run(tree / "R"), std::runtime_error);
    EXPECT_EQ(rig.progress.button, texts::kButtonDone);
    EXPECT_EQ(rig.progress.status, texts::kStatusComplete);
}

TEST_F(ListingJobTest, UncheckedFolderLeavesItsBranchOut)
{
    SmallTree();
    rig.chooser.choose = [](FolderSelection& selection) { selection.UncheckName("A"); };
    EXPECT_TRUE(rig.Run(tree / "R"));
    const std::string r = tree / "R";
    std::vector<std::string> expected{kHeader + r};
    Add(expected, InFolderOrder(r, {{"r1.txt", "\tr1.txt\t" + kDate + "\t1"},
                                    {"r2.txt", "\tr2.txt\t" + kDate + "\t2"}}));
    Add(expected, {r + "/B", "\tb.txt\t" + kDate + "\t3"});
    EXPECT_EQ(rig.text.lines, expected);
    EXPECT_EQ(rig.text.fileCount, "3");   // lines written
    EXPECT_EQ(rig.text.folderCount, "3"); // every folder the census found
}

TEST_F(ListingJobTest, EverythingUncheckedListsTheStartFolderOnly)
{
    SmallTree();
    rig.chooser.choose = [](FolderSelection& selection) { selection.UncheckAll(); };
    EXPECT_TRUE(rig.Run(tree / "R"));
    EXPECT_EQ(rig.text.lines.size(), 3u);
}

TEST_F(ListingJobTest, FoldersOfOneNameGoOutOnlyTogether)
{
    tree.File("R/a/Data/1.txt", "", kTime);
    tree.File("R/b/Data/2.txt", "", kTime);
    const std::string r = tree / "R";
    rig.chooser.choose = [](FolderSelection& selection) {
        for (std::size_t i = 0; i < selection.size(); ++i) {
            if (selection.Name(i) == "Data") {
                selection.SetChecked(i, false);
                break;
            }
        }
    };
    rig.Run(r);
    EXPECT_EQ(rig.text.lines.size(), 5u); // header, two folder lines, two file lines
    rig.chooser.choose = [](FolderSelection& selection) { selection.UncheckName("Data"); };
    rig.Run(r);
    EXPECT_EQ(rig.text.lines, std::vector<std::string>{kHeader + r});
}

TEST_F(ListingJobTest, NoSubfoldersNoSelectionAndZeroFolders)
{
    tree.File("R/only.txt", "x", kTime);
    EXPECT_TRUE(rig.Run(tree / "R"));
    EXPECT_EQ(rig.chooser.shown, 0);
    EXPECT_EQ(rig.text.lines,
              (std::vector<std::string>{kHeader + (tree / "R"), "\tonly.txt\t" + kDate + "\t1"}));
    EXPECT_EQ(rig.text.folderCount, "0");
    EXPECT_EQ(rig.text.fileCount, "1");
}

TEST_F(ListingJobTest, ThousandFilesLineByLineAboveInOneOperation)
{
    for (int i = 0; i < 1000; ++i)
        tree.File("R/f" + std::to_string(i));
    rig.Run(tree / "R");
    EXPECT_EQ(rig.text.singleAppends, 1001);
    EXPECT_EQ(rig.text.bulkAppends, 0);

    tree.File("R/one-more");
    JobRig second;
    second.Run(tree / "R");
    EXPECT_EQ(second.text.singleAppends, 0);
    EXPECT_EQ(second.text.bulkAppends, 1);
    EXPECT_EQ(second.text.lines.size(), 1002u);
    EXPECT_EQ(second.progress.maxima, std::vector<std::int64_t>{1011});
    EXPECT_EQ(second.progress.positions.back(), 1011);
}

TEST_F(ListingJobTest, FolderLabelShowsShortenedPaths)
{
    tree.File("R/with-a-rather-long-folder-name-here/x", "", kTime);
    rig.Run(tree / "R");
    // The last folder scanned stays shown.
    EXPECT_EQ(rig.progress.folder, "/.../with-a-rather-long-folder-name-here");
}

// Between the census and the walk (while the folder selection is shown)
// a file and a whole folder disappear and a file appears: the list shows the
// tree as the walk finds it.
TEST_F(ListingJobTest, TreeChangedBetweenCensusAndWalk)
{
    tree.File("R/keep/a");
    tree.File("R/keep/deleted");
    tree.File("R/gone/b");
    rig.chooser.choose = [&](FolderSelection&) {
        std::filesystem::remove_all(tree / "R/gone");
        std::filesystem::remove(tree / "R/keep/deleted");
        tree.File("R/keep/new");
    };
    ListingOptions options;
    options.Fields = ListFields::NameOnly;
    ASSERT_TRUE(rig.Run(tree / "R", options));
    ASSERT_EQ(rig.chooser.shown, 1);
    std::vector<std::string> expected{kHeader + (tree / "R"), tree / "R/keep"};
    Add(expected, InFolderOrder(tree / "R/keep", {{"a", "\ta"}, {"new", "\tnew"}}));
    EXPECT_EQ(rig.text.lines, expected);
}
