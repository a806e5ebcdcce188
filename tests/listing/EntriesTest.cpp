// The entries a run hands on: in the list's order, with the facts its lines
// show, the text lines unchanged beside them, and kept entries replayed
// unchanged.

#include "listing/EntryStore.h"
#include "listing/FileChecksum.h"
#include "listing/JobFakes.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

using namespace quillrow::listing;
using namespace quillrow::testing;

namespace {

// Each entry as one text: kind, folder, name, size, date.
struct Recorder : EntrySink {
    std::vector<std::string> seen;
    bool wantsText = true;
    void SetFilters(std::string_view filters) override
    {
        seen.push_back("filters " + std::string(filters));
    }
    void Begin(std::string_view start, std::time_t) override
    {
        seen.push_back("begin " + std::string(start));
    }
    void Add(const ListEntry& e) override
    {
        seen.push_back((e.What == ListEntry::Kind::Folder ? "folder " : "file ") +
                       std::string(e.Folder) + " | " + std::string(e.Name) + " | " +
                       std::to_string(e.Size) + " | " +
                       (e.HasDate ? std::to_string(e.Modified) : "no date") +
                       (e.Checksum.empty() ? "" : " | " + std::string(e.Checksum)));
    }
    void End() override { seen.push_back("end"); }
    bool WantsTextLines() const override { return wantsText; }
};

class EntriesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseUtc();
        tree.File("R/b.txt", "12", 1000);
        tree.File("R/A/x.txt", "1", 2000);
        tree.File("R/A/deep/y.txt", "", 4000);
        tree.Folder("R/A/empty");
        tree.File("R/C/z.dat", "123", 6000);
        tree.Link("R/gone", "nowhere"); // its date cannot be read
        root = tree / "R";
    }

    bool Run(JobRig& rig, EntrySink* sink, ListingOptions options = {})
    {
        options.SortFiles = true;
        ListingJob job(root, options,
                       {rig.progress, rig.text, rig.prompts, rig.chooser, rig.events, sink},
                       rig.control);
        return job.Run();
    }

    TempTree tree;
    std::string root;
};

TEST_F(EntriesTest, EntriesFollowTheListAndLeaveItsLinesAsTheyWere)
{
    JobRig plain, withEntries;
    Recorder recorder;
    ASSERT_TRUE(Run(plain, nullptr));
    ASSERT_TRUE(Run(withEntries, &recorder));
    EXPECT_EQ(withEntries.text.lines, plain.text.lines);
    const std::vector<std::string> expected = {
        "begin " + root,
        "file " + root + " | b.txt | 2 | 1000",
        "file " + root + " | gone | 7 | no date",
        "folder " + root + "/A | A | 0 | no date",
        "file " + root + "/A | x.txt | 1 | 2000",
        "folder " + root + "/A/deep | deep | 0 | no date",
        "file " + root + "/A/deep | y.txt | 0 | 4000",
        "folder " + root + "/C | C | 0 | no date",
        "file " + root + "/C | z.dat | 3 | 6000",
        "end",
    };
    EXPECT_EQ(recorder.seen, expected);

    // The extension filter and a folder left out act on the entries too.
    JobRig filtered;
    Recorder some;
    ListingOptions options;
    options.FilterByExtension = true;
    options.Extension = "txt";
    filtered.chooser.choose = [](FolderSelection& selection) { selection.UncheckName("deep"); };
    ASSERT_TRUE(Run(filtered, &some, options));
    EXPECT_EQ(some.seen, (std::vector<std::string>{expected[0], expected[1], expected[3],
                                                   expected[4], "end"}));
}

TEST_F(EntriesTest, RunWithoutTextKeepsOnlyTheHeaderAndStoreReplays)
{
    JobRig rig;
    Recorder recorder;
    recorder.wantsText = false;
    ASSERT_TRUE(Run(rig, &recorder));
    EXPECT_EQ(rig.text.lines.size(), 1u); // the header alone
    EXPECT_EQ(rig.text.fileCount, "5");

    JobRig again;
    EntryStore store;
    ASSERT_TRUE(Run(again, &store));
    ASSERT_TRUE(store.Complete());
    Recorder replayed;
    store.Replay(replayed);
    EXPECT_EQ(replayed.seen, recorder.seen);
    store.Clear();
    EXPECT_FALSE(store.Complete());

    // Checksums (an unreadable file has none) and the filters in force come
    // back too, and the kind of the checksums is known from them; a later
    // list without filters has none.
    ListingOptions options;
    options.Checksum = static_cast<int>(ChecksumKind::Xxh128);
    options.ExcludeNamePatterns = {"*.dat"};
    JobRig summed;
    Recorder direct;
    ASSERT_TRUE(Run(summed, &direct, options));
    ASSERT_TRUE(Run(summed, &store, options));
    Recorder replayedSums;
    store.Replay(replayedSums);
    EXPECT_EQ(replayedSums.seen, direct.seen);
    EXPECT_EQ(direct.seen.front(), "filters exclude-name *.dat");
    EXPECT_NE(direct.seen[2].find("b.txt | 2 | 1000 | "), std::string::npos) << direct.seen[2];
    EXPECT_EQ(store.Checksum(), static_cast<int>(ChecksumKind::Xxh128));
    ASSERT_TRUE(Run(summed, &store));
    Recorder plain;
    store.Replay(plain);
    EXPECT_EQ(plain.seen.front(), "begin " + root);
    EXPECT_EQ(store.Checksum(), 0);
}

TEST_F(EntriesTest, StoppedRunHasNoEnd)
{
    JobRig rig;
    Recorder recorder;
    rig.events.onEvent = [&rig](int count) {
        if (count == 3)
            rig.control.RequestStop();
    };
    EXPECT_FALSE(Run(rig, &recorder));
    ASSERT_FALSE(recorder.seen.empty());
    EXPECT_NE(recorder.seen.back(), "end");
}

} // namespace
