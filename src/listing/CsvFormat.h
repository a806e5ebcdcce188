#pragma once

// The list as CSV (RFC 4180): a row of column names, then one row per file
// (and, when asked, per folder); a field holding a comma, a quote, CR, LF or
// a tab is quoted, quotes doubled; every row ends in CR LF.
//
// Columns, in this order (English names; the Japanese names in brackets):
//   folder (フォルダ)                the folder's full path
//   name (ファイル名)                the file's name; empty on a folder row
//   kind (種類)                      "file" or "folder"
//   date (日付)                      the date as the text list shows it
//   mtime (更新日時)                 the last-write time in ISO 8601 with offset
//   size (ファイルサイズ)            the size in bytes
// A file whose date could not be read has the list's text for it in date and
// an empty mtime. With checksums, a column checksum (チェックサム) after size:
// the digest in hex, or "読取不可" for a file that could not be read. With folder totals, four more
// columns, filled on folder rows (which are then always written) and on a last row of kind "totals"
// for the whole list (folder: the start folder):
//   files (ファイル数), bytes (合計サイズ)          in the folder alone
//   all_files (配下のファイル数), all_bytes (配下の合計サイズ)  with all below
// When filters were in force, the first row after the column names is of kind
// "filters": the start folder, and in name the filters as the text list's
// header names them ("ext txt;md, min-size 10485760").

#include "listing/ByteOutput.h"
#include "listing/EntryText.h"
#include "listing/ListFormat.h"

#include <string>

namespace quillrow::listing {

class CsvFormat : public EntrySink {
public:
    CsvFormat(ByteOutput& out, const FormatOptions& options);

    void Begin(std::string_view startFolder, std::time_t made) override;
    void SetFilters(std::string_view filters) override { filters_.assign(filters); }
    void Add(const ListEntry& entry) override;
    void End() override;
    bool WantsTextLines() const override { return false; }

private:
    void Field(std::string_view text);
    // A native path or name as text of the file's encoding.
    std::string TextOf(std::string_view native) const;
    void EndRow();
    void FiltersRow(std::string_view startFolder);
    void FlushIfFull();

    ByteOutput& out_;
    FormatOptions options_;
    EntryDates dates_;
    std::string unreadable_;
    std::string buffer_;
    std::string folderNative_, folderText_;   // the last folder converted
    std::string folderFieldOf_, folderField_; // and as a field of file rows
    bool firstField_ = true;
    std::string filters_; // UTF-8
};

} // namespace quillrow::listing
