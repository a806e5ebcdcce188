#pragma once

// The working lists and counters of one listing run.

#include "listing/LineList.h"
#include "platform/Directory.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillrow::listing {

class EntryFilter;
class FolderReadAhead;
class ChecksumPool;

// A folder still to be counted or listed.
struct PendingFolder {
    std::string NativePath; // the file system's bytes
    std::string Path;       // code page 932, as the folder line shows it
    // The open parent folder, when it is kept open; the folder is then opened
    // relative to it, else by NativePath.
    std::shared_ptr<const platform::Folder> Parent;
    std::size_t NameOffset = 0; // where the folder's own name starts in NativePath

    const char* NativeName() const { return NativePath.c_str() + NameOffset; }
};

// The folders still to be listed, smallest path first. Paths are ordered by
// platform::ComparePaths. The walk always scans the smallest path next, and
// every folder that scan adds lies below it, so sorting the scanned folder's
// children and putting them in front keeps the whole list in order without
// ever sorting it whole.
class PendingFolderList {
public:
    bool empty() const { return ordered_.empty() && added_.empty(); }
    std::size_t size() const { return ordered_.size() + added_.size(); }

    // Adds a folder; call Sort() once the scan that found it is done.
    void Append(PendingFolder folder) { added_.push_back(std::move(folder)); }
    // Puts the folders appended since the last Sort() into their places.
    void Sort();
    // Removes and gives the first (smallest) folder. Requires a Sort() since
    // the last Append().
    PendingFolder TakeFront();
    const PendingFolder& Front() const { return ordered_.back(); }
    // The first `count` folders (fewer when fewer wait), smallest first.
    // Requires a Sort() since the last Append().
    std::vector<const PendingFolder*> First(std::size_t count) const;
    void clear();

private:
    std::vector<PendingFolder> ordered_; // largest first, so the front is at the back
    std::vector<PendingFolder> added_;
};

// A listed file's native name and facts, kept beside its line when the run
// hands entries on (ListingHosts::Entries).
struct ListedFile {
    std::string NativeName;
    platform::FileFacts Facts;
    // With a checksum column: the digest, or nothing when unreadable.
    std::optional<std::string> Checksum;
};

struct ListingState {
    PendingFolderList PendingFolders;
    // The file lines of the folder being scanned and, position for position,
    // the names of those files (code page 932).
    LineList FolderLines;
    LineList FolderFileNames;
    // Position for position with FolderLines, when KeepEntries is set.
    std::vector<ListedFile> FolderEntries;
    bool KeepEntries = false;
    // False when no text list is wanted (a run writing another format): the
    // file lines are then left empty, one per file still, and not made.
    bool KeepLines = true;
    // Files whose checksum could not be computed.
    std::int64_t ChecksumFailures = 0;
    // The finished list: header line, file lines and folder lines.
    LineList OutputLines;
    // The native name of every subfolder of the tree, in census order.
    std::vector<std::string> SubfolderNames;
    // 1 + the number of subfolders of the tree, after the census.
    std::int64_t FolderCount = 0;
    // Files of the whole tree, before any filter or selection.
    std::int64_t CensusFileCount = 0;
    // The filters of the run, made by its first scan.
    std::shared_ptr<const EntryFilter> Filter;
    // With checksums: the workers that read the files, and what the walk
    // does while it waits for them (false: the run is stopped, and then
    // StopConfirmed is set).
    std::shared_ptr<ChecksumPool> Checksums;
    std::function<bool()> WhileHashing;
    bool StopConfirmed = false;
    // The workers that read folders ahead of the listing walk. Declared last
    // so that they are stopped and joined before the lists go.
    std::shared_ptr<FolderReadAhead> ReadAhead;
};

} // namespace quillrow::listing
