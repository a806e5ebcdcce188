#pragma once

// The list as JSON Lines: UTF-8, one object a line, written as the entries
// come. The first object describes the list; then one object per folder
// (before its files) and per file:
//
//   {"kind":"list","path":"/start","made":"2026-12-15T12:16:34+09:00","made_unix":1765768594}
//   {"kind":"folder","path":"/start/a","name":"a"}
//   {"kind":"file","path":"/start/a/x.txt","name":"x.txt","size":12,
//    "mtime":"2026-12-15T12:16:34+09:00","mtime_unix":1765768594,"date":"2026/12/15 12:16:34"}
//
// When filters were in force, the list object has "filters": the filters as
// the text list's header names them ("ext txt;md, min-size 10485760").
//
// path is the entry's full path; date is the text list's date text, and a
// file whose date could not be read has "mtime":null, "mtime_unix":null and
// the list's text for it in date. A name or path that is not valid UTF-8 is
// given with each such byte as U+FFFD, and as its raw bytes in "name_b64" or
// "path_b64" (base64), so nothing is lost.
//
// With folder totals, folder objects carry "files", "bytes" (in the folder
// alone), "all_files" and "all_bytes" (with everything below), and a last
// object {"kind":"totals","path":START,"files":N,"bytes":N} gives the whole
// list's. With checksums, files carry "sha256" or "xxh128": the digest in
// hex, or null when the file could not be read.

#include "listing/ByteOutput.h"
#include "listing/EntryText.h"
#include "listing/ListFormat.h"

#include <string>

namespace quillrow::listing {

class JsonLinesFormat : public EntrySink {
public:
    // checksum: the ChecksumKind of the list's checksums, 0 for none.
    explicit JsonLinesFormat(ByteOutput& out, int checksum = 0);

    void Begin(std::string_view startFolder, std::time_t made) override;
    void SetFilters(std::string_view filters) override { filters_.assign(filters); }
    void Add(const ListEntry& entry) override;
    void End() override;
    bool WantsTextLines() const override { return false; }

private:
    // "key":"text" with the bytes as UTF-8, and "key_b64" when they are not.
    void TextMember(std::string_view key, std::string_view bytes);
    void String(std::string_view utf8);
    // The text's characters escaped for a JSON string, without the quotes.
    void Escaped(std::string_view utf8);
    void FilePathAndName(std::string_view folder, std::string_view name);
    void Number(std::int64_t value);
    void FlushIfFull();

    ByteOutput& out_;
    EntryDates dates_;
    std::string buffer_;
    // The folder of the last file, and its path's escaped form ending in
    // "/" when it is valid UTF-8.
    std::string folderNative_, folderEscaped_;
    bool folderValid_ = false;
    std::string checksumKey_; // ",\"sha256\":" or empty
    std::string filters_;
};

} // namespace quillrow::listing
