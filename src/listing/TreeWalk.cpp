#include "listing/TreeWalk.h"

#include "listing/ListText.h"
#include "listing/ListingTexts.h"
#include "platform/CodePage.h"
#include "platform/FileDate.h"
#include "platform/FolderCompare.h"
#include "platform/Path.h"
#include "platform/Wildcard.h"

#include <algorithm>
#include <fcntl.h>
#include <numeric>

namespace quillrow::listing {
namespace {

using platform::EntryKind;
using platform::Folder;

// Open folders kept for opening their children relative to them. Bounded so
// that a very deep or very wide tree cannot use up the descriptors; beyond
// the bound, folders are opened by path (piece by piece when it is longer
// than the system takes in one call).
constexpr std::size_t kMaxHeldFolders = 256;
thread_local std::size_t tHeldFolders = 0;

bool CanHoldFolder()
{
    return tHeldFolders < kMaxHeldFolders;
}

std::shared_ptr<const Folder> HoldFolder(Folder&& folder)
{
    ++tHeldFolders;
    return std::shared_ptr<const Folder>(new Folder(std::move(folder)), [](const Folder* held) {
        --tHeldFolders;
        delete held;
    });
}

Folder OpenPending(const PendingFolder& folder)
{
    if (folder.Parent && folder.Parent->IsOpen())
        return Folder::OpenChild(folder.Parent->Fd(), folder.NativeName());
    if (folder.NameOffset == 0) // the start folder: a link to it is followed
        return Folder::Open(folder.NativePath.c_str());
    return Folder::OpenPath(folder.NativePath);
}

// Hands out the open folder for the children found in it, holding it open
// from the first child on while the bound allows.
class ParentHandle {
public:
    explicit ParentHandle(Folder& folder) : folder_(folder) {}

    const std::shared_ptr<const Folder>& ForChild()
    {
        if (!held_ && !given_ && CanHoldFolder())
            held_ = HoldFolder(std::move(folder_));
        given_ = true;
        return held_;
    }

private:
    Folder& folder_;
    std::shared_ptr<const Folder> held_;
    bool given_ = false;
};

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
    std::string_view unavailable_;
    std::string text_;
    std::time_t last_ = 0;
    bool valid_ = false;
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
    void Add(std::string_view nativeName, const std::string& name)
    {
        if (!sorted_) {
            state_.FolderLines.Commit();
            state_.FolderFileNames.Append(name);
            return;
        }
        files_.push_back({platform::FoldAsciiCase(name), std::string(nativeName), name, line_});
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
        }
    }

private:
    struct File {
        std::string Folded, Native, Name, Line;
    };

    ListingState& state_;
    bool sorted_;
    std::string line_;
    std::vector<File> files_;
};

} // namespace

PendingFolder StartFolder(std::string_view nativePath)
{
    PendingFolder start;
    start.NativePath.assign(nativePath);
    start.Path = platform::NameToCp932(nativePath);
    return start;
}

void CountFolder(const PendingFolder& folder, std::deque<PendingFolder>& queue, ListingState& state)
{
    Folder opened = OpenPending(folder);
    if (!opened.IsOpen())
        return;
    const int fd = opened.Fd();
    ParentHandle parent(opened);
    platform::EntryReader reader(fd);
    platform::EntryClassifier classifier(fd);
    platform::DirEntry entry;
    while (reader.Next(entry)) {
        switch (classifier.Classify(entry.Name.data(), entry.Type)) {
        case EntryKind::Gone: break;
        case EntryKind::File: ++state.CensusFileCount; break;
        case EntryKind::Folder:
            queue.push_back(
                ChildOf(folder, entry.Name, platform::NameToCp932(entry.Name), parent.ForChild()));
            state.SubfolderNames.emplace_back(entry.Name);
            break;
        }
    }
}

bool CountTree(std::string_view startFolder, ListingState& state)
{
    std::deque<PendingFolder> queue;
    state.CensusFileCount = 0;
    CountFolder(StartFolder(startFolder), queue, state);
    if (state.CensusFileCount == 0 && queue.empty())
        return false;
    state.FolderCount = 1;
    while (!queue.empty()) {
        CountFolder(queue.front(), queue, state);
        queue.pop_front();
        ++state.FolderCount;
    }
    return true;
}

void ScanFolder(const PendingFolder& folder, ListingState& state, const ListingOptions& options,
                const LineLayout& layout, const FolderPredicate& isFolderSelected,
                const FolderProgress& progress)
{
    if (progress)
        progress(folder.Path);
    Folder opened = OpenPending(folder);
    if (opened.IsOpen()) {
        const int fd = opened.Fd();
        ParentHandle parent(opened);
        std::string pattern;
        if (options.FilterByExtension)
            pattern = "*." + options.Extension;
        const std::string unavailable = ListTextOf(texts::kDateUnavailable, options.Encoding);
        DateTexts dates(unavailable);
        FolderFiles files(state, options);
        platform::EntryReader reader(fd);
        platform::EntryClassifier classifier(fd);
        platform::DirEntry entry;
        while (reader.Next(entry)) {
            const char* nativeName = entry.Name.data();
            const EntryKind kind = classifier.Classify(nativeName, entry.Type);
            if (kind == EntryKind::Gone)
                continue;
            const std::string name = platform::NameToCp932(entry.Name);
            if (kind == EntryKind::Folder) {
                if (isFolderSelected(entry.Name))
                    state.PendingFolders.Append(
                        ChildOf(folder, entry.Name, name, parent.ForChild()));
                continue;
            }
            if (options.FilterByExtension && !platform::WildcardMatch(pattern, name))
                continue;
            const platform::FileFacts facts = platform::ReadFileFacts(fd, nativeName, entry.Type);
            if (facts.Gone)
                continue;
            const bool utf8 = options.Encoding == ListEncoding::Utf8;
            const std::string utf8Name = utf8 ? platform::NameToUtf8(entry.Name) : std::string();
            layout.Append(files.LineBuffer(), utf8 ? utf8Name : name, facts.Size, dates.For(facts));
            files.Add(entry.Name, name);
        }
        files.Finish();
    }
    state.PendingFolders.Sort();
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
