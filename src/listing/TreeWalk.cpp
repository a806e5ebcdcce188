#include "listing/TreeWalk.h"

#include "listing/ChecksumPool.h"
#include "listing/EntryFilter.h"
#include "listing/FileChecksum.h"
#include "listing/FolderReadAhead.h"
#include "listing/ListText.h"
#include "listing/ListingTexts.h"
#include "platform/CodePage.h"
#include "platform/FileDate.h"
#include "platform/FolderCompare.h"
#include "platform/Path.h"
#include "platform/Wildcard.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <numeric>
#include <system_error>

namespace quillrow::listing {
namespace {

using platform::EntryKind;
using platform::Folder;

// Hands out the open folder for the children found in it, holding it open
// from the first child on while the run's bound allows; beyond the bound,
// folders are opened by path (piece by piece when it is longer than the
// system takes in one call).
class ParentHandle {
public:
    ParentHandle(Folder& folder, RunControl& control) : folder_(folder), control_(control) {}

    const std::shared_ptr<const Folder>& ForChild()
    {
        if (!held_ && !given_ && control_.CanHoldFolder())
            held_ = control_.HoldFolder(std::move(folder_));
        given_ = true;
        return held_;
    }

private:
    Folder& folder_;
    RunControl& control_;
    std::shared_ptr<const Folder> held_;
    bool given_ = false;
};

bool IsShortage(int error)
{
    return error == EMFILE || error == ENFILE || error == ENOMEM;
}

// A request the file system refused: a shortage of the program's own is
// the run's to report; anything else, the folder's or file's.
void NoteFailure(RunControl& control, std::string path, int error, bool isFolder)
{
    if (IsShortage(error))
        control.NoteResourceFailure(error);
    else
        control.NoteUnreadable(std::move(path), error, isFolder);
}

// The error of a folder that could not be opened or read whole, or 0.
int FailureOf(const FolderRead& read)
{
    return read.Opened.IsOpen() ? read.ReadError : read.Opened.Error();
}

PendingFolder ChildOf(const PendingFolder& parent, std::string_view nativeName,
                      std::string_view name, std::shared_ptr<const Folder> held)
{
    PendingFolder child;
    child.NativePath = platform::ChildPath(parent.NativePath, nativeName);
    child.NameOffset = child.NativePath.size() - nativeName.size();
    child.Path = platform::ChildPath(parent.Path, name);
    child.Parent = std::move(held);
    return child;
}

// The date text of one file. Files of one folder often share a time, so the
// last text is kept.
class DateTexts {
public:
    explicit DateTexts(std::string_view unavailable = texts::kDateUnavailable)
        : unavailable_(unavailable)
    {
    }

    std::string_view For(const platform::FileFacts& facts)
    {
        if (!facts.HasDate)
            return unavailable_;
        if (!valid_ || facts.Modified != last_) {
            text_.clear();
            valid_ = platform::AppendFileTime(text_, facts.Modified);
            last_ = facts.Modified;
        }
        return valid_ ? std::string_view(text_) : unavailable_;
    }

private:
    std::string text_;
    std::time_t last_ = 0;
    bool valid_ = false;
    std::string_view unavailable_;
};

// Where the files of one folder go: straight to the state's lists, or, when
// files are sorted, first into a buffer put in order at the end. Files are
// ordered as folder names are: by folded code page 932 text, then by native
// bytes.
class FolderFiles {
public:
    FolderFiles(ListingState& state, const ListingOptions& options)
        : state_(state),
          sorted_(options.SortFiles)
    {
    }

    // Where the caller writes the next file's line before Add().
    std::string& LineBuffer()
    {
        if (!sorted_)
            return state_.FolderLines.Pending();
        line_.clear();
        return line_;
    }

    // name: the code page 932 text of the name.
    void Add(std::string_view nativeName, const std::string& name, const platform::FileFacts& facts,
             std::optional<std::string> checksum)
    {
        if (!sorted_) {
            state_.FolderLines.Commit();
            state_.FolderFileNames.Append(name);
            if (state_.KeepEntries)
                state_.FolderEntries.push_back(
                    {std::string(nativeName), facts, std::move(checksum)});
            return;
        }
        files_.push_back({platform::FoldAsciiCase(name), std::string(nativeName), name, line_,
                          facts, std::move(checksum)});
    }

    void Finish()
    {
        if (!sorted_)
            return;
        std::sort(files_.begin(), files_.end(), [](const File& a, const File& b) {
            return platform::CompareFolderNames(a.Folded, a.Native, b.Folded, b.Native) < 0;
        });
        for (const File& file : files_) {
            state_.FolderLines.Append(file.Line);
            state_.FolderFileNames.Append(file.Name);
            if (state_.KeepEntries)
                state_.FolderEntries.push_back({file.Native, file.Facts, file.Checksum});
        }
    }

private:
    struct File {
        std::string Folded, Native, Name, Line;
        platform::FileFacts Facts;
        std::optional<std::string> Checksum;
    };

    ListingState& state_;
    bool sorted_;
    std::string line_;
    std::vector<File> files_;
};

// The kind of an entry read ahead; one the workers could not examine is
// examined now.
EntryKind KindOf(int folderFd, std::string_view name, const FolderRead::Entry& entry)
{
    if (entry.Examined || entry.Type != platform::EntryType::Unknown)
        return entry.Kind;
    return platform::ClassifyEntry(folderFd, name.data(), entry.Type);
}

// Hands the checksum workers every file of the folder that the filters let
// through (as far as they can tell before the walk reads its facts), in the
// order the walk will want them.
void SubmitChecksums(const FolderRead& read, const EntryFilter& filter, ListingState& state,
                     const ListingOptions& options, const RunControl& control)
{
    if (!state.Checksums)
        state.Checksums =
            std::make_shared<ChecksumPool>(static_cast<ChecksumKind>(options.Checksum), control);
    const int fd = read.Opened.Fd();
    for (const auto& entry : read.Entries) {
        const std::string_view nativeName = read.Name(entry);
        if (KindOf(fd, nativeName, entry) != EntryKind::File ||
            !filter.FileNamePasses(nativeName, platform::NameToCp932(nativeName)) ||
            (entry.FactsRead && !filter.FactsPass(entry.Facts)))
            continue;
        state.Checksums->Submit(fd, std::string(nativeName));
    }
}

} // namespace

FolderReadAhead::FileFilter FilesNeedingFacts(const ListingOptions& options)
{
    const EntryFilter filter(options, "");
    if (!options.FilterByExtension && !filter.Any())
        return [](std::string_view) { return true; };
    return [filter = std::make_shared<EntryFilter>(options, "")](std::string_view nativeName) {
        return filter->FileNamePasses(nativeName, platform::NameToCp932(nativeName));
    };
}

PendingFolder StartFolder(std::string_view nativePath)
{
    PendingFolder start;
    start.NativePath.assign(nativePath);
    start.Path = platform::NameToCp932(nativePath);
    return start;
}

namespace {

// One census step: the subfolders of the folder go to the back of the queue
// and to state.SubfolderNames, its files are counted. Only shortages are
// noted: what cannot be read is the walk's to report, since it alone knows
// which folders are listed.
void CountFolder(const PendingFolder& folder, const std::shared_ptr<FolderRead>& read,
                 std::deque<PendingFolder>& queue, ListingState& state, RunControl& control)
{
    if (const int error = FailureOf(*read); IsShortage(error))
        control.NoteResourceFailure(error);
    if (!read->Opened.IsOpen())
        return;
    const int fd = read->Opened.Fd();
    ParentHandle parent(read->Opened, control);
    for (const auto& entry : read->Entries) {
        const std::string_view name = read->Name(entry);
        switch (KindOf(fd, name, entry)) {
        case EntryKind::Gone: break;
        case EntryKind::File: ++state.CensusFileCount; break;
        case EntryKind::Folder:
            queue.push_back(ChildOf(folder, name, platform::NameToCp932(name), parent.ForChild()));
            state.SubfolderNames.emplace_back(name);
            break;
        }
    }
}

} // namespace

bool CountTree(std::string_view startFolder, ListingState& state, RunControl& control)
{
    FolderReadAhead readAhead(nullptr);
    return CountTree(startFolder, state, control, readAhead);
}

bool CountTree(std::string_view startFolder, ListingState& state, RunControl& control,
               FolderReadAhead& readAhead)
{
    std::deque<PendingFolder> queue;
    state.CensusFileCount = 0;
    const PendingFolder start = StartFolder(startFolder);
    // The start folder's own failure is the run's: a folder that could not
    // be read is no empty folder.
    const auto read = readAhead.Take(start);
    if (const int error = FailureOf(*read); error != 0 && read->Entries.empty())
        throw std::system_error(error, std::generic_category(), std::string(startFolder));
    CountFolder(start, read, queue, state, control);
    if (state.CensusFileCount == 0 && queue.empty())
        return false;
    state.FolderCount = 1;
    std::vector<const PendingFolder*> next;
    while (!queue.empty()) {
        if (readAhead.ReadingAhead()) {
            next.clear();
            for (std::size_t i = 0; i < queue.size() && i < FolderReadAhead::kFoldersAhead; ++i)
                next.push_back(&queue[i]);
            readAhead.Ask(next);
        }
        CountFolder(queue.front(), readAhead.Take(queue.front()), queue, state, control);
        queue.pop_front();
        ++state.FolderCount;
    }
    return true;
}

void ScanFolder(const PendingFolder& folder, ListingState& state, RunControl& control,
                const ListingOptions& options, const LineLayout& layout,
                const FolderPredicate& isFolderSelected, const FolderProgress& progress)
{
    if (progress)
        progress(folder.Path);
    if (!state.Filter) // the first scan is the start folder's
        state.Filter = std::make_shared<EntryFilter>(options, folder.NativePath);
    const EntryFilter& filter = *state.Filter;
    if (!state.ReadAhead)
        state.ReadAhead = std::make_shared<FolderReadAhead>(FilesNeedingFacts(options));
    auto read = state.ReadAhead->Take(folder);
    // Descriptors held by the read-ahead are no reason to lose a folder or a
    // date: it lets them go, and the request is made again.
    for (int attempt = 0; IsShortage(FailureOf(*read)) && state.ReadAhead->StopForShortage(attempt);
         ++attempt)
        read = state.ReadAhead->Take(folder);
    if (const int error = FailureOf(*read); error != 0)
        NoteFailure(control, folder.NativePath, error, true);
    if (read->Opened.IsOpen()) {
        const int fd = read->Opened.Fd();
        ParentHandle parent(read->Opened, control);
        const std::string unavailable = ListTextOf(texts::kDateUnavailable, options.Encoding);
        DateTexts dates(unavailable);
        FolderFiles files(state, options);
        if (options.Checksum != 0)
            SubmitChecksums(*read, filter, state, options, control);
        for (const auto& entry : read->Entries) {
            const std::string_view nativeName = read->Name(entry);
            const EntryKind kind = KindOf(fd, nativeName, entry);
            if (kind == EntryKind::Gone)
                continue;
            const std::string name = platform::NameToCp932(nativeName);
            if (kind == EntryKind::Folder) {
                if (isFolderSelected(nativeName) &&
                    filter.FolderPasses(fd, nativeName,
                                        platform::ChildPath(folder.NativePath, nativeName)))
                    state.PendingFolders.Append(
                        ChildOf(folder, nativeName, name, parent.ForChild()));
                continue;
            }
            if (!filter.FileNamePasses(nativeName, name))
                continue;
            platform::FileFacts facts =
                entry.FactsRead ? entry.Facts
                                : platform::ReadFileFacts(fd, nativeName.data(), entry.Type);
            for (int attempt = 0;
                 IsShortage(facts.Error) && state.ReadAhead->StopForShortage(attempt); ++attempt)
                facts = platform::ReadFileFacts(fd, nativeName.data(), entry.Type);
            if (facts.Gone)
                continue;
            if (facts.Error != 0)
                NoteFailure(control, platform::ChildPath(folder.NativePath, nativeName),
                            facts.Error, false);
            if (!filter.FactsPass(facts))
                continue;
            std::string& line = files.LineBuffer();
            if (state.KeepLines) {
                const bool utf8 = options.Encoding == ListEncoding::Utf8;
                layout.Append(line, utf8 ? platform::NameToUtf8(nativeName) : name, facts.Size,
                              dates.For(facts));
            }
            std::optional<std::string> checksum;
            if (options.Checksum != 0) {
                auto taken = state.Checksums->Take(fd, std::string(nativeName), state.WhileHashing);
                if (taken.Stopped) {
                    state.StopConfirmed = true;
                    break;
                }
                checksum = std::move(taken.Digest);
                if (!checksum)
                    ++state.ChecksumFailures;
                if (state.KeepLines) {
                    line.append(layout.Separator());
                    line.append(checksum ? *checksum
                                         : ListTextOf(texts::kUnreadable, options.Encoding));
                }
            }
            files.Add(nativeName, name, facts, std::move(checksum));
        }
        if (state.Checksums)
            state.Checksums->Finish();
        files.Finish();
    }
    state.PendingFolders.Sort();
    if (state.ReadAhead->ReadingAhead())
        state.ReadAhead->Ask(state.PendingFolders.First(FolderReadAhead::kFoldersAhead));
}

std::string GetFileDateText(const std::string& path)
{
    const auto facts =
        platform::ReadFileFacts(AT_FDCWD, path.c_str(), platform::EntryType::Unknown);
    DateTexts dates;
    return std::string(dates.For(facts));
}

void PendingFolderList::Sort()
{
    if (added_.empty())
        return;
    // Everything just added lies in one folder, the one just scanned, which
    // came before every folder still waiting: so the new folders go in front,
    // in the order of their names.
    std::vector<std::string> folded;
    folded.reserve(added_.size());
    for (const auto& folder : added_)
        folded.push_back(platform::FoldAsciiCase(folder.Path.substr(folder.Path.rfind('/') + 1)));
    std::vector<std::size_t> order(added_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return platform::CompareFolderNames(folded[a], added_[a].NativeName(), folded[b],
                                            added_[b].NativeName()) > 0;
    });
    ordered_.reserve(ordered_.size() + added_.size());
    for (const std::size_t index : order)
        ordered_.push_back(std::move(added_[index]));
    added_.clear();
}

std::vector<const PendingFolder*> PendingFolderList::First(std::size_t count) const
{
    std::vector<const PendingFolder*> first;
    first.reserve(std::min(count, ordered_.size()));
    for (auto it = ordered_.rbegin(); it != ordered_.rend() && first.size() < count; ++it)
        first.push_back(&*it);
    return first;
}

PendingFolder PendingFolderList::TakeFront()
{
    PendingFolder front = std::move(ordered_.back());
    ordered_.pop_back();
    return front;
}

void PendingFolderList::clear()
{
    ordered_.clear();
    added_.clear();
}

} // namespace quillrow::listing
