/*
 * Counts a folder tree, lets the user choose subfolders, walks the chosen ones and hands the
 * result to the text view and, when there is one, the entry sink. Run fixes the order of the
 * steps, and Finish closes each run, stopped or failed ones too. The steps share state_: a scan
 * fills the lists of one folder, the Append methods move them to OutputLines and to Emit, and
 * Output shows the lines. A stop travels as a false result from a step, or as RunStopped when it
 * is confirmed inside a file system wait.
 */
#include "listing/ListingJob.h"

#include "listing/ChecksumPool.h"
#include "listing/EntryFilter.h"
#include "listing/FileLine.h"
#include "listing/FolderReadAhead.h"
#include "listing/FolderTotals.h"
#include "listing/ListEntry.h"
#include "listing/ListText.h"
#include "listing/ListingTexts.h"
#include "listing/ShortenPath.h"
#include "listing/TreeWalk.h"
#include "platform/CodePage.h"

#include <cerrno>
#include <ctime>
#include <string_view>
#include <system_error>

namespace quillrow::listing {
namespace {

constexpr FontStyle kRegular9{9, false};
constexpr FontStyle kBold12{12, true};
// While the walk waits for the file system, the window's events are let
// through this often.
constexpr auto kEventsWhileReading = std::chrono::milliseconds(50);

// Thrown out of the file system requests when the run is to stop there.
struct RunStopped {};

} // namespace

// startText_ is made from startNative_, not from the parameter, which has been moved from by then.
// This relies on startNative_ being declared first in the class.
ListingJob::ListingJob(std::string startFolder, ListingOptions options, ListingHosts hosts,
                       RunControl& control)
    : startNative_(std::move(startFolder)),
      startText_(platform::NameToCp932(startNative_)),
      options_(std::move(options)),
      hosts_(hosts),
      control_(control)
{
}

// Defaulted here because the header only forward-declares LineLayout and FolderTotals, and
// unique_ptr needs the complete types to delete them.
ListingJob::~ListingJob() = default;

// The steps return false to skip the rest, but the result depends only on the stop request: a
// census that ends the run without a stop still gives true.
bool ListingJob::Run()
{
    try {
        Start();
        if (Census()) {
            Select();
            PrepareWalk();
            if (WalkStartFolder() && WalkSubfolders())
                Output();
        }
    } catch (const RunStopped&) {
        // The stop was asked and confirmed inside a request: finished below.
    } catch (const std::system_error& error) {
        // Ctrl+C may also cut short the request the job's thread was in.
        if (error.code().value() != EINTR || !control_.StopRequested()) {
            Finish();
            throw;
        }
    } catch (...) {
        Finish();
        throw;
    }
    Finish();
    return !control_.StopRequested();
}

void ListingJob::Events()
{
    hosts_.Events.ProcessEvents();
}

// Called back by the read-ahead of the census and of the walk while they wait. It has no result to
// return a stop with, so it throws RunStopped, which unwinds through the scan to Run. Only the
// events are held to the 50 ms interval; the stop is checked on each call.
void ListingJob::WhileReading()
{
    const auto now = std::chrono::steady_clock::now();
    if (now - lastEvents_ >= kEventsWhileReading) {
        lastEvents_ = now;
        if (walking_)
            Events();
        else
            hosts_.Events.WhileCensusWaits();
    }
    if (CheckCancel(control_, hosts_.Prompts))
        throw RunStopped{};
}

void ListingJob::Start()
{
    control_.StartRun(); // only this run's failures count
    resourceFailure_ = 0;
    walking_ = false;
    hosts_.Text.Clear();
    state_ = std::make_unique<ListingState>();
    state_->FolderCount = 0;
    auto& progress = hosts_.Progress;
    progress.SetPanelFont(kRegular9);
    progress.SetPanelCaption("");
    progress.SetLabelsVisible(true);
    progress.SetProgressPosition(0);
    layout_ = std::make_unique<LineLayout>(options_);
    totals_ = options_.Totals ? std::make_unique<FolderTotals>() : nullptr;
    folderLineAt_.clear();
    // The totals are added up from entries, so the scan must keep the file facts for them even
    // when there is no entry sink.
    state_->KeepEntries = hosts_.Entries != nullptr || totals_ != nullptr;
    // Without a sink the text list is the only result, so it is kept; with one, the sink decides.
    keepsText_ = !hosts_.Entries || hosts_.Entries->WantsTextLines();
    state_->KeepLines = keepsText_;
    state_->WhileHashing = [this] { return WhileHashing(); };
}

// While the walk waits for a file's checksum: the bytes read so far on the
// status line, the window's events, and the stop button answered.
bool ListingJob::WhileHashing()
{
    // Whole tenths of 1,048,576 bytes, rounded down: 1,572,864 bytes give 15, shown as "1.5 MB".
    const std::int64_t tenths = state_->Checksums->BytesRead() * 10 / (1 << 20);
    hosts_.Progress.SetStatusText(std::string(texts::kStatusBytesRead) +
                                  std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) +
                                  " MB");
    Events();
    return !CheckCancel(control_, hosts_.Prompts);
}

bool ListingJob::Census()
{
    hosts_.Progress.SetStatusText(texts::kStatusCounting);
    Events();
    FolderReadAhead readAhead(nullptr);
    // The census has no check points of its own: a stop (Ctrl+C, or the
    // window asked to close) is looked at while it waits for slow requests.
    lastEvents_ = std::chrono::steady_clock::now();
    readAhead.SetWaitCheck([this] { WhileReading(); });
    if (CountTree(startNative_, *state_, control_, readAhead))
        return true;
    hosts_.Prompts.ShowNotice(texts::kEmptyStartFolder);
    hosts_.Text.ClearModified();
    hosts_.Prompts.ShowNotice(texts::kCensusFailed);
    // The finish's big message takes the panel, as after every other run.
    hosts_.Progress.SetLabelsVisible(false);
    return false;
}

void ListingJob::Select()
{
    // Made even when there are no subfolders and the chooser is not shown, since ScanOne
    // dereferences it for the start folder too.
    selection_ = std::make_unique<FolderSelection>(state_->SubfolderNames);
    if (selection_->size() != 0)
        hosts_.Chooser.ChooseFolders(*selection_);
}

void ListingJob::PrepareWalk()
{
    // The census counts files before filters and selection, so the walk may end well short of this
    // maximum. An empty tree still gets 10.
    progressMaximum_ = state_->CensusFileCount + 10;
    hosts_.Progress.SetProgressMaximum(progressMaximum_);
    state_->PendingFolders.clear();
    state_->FolderLines.clear();
    state_->FolderFileNames.clear();
    state_->FolderEntries.clear();
    state_->OutputLines.clear();
    state_->ReadAhead = std::make_shared<FolderReadAhead>(FilesNeedingFacts(options_));
    state_->ReadAhead->SetWaitCheck([this] { WhileReading(); });
    // From here on WhileReading lets the window's events through instead of calling
    // WhileCensusWaits.
    walking_ = true;
    lastEvents_ = std::chrono::steady_clock::now();
}

void ListingJob::ScanOne(const PendingFolder& folder)
{
    auto& progress = hosts_.Progress;
    const FolderSelection& selection = *selection_;
    ScanFolder(
        folder, *state_, control_, options_, *layout_,
        [&selection](std::string_view name) { return selection.IsFolderSelected(name); },
        [&progress](std::string_view path) {
            progress.SetFolderText(ShortenPath(path, kFolderLabelLength));
            progress.SetStatusText(texts::kStatusSearching);
        });
}

bool ListingJob::WalkStartFolder()
{
    auto& progress = hosts_.Progress;
    auto& state = *state_;
    progress.SetStatusText(texts::kStatusWalking);
    Events();
    state.OutputLines.Append(
        HeaderLine(ListName(startNative_, options_.Encoding), options_.Encoding));
    // Filters beyond the seed's one extension are named on a second line.
    if (const EntryFilter filter(options_, startNative_); filter.Any()) {
        state.OutputLines.Append(ListTextOf(filter.Description(), options_.Encoding));
        if (hosts_.Entries)
            hosts_.Entries->SetFilters(filter.Summary());
    }
    if (hosts_.Entries)
        hosts_.Entries->Begin(startNative_, std::time(nullptr));

    ScanOne(StartFolder(startNative_));
    // A stop confirmed during the scan is reported by this flag. The lists may then be partial, so
    // none of their lines are used.
    if (state.StopConfirmed)
        return false;
    progress.SetFolderText(ShortenPath(startText_, kFolderLabelLength));

    // One check point per root file line, and one even when there is none.
    do {
        if (!state.FolderLines.empty()) {
            // rootCount_ is both the next index and the number of files done. With three files the
            // body runs for indexes 0 to 2 and ends at 3; with none it runs once, skips this block
            // and ends at 0.
            const auto index = static_cast<std::size_t>(rootCount_);
            AppendFileLine(startNative_, index);
            progress.SetFileText(state.FolderFileNames[index]);
            ++rootCount_;
        }
        Events();
        if (CheckCancel(control_, hosts_.Prompts))
            return false;
    } while (static_cast<std::size_t>(rootCount_) != state.FolderLines.size());
    return true;
}

void ListingJob::AppendFolderLine(const PendingFolder& folder)
{
    if (hosts_.Entries || totals_) {
        ListEntry entry;
        entry.What = ListEntry::Kind::Folder;
        entry.Folder = folder.NativePath;
        entry.Name = folder.NativeName();
        Emit(entry);
    }
    if (!keepsText_)
        return;
    // Noted before the append, so the size is the index the folder line is about to get.
    // AddTotalsToLines depends on it.
    if (totals_)
        folderLineAt_.push_back(state_->OutputLines.size());
    // UTF-8 must come from the native bytes, as folder.Path is already code page 932 and may have
    // lost characters.
    if (options_.Encoding == ListEncoding::Utf8)
        state_->OutputLines.Append(ListName(folder.NativePath, options_.Encoding));
    else
        state_->OutputLines.Append(folder.Path);
}

// index is valid for FolderLines and, when entries are kept, for FolderEntries, which run in step.
// The entry only views the folder path, name and checksum. For a subfolder these go once its files
// are done, so whoever keeps an entry longer must copy them.
void ListingJob::AppendFileLine(std::string_view folderPath, std::size_t index)
{
    auto& state = *state_;
    if (keepsText_)
        state.OutputLines.Append(state.FolderLines[index]);
    if (!hosts_.Entries && !totals_)
        return;
    const ListedFile& file = state.FolderEntries[index];
    ListEntry entry;
    entry.Folder = folderPath;
    entry.Name = file.NativeName;
    entry.Size = file.Facts.Size;
    entry.HasDate = file.Facts.HasDate;
    entry.Modified = file.Facts.Modified;
    if (file.Checksum)
        entry.Checksum = *file.Checksum;
    Emit(entry);
}

// The totals and the sink get the same entries in the same order, so both see a folder's entry
// before its files.
void ListingJob::Emit(const ListEntry& entry)
{
    if (totals_)
        totals_->Add(entry);
    if (hosts_.Entries)
        hosts_.Entries->Add(entry);
}

// Every folder line gets its totals, and a last line the whole list's:
// "合計", the files and their bytes.
void ListingJob::AddTotalsToLines()
{
    // Closes the sums before Folders() and Whole() are read below.
    totals_->Finish();
    if (!keepsText_)
        return;
    const std::string separator = ListTextOf(SeparatorText(options_), options_.Encoding);
    const LineList& lines = state_->OutputLines;
    LineList amended;
    std::size_t next = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string& line = amended.Pending();
        line.append(lines[i]);
        if (next < folderLineAt_.size() && folderLineAt_[next] == i)
            FolderTotals::AppendText(line, totals_->Folders()[next++], separator);
        amended.Commit();
    }
    std::string& last = amended.Pending();
    last.append(ListTextOf(texts::kTotalsLabel, options_.Encoding));
    const EntryTotals& whole = totals_->Whole();
    for (const std::int64_t value : {whole.Files, whole.Bytes}) {
        last.append(separator);
        last.append(std::to_string(value));
    }
    amended.Commit();
    state_->OutputLines = std::move(amended);
}

bool ListingJob::WalkSubfolders()
{
    auto& progress = hosts_.Progress;
    auto& state = *state_;
    bool walked = false;
    // Each scan may add the subfolders it finds, so the loop works down the tree until nothing
    // waits.
    while (!state.PendingFolders.empty()) {
        walked = true;
        state.FolderLines.clear();
        state.FolderFileNames.clear();
        state.FolderEntries.clear();
        progress.SetFileText("");
        const PendingFolder folder = state.PendingFolders.TakeFront();
        ScanOne(folder);
        if (state.StopConfirmed)
            return false;
        progress.SetStatusText("");
        // A folder without listed files gets no line or entry, but the subfolders its scan added
        // are still walked.
        if (!state.FolderLines.empty())
            AppendFolderLine(folder);
        for (std::size_t i = 0; i < state.FolderLines.size(); ++i) {
            AppendFileLine(folder.NativePath, i);
            progress.SetFileText(state.FolderFileNames[i]);
            ++subfolderCount_;
            progress.SetProgressPosition(subfolderCount_);
            Events();
            if (CheckCancel(control_, hosts_.Prompts))
                return false;
        }
        state.FolderLines.clear();
        state.FolderFileNames.clear();
        state.FolderEntries.clear();
        // A check point for the folder itself, so a long run of folders without listed files can
        // still be stopped.
        Events();
        if (CheckCancel(control_, hosts_.Prompts))
            return false;
    }
    // During the walk the bar counts only files in subfolders; those of the start folder are added
    // here. With 5 and 20 files it runs to 20, then moves to 25.
    if (walked)
        progress.SetProgressPosition(rootCount_ + subfolderCount_);
    return true;
}

bool ListingJob::Output()
{
    auto& progress = hosts_.Progress;
    auto& text = hosts_.Text;
    // Must come before the lines are shown, because it replaces OutputLines with the amended list.
    if (totals_)
        AddTotalsToLines();
    if (state_->ChecksumFailures > 0)
        hosts_.Prompts.ShowNotice(std::string(texts::kChecksumFailures) +
                                  std::to_string(state_->ChecksumFailures));
    const LineList& lines = state_->OutputLines;
    // Reached only when both walks returned true, so a stop during the walk leaves the sink
    // without its End.
    if (hosts_.Entries)
        hosts_.Entries->End();
    Events();
    progress.SetLabelsVisible(false);
    progress.SetPanelFont(kBold12);
    progress.SetButtonFont(kRegular9);
    progress.SetPanelCaption(texts::kPanelPleaseWait);
    progress.SetStatusText(texts::kStatusWriting);
    progress.SetProgressPosition(0);
    // The census count decides, not the number of lines: 1000 files go line by line with a check
    // point after each, 1001 go in one block without any, even if filters left few lines.
    if (state_->CensusFileCount <= kLineByLineLimit) {
        // Positions are line indexes, so 5 lines run from 0 to 4. The header line is always
        // present, which keeps the maximum from going below 0.
        progressMaximum_ = static_cast<std::int64_t>(lines.size()) - 1;
        progress.SetProgressMaximum(progressMaximum_);
        for (std::size_t k = 0; k < lines.size(); ++k) {
            text.AppendLine(lines[k]);
            progress.SetProgressPosition(static_cast<std::int64_t>(k));
            Events();
            if (CheckCancel(control_, hosts_.Prompts))
                return false;
        }
    } else {
        text.AppendLines(lines);
        // The view holds the list now; a second copy would double the peak.
        state_->OutputLines.Release();
        // progressMaximum_ is still the value PrepareWalk set, so this fills the bar at once.
        progress.SetProgressPosition(progressMaximum_);
    }
    text.SetFileCountText(std::to_string(rootCount_ + subfolderCount_));
    // FolderCount includes the start folder, so 4 is shown as "3". It comes from the census and
    // also counts folders that were not selected, while the file count covers listed files only.
    text.SetFolderCountText(std::to_string(state_->FolderCount - 1));
    return true;
}

void ListingJob::Finish()
{
    walking_ = false;
    resourceFailure_ = control_.ResourceFailure();
    // Frees the run's lists and read-ahead workers, so whatever is needed after Run has to be
    // copied out first, as resourceFailure_ is.
    state_.reset();
    selection_.reset();
    auto& progress = hosts_.Progress;
    if (control_.StopRequested()) {
        progress.SetLabelsVisible(false);
        progress.SetPanelFont(kBold12);
        progress.SetButtonFont(kRegular9);
        progress.SetStatusText(texts::kStatusIncomplete);
        progress.SetPanelCaption(texts::kPanelIncomplete);
    } else {
        progress.SetStatusText(texts::kStatusComplete);
        progress.SetPanelCaption(texts::kPanelComplete);
    }
    progress.SetButtonCaption(texts::kButtonDone);
}

} // namespace quillrow::listing
