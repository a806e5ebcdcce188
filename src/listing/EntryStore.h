#pragma once

// The entries of the last list, kept compactly so that the desktop program
// can save the list it shows in another format later (Save as CSV, JSON
// Lines or HTML). A file costs its name's bytes and 32 bytes.

#include "listing/ListEntry.h"

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace quillrow::listing {

class EntryStore : public EntrySink {
public:
    void Begin(std::string_view startFolder, std::time_t made) override;
    void Add(const ListEntry& entry) override;
    void End() override { complete_ = true; }

    // Forgets the list (the view now shows something else).
    void Clear();
    // Whether it holds a complete list.
    bool Complete() const { return complete_; }
    // Hands the list, Begin to End, to another sink.
    void Replay(EntrySink& sink) const;

private:
    struct File {
        std::uint64_t NameAt;
        std::uint32_t NameLength;
        std::uint32_t Folder; // index in folders_
        std::int64_t Size;
        std::int64_t Modified; // the time, or kNoDate
    };
    static constexpr std::int64_t kNoDate = INT64_MIN;

    std::string start_;
    std::time_t made_ = 0;
    // Folders as met: their native path; FolderEntry tells which had a
    // folder entry (the start folder has none).
    std::vector<std::string> folders_;
    std::vector<bool> folderEntry_;
    std::string names_;
    std::vector<File> files_;
    bool complete_ = false;
};

} // namespace quillrow::listing
