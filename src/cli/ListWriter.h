#pragma once

// The text view of the command line: the list lines go straight to a file
// descriptor, buffered, either as UTF-8 with LF (a terminal or pipe) or as
// the saved list file writes them (code page 932, CR LF after every line).

#include "listing/Hosts.h"

#include <string>
#include <string_view>

namespace quillrow::cli {

class ListWriter : public listing::TextView {
public:
    enum class Encoding { Utf8Lf, Cp932CrLf };

    // name: how errors name the destination.
    ListWriter(int fd, Encoding encoding, std::string name);

    void Clear() override;
    void AppendLine(std::string_view line) override;
    void AppendLines(const listing::LineList& lines) override;
    std::size_t LineCount() const override { return lines_; }
    void ClearModified() override {}
    void SetFileCountText(std::string_view text) override { fileCount_ = text; }
    void SetFolderCountText(std::string_view text) override { folderCount_ = text; }

    // Writes what is buffered; throws std::system_error naming the destination.
    void Flush();

    const std::string& FileCountText() const { return fileCount_; }
    const std::string& FolderCountText() const { return folderCount_; }

private:
    void Add(std::string_view line);

    int fd_;
    Encoding encoding_;
    std::string name_;
    std::string buffer_;
    std::size_t lines_ = 0;
    std::size_t written_ = 0;
    std::string fileCount_ = "0";
    std::string folderCount_ = "0";
};

} // namespace quillrow::cli
