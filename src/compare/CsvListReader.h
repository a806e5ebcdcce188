#pragma once

// Reads a list saved as CSV: its first row of column names (Japanese or
// English), then one row per file and, optionally, per folder.

#include "compare/ListSnapshot.h"

#include <string_view>

namespace quillrow::compare {

// True when the first row holds the folder and name columns of a CSV list.
bool LooksLikeCsvList(std::string_view bytes);

// bytes: the whole file, Shift-JIS, UTF-8 or UTF-8 with a BOM. Throws
// ListReadError naming source.
ListSnapshot ReadCsvList(std::string_view bytes, std::string source);

// "2026-12-15T12:16:34+09:00" (or "Z") as seconds since the epoch.
std::optional<std::int64_t> ParseIsoTime(std::string_view text);

} // namespace quillrow::compare
