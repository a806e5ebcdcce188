#pragma once

// Texts that the data formats make of entries: times in ISO 8601, names as
// UTF-8 without losing line breaks, raw bytes in base64.

#include "listing/ListEntry.h"

#include <ctime>
#include <string>
#include <string_view>

namespace quillrow::listing {

// Appends the local time with its offset, "2026-12-15T12:16:34+09:00";
// false (out unchanged) when the time has no local form.
bool AppendIsoTime(std::string& out, std::time_t time);

// The bytes as UTF-8: valid UTF-8 as it is (tabs, CR and LF too), each byte
// that is not part of valid UTF-8 as U+FFFD.
std::string Utf8Text(std::string_view bytes);

// Standard base64 with padding.
std::string Base64(std::string_view bytes);

// A native path's folder part: "/a/b" of "/a/b/c", "/" of "/c".
std::string_view ParentPath(std::string_view path);

// The date texts of an entry, as the list shows it and in ISO 8601. Files of
// a folder often share a time, so the last conversion is kept.
class EntryDates {
public:
    // unavailable: the list's text for a date that could not be read, in
    // the format's encoding.
    explicit EntryDates(std::string unavailable);

    // Both texts of the entry; ListText is the unavailable text and IsoText
    // empty when the entry has no date.
    void Of(const ListEntry& entry);
    std::string_view ListText() const { return listText_; }
    std::string_view IsoText() const { return isoText_; }

private:
    std::string unavailable_;
    std::string listText_, isoText_;
    std::time_t last_ = 0;
    bool valid_ = false;
};

} // namespace quillrow::listing
