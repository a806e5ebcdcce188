#pragma once

// Two lists compared: files and folders added and removed, files changed
// (size, date, checksum where both lists have them), and optionally files
// moved to another folder. Paths are compared below each list's start
// folder, so a delivered folder compares with its received copy elsewhere.

#include "compare/ListSnapshot.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quillrow::compare {

enum class DifferenceKind { Added, Removed, Changed, Moved, Unsure };

// Which facts of a changed file differ.
enum ChangedFact : unsigned { KSizeChanged = 1, KDateChanged = 2, KChecksumChanged = 4 };

struct Difference {
    DifferenceKind Kind = DifferenceKind::Added;
    bool IsFolder = false;
    // The folder below the start folder ("" for the start folder itself); a
    // folder difference names the folder here and has no Name. A moved file:
    // its folder in the new list.
    std::string Folder;
    std::string Name;
    std::string OldFolder; // a moved file: its folder in the old list
    FileFacts Old, New;
    unsigned Changed = 0; // ChangedFact bits
    std::uint32_t OldLine = 0, NewLine = 0;
};

struct DifferenceCounts {
    std::size_t Added = 0, Removed = 0, Changed = 0, Moved = 0, Unsure = 0;
    std::size_t FoldersAdded = 0, FoldersRemoved = 0;
    std::size_t Unchanged = 0; // files in both lists, alike in what was compared
};

struct CompareOptions {
    bool DetectMoves = false;
};

struct ComparisonResult {
    std::string OldSource, NewSource;
    std::string OldStart, NewStart;             // the folders paths are taken below
    std::string OldDescription, NewDescription; // kind and encoding of each list
    // Grouped by folder in list order, files by name within a folder.
    std::vector<Difference> Differences;
    DifferenceCounts Counts;
    // The facts that could not be compared, each with why.
    std::vector<std::string> NotCompared;
    // Lines of either list that were left out, each naming its list.
    std::vector<std::string> Notes;

    bool Same() const { return Differences.empty(); }
};

ComparisonResult CompareLists(const ListSnapshot& oldList, const ListSnapshot& newList,
                              const CompareOptions& options = {});

// Orders folder paths below a start folder: component by component, so a
// folder's subtree follows it.
bool FolderPathLess(std::string_view a, std::string_view b);

} // namespace quillrow::compare
