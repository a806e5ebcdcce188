#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace quillrow::listing {

// Order of name, date and size in a file line.
enum class ListOrder {
    NameDateSize = 0,
    NameSizeDate,
    DateNameSize,
    DateSizeName,
    SizeDateName,
    SizeNameDate
};

// The separator written before every field of a file line.
enum class SeparatorKind { Tab = 0, Comma, Custom };

// Which of the three fields a file line holds.
enum class ListFields { AllFields = 0, NameOnly, NameAndSize, NameAndDate };

// The encoding of the list lines: code page 932, or UTF-8 with every name
// kept as it is on disk.
enum class ListEncoding { ShiftJis = 0, Utf8 };

// The listing settings, with their values at every program start. Texts are
// code page 932 bytes. CustomSeparator is never empty when SeparatorKind is Custom.
struct ListingOptions {
    ListOrder Order = ListOrder::NameDateSize;
    SeparatorKind Separator = SeparatorKind::Tab;
    std::string CustomSeparator;
    ListFields Fields = ListFields::AllFields;
    bool PdfAfterList = false;
    bool FilterByExtension = false;
    std::string Extension = "exe";
    // The extensions as typed (UTF-8), kept when one of their characters has
    // no code page 932 form: names are then matched against these character
    // by character, since in Extension such a character became '?'.
    std::string ExtensionText;
    ListEncoding Encoding = ListEncoding::ShiftJis;
    // Files of each folder in the order folders are compared, rather than
    // the order the file system gives.
    bool SortFiles = false;

    // Filters beyond the extension; all off by default. Extension may name
    // several extensions separated by ';'.
    std::vector<std::string> NamePatterns;        // native globs; a file must match one
    std::vector<std::string> ExcludeNamePatterns; // native globs; a file matching one is left out
    std::optional<std::int64_t> MinSize, MaxSize; // bytes, both inclusive
    std::optional<std::time_t> NewerThan;         // modified at or after
    std::optional<std::time_t> OlderThan;         // modified before
    bool ListHidden = true;                       // names starting with '.'
    std::vector<std::string> ExcludedPaths;       // native folder paths left out with all below
    bool OneFileSystem = false;                   // no folder on another device

    // Folder totals on every folder line and a last line with the list's.
    bool Totals = false;
    // A checksum column: 0 none, 1 SHA-256, 2 XXH3-128 (ChecksumKind).
    int Checksum = 0;
};

} // namespace quillrow::listing
