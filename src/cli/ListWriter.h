#pragma once

// The text view of the command line: the list lines go, buffered, either to
// standard output as UTF-8 with LF, or to the list file as the window's Save
// writes it (code page 932, CR LF after every line).

#include "listing/ByteOutput.h"
#include "listing/Hosts.h"
#include "platform/OutputFile.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace quillrow::cli {

class ListWriter : public listing::TextView {
public:
    enum class Encoding { Utf8Lf, Cp932CrLf, Utf8LinesLf };

    // Writes to a file descriptor as UTF-8 with LF; name: how errors name it.
    ListWriter(int fd, std::string name);
    // Writes to the list file as code page 932 with CR LF.
    explicit ListWriter(platform::OutputFile& file);

    // The lines come as UTF-8 (a UTF-8 list): written as they are, each
    // followed by LF, to standard output and to the list file alike.
    void TakeUtf8Lines() { encoding_ = Encoding::Utf8LinesLf; }

    void Clear() override;
    void AppendLine(std::string_view line) override;
    void AppendLines(const listing::LineList& lines) override;
    std::size_t LineCount() const override { return lines_; }
    void ClearModified() override {}
    void SetFileCountText(std::string_view text) override { fileCount_ = text; }
    void SetFolderCountText(std::string_view text) override { folderCount_ = text; }

    // Writes what is buffered; throws std::system_error or
    // platform::OutputFileError naming the destination.
    void Flush();

    const std::string& FileCountText() const { return fileCount_; }
    const std::string& FolderCountText() const { return folderCount_; }

private:
    void Add(std::string_view line);

    int fd_ = -1;
    platform::OutputFile* file_ = nullptr;
    Encoding encoding_;
    std::string name_;
    std::string buffer_;
    std::size_t lines_ = 0;
    std::string fileCount_ = "0";
    std::string folderCount_ = "0";
};

// A text view that keeps nothing, for runs that write another format.
class DiscardingView : public listing::TextView {
public:
    void Clear() override {}
    void AppendLine(std::string_view) override { ++lines_; }
    void AppendLines(const listing::LineList& lines) override;
    std::size_t LineCount() const override { return lines_; }
    void ClearModified() override {}
    void SetFileCountText(std::string_view) override {}
    void SetFolderCountText(std::string_view) override {}

private:
    std::size_t lines_ = 0;
};

// Where a data format's bytes go: straight to a descriptor (standard
// output), or to the list file by way of an unnamed temporary file, since
// the list file's own temporary file may lie in the tree being walked, and
// would then be listed.
class FormatDestination : public listing::ByteOutput {
public:
    // name: how errors name the descriptor.
    FormatDestination(int fd, std::string name);
    // Throws std::system_error when no temporary file can be made.
    explicit FormatDestination(platform::OutputFile& file);
    ~FormatDestination() override;
    FormatDestination(const FormatDestination&) = delete;
    FormatDestination& operator=(const FormatDestination&) = delete;

    void Write(std::string_view bytes) override;
    // Hands what was written to the list file (the caller commits it).
    void Finish();

private:
    int fd_ = -1;
    std::string name_;
    platform::OutputFile* file_ = nullptr;
    std::FILE* spool_ = nullptr;
};

} // namespace quillrow::cli
