#pragma once

// The entries of the last list, kept compactly so that the desktop program
// can save the list it shows in another format later (Save as CSV, JSON
// Lines or HTML). A file costs its name's bytes and 32 bytes (and its digest
// and one more byte in a list with checksums).

#include "listing/ListEntry.h"

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace quillrow::listing {

class EntryStore : public EntrySink {
public:
    void Begin(std::string_view startFolder, std::time_t made) override;
    void SetFilters(std::string_view filters) override { nextFilters_.assign(filters); }
    void Add(const ListEntry& entry) override;
    void End() override { complete_ = true; }

    // Forgets the list (the view now shows something else).
    void Clear();
    // Whether it holds a complete list.
    bool Complete() const { return complete_; }
    // Hands the list, Begin to End, to another sink.
    void Replay(EntrySink& sink) const;
    // The ChecksumKind of the list's checksums (by the length of its
    // digests); 0 when it has none.
    int Checksum() const { return checksum_; }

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
    // With checksums: the digests one after another, and each one's length
    // (0 for a file that could not be read), position for position with
    // files_.
    std::string digests_;
    std::vector<std::uint8_t> digestLengths_;
    int checksum_ = 0;
    std::string filters_;
    std::string nextFilters_; // given before Begin, for the list it begins
    bool complete_ = false;
};

} // namespace quillrow::listing
