#include "cli/ListWriter.h"

#include "listing/LineList.h"
#include "platform/CodePage.h"
#include "platform/RetryOnInterrupt.h"

#include <cerrno>
#include <system_error>
#include <unistd.h>

namespace quillrow::cli {
namespace {

constexpr std::size_t kFlushSize = 1 << 20;

bool IsAscii(std::string_view text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

ListWriter::ListWriter(int fd, std::string name)
    : fd_(fd),
      encoding_(Encoding::Utf8Lf),
      name_(std::move(name))
{
    buffer_.reserve(kFlushSize + 4096);
}

ListWriter::ListWriter(platform::OutputFile& file)
    : file_(&file),
      encoding_(Encoding::Cp932CrLf),
      name_(file.Path())
{
    buffer_.reserve(kFlushSize + 4096);
}

// The job clears the view only before its first line, so nothing has been
// written yet.
void ListWriter::Clear()
{
    buffer_.clear();
    lines_ = 0;
}

void ListWriter::Add(std::string_view line)
{
    if (encoding_ == Encoding::Cp932CrLf) {
        buffer_.append(line);
        buffer_.append("\r\n");
    } else if (encoding_ == Encoding::Utf8LinesLf) {
        buffer_.append(line);
        buffer_.push_back('\n');
    } else {
        if (IsAscii(line))
            buffer_.append(line);
        else
            buffer_.append(platform::Cp932ToUtf8(line));
        buffer_.push_back('\n');
    }
    ++lines_;
    if (buffer_.size() >= kFlushSize)
        Flush();
}

void ListWriter::AppendLine(std::string_view line)
{
    Add(line);
}

void ListWriter::AppendLines(const listing::LineList& lines)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        Add(lines[i]);
}

void ListWriter::Flush()
{
    if (file_ != nullptr) {
        file_->Write(buffer_);
        buffer_.clear();
        return;
    }
    std::size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t n = platform::RetryOnInterrupt(
            [&] { return ::write(fd_, buffer_.data() + done, buffer_.size() - done); });
        if (n < 0) {
            const int error = errno;
            buffer_.clear();
            throw std::system_error(error, std::generic_category(), name_);
        }
        done += static_cast<std::size_t>(n);
    }
    buffer_.clear();
}

} // namespace quillrow::cli
