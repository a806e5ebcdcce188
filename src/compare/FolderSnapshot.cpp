/*
 * Runs a listing job and catches its entries in a ListSnapshot instead of writing a list. The job
 * gets silent helpers for its text view and prompts, while SnapshotSink receives the start folder,
 * then folders and files, and stores them with names in UTF-8. A stopped or incomplete run ends in
 * ListReadError, so a partial walk is not returned as a snapshot.
 */
#include "compare/FolderSnapshot.h"

#include "listing/ExcludingChooser.h"
#include "listing/FolderSelection.h"
#include "listing/ListEntry.h"
#include "listing/ListingJob.h"
#include "platform/CodePage.h"
#include "platform/Directory.h"
#include "platform/FileDate.h"

#include <cstring>

namespace quillrow::compare {
namespace {

// The snapshot comes from the sink, so text the job would show is dropped here.
class NoText : public listing::TextView {
public:
    void Clear() override {}
    void AppendLine(std::string_view) override {}
    void AppendLines(const listing::LineList&) override {}
    std::size_t LineCount() const override { return 0; }
    void ClearModified() override {}
    void SetFileCountText(std::string_view) override {}
    void SetFolderCountText(std::string_view) override {}
};

// The notices of the job (an empty folder) are not errors here: an empty
// folder compares as an empty list. A stop question is answered yes, as it
// is asked only after a stop was asked for.
class QuietPrompter : public listing::Prompter {
public:
    void ShowNotice(std::string_view) override {}
    bool AskOkCancel(std::string_view) override { return true; }
};

// Writes into the caller's snapshot, which must outlive the job.
class SnapshotSink : public listing::EntrySink {
public:
    explicit SnapshotSink(ListSnapshot& snapshot) : snapshot_(snapshot) {}

    void Begin(std::string_view startFolder, std::time_t) override
    {
        snapshot_.StartFolder = platform::NameToUtf8(startFolder);
        // Registered at once, so a start folder without entries is still in the snapshot.
        snapshot_.FolderIndex(*snapshot_.StartFolder);
    }

    void Add(const listing::ListEntry& entry) override
    {
        const std::string folder = platform::NameToUtf8(entry.Folder);
        if (entry.What == listing::ListEntry::Kind::Folder) {
            snapshot_.FolderIndex(folder);
            return;
        }
        SnapshotFile file;
        file.Folder = snapshot_.FolderIndex(folder);
        file.Name = snapshot_.Texts.Keep(platform::NameToUtf8(entry.Name));
        file.Facts.Size = entry.Size;
        if (entry.HasDate) {
            file.Facts.UnixTime = entry.Modified;
            file.Facts.DateText =
                snapshot_.Texts.Keep(platform::FormatFileTime(entry.Modified).value_or(""));
            file.Facts.LocalTime = ParseListDate(file.Facts.DateText);
        } else {
            // Both times stay unset, so a comparison with a dated list counts this file as having
            // an unreadable date, not as changed.
            file.Facts.DateText = kDateUnavailableUtf8;
        }
        snapshot_.Files.push_back(std::move(file));
    }

    void End() override { ended_ = true; }
    bool WantsTextLines() const override { return false; }
    bool Ended() const { return ended_; }

private:
    ListSnapshot& snapshot_;
    bool ended_ = false;
};

} // namespace

ListSnapshot ListFolder(const std::string& folder, const FolderListing& listing,
                        listing::ProgressView& progress, listing::EventPump& events,
                        listing::RunControl& control)
{
    // Opened up front so that the error can give the system's reason, such as a missing folder.
    const platform::Folder opened = platform::Folder::Open(folder.c_str());
    if (!opened.IsOpen())
        throw ListReadError(folder + ": " + std::strerror(opened.Error()));
    ListSnapshot snapshot;
    snapshot.Source = folder;
    snapshot.Kind = SnapshotKind::Folder;
    snapshot.EncodingName = "UTF-8";
    snapshot.HasSizes = snapshot.HasDates = true;
    snapshot.StartFolder = platform::NameToUtf8(folder);
    NoText text;
    QuietPrompter prompter;
    listing::ExcludingChooser chooser(listing.Excluded);
    SnapshotSink sink(snapshot);
    // A copy, as the encoding is set here whatever the caller asked for; it has to agree with
    // EncodingName above.
    listing::ListingOptions options = listing.Options;
    options.Encoding = listing::ListEncoding::Utf8;
    listing::ListingJob job(folder, options, {progress, text, prompter, chooser, events, &sink},
                            control);
    if (!job.Run())
        throw ListReadError(folder + ": the listing was stopped");
    // Asked after Run, since a finished walk can still have left out folders; in a comparison
    // those would look removed or added.
    if (job.ResourceFailure() != 0)
        throw ListReadError(folder +
                            ": the listing is incomplete, folders or files were left "
                            "out: " +
                            std::strerror(job.ResourceFailure()));
    // Keeps at least the start folder in the snapshot when the job reported none.
    if (snapshot.Folders.empty())
        snapshot.FolderIndex(*snapshot.StartFolder);
    return snapshot;
}

} // namespace quillrow::compare
