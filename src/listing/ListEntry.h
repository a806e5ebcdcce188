#pragma once

// The list as entries: what the walk found, in the order of the list, before
// any format makes text of it. The text list, CSV, JSON Lines and the HTML
// index are all written from the same entries, so filters, order and folder
// exclusion mean the same in each.

#include <cstdint>
#include <ctime>
#include <string_view>

namespace quillrow::listing {

// Files and their bytes in one folder alone, and with everything below it.
struct EntryTotals {
    std::int64_t Files = 0, Bytes = 0;
    std::int64_t AllFiles = 0, AllBytes = 0;
};

struct ListEntry {
    // Totals: the last entry of a list with folder totals, the whole list's
    // (Folder is the start folder).
    enum class Kind { Folder, File, Totals };
    Kind What = Kind::File;
    // A file: the native path of the folder holding it. A folder: its own
    // native path.
    std::string_view Folder;
    // The native name bytes (a folder: the last part of its path).
    std::string_view Name;
    std::int64_t Size = 0;
    // False when the file's date could not be read (the list then shows
    // "使用中（取得不可）").
    bool HasDate = false;
    std::time_t Modified = 0;
    // With a checksum column: the file's digest in hex; empty when the file
    // could not be read.
    std::string_view Checksum;
    // With folder totals: a folder's, and the whole list's.
    const EntryTotals* Totals = nullptr;
};

// Takes the entries of one complete list: Begin, then a folder entry before
// the files of every folder except the start folder (only folders that hold
// listed files, as the text list has folder lines only for them), then End.
// With folder totals the folder entries carry them, and a Totals entry with
// the whole list's comes last.
// A list that was stopped gets no End.
class EntrySink {
public:
    virtual ~EntrySink() = default;
    // startFolder: native path; made: when the list was made.
    virtual void Begin(std::string_view startFolder, std::time_t made) = 0;
    // The filters in force, named as the text list's header names them
    // (UTF-8, without its label); called before Begin, and only when there
    // are any.
    virtual void SetFilters(std::string_view /*filters*/) {}
    virtual void Add(const ListEntry& entry) = 0;
    virtual void End() = 0;
    // False when the text lines are not wanted at all (a run that writes
    // only another format), so the job need not keep the whole text list.
    virtual bool WantsTextLines() const { return true; }
};

} // namespace quillrow::listing
