// Folders read ahead by the worker pool give the walks exactly what reading
// them in turn gives, and the pool stops cleanly whatever is still queued.

#include "listing/FolderReadAhead.h"
#include "listing/TreeWalk.h"
#include "support/TempTree.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace quillrow::listing;
using namespace quillrow::testing;

namespace {

constexpr auto kNow = FolderReadAhead::Start::Now;

bool AllFiles(std::string_view)
{
    return true;
}

// The listing walk as the job runs it, without windows: the header aside,
// every line of the list.
std::vector<std::string> WalkLines(const std::string& root, const ListingOptions& options,
                                   std::shared_ptr<FolderReadAhead> readAhead,
                                   int* shortage = nullptr)
{
    ListingState state;
    RunControl control;
    state.ReadAhead = std::move(readAhead);
    const LineLayout layout(options);
    const FolderPredicate everyFolder = [](std::string_view) { return true; };
    std::vector<std::string> lines;
    auto take = [&](const PendingFolder& folder, bool withFolderLine) {
        state.FolderLines.clear();
        ScanFolder(folder, state, control, options, layout, everyFolder, nullptr);
        if (withFolderLine && !state.FolderLines.empty())
            lines.push_back(folder.Path);
        for (std::size_t i = 0; i < state.FolderLines.size(); ++i)
            lines.emplace_back(state.FolderLines[i]);
    };
    take(StartFolder(root), false);
    while (!state.PendingFolders.empty())
        take(state.PendingFolders.TakeFront(), true);
    if (shortage)
        *shortage = control.ResourceFailure();
    return lines;
}

// Far more folders than are ever asked for ahead, on three levels, with
// links, pipes, empty folders and files of every kind of name.
class ReadAheadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseUtc();
        for (int a = 0; a < 12; ++a) {
            const std::string top = "R/top" + std::to_string(a);
            tree_.File(top + "/a.txt", "1", Utc(2020, 1, 1, 1, 1, a));
            for (int b = 0; b < 12; ++b) {
                const std::string sub = top + (b % 2 ? "/Sub" : "/sub") + std::to_string(b);
                if (b == 5) {
                    tree_.Folder(sub);
                    continue;
                }
                for (int f = 0; f < 6; ++f)
                    tree_.File(sub + "/f" + std::to_string(f) + (f % 2 ? ".TXT" : ".dat"),
                               std::string(static_cast<std::size_t>(f), 'x'),
                               Utc(2021, 2, 3, 4, 5, f * 7));
                tree_.Link(sub + "/link", "f0.dat");
                tree_.Link(sub + "/up", "..");
                ::mkfifo((tree_ / (sub + "/pipe")).c_str(), 0644);
            }
        }
    }

    TempTree tree_;
};

} // namespace

TEST_F(ReadAheadTest, WalkGivesTheSameLinesAsReadingInTurn)
{
    for (const bool filtered : {false, true}) {
        ListingOptions options;
        options.FilterByExtension = filtered;
        options.Extension = "txt";
        const auto inTurn =
            WalkLines(tree_ / "R", options, std::make_shared<FolderReadAhead>(AllFiles, kNow, 0));
        const auto ahead =
            WalkLines(tree_ / "R", options,
                      std::make_shared<FolderReadAhead>(FilesNeedingFacts(options), kNow));
        // Each top folder: its line and a.txt; each of the 132 filled ones
        // below: its line and nine files, or three that match.
        EXPECT_EQ(inTurn.size(), 12u * 2u + 132u * (filtered ? 4u : 10u));
        EXPECT_EQ(ahead, inTurn) << "filtered " << filtered;
    }
}

// Workers that run short of descriptors leave their folders and files to the
// walk, which reads them in turn: nothing is lost that reading in turn gets.
TEST_F(ReadAheadTest, WorkersShortOfDescriptorsLoseNothing)
{
    ListingOptions options;
    const auto inTurn =
        WalkLines(tree_ / "R", options, std::make_shared<FolderReadAhead>(AllFiles, kNow, 0));
    auto readAhead = std::make_shared<FolderReadAhead>(FilesNeedingFacts(options), kNow);
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    const auto open =
        static_cast<rlim_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                          std::filesystem::directory_iterator()));
    // Room for the walk's own folders held open, far from enough for 16
    // workers with 32 folders asked for ahead.
    struct rlimit tight = saved;
    tight.rlim_cur = open + 8;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    int shortage = 0;
    const auto ahead = WalkLines(tree_ / "R", options, readAhead, &shortage);
    ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(ahead, inTurn);
    EXPECT_EQ(shortage, 0);
}

TEST_F(ReadAheadTest, CensusCountsTheSameWithTheReadAhead)
{
    RunControl control;
    ListingState inTurn;
    FolderReadAhead alone(nullptr, kNow, 0);
    ASSERT_TRUE(CountTree(tree_ / "R", inTurn, control, alone));
    EXPECT_EQ(alone.FoldersTakenAhead(), 0u);

    ListingState ahead;
    FolderReadAhead workers(nullptr, kNow);
    ASSERT_TRUE(CountTree(tree_ / "R", ahead, control, workers));
    // Every folder but the start folder was asked for before it was taken.
    EXPECT_EQ(workers.FoldersTakenAhead(), 12u + 144u);
    for (const ListingState* state : {&inTurn, &ahead}) {
        EXPECT_EQ(state->FolderCount, 1 + 12 + 144);
        EXPECT_EQ(state->CensusFileCount, 12 + 132 * 9);
        ASSERT_EQ(state->SubfolderNames.size(), 156u);
        // Breadth first: the top folders come first, the lowest level last.
        EXPECT_EQ(state->SubfolderNames.front().substr(0, 3), "top");
        EXPECT_EQ(state->SubfolderNames.back().substr(1, 2), "ub");
    }
    EXPECT_EQ(ahead.SubfolderNames, inTurn.SubfolderNames);
}

TEST_F(ReadAheadTest, FoldersAskedForAndNeverTakenAreDroppedOnStop)
{
    std::vector<PendingFolder> folders;
    for (int a = 0; a < 12; ++a)
        for (int b = 0; b < 12; ++b)
            folders.push_back(StartFolder(tree_ / ("R/top" + std::to_string(a) +
                                                   (b % 2 ? "/Sub" : "/sub") + std::to_string(b))));
    std::vector<const PendingFolder*> asked;
    for (const auto& folder : folders)
        asked.push_back(&folder);
    {
        FolderReadAhead readAhead(AllFiles, kNow);
        readAhead.Ask(asked);
        const auto read = readAhead.Take(folders[0]);
        ASSERT_TRUE(read->Opened.IsOpen());
        ASSERT_EQ(read->Entries.size(), 9u);
        for (const auto& entry : read->Entries) {
            EXPECT_TRUE(entry.Examined);
            EXPECT_TRUE(entry.FactsRead);
            EXPECT_FALSE(entry.Facts.Gone);
        }
        // Stopped here with nearly everything still queued or in flight.
    }
    FolderReadAhead readAhead(AllFiles, kNow);
    readAhead.Ask(asked);
    const auto missing = readAhead.Take(StartFolder(tree_ / "R/missing"));
    EXPECT_FALSE(missing->Opened.IsOpen());
    EXPECT_TRUE(missing->Entries.empty());
}
