#include "listing/EntryStore.h"

#include "listing/EntryText.h"

namespace quillrow::listing {

void EntryStore::Clear()
{
    start_.clear();
    folders_.clear();
    folderEntry_.clear();
    names_.clear();
    names_.shrink_to_fit();
    files_.clear();
    files_.shrink_to_fit();
    complete_ = false;
}

void EntryStore::Begin(std::string_view startFolder, std::time_t made)
{
    Clear();
    start_.assign(startFolder);
    made_ = made;
    folders_.push_back(start_);
    folderEntry_.push_back(false);
}

void EntryStore::Add(const ListEntry& entry)
{
    if (entry.What == ListEntry::Kind::Folder || entry.Folder != folders_.back()) {
        folders_.emplace_back(entry.Folder);
        folderEntry_.push_back(entry.What == ListEntry::Kind::Folder);
    }
    if (entry.What == ListEntry::Kind::Folder)
        return;
    files_.push_back({names_.size(), static_cast<std::uint32_t>(entry.Name.size()),
                      static_cast<std::uint32_t>(folders_.size() - 1), entry.Size,
                      entry.HasDate ? static_cast<std::int64_t>(entry.Modified) : kNoDate});
    names_.append(entry.Name);
}

void EntryStore::Replay(EntrySink& sink) const
{
    sink.Begin(start_, made_);
    std::size_t folder = 0;
    auto enter = [&](std::size_t index) {
        for (; folder < index; ++folder) {
            if (!folderEntry_[folder + 1])
                continue;
            ListEntry entry;
            entry.What = ListEntry::Kind::Folder;
            entry.Folder = folders_[folder + 1];
            entry.Name = entry.Folder.substr(ParentPath(entry.Folder).size() +
                                             (ParentPath(entry.Folder) == "/" ? 0 : 1));
            sink.Add(entry);
        }
    };
    for (const File& file : files_) {
        enter(file.Folder);
        ListEntry entry;
        entry.Folder = folders_[file.Folder];
        entry.Name = std::string_view(names_).substr(file.NameAt, file.NameLength);
        entry.Size = file.Size;
        entry.HasDate = file.Modified != kNoDate;
        entry.Modified = entry.HasDate ? static_cast<std::time_t>(file.Modified) : 0;
        sink.Add(entry);
    }
    enter(folders_.size() - 1);
    sink.End();
}

} // namespace quillrow::listing
