#pragma once

// The lines of a directory list: the header, folder lines (a full path alone)
// and file lines (for each printed field, the separator and the field text).

#include "listing/ListingOptions.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quillrow::listing {

// One listed file. Texts are code page 932 bytes.
struct FileEntry {
    std::string Name;
    std::int64_t Size = 0;
    std::string DateText;
};

// The separator text that the options select.
std::string SeparatorText(const ListingOptions& options);

// The file line layout of a run, worked out once from the options. Lines
// are in the options' encoding; the name and date given are already so.
class LineLayout {
public:
    enum class Field { Name, Date, Size };

    explicit LineLayout(const ListingOptions& options);

    // Appends the line of one file to out.
    void Append(std::string& out, std::string_view name, std::int64_t size,
                std::string_view dateText) const;

    // The separator in the list's encoding.
    const std::string& Separator() const { return separator_; }

    // Whether the layout prints the date at all.
    bool PrintsDate() const;

    // The fields a file line prints, in their order.
    std::span<const Field> PrintedFields() const { return {fields_.data(), count_}; }

private:
    std::string separator_;
    std::array<Field, 3> fields_{};
    std::size_t count_ = 0;
};

std::string FormatFileLine(const FileEntry& entry, const ListingOptions& options);

// "検索指定ディレクトリ： " followed by the start folder as the folder tree
// shows it, given in the list's encoding.
std::string HeaderLine(std::string_view startFolder,
                       ListEncoding encoding = ListEncoding::ShiftJis);

} // namespace quillrow::listing
