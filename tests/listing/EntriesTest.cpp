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
    // Every call adds one text, so the order of the calls is checked along with their content.
    std::vector<std::string> Seen;
    bool WantsText = true;
    // A run with name patterns makes this call before Begin. A run without filters, or with the
    // extension filter alone, makes no such call, so its record starts with "begin".
    void SetFilters(std::string_view filters) override
    {
        Seen.push_back("filters " + std::string(filters));
    }
    void Begin(std::string_view start, std::time_t) override
    {
        Seen.push_back("begin " + std::string(start));
    }
    void Add(const ListEntry& e) override
    {
        // The views are copied into a string of the recorder's own, so the record does not depend
        // on the sender's buffers. The checksum part is added only when there is one, which lets
        // runs without checksums compare against four-part texts.
        Seen.push_back((e.What == ListEntry::Kind::Folder ? "folder " : "file ") +
                       std::string(e.Folder) + " | " + std::string(e.Name) + " | " +
                       std::to_string(e.Size) + " | " +
                       (e.HasDate ? std::to_string(e.Modified) : "no date") +
                       (e.Checksum.empty() ? "" : " | " + std::string(e.Checksum)));
    }
    void End() override { Seen.push_back("end"); }
    bool WantsTextLines() const override { return WantsText; }
};

class EntriesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseUtc();
        tree_.File("R/b.txt", "12", 1000);
        tree_.File("R/A/x.txt", "1", 2000);
        tree_.File("R/A/deep/y.txt", "", 4000);
        // A folder without files gets no entry, so "empty" is missing from the expected list.
        tree_.Folder("R/A/empty");
        tree_.File("R/C/z.dat", "123", 6000);
        tree_.Link("R/gone", "nowhere"); // its date cannot be read
        root_ = tree_ / "R";
    }

    // Passes a sink, which JobRig::Run does not, and unlike it does not clear an earlier stop
    // request. The options are taken by value because sorting is switched on here; without it the
    // order would depend on the file system.
    bool Run(JobRig& rig, EntrySink* sink, ListingOptions options = {})
    {
        options.SortFiles = true;
        ListingJob job(root_, options,
                       {rig.progress, rig.text, rig.prompts, rig.chooser, rig.events, sink},
                       rig.control);
        return job.Run();
    }

    TempTree tree_;
    std::string root_;
};

TEST_F(EntriesTest, EntriesFollowTheListAndLeaveItsLinesAsTheyWere)
{
    JobRig plain, withEntries;
    Recorder recorder;
    ASSERT_TRUE(Run(plain, nullptr));
    ASSERT_TRUE(Run(withEntries, &recorder));
    EXPECT_EQ(withEntries.text.lines, plain.text.lines);
    // The start folder's files follow "begin" directly, without a folder entry of their own. Each
    // folder entry comes before its files and carries its full path, its last name and size 0. The
    // link "gone" has size 7, the length of its target text "nowhere".
    const std::vector<std::string> expected = {
        "begin " + root_,
        "file " + root_ + " | b.txt | 2 | 1000",
        "file " + root_ + " | gone | 7 | no date",
        "folder " + root_ + "/A | A | 0 | no date",
        "file " + root_ + "/A | x.txt | 1 | 2000",
        "folder " + root_ + "/A/deep | deep | 0 | no date",
        "file " + root_ + "/A/deep | y.txt | 0 | 4000",
        "folder " + root_ + "/C | C | 0 | no date",
        "file " + root_ + "/C | z.dat | 3 | 6000",
        "end",
    };
    EXPECT_EQ(recorder.Seen, expected);

    // The extension filter and a folder left out act on the entries too.
    JobRig filtered;
    Recorder some;
    ListingOptions options;
    options.FilterByExtension = true;
    options.Extension = "txt";
    filtered.chooser.choose = [](FolderSelection& selection) { selection.UncheckName("deep"); };
    ASSERT_TRUE(Run(filtered, &some, options));
    // "gone" and z.dat fail the extension filter, and y.txt goes with its unchecked folder "deep".
    // C is left without a file, so its folder entry drops out too.
    EXPECT_EQ(some.Seen, (std::vector<std::string>{expected[0], expected[1], expected[3],
                                                   expected[4], "end"}));
}

TEST_F(EntriesTest, RunWithoutTextKeepsOnlyTheHeaderAndStoreReplays)
{
    JobRig rig;
    Recorder recorder;
    recorder.WantsText = false;
    ASSERT_TRUE(Run(rig, &recorder));
    EXPECT_EQ(rig.text.lines.size(), 1u); // the header alone
    // All five files are counted although none of their lines is written: b.txt, gone, x.txt,
    // y.txt and z.dat.
    EXPECT_EQ(rig.text.fileCount, "5");

    JobRig again;
    EntryStore store;
    ASSERT_TRUE(Run(again, &store));
    ASSERT_TRUE(store.Complete());
    Recorder replayed;
    store.Replay(replayed);
    // The direct and the stored run are separate runs over the same tree, so equal records show
    // that storing loses nothing.
    EXPECT_EQ(replayed.Seen, recorder.Seen);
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
    EXPECT_EQ(replayedSums.Seen, direct.Seen);
    EXPECT_EQ(direct.Seen.front(), "filters exclude-name *.dat");
    // Index 2 is the first file, after "filters" and "begin". The recorder writes a separator
    // after the date only when a checksum follows, so finding it proves that there is one.
    EXPECT_NE(direct.Seen[2].find("b.txt | 2 | 1000 | "), std::string::npos) << direct.Seen[2];
    EXPECT_EQ(store.Checksum(), static_cast<int>(ChecksumKind::Xxh128));
    // The store is not cleared by hand first: a new run must replace the kept entries, the filters
    // and the checksum kind.
    ASSERT_TRUE(Run(summed, &store));
    Recorder plain;
    store.Replay(plain);
    EXPECT_EQ(plain.Seen.front(), "begin " + root_);
    EXPECT_EQ(store.Checksum(), 0);
}

TEST_F(EntriesTest, StoppedRunHasNoEnd)
{
    JobRig rig;
    Recorder recorder;
    // The prompter answers OK by default, so the request made at the third event really ends the
    // run.
    rig.events.onEvent = [&rig](int count) {
        if (count == 3)
            rig.control.RequestStop();
    };
    EXPECT_FALSE(Run(rig, &recorder));
    // Guards the next check, because back() on an empty vector is undefined.
    ASSERT_FALSE(recorder.Seen.empty());
    EXPECT_NE(recorder.Seen.back(), "end");
}

} // namespace
