#pragma once

// The list as one self-contained HTML page: the folder tree, the files of the
// chosen folder, a search over every name, sorting by name, date and size.
// The page needs no network (its own content security policy forbids any
// request). The entries are packed into three blocks of bytes, each carried
// as base64 in HTML comments of 64 KiB (each piece complete in itself), the
// children of a hidden element whose "data-length" gives the bytes' length
// and "data-packing" how they are carried: "zlib" compressed, or "none" when
// compression would save under a quarter. A browser reads plain ASCII text
// in comments faster than in any other element, and far faster than a
// script or markup of the same size.
// The page decodes each block once into one typed array, with no object per
// file, turns only the names it shows or sorts into strings, and makes
// elements only for the rows in view, so a list of millions of files opens
// in a moment.
//
//   qr-head   UTF-8 texts, each ended by a NUL byte:
//               the start folder's path; when the list was made (ISO 8601);
//               per folder its file count in base 36, joined by ",";
//               with folder totals, per folder "files,bytes,all files,all
//               bytes" in base 36, joined by ";" (else empty);
//               per folder "parent/name/" (parent in base 36; the start
//               folder first, with no parent and no name);
//               the filters in force, as the text list's header names them
//               (empty when none)
//   qr-names  per file "name/" in UTF-8, in list order (the files of folder
//             0, then 1, ...)
//   qr-facts  per file in list order: an unsigned LEB128 number size * 2 +
//             (1 when the date is known), then when it is, the date minus
//             the previous known date of the list, in seconds, zigzag coded
//             as a LEB128 number
//
// A name never holds "/" or a NUL byte, so they can separate them.

#include "listing/ByteOutput.h"
#include "listing/EntryText.h"
#include "listing/ListFormat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quillrow::listing {

class HtmlIndexFormat : public EntrySink {
public:
    explicit HtmlIndexFormat(ByteOutput& out);

    void Begin(std::string_view startFolder, std::time_t made) override;
    void SetFilters(std::string_view filters) override { filters_ = Utf8Text(filters); }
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
    std::string HeadBlock() const;
    void AppendTotals(std::string& out) const;
    // Writes a script element of the page carrying bytes, compressed and in
    // base64.
    void WriteBlock(std::string_view id, std::string_view bytes);

    ByteOutput& out_;
    std::string startFolder_, madeText_, filters_;
    std::string folders_, names_, facts_;
    std::int64_t lastDate_ = 0;

    std::vector<std::uint32_t> fileCounts_;
    std::vector<std::int64_t> folderBytes_;
    std::vector<std::int64_t> parents_;
    bool showTotals_ = false;
    // The current folder and its ancestors up to the start folder; entries
    // come depth first, so a folder's ancestors are always on it.
    std::vector<OpenFolder> open_;
};

} // namespace quillrow::listing
