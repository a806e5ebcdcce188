/*
 * Compares two snapshots by merging sorted sequences. Comparer's constructor picks a root for each
 * list and prepares both: folder paths made relative, folders and files sorted. Run then merges
 * the folders, and within each folder the files by name, into differences; after that unsure
 * entries are marked, moves are joined and the counts taken. The prepared lists do not change
 * after the constructor, which lets two threads compare runs of folders with a Tally each. The
 * differences stay in folder order to the end.
 */
#include "compare/ListComparison.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <future>
#include <map>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

namespace quillrow::compare {
namespace {

const char* KindName(SnapshotKind kind)
{
    switch (kind) {
    case SnapshotKind::Text: return "text list";
    case SnapshotKind::Csv: return "CSV list";
    case SnapshotKind::JsonLines: return "JSON Lines list";
    case SnapshotKind::Folder: return "folder listed now";
    }
    return "";
}

std::string Describe(const ListSnapshot& list)
{
    return std::string(KindName(list.Kind)) + ", " + list.EncodingName;
}

// True for root itself and for what lies under it. The '/' required after the prefix keeps "/a/bc"
// from counting as below "/a/b".
bool Below(std::string_view path, std::string_view root)
{
    // "/" already ends in the separator, so the test below would look one character too far: for
    // "/a" it would find 'a'.
    if (root == "/")
        return path.starts_with('/');
    return path == root ||
           (path.starts_with(root) && path.size() > root.size() && path[root.size()] == '/');
}

// The folder a list's paths are taken below: its start folder; for a list
// that does not record it, the other list's start when every folder lies
// below it, else the folder all its folders share.
std::string RootOf(const ListSnapshot& list, const ListSnapshot& other)
{
    if (list.StartFolder)
        return *list.StartFolder;
    if (other.StartFolder &&
        std::all_of(list.Folders.begin(), list.Folders.end(),
                    [&](const auto& f) { return Below(f, *other.StartFolder); }))
        return *other.StartFolder;
    if (list.Folders.empty())
        return "/";
    // Starts with the first folder and cuts off a level until the next folder fits: "/data/a/x"
    // and "/data/b" go through "/data/a" to "/data". Paths that begin with '/' meet at "/" at the
    // latest.
    std::string common = list.Folders.front();
    for (const auto& folder : list.Folders) {
        while (!Below(folder, common)) {
            const auto slash = common.rfind('/');
            common = slash == 0 || slash == std::string::npos ? "/" : common.substr(0, slash);
        }
    }
    return common;
}

// "/data/a/x" below "/data" becomes "a/x", and the root itself the empty path. A path outside the
// root is kept whole.
std::string Relative(std::string_view path, std::string_view root)
{
    if (!Below(path, root))
        return std::string(path);
    if (path.size() == root.size())
        return {};
    return std::string(path.substr(root == "/" ? 1 : root.size() + 1));
}

// A UTF-8 text as a Shift-JIS list shows it.
std::string AsShiftJis(std::string_view text)
{
    return platform::Cp932ToUtf8(platform::Utf8ToCp932(text));
}

// One list made ready: folders below its root, names as compared, and its
// files by folder, in name order.
struct PreparedList {
    std::vector<std::string> Folders;       // relative
    // Filled only when names are converted; otherwise NameOf reads them from the snapshot.
    std::vector<std::string> Names;         // by file index
    std::vector<std::uint32_t> Order;       // file indices by folder, then name
    std::vector<std::uint32_t> FolderBegin; // into Order; one more than Folders
    std::vector<std::uint32_t> FolderOrder; // folder indices by FolderPathLess
};

// The sort and the merge both take names from here, so they agree on the order. The view lasts as
// long as prepared and list do.
std::string_view NameOf(const PreparedList& prepared, const ListSnapshot& list, std::uint32_t file)
{
    return prepared.Names.empty() ? list.Files[file].Name : std::string_view(prepared.Names[file]);
}

// Folders and files keep their snapshot indices, since SnapshotFile::Folder refers to them; the
// sorting is done on arrays of indices.
PreparedList Prepare(const ListSnapshot& list, const std::string& root, bool toShiftJis)
{
    PreparedList prepared;
    const auto convert = [toShiftJis](std::string_view text) {
        return toShiftJis ? AsShiftJis(text) : std::string(text);
    };
    prepared.Folders.reserve(list.Folders.size());
    for (const auto& folder : list.Folders)
        prepared.Folders.push_back(convert(Relative(folder, root)));
    if (toShiftJis) {
        prepared.Names.reserve(list.Files.size());
        for (const auto& file : list.Files)
            prepared.Names.push_back(convert(file.Name));
    }
    // Files by folder (a counting sort), then by name within each folder.
    prepared.FolderBegin.assign(list.Folders.size() + 1, 0);
    // Counts are written one place up, so that the running sum turns them into starts: folders
    // with 2, 0 and 3 files give 0, 2, 0, 3 and then 0, 2, 2, 5. The empty folder gets the empty
    // range from 2 to 2.
    for (const auto& file : list.Files)
        ++prepared.FolderBegin[file.Folder + 1];
    std::partial_sum(prepared.FolderBegin.begin(), prepared.FolderBegin.end(),
                     prepared.FolderBegin.begin());
    prepared.Order.resize(list.Files.size());
    // A second copy of the starts, to advance while files are placed; FolderBegin must keep its
    // values for the sort and the merge.
    std::vector<std::uint32_t> next(prepared.FolderBegin.begin(), prepared.FolderBegin.end() - 1);
    for (std::uint32_t i = 0; i < list.Files.size(); ++i)
        prepared.Order[next[list.Files[i].Folder]++] = i;
    // Folders in path order, a folder named twice in list order, for the
    // comparison to merge.
    prepared.FolderOrder.resize(prepared.Folders.size());
    std::iota(prepared.FolderOrder.begin(), prepared.FolderOrder.end(), 0u);
    // Folders can become equal here even when the list names them apart, as two characters without
    // a Shift-JIS form both turn into '?'. The stable sort keeps such folders in list order, which
    // UnitedFolders relies on for its first and last.
    std::stable_sort(prepared.FolderOrder.begin(), prepared.FolderOrder.end(),
                     [&](std::uint32_t a, std::uint32_t b) {
                         return FolderPathLess(prepared.Folders[a], prepared.Folders[b]);
                     });
    for (std::size_t f = 0; f < list.Folders.size(); ++f) {
        std::sort(prepared.Order.begin() + prepared.FolderBegin[f],
                  prepared.Order.begin() + prepared.FolderBegin[f + 1],
                  [&](std::uint32_t a, std::uint32_t b) {
                      return NameOf(prepared, list, a) < NameOf(prepared, list, b);
                  });
    }
    return prepared;
}

// What comparing a run of folders found: its differences in folder order,
// and the counts kept on the way.
struct Tally {
    std::vector<Difference> Differences;
    std::size_t Unchanged = 0;
    std::size_t UnreadableDates = 0; // files whose date one list could not read
    std::size_t OtherAlgorithm = 0;  // files whose checksums differ in algorithm

    void Add(Tally&& other)
    {
        Differences.insert(Differences.end(), std::make_move_iterator(other.Differences.begin()),
                           std::make_move_iterator(other.Differences.end()));
        Unchanged += other.Unchanged;
        UnreadableDates += other.UnreadableDates;
        OtherAlgorithm += other.OtherAlgorithm;
    }
};

// Below this many folders the comparison is not worth a second thread.
constexpr std::size_t kFoldersForTwoThreads = 256;

// Used once: the constructor prepares, Run compares and moves the result out. It holds references
// to both lists, which must outlive it.
class Comparer {
public:
    Comparer(const ListSnapshot& oldList, const ListSnapshot& newList,
             const CompareOptions& options)
        : old_(oldList),
          new_(newList),
          options_(options)
    {
        result_.OldSource = oldList.Source;
        result_.NewSource = newList.Source;
        result_.OldStart = RootOf(oldList, newList);
        result_.NewStart = RootOf(newList, oldList);
        result_.OldDescription = Describe(oldList);
        result_.NewDescription = Describe(newList);
        // A Shift-JIS list shows what it cannot hold as '?': the other list's
        // names are compared as Shift-JIS would show them.
        const bool shiftJis = oldList.NamesInShiftJis || newList.NamesInShiftJis;
        // The two lists are made ready side by side, each on a core.
        auto newPrepared = std::async(std::launch::async, [&] {
            // Only a list that is not Shift-JIS is converted, and only against one that is;
            // otherwise names are compared as they stand.
            return Prepare(newList, result_.NewStart, shiftJis && !newList.NamesInShiftJis);
        });
        oldPrepared_ = Prepare(oldList, result_.OldStart, shiftJis && !oldList.NamesInShiftJis);
        // Waits for the thread and rethrows what it threw. Until here the two sides write to
        // separate objects, so no lock is needed.
        newPrepared_ = newPrepared.get();
        if (oldList.NamesInShiftJis != newList.NamesInShiftJis)
            result_.Notes.push_back("names are compared as Shift-JIS shows them (a character "
                                    "without a Shift-JIS form as '?')");
    }

    ComparisonResult Run()
    {
        // The order matters: unsure files are marked before the search for moves, which then
        // passes them by. Counting comes last, as a move turns a removed and an added entry into
        // one and can add to tally_.
        NoteFacts();
        CompareFolders(UnitedFolders());
        MarkUnsure();
        if (options_.DetectMoves)
            FindMoves();
        Count();
        return std::move(result_);
    }

private:
    void NoteFacts()
    {
        const auto missing = [&](bool oldHas, bool newHas, const char* fact) {
            if (oldHas && newHas)
                return;
            std::string why = std::string(fact) + ": not in ";
            why += !oldHas && !newHas ? "either list"
                   : !oldHas          ? "the old list (" + old_.Source + ")"
                                      : "the new list (" + new_.Source + ")";
            result_.NotCompared.push_back(why);
        };
        missing(old_.HasSizes, new_.HasSizes, "size");
        missing(old_.HasDates, new_.HasDates, "date");
        missing(old_.HasChecksums, new_.HasChecksums, "checksum");
        for (const auto& note : old_.Notes)
            result_.Notes.push_back(old_.Source + ": " + note);
        for (const auto& note : new_.Notes)
            result_.Notes.push_back(new_.Source + ": " + note);
    }

    // Every folder either list names, in list order, with its index in each.
    struct UnitedFolder {
        std::string_view Path; // in oldPrepared_ or newPrepared_
        int Old = -1, New = -1;
    };

    // A merge of the two lists' folders in path order; a folder one list
    // names twice is taken at its first naming in the old list and its last
    // in the new.
    std::vector<UnitedFolder> UnitedFolders() const
    {
        const auto& oldOrder = oldPrepared_.FolderOrder;
        const auto& newOrder = newPrepared_.FolderOrder;
        const auto oldPath = [&](std::size_t i) -> std::string_view {
            return oldPrepared_.Folders[oldOrder[i]];
        };
        const auto newPath = [&](std::size_t j) -> std::string_view {
            return newPrepared_.Folders[newOrder[j]];
        };
        std::vector<UnitedFolder> folders;
        folders.reserve(std::max(oldOrder.size(), newOrder.size()));
        std::size_t i = 0, j = 0;
        while (i < oldOrder.size() || j < newOrder.size()) {
            // A side is taken when its path is not greater than the other's, so equal paths take
            // both. With "a", "c" against "b", "c" the rounds give "a" (old), "b" (new) and "c"
            // (both). At least one side is taken each round, which ends the loop.
            const bool takeOld = i < oldOrder.size() &&
                                 (j == newOrder.size() || !FolderPathLess(newPath(j), oldPath(i)));
            const bool takeNew = j < newOrder.size() &&
                                 (i == oldOrder.size() || !FolderPathLess(oldPath(i), newPath(j)));
            UnitedFolder folder;
            folder.Path = takeOld ? oldPath(i) : newPath(j);
            if (takeOld) {
                folder.Old = static_cast<int>(oldOrder[i]);
                // Steps past repeats of the path, or the next round would report the folder again.
                // Old stays at the first index; the loop below overwrites New up to the last.
                while (i < oldOrder.size() && oldPath(i) == folder.Path)
                    ++i;
            }
            if (takeNew)
                while (j < newOrder.size() && newPath(j) == folder.Path)
                    folder.New = static_cast<int>(newOrder[j++]);
            folders.push_back(folder);
        }
        return folders;
    }

    static std::string_view NameIn(const PreparedList& prepared, const ListSnapshot& list,
                                   std::uint32_t file)
    {
        return NameOf(prepared, list, file);
    }

    // The first half of the folders here, the second on another thread;
    // their differences joined in order.
    void CompareFolders(const std::vector<UnitedFolder>& folders)
    {
        const auto compareRun = [this, &folders](std::size_t begin, std::size_t end) {
            Tally tally;
            for (std::size_t i = begin; i < end; ++i)
                CompareFolder(folders[i], tally);
            return tally;
        };
        // 255 folders are compared here in full; 256 are split into 128 and 128.
        const std::size_t middle =
            folders.size() < kFoldersForTwoThreads ? folders.size() : folders.size() / 2;
        // Gives second something to fetch when there is no second half: the deferred call then
        // runs over an empty range. Otherwise it is replaced before it has run.
        auto second = std::async(std::launch::deferred, compareRun, middle, folders.size());
        if (middle < folders.size())
            second = std::async(std::launch::async, compareRun, middle, folders.size());
        // Each run writes to its own Tally and CompareFolder is const, so the threads share
        // nothing that they change.
        Tally first = compareRun(0, middle);
        first.Add(second.get());
        tally_.Add(std::move(first));
        result_.Differences = std::move(tally_.Differences);
        result_.Counts.Unchanged = tally_.Unchanged;
    }

    void CompareFolder(const UnitedFolder& folder, Tally& tally) const
    {
        // The empty path is the root itself, which is not reported as added or removed. A folder's
        // own entry comes before those of its files.
        if (!folder.Path.empty() && (folder.Old < 0 || folder.New < 0)) {
            Difference difference;
            difference.Kind = folder.Old < 0 ? DifferenceKind::Added : DifferenceKind::Removed;
            difference.IsFolder = true;
            difference.Folder = folder.Path;
            tally.Differences.push_back(std::move(difference));
        }
        const auto range = [](const PreparedList& prepared, int index) {
            // A list without the folder gives an empty range, so the files of the other side come
            // out one by one as added or removed.
            if (index < 0)
                return std::pair<std::size_t, std::size_t>(0, 0);
            return std::pair<std::size_t, std::size_t>(prepared.FolderBegin[index],
                                                       prepared.FolderBegin[index + 1]);
        };
        auto [o, oldEnd] = range(oldPrepared_, folder.Old);
        auto [n, newEnd] = range(newPrepared_, folder.New);
        while (o < oldEnd || n < newEnd) {
            const std::uint32_t oldFile = o < oldEnd ? oldPrepared_.Order[o] : 0;
            const std::uint32_t newFile = n < newEnd ? newPrepared_.Order[n] : 0;
            const int order = o == oldEnd   ? 1
                              : n == newEnd ? -1
                                            : NameIn(oldPrepared_, old_, oldFile)
                                                  .compare(NameIn(newPrepared_, new_, newFile));
            // A name smaller on the old side cannot follow on the new side, as both are sorted, so
            // the file is removed. Of two old files named alike against one new, the first is
            // paired and the second is removed.
            if (order < 0) {
                Removed(folder.Path, oldFile, tally);
                ++o;
            } else if (order > 0) {
                Added(folder.Path, newFile, tally);
                ++n;
            } else {
                Both(folder.Path, oldFile, newFile, tally);
                ++o;
                ++n;
            }
        }
    }

    void Removed(std::string_view folder, std::uint32_t file, Tally& tally) const
    {
        Difference difference;
        difference.Kind = DifferenceKind::Removed;
        difference.Folder = folder;
        // The name as compared: where this list was converted, it can hold '?' in place of a
        // character.
        difference.Name = NameIn(oldPrepared_, old_, file);
        difference.Old = old_.Files[file].Facts.Copy();
        difference.OldLine = old_.Files[file].Line;
        tally.Differences.push_back(std::move(difference));
    }

    void Added(std::string_view folder, std::uint32_t file, Tally& tally) const
    {
        Difference difference;
        difference.Kind = DifferenceKind::Added;
        difference.Folder = folder;
        difference.Name = NameIn(newPrepared_, new_, file);
        difference.New = new_.Files[file].Facts.Copy();
        difference.NewLine = new_.Files[file].Line;
        tally.Differences.push_back(std::move(difference));
    }

    void Both(std::string_view folder, std::uint32_t oldFile, std::uint32_t newFile,
              Tally& tally) const
    {
        const ListedFacts& before = old_.Files[oldFile].Facts;
        const ListedFacts& after = new_.Files[newFile].Facts;
        const unsigned changed = ChangedFacts(before, after, tally);
        if (changed == 0) {
            ++tally.Unchanged;
            return;
        }
        Difference difference;
        difference.Kind = DifferenceKind::Changed;
        difference.Folder = folder;
        difference.Name = NameIn(oldPrepared_, old_, oldFile);
        difference.Old = before.Copy();
        difference.New = after.Copy();
        difference.Changed = changed;
        difference.OldLine = old_.Files[oldFile].Line;
        difference.NewLine = new_.Files[newFile].Line;
        tally.Differences.push_back(std::move(difference));
    }

    // Gives the changed facts as bits. A fact that one side lacks is not a change: sizes 10 and 12
    // with no date on one side give KSizeChanged alone. FindMoves uses the same test, where 0
    // means that nothing speaks against a match.
    unsigned ChangedFacts(const ListedFacts& before, const ListedFacts& after, Tally& tally) const
    {
        unsigned changed = 0;
        if (before.Size && after.Size && *before.Size != *after.Size)
            changed |= KSizeChanged;
        // Times are compared in kind: exact with exact, else local with local. When neither pair
        // is complete, though both lists have dates, the file is counted instead.
        if (before.UnixTime && after.UnixTime) {
            if (*before.UnixTime != *after.UnixTime)
                changed |= KDateChanged;
        } else if (before.LocalTime && after.LocalTime) {
            if (*before.LocalTime != *after.LocalTime)
                changed |= KDateChanged;
        } else if (old_.HasDates && new_.HasDates) {
            ++tally.UnreadableDates;
        }
        if (!before.Checksum.empty() && !after.Checksum.empty()) {
            // "sha256:ab" and "xxh128:cd" differ before the colon, so their values say nothing
            // about the content: the file is counted, and no change is set.
            const auto algorithm = [](std::string_view c) { return c.substr(0, c.find(':')); };
            if (algorithm(before.Checksum) != algorithm(after.Checksum))
                ++tally.OtherAlgorithm;
            else if (before.Checksum != after.Checksum)
                changed |= KChecksumChanged;
        }
        return changed;
    }

    // An added or removed file whose name one reading of an ambiguous line of
    // the other list gives may be that line's file: it is neither.
    void MarkUnsure()
    {
        const auto candidates = [](const ListSnapshot& list, const PreparedList& prepared) {
            std::unordered_set<std::string> names;
            for (const auto& line : list.Ambiguous)
                for (const auto& name : line.Names)
                    names.insert(prepared.Folders[line.Folder] + '/' + name);
            return names;
        };
        const auto inOld = candidates(old_, oldPrepared_);
        const auto inNew = candidates(new_, newPrepared_);
        for (auto& difference : result_.Differences) {
            if (difference.IsFolder)
                continue;
            const std::string key = difference.Folder + '/' + difference.Name;
            // The list that lacks the file is the one searched: the old one for an added file, the
            // new one for a removed.
            if ((difference.Kind == DifferenceKind::Added && inOld.count(key) != 0) ||
                (difference.Kind == DifferenceKind::Removed && inNew.count(key) != 0))
                difference.Kind = DifferenceKind::Unsure;
        }
    }

    // A removed file and an added file of the same name and facts in another
    // folder are one file moved.
    void FindMoves()
    {
        // Removed files by name, as indices into Differences. The vector keeps its size until the
        // search is over, so indices and references into it hold.
        std::unordered_multimap<std::string, std::size_t> removed;
        for (std::size_t i = 0; i < result_.Differences.size(); ++i) {
            const auto& difference = result_.Differences[i];
            if (!difference.IsFolder && difference.Kind == DifferenceKind::Removed)
                removed.emplace(difference.Name, i);
        }
        std::vector<bool> gone(result_.Differences.size(), false);
        for (auto& added : result_.Differences) {
            if (added.IsFolder || added.Kind != DifferenceKind::Added)
                continue;
            auto [it, end] = removed.equal_range(added.Name);
            for (; it != end; ++it) {
                const Difference& from = result_.Differences[it->second];
                // The first removed file without a contradicting fact is taken; which of several
                // comes first is up to the map.
                if (ChangedFacts(from.Old.View(), added.New.View(), tally_) == 0)
                    break;
            }
            if (it == end)
                continue;
            const Difference& from = result_.Differences[it->second];
            added.Kind = DifferenceKind::Moved;
            added.OldFolder = from.Folder;
            added.Old = from.Old;
            added.OldLine = from.OldLine;
            // Marked before the erase, which ends the iterator. The erase keeps a removed file
            // from being used twice: with one removed and two added files of a name, the second
            // stays added.
            gone[it->second] = true;
            removed.erase(it);
        }
        // Closes the gaps and keeps the order: with entry 1 of 0, 1, 2 gone, entry 2 moves to
        // place 1 and the size becomes 2. The test on kept avoids moving an entry onto itself.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < result_.Differences.size(); ++i) {
            if (gone[i])
                continue;
            if (kept != i)
                result_.Differences[kept] = std::move(result_.Differences[i]);
            ++kept;
        }
        result_.Differences.resize(kept);
    }

    void Count()
    {
        // Unchanged is already set by CompareFolders, as unchanged files leave no entry to count
        // here.
        auto& counts = result_.Counts;
        for (const auto& difference : result_.Differences) {
            switch (difference.Kind) {
            case DifferenceKind::Added:
                ++(difference.IsFolder ? counts.FoldersAdded : counts.Added);
                break;
            case DifferenceKind::Removed:
                ++(difference.IsFolder ? counts.FoldersRemoved : counts.Removed);
                break;
            case DifferenceKind::Changed: ++counts.Changed; break;
            case DifferenceKind::Moved: ++counts.Moved; break;
            case DifferenceKind::Unsure: ++counts.Unsure; break;
            }
        }
        if (tally_.UnreadableDates > 0)
            result_.NotCompared.push_back("date: of " + std::to_string(tally_.UnreadableDates) +
                                          " files, unreadable in one list");
        if (tally_.OtherAlgorithm > 0)
            result_.NotCompared.push_back("checksum: of " + std::to_string(tally_.OtherAlgorithm) +
                                          " files, made by different algorithms");
    }

    const ListSnapshot& old_;
    const ListSnapshot& new_;
    CompareOptions options_;
    PreparedList oldPrepared_, newPrepared_;
    ComparisonResult result_;
    // The counts of both halves and of the search for moves.
    Tally tally_;
};

} // namespace

bool FolderPathLess(std::string_view a, std::string_view b)
{
    // '/' first, so "a/b" comes before "a b" and a subtree follows its folder.
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (a[i] == b[i])
            continue;
        // Plain byte order has the space (0x20) before '/' (0x2F) and would put "a b" between "a"
        // and "a/b".
        if (a[i] == '/')
            return true;
        if (b[i] == '/')
            return false;
        // Bytes of UTF-8 above 0x7F are negative where char is signed; the cast sorts them after
        // ASCII.
        return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
    }
    // No byte differs in the common part, so the shorter comes first, as "a" before "a/b"; equal
    // paths give false.
    return a.size() < b.size();
}

ComparisonResult CompareLists(const ListSnapshot& oldList, const ListSnapshot& newList,
                              const CompareOptions& options)
{
    return Comparer(oldList, newList, options).Run();
}

} // namespace quillrow::compare
