#pragma once

// A saved list (or a folder listed on the spot) read back as what it says of
// each file: the folder, the name, and the facts the list holds. All texts
// are UTF-8; a name from a Shift-JIS list carries its '?' for characters
// Shift-JIS cannot hold.

#include "compare/TextStore.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quillrow::compare {

// A list that cannot be read at all; the message names the file and the cause.
class ListReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ListedFacts;

// What one list says of one file. A fact a list does not carry, or that it
// marks unreadable ("使用中（取得不可）"), is absent.
struct FileFacts {
    std::optional<std::int64_t> Size;
    // The date as the text list shows it ("yyyy/MM/dd H:mm:ss", two-second
    // resolution, local time), as seconds counted on the local calendar.
    std::optional<std::int64_t> LocalTime;
    // Seconds since the epoch, where the list records the time zone (CSV,
    // JSON Lines, a folder listed on the spot).
    std::optional<std::int64_t> UnixTime;
    std::string DateText; // as listed; empty when the list has no date
    std::string Checksum; // "algorithm:hex", empty when none

    ListedFacts View() const;
};

// FileFacts as a list holds them: the texts point into the list's TextStore.
struct ListedFacts {
    std::optional<std::int64_t> Size;
    std::optional<std::int64_t> LocalTime;
    std::optional<std::int64_t> UnixTime;
    std::string_view DateText;
    std::string_view Checksum;

    FileFacts Copy() const;
};

struct SnapshotFile {
    std::uint32_t Folder = 0; // index into ListSnapshot::Folders
    std::uint32_t Line = 0;   // line (or row) of the list, from 1; 0 for a folder
    std::string_view Name;    // in ListSnapshot::Texts
    ListedFacts Facts;
};

// A file line that more than one reading fits (its name holds the separator).
struct AmbiguousLine {
    std::uint32_t Folder = 0;
    std::uint32_t Line = 0;
    std::vector<std::string> Names; // the name under each reading
};

enum class SnapshotKind { Text, Csv, JsonLines, Folder };

struct ListSnapshot {
    std::string Source; // the file or folder as given, for messages
    SnapshotKind Kind = SnapshotKind::Text;
    std::string EncodingName; // "Shift-JIS", "UTF-8", ...
    // Names as Shift-JIS shows them: a character it cannot hold is '?'.
    bool NamesInShiftJis = false;
    // The start folder; absent when the list does not record it (CSV).
    std::optional<std::string> StartFolder;
    // Full paths of the folders the list names, in list order; files of the
    // start folder refer to the start folder's entry.
    std::vector<std::string> Folders;
    std::vector<SnapshotFile> Files;
    // What the names and fact texts of Files point into.
    TextStore Texts;
    std::vector<AmbiguousLine> Ambiguous;
    // Lines left out, each as "line N: why".
    std::vector<std::string> Notes;
    // Which facts the list carries at all.
    bool HasSizes = false;
    bool HasDates = false;
    bool HasChecksums = false;

    // The index of a folder, added at the end when new (list order).
    std::uint32_t FolderIndex(const std::string& path);
};

// A name or path as every format is compared: a CR or LF as '?', as the
// text list writes them (one name stays one line).
std::string NormaliseName(std::string text);

// "yyyy/MM/dd" or "yyyy/MM/dd H:mm:ss" as seconds on the local calendar;
// nothing for any other text.
std::optional<std::int64_t> ParseListDate(std::string_view text);

// The header label of a list in UTF-8: "検索指定ディレクトリ： ".
inline constexpr std::string_view kHeaderLabelUtf8 = "検索指定ディレクトリ： ";
// The date text of a file whose date could not be read, in UTF-8.
inline constexpr std::string_view kDateUnavailableUtf8 = "使用中（取得不可）";

} // namespace quillrow::compare
