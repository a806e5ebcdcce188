#pragma once

// Folder totals: for every folder of the list, its files and their bytes in
// that folder alone and with everything below it, and the whole list's. A
// file counts where it is listed (a link with its own size, each name of a
// hard link once), so the totals add up what the list shows.

#include "listing/ListEntry.h"

#include <memory>
#include <string>
#include <vector>

namespace quillrow::listing {

class FolderTotals {
public:
    // Entries in list order (folder entries before their files).
    void Add(const ListEntry& entry);
    // After the last entry: adds every folder's totals to the folders above it.
    void Finish();

    // In the order of the folder entries.
    const std::vector<EntryTotals>& Folders() const { return folders_; }
    const EntryTotals& Whole() const { return whole_; }

    // The text list's part: separator, files, separator, bytes, separator,
    // files below, separator, bytes below.
    static void AppendText(std::string& line, const EntryTotals& totals,
                           std::string_view separator);

private:
    std::vector<EntryTotals> folders_;
    std::vector<std::string> paths_;
    EntryTotals whole_;
};

// Keeps the entries of a list, and hands them on at its end with their folder
// totals; for the formats that write a folder before its files.
class TotalsBuffer : public EntrySink {
public:
    explicit TotalsBuffer(EntrySink& target);
    ~TotalsBuffer() override;

    void Begin(std::string_view startFolder, std::time_t made) override;
    void SetFilters(std::string_view filters) override { target_.SetFilters(filters); }
    void Add(const ListEntry& entry) override;
    void End() override;
    bool WantsTextLines() const override { return target_.WantsTextLines(); }

private:
    EntrySink& target_;
    struct Kept;
    std::unique_ptr<Kept> kept_;
};

} // namespace quillrow::listing
