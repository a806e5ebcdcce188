#pragma once

// The list as one self-contained HTML page: the folder tree, the files of the
// chosen folder, a search over every name, sorting by name, date and size.
// The page needs no network (its own content security policy forbids any
// request). The entries are packed into a few strings of the page's script
// rather than one element per file, and the page makes elements only for the
// rows in view, so a list of millions of files stays quick:
//
//   root  the start folder's path; made  when the list was made
//   F  per folder "parent/name/" (parent in base 36; the start folder first,
//      with no parent and no name)
//   C  per folder its file count in base 36, joined by ","
//   N  per file "name/", in list order (the files of folder 0, then 1, ...)
//   M  per file "size,mtime/" in base 36 (mtime empty when unreadable)
//   T  with folder totals: per folder "files,bytes,all files,all bytes" in
//      base 36, joined by ";"
//
// A name never holds "/", so "/" can separate them.

#include "listing/ByteOutput.h"
#include "listing/ListFormat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quillrow::listing {

class HtmlIndexFormat : public EntrySink {
public:
    explicit HtmlIndexFormat(ByteOutput& out);

    void Begin(std::string_view startFolder, std::time_t made) override;
    void Add(const ListEntry& entry) override;
    void End() override;
    bool WantsTextLines() const override { return false; }

private:
    struct OpenFolder {
        std::string Path; // native
        std::uint32_t Index;
    };

    void EnterFolder(std::string_view path);
    std::uint32_t AddFolder(std::int64_t parent, std::string_view name);

    ByteOutput& out_;
    std::string startFolder_, madeText_;
    std::string folders_, names_, facts_;
    void AppendTotals(std::string& out) const;

    std::vector<std::uint32_t> fileCounts_;
    std::vector<std::int64_t> folderBytes_;
    std::vector<std::int64_t> parents_;
    bool showTotals_ = false;
    // The current folder and its ancestors up to the start folder; entries
    // come depth first, so a folder's ancestors are always on it.
    std::vector<OpenFolder> open_;
};

} // namespace quillrow::listing
