/*
 * Records a list as it is written and plays it back into another sink. Names and digests are
 * packed end to end in two strings, and each file record holds an offset, a length and a folder
 * index into them. The order is SetFilters (if any), Begin, Add for each entry, End; Replay makes
 * the same calls in the same order.
 */
#include "listing/EntryStore.h"

#include "listing/EntryText.h"
#include "listing/FileChecksum.h"

#include <utility>

namespace quillrow::listing {

// nextFilters_ is left alone on purpose: Begin calls this first and only then takes the filters
// set for the new list.
void EntryStore::Clear()
{
    start_.clear();
    folders_.clear();
    folderEntry_.clear();
    names_.clear();
    names_.shrink_to_fit();
    files_.clear();
    files_.shrink_to_fit();
    digests_.clear();
    digestLengths_.clear();
    checksum_ = 0;
    filters_.clear();
    complete_ = false;
}

void EntryStore::Begin(std::string_view startFolder, std::time_t made)
{
    Clear();
    // Leaves nextFilters_ empty, so the filters do not carry over to a later list.
    filters_ = std::exchange(nextFilters_, std::string());
    start_.assign(startFolder);
    made_ = made;
    // The start folder is index 0. Add looks at folders_.back() and Replay counts from this slot,
    // so Begin must come first.
    folders_.push_back(start_);
    folderEntry_.push_back(false);
}

void EntryStore::Add(const ListEntry& entry)
{
    // Only the last folder is compared. Files in "/a", "/a/b" and "/a" again take indexes 0, 1 and
    // 2, which keeps the order of the entries.
    if (entry.What == ListEntry::Kind::Folder || entry.Folder != folders_.back()) {
        folders_.emplace_back(entry.Folder);
        folderEntry_.push_back(entry.What == ListEntry::Kind::Folder);
    }
    if (entry.What == ListEntry::Kind::Folder)
        return;
    // NameAt is the length of names_ before this name is appended, so the record must be pushed
    // first.
    files_.push_back({names_.size(), static_cast<std::uint32_t>(entry.Name.size()),
                      static_cast<std::uint32_t>(folders_.size() - 1), entry.Size,
                      entry.HasDate ? static_cast<std::int64_t>(entry.Modified) : kNoDate});
    names_.append(entry.Name);
    // If the third file is the first with a digest, resize adds two zeros and the push makes
    // three. After that each file adds a length, 0 when it has no digest.
    if (!entry.Checksum.empty() || checksum_ != 0 || !digestLengths_.empty()) {
        // The files before the first digest had none either: unreadable.
        digestLengths_.resize(files_.size() - 1, 0);
        digestLengths_.push_back(static_cast<std::uint8_t>(entry.Checksum.size()));
        digests_.append(entry.Checksum);
        if (checksum_ == 0 && !entry.Checksum.empty())
            checksum_ = static_cast<int>(entry.Checksum.size() == 64 ? ChecksumKind::Sha256
                                                                     : ChecksumKind::Xxh128);
    }
}

void EntryStore::Replay(EntrySink& sink) const
{
    if (!filters_.empty())
        sink.SetFilters(filters_);
    sink.Begin(start_, made_);
    std::size_t digestAt = 0;
    std::size_t folder = 0;
    // Catches up from the last folder to index, sending the folder entries on the way, also for
    // folders without files.
    auto enter = [&](std::size_t index) {
        for (; folder < index; ++folder) {
            if (!folderEntry_[folder + 1])
                continue;
            ListEntry entry;
            entry.What = ListEntry::Kind::Folder;
            entry.Folder = folders_[folder + 1];
            // Cuts off the parent and its slash: "/a/b" from 2 + 1 gives "b"; "/c" from 1 + 0
            // gives "c", as the parent "/" is itself the slash.
            entry.Name = entry.Folder.substr(ParentPath(entry.Folder).size() +
                                             (ParentPath(entry.Folder) == "/" ? 0 : 1));
            sink.Add(entry);
        }
    };
    for (std::size_t i = 0; i < files_.size(); ++i) {
        const File& file = files_[i];
        enter(file.Folder);
        ListEntry entry;
        entry.Folder = folders_[file.Folder];
        entry.Name = std::string_view(names_).substr(file.NameAt, file.NameLength);
        entry.Size = file.Size;
        entry.HasDate = file.Modified != kNoDate;
        entry.Modified = entry.HasDate ? static_cast<std::time_t>(file.Modified) : 0;
        if (i < digestLengths_.size()) {
            entry.Checksum = std::string_view(digests_).substr(digestAt, digestLengths_[i]);
            digestAt += digestLengths_[i];
        }
        sink.Add(entry);
    }
    // Sends the folders met after the last file.
    enter(folders_.size() - 1);
    sink.End();
}

} // namespace quillrow::listing
