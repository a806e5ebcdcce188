#pragma once

// A list made with checksums, read back for `quillrow-cli verify`: from JSON
// Lines, CSV or the text list, whichever the file holds.
//
// JSON Lines keep every path exactly. CSV and the text list hold text: a
// list in code page 932 is read back as UTF-8, so a name that had no code
// page 932 form (shown as '?') or bytes that were not UTF-8 cannot be found
// again and show as missing and new. CSV names no start folder; the folder
// that holds every listed file is taken for it. The text list is read in its
// default field order (name, date, size, then the checksum), with any
// separator, and with or without folder totals.

#include "listing/FileChecksum.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillrow::cli {

struct VerifyFile {
    std::string Path; // native bytes
    std::int64_t Size = 0;
    std::optional<std::string> Digest; // nothing: unreadable when listed
};

struct VerifyList {
    std::string Start;
    listing::ChecksumKind Kind = listing::ChecksumKind::None;
    std::vector<VerifyFile> Files;
};

// Throws UsageError when the file cannot be read, is no list, or has no
// checksums.
VerifyList ReadVerifyList(const std::string& listPath);

} // namespace quillrow::cli
