/*
 * Counts files and bytes per listed folder as entries arrive, then rolls the counts up through the
 * listed ancestors once the list is complete. FolderTotals does the counting and needs Finish
 * after the last Add. TotalsBuffer stores the list beside its FolderTotals, because a folder's
 * entry precedes its files and its sums are known only at the end; End then replays the stored
 * entries into the target with the sums attached.
 */
#include "listing/FolderTotals.h"

#include "listing/EntryStore.h"

#include <charconv>

namespace quillrow::listing {
namespace {

// The byte after the prefix is tested too, so "/a/bc" does not count as below "/a/b". The root is
// handled apart because it already ends in the slash that the test looks for.
bool IsBelow(std::string_view path, std::string_view folder)
{
    if (folder == "/")
        return path.size() > 1;
    return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

void AppendNumber(std::string& out, std::int64_t value)
{
    // The longest std::int64_t takes 20 characters with its sign, so the conversion always fits.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

} // namespace

void FolderTotals::Add(const ListEntry& entry)
{
    if (entry.What == ListEntry::Kind::Folder) {
        // folders_ and paths_ grow together: the same index means the same folder until Finish
        // clears the paths.
        folders_.emplace_back();
        paths_.emplace_back(entry.Folder);
        return;
    }
    if (entry.What != ListEntry::Kind::File)
        return;
    ++whole_.Files;
    whole_.Bytes += entry.Size;
    // Files of the start folder come before any folder entry.
    if (!folders_.empty() && entry.Folder == paths_.back()) {
        ++folders_.back().Files;
        folders_.back().Bytes += entry.Size;
    }
}

void FolderTotals::Finish()
{
    whole_.AllFiles = whole_.Files;
    whole_.AllBytes = whole_.Bytes;
    // Folders come depth first: the open ones are the current folder and its
    // listed ancestors; a folder's totals go to its nearest listed ancestor
    // when it is left.
    std::vector<std::size_t> open;
    auto close = [&] {
        const std::size_t done = open.back();
        open.pop_back();
        if (!open.empty()) {
            // With 2 files in /a and 3 in /a/b, leaving /a/b raises /a from 2 to 5. The folder
            // being left is complete by then, since those opened below it were closed first.
            folders_[open.back()].AllFiles += folders_[done].AllFiles;
            folders_[open.back()].AllBytes += folders_[done].AllBytes;
        }
    };
    for (std::size_t i = 0; i < folders_.size(); ++i) {
        while (!open.empty() && !IsBelow(paths_[i], paths_[open.back()]))
            close();
        folders_[i].AllFiles = folders_[i].Files;
        folders_[i].AllBytes = folders_[i].Bytes;
        open.push_back(i);
    }
    while (!open.empty())
        close();
    paths_.clear();
}

void FolderTotals::AppendText(std::string& line, const EntryTotals& totals,
                              std::string_view separator)
{
    for (const std::int64_t value :
         {totals.Files, totals.Bytes, totals.AllFiles, totals.AllBytes}) {
        line.append(separator);
        AppendNumber(line, value);
    }
}

struct TotalsBuffer::Kept {
    EntryStore Store;
    FolderTotals Totals;
};

TotalsBuffer::TotalsBuffer(EntrySink& target) : target_(target), kept_(std::make_unique<Kept>()) {}

// Defaulted here, where Kept is complete, as unique_ptr needs the full type to delete it.
TotalsBuffer::~TotalsBuffer() = default;

void TotalsBuffer::Begin(std::string_view startFolder, std::time_t made)
{
    kept_ = std::make_unique<Kept>();
    kept_->Store.Begin(startFolder, made);
}

void TotalsBuffer::Add(const ListEntry& entry)
{
    kept_->Store.Add(entry);
    kept_->Totals.Add(entry);
}

void TotalsBuffer::End()
{
    kept_->Store.End();
    kept_->Totals.Finish();
    // Replays the list into the target with each folder's totals.
    class WithTotals : public EntrySink {
    public:
        WithTotals(EntrySink& target, const FolderTotals& totals) : target_(target), totals_(totals)
        {
        }
        void Begin(std::string_view start, std::time_t made) override
        {
            start_ = start;
            target_.Begin(start, made);
        }
        void Add(const ListEntry& entry) override
        {
            ListEntry with = entry;
            // Replay keeps the order of the folder entries, so a running index finds the totals.
            // The pointer reaches into kept_, which must outlive the replay.
            if (entry.What == ListEntry::Kind::Folder)
                with.Totals = &totals_.Folders()[folder_++];
            target_.Add(with);
        }
        void End() override
        {
            ListEntry whole;
            whole.What = ListEntry::Kind::Totals;
            whole.Folder = start_;
            whole.Totals = &totals_.Whole();
            target_.Add(whole);
            target_.End();
        }

    private:
        EntrySink& target_;
        const FolderTotals& totals_;
        std::string start_;
        std::size_t folder_ = 0;
    } replay(target_, kept_->Totals);
    kept_->Store.Replay(replay);
    // kept_ is null from here on, so another Add needs a new Begin first.
    kept_.reset();
}

} // namespace quillrow::listing
