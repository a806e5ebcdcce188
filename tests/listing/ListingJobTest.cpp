/*
 * Runs whole listing jobs over small temporary trees and checks what reaches the text view, the
 * progress window, the prompts and the folder chooser. A run counts the tree first, then offers
 * its subfolders for selection, walks the tree to collect the lines, and finally writes them to
 * the view. The tests step in at these stages through the fakes' hooks to stop the run, uncheck
 * folders, fail an append or change the tree. Without sorting, files come in the file system's
 * order, so the expected lines are built from that order as well.
 */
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
// Spelled out because the shown text differs from kTime: second 5 appears as 4.
const std::string kDate = "2024/01/02 3:04:04";

// The lines of one folder: the given file lines in the order the file
// system lists the folder's entries.
std::vector<std::string> InFolderOrder(const std::string& folder,
                                       const std::map<std::string, std::string>& lines)
{
    std::vector<std::string> out;
    // Names that have no line in the map, such as subfolders, are passed over.
    for (const auto& name : ReaddirOrder(folder))
        if (const auto it = lines.find(name); it != lines.end())
            out.push_back(it->second);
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
        // The five sizes, 0 to 4, all differ, so a line cannot be mistaken for another file's. B
        // is created before A, so creation order does not match the expected path order.
        tree_.File("R/r1.txt", "1", kTime);
        tree_.File("R/r2.txt", "22", kTime);
        tree_.File("R/B/b.txt", "333", kTime);
        tree_.File("R/A/X/x.txt", "4444", kTime);
        tree_.File("R/A/a.txt", "", kTime);
    }
    std::vector<std::string> SmallTreeLines() const
    {
        const std::string r = tree_ / "R";
        std::vector<std::string> lines{kHeader + r};
        Add(lines, InFolderOrder(r, {{"r1.txt", "\tr1.txt\t" + kDate + "\t1"},
                                     {"r2.txt", "\tr2.txt\t" + kDate + "\t2"}}));
        // Path order puts A/X before B, unlike the census, which lists X last. With these six
        // lines the list has nine: the header, three folders and five files.
        Add(lines, {r + "/A", "\ta.txt\t" + kDate + "\t0", r + "/A/X", "\tx.txt\t" + kDate + "\t4",
                    r + "/B", "\tb.txt\t" + kDate + "\t3"});
        return lines;
    }

    TempTree tree_;
    JobRig rig_;
};

} // namespace

TEST_F(ListingJobTest, CompleteRunWalksFoldersInPathOrder)
{
    SmallTree();
    EXPECT_TRUE(rig_.Run(tree_ / "R"));
    EXPECT_EQ(rig_.text.lines, SmallTreeLines());
    EXPECT_EQ(rig_.text.fileCount, "5");
    // A, A/X and B; the start folder is not counted.
    EXPECT_EQ(rig_.text.folderCount, "3");
    EXPECT_EQ(rig_.chooser.shown, 1);
    // Breadth first: the subfolders of R in the order R gives them, then X.
    std::vector<std::string> census = InFolderOrder(tree_ / "R", {{"A", "A"}, {"B", "B"}});
    census.push_back("X");
    EXPECT_EQ(rig_.chooser.items, census);
    EXPECT_EQ(rig_.progress.status, texts::kStatusComplete);
    EXPECT_EQ(rig_.progress.panel, texts::kPanelComplete);
    EXPECT_EQ(rig_.progress.button, texts::kButtonDone);
    EXPECT_FALSE(rig_.progress.labelsVisible);
    EXPECT_EQ(rig_.progress.panelFont.Points, 12);
    EXPECT_TRUE(rig_.progress.panelFont.Bold);
    EXPECT_TRUE(rig_.prompts.questions.empty());
    // Walk: maximum = census files + 10; one position per subfolder line, then
    // all lines; output: from 0, one position per list line.
    EXPECT_EQ(rig_.progress.maxima, (std::vector<std::int64_t>{15, 8}));
    // The walk gives 0, then 1 to 3 for the three subfolder lines, then 5 for the five files. The
    // next 0 resets the bar for the output, whose nine lines take positions 0 to 8.
    EXPECT_EQ(rig_.progress.positions,
              (std::vector<std::int64_t>{0, 1, 2, 3, 5, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // Only the first two statuses are compared, which leaves the later ones open.
    const std::vector<std::string> phases = {std::string(texts::kStatusCounting),
                                             std::string(texts::kStatusWalking)};
    EXPECT_EQ(std::vector<std::string>(rig_.progress.statuses.begin(),
                                       rig_.progress.statuses.begin() + 2),
              phases);
}

TEST_F(ListingJobTest, EmptyStartFolderEndsCompleteWithNothingListed)
{
    tree_.Folder("R");
    // An empty start folder counts as a complete run, not as a failure. The old line is cleared
    // from the view, but not even a header is written.
    EXPECT_TRUE(rig_.Run(tree_ / "R"));
    EXPECT_TRUE(rig_.text.lines.empty());
    EXPECT_TRUE(rig_.text.modifiedCleared);
    // Both notices are shown, in this order.
    EXPECT_EQ(rig_.prompts.notices, (std::vector<std::string>{std::string(texts::kEmptyStartFolder),
                                                              std::string(texts::kCensusFailed)}));
    EXPECT_EQ(rig_.text.fileCount, "7"); // counts untouched
    EXPECT_EQ(rig_.progress.status, texts::kStatusComplete);
    EXPECT_EQ(rig_.progress.panel, texts::kPanelComplete);
    EXPECT_EQ(rig_.chooser.shown, 0);
}

TEST_F(ListingJobTest, StopDuringWalkLeavesTextViewEmpty)
{
    SmallTree();
    rig_.events.onEvent = [this](int count) {
        if (count == 3) // after the first root file line
            rig_.control.RequestStop();
    };
    EXPECT_FALSE(rig_.Run(tree_ / "R"));
    // Lines reach the view only after the walk, so a stop during it leaves none. The fake's old
    // line is gone too, which shows that the view is cleared before the walk ends.
    EXPECT_TRUE(rig_.text.lines.empty());
    EXPECT_EQ(rig_.text.fileCount, "7");
    EXPECT_EQ(rig_.text.folderCount, "8");
    EXPECT_EQ(rig_.prompts.questions, std::vector<std::string>{std::string(texts::kStopQuestion)});
    // A confirmed stop keeps the request set; a cancelled one clears it.
    EXPECT_TRUE(rig_.control.StopRequested());
    EXPECT_EQ(rig_.progress.status, texts::kStatusIncomplete);
    EXPECT_EQ(rig_.progress.panel, texts::kPanelIncomplete);
    EXPECT_EQ(rig_.progress.button, texts::kButtonDone);
    EXPECT_FALSE(rig_.progress.labelsVisible);
}

TEST_F(ListingJobTest, StopPressedDuringCensusIsAskedAtTheFirstCheckPoint)
{
    SmallTree();
    // The chooser appears between the census and the walk. The request made here waits until the
    // job next checks for it, after the first file line.
    rig_.chooser.choose = [this](FolderSelection&) { rig_.control.RequestStop(); };
    EXPECT_FALSE(rig_.Run(tree_ / "R"));
    EXPECT_EQ(rig_.prompts.questions.size(), 1u);
    EXPECT_EQ(rig_.events.count, 3); // census, walk start, first root line
    EXPECT_TRUE(rig_.text.lines.empty());
}

TEST_F(ListingJobTest, StopDuringLineByLineOutputKeepsLinesWritten)
{
    SmallTree();
    // The list is short enough to be written line by line, so the hook is reached after every
    // append.
    rig_.text.afterAppend = [this](std::size_t count) {
        if (count == 3)
            rig_.control.RequestStop();
    };
    EXPECT_FALSE(rig_.Run(tree_ / "R"));
    const auto all = SmallTreeLines();
    // The header and the two files of the start folder stay in the view. The file count keeps its
    // old value because the output did not finish.
    EXPECT_EQ(rig_.text.lines, std::vector<std::string>(all.begin(), all.begin() + 3));
    EXPECT_EQ(rig_.text.fileCount, "7");
    EXPECT_EQ(rig_.progress.status, texts::kStatusIncomplete);
}

TEST_F(ListingJobTest, CancelAnsweredGoesOn)
{
    SmallTree();
    rig_.prompts.answerOk = false;
    rig_.events.onEvent = [this](int count) {
        // The request is made once, at one exact event, so a second question could only come from
        // a request that was not cleared.
        if (count == 5)
            rig_.control.RequestStop();
    };
    EXPECT_TRUE(rig_.Run(tree_ / "R"));
    EXPECT_EQ(rig_.prompts.questions.size(), 1u);
    EXPECT_FALSE(rig_.control.StopRequested());
    EXPECT_EQ(rig_.text.lines, SmallTreeLines());
    EXPECT_EQ(rig_.progress.panel, texts::kPanelComplete);
}

TEST_F(ListingJobTest, ErrorEndsThroughTheFinish)
{
    SmallTree();
    rig_.text.failOnAppend = true;
    // The exception reaches the caller, but the finish has run by then, so the button already
    // reads as done. No stop was requested, and the status shown is the complete one.
    EXPECT_THROW(rig_.Run(tree_ / "R"), std::runtime_error);
    EXPECT_EQ(rig_.progress.button, texts::kButtonDone);
    EXPECT_EQ(rig_.progress.status, texts::kStatusComplete);
}

TEST_F(ListingJobTest, UncheckedFolderLeavesItsBranchOut)
{
    SmallTree();
    // X stays checked, but it lies under A and is not reached, so its lines are missing as well.
    rig_.chooser.choose = [](FolderSelection& selection) { selection.UncheckName("A"); };
    EXPECT_TRUE(rig_.Run(tree_ / "R"));
    const std::string r = tree_ / "R";
    std::vector<std::string> expected{kHeader + r};
    Add(expected, InFolderOrder(r, {{"r1.txt", "\tr1.txt\t" + kDate + "\t1"},
                                    {"r2.txt", "\tr2.txt\t" + kDate + "\t2"}}));
    Add(expected, {r + "/B", "\tb.txt\t" + kDate + "\t3"});
    EXPECT_EQ(rig_.text.lines, expected);
    EXPECT_EQ(rig_.text.fileCount, "3");   // lines written
    EXPECT_EQ(rig_.text.folderCount, "3"); // every folder the census found
}

TEST_F(ListingJobTest, EverythingUncheckedListsTheStartFolderOnly)
{
    SmallTree();
    rig_.chooser.choose = [](FolderSelection& selection) { selection.UncheckAll(); };
    EXPECT_TRUE(rig_.Run(tree_ / "R"));
    // The header and the start folder's two files: the selection does not apply to the start
    // folder itself.
    EXPECT_EQ(rig_.text.lines.size(), 3u);
}

TEST_F(ListingJobTest, FoldersOfOneNameGoOutOnlyTogether)
{
    tree_.File("R/a/Data/1.txt", "", kTime);
    tree_.File("R/b/Data/2.txt", "", kTime);
    const std::string r = tree_ / "R";
    rig_.chooser.choose = [](FolderSelection& selection) {
        for (std::size_t i = 0; i < selection.size(); ++i) {
            if (selection.Name(i) == "Data") {
                // Unchecks the first "Data" only. The other still selects the name, so both
                // folders stay in the list.
                selection.SetChecked(i, false);
                break;
            }
        }
    };
    rig_.Run(r);
    // The folders a and b hold no files directly and so get no line of their own.
    EXPECT_EQ(rig_.text.lines.size(), 5u); // header, two folder lines, two file lines
    rig_.chooser.choose = [](FolderSelection& selection) { selection.UncheckName("Data"); };
    rig_.Run(r);
    // The rig is used again, so this also shows that a run replaces the lines of the one before.
    EXPECT_EQ(rig_.text.lines, std::vector<std::string>{kHeader + r});
}

TEST_F(ListingJobTest, NoSubfoldersNoSelectionAndZeroFolders)
{
    tree_.File("R/only.txt", "x", kTime);
    EXPECT_TRUE(rig_.Run(tree_ / "R"));
    // Without subfolders there is nothing to choose, so the selection is skipped.
    EXPECT_EQ(rig_.chooser.shown, 0);
    EXPECT_EQ(rig_.text.lines,
              (std::vector<std::string>{kHeader + (tree_ / "R"), "\tonly.txt\t" + kDate + "\t1"}));
    EXPECT_EQ(rig_.text.folderCount, "0");
    EXPECT_EQ(rig_.text.fileCount, "1");
}

TEST_F(ListingJobTest, ThousandFilesLineByLineAboveInOneOperation)
{
    for (int i = 0; i < 1000; ++i)
        tree_.File("R/f" + std::to_string(i));
    rig_.Run(tree_ / "R");
    // The header is appended like any other line, which makes 1001 for 1000 files.
    EXPECT_EQ(rig_.text.singleAppends, 1001);
    EXPECT_EQ(rig_.text.bulkAppends, 0);

    tree_.File("R/one-more");
    // A new rig, because the append counters of the first would carry over.
    JobRig second;
    second.Run(tree_ / "R");
    EXPECT_EQ(second.text.singleAppends, 0);
    EXPECT_EQ(second.text.bulkAppends, 1);
    EXPECT_EQ(second.text.lines.size(), 1002u);
    // The walk's maximum, 1001 files + 10, is the only one set: output in one operation sets none
    // of its own. The bar still ends at its maximum.
    EXPECT_EQ(second.progress.maxima, std::vector<std::int64_t>{1011});
    EXPECT_EQ(second.progress.positions.back(), 1011);
}

TEST_F(ListingJobTest, FolderLabelShowsShortenedPaths)
{
    tree_.File("R/with-a-rather-long-folder-name-here/x", "", kTime);
    rig_.Run(tree_ / "R");
    // The last folder scanned stays shown.
    EXPECT_EQ(rig_.progress.folder, "/.../with-a-rather-long-folder-name-here");
}

// Between the census and the walk (while the folder selection is shown)
// a file and a whole folder disappear and a file appears: the list shows the
// tree as the walk finds it.
TEST_F(ListingJobTest, TreeChangedBetweenCensusAndWalk)
{
    tree_.File("R/keep/a");
    tree_.File("R/keep/deleted");
    tree_.File("R/gone/b");
    rig_.chooser.choose = [&](FolderSelection&) {
        std::filesystem::remove_all(tree_ / "R/gone");
        std::filesystem::remove(tree_ / "R/keep/deleted");
        tree_.File("R/keep/new");
    };
    ListingOptions options;
    // The files are made without a fixed time, so the lines are reduced to names to keep dates out
    // of the comparison.
    options.Fields = ListFields::NameOnly;
    ASSERT_TRUE(rig_.Run(tree_ / "R", options));
    // Makes sure the hook ran; without it the tree would not have changed and the test would show
    // nothing.
    ASSERT_EQ(rig_.chooser.shown, 1);
    std::vector<std::string> expected{kHeader + (tree_ / "R"), tree_ / "R/keep"};
    // Reads the folder after the run, when "deleted" is gone and "new" is there, so the expected
    // order is that of the changed folder.
    Add(expected, InFolderOrder(tree_ / "R/keep", {{"a", "\ta"}, {"new", "\tnew"}}));
    EXPECT_EQ(rig_.text.lines, expected);
}
