#pragma once

// The formats a list is written in, and the one place that makes the writer
// of a format. The text list is the job's own lines (FileLine.h); the others
// are written from the entries.

#include "listing/ByteOutput.h"
#include "listing/ListEntry.h"
#include "listing/ListingOptions.h"

#include <memory>
#include <optional>
#include <string_view>

namespace quillrow::listing {

enum class ListFormat { Text, Csv, JsonLines, Html };

struct FormatOptions {
    ListFormat Format = ListFormat::Text;
    // CSV: code page 932 or UTF-8. JSON Lines and HTML are always UTF-8.
    ListEncoding Encoding = ListEncoding::ShiftJis;
    // CSV in UTF-8: a byte order mark first, as spreadsheets need to see UTF-8.
    bool ByteOrderMark = false;
    // CSV: column names in English rather than Japanese.
    bool EnglishHeader = false;
    // CSV: a row for every folder before its files.
    bool FolderRows = false;
    // Folder totals: CSV gets four more columns (and folder rows), JSON
    // Lines four more fields on folders; the entries must carry them
    // (TotalsBuffer).
    bool Totals = false;
    // A checksum of every file (ChecksumKind): CSV's column "checksum"
    // after size, JSON Lines' field "sha256" or "xxh128".
    int Checksum = 0;
};

// "text", "csv", "json" (also "jsonl"), "html"; nothing for another word.
std::optional<ListFormat> ParseListFormat(std::string_view word);
// The format a file name's extension stands for (.csv, .jsonl/.json,
// .html/.htm); Text for any other.
ListFormat FormatOfFileName(std::string_view fileName);

// The writer of a data format (not Text), putting its bytes to out.
std::unique_ptr<EntrySink> MakeFormatWriter(const FormatOptions& options, ByteOutput& out);

} // namespace quillrow::listing
