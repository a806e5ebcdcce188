/*
 * Bytes of a list leave the program here by one of two routes. Text lines gather in ListWriter's
 * buffer and go out in large blocks, while a data format's bytes pass through FormatDestination,
 * which writes them at once or spools them until Finish copies them to the list file. No
 * destructor writes what is still pending, so a caller has to end with Flush or Finish, and only
 * then commit the file.
 */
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

// write may take fewer bytes than it is offered: of 10000 bytes, a first call that takes 4096
// leaves done at 4096, and the next one offers the other 5904.
void WriteAll(int fd, std::string_view bytes, const std::string& name)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = platform::RetryOnInterrupt(
            [&] { return ::write(fd, bytes.data() + done, bytes.size() - done); });
        if (n < 0)
            throw std::system_error(errno, std::generic_category(), name);
        done += static_cast<std::size_t>(n);
    }
}

// The cast matters where char is signed: there a byte such as 0x82 is negative and would pass as
// ASCII.
bool IsAscii(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

ListWriter::ListWriter(int fd, std::string name)
    : fd_(fd),
      encoding_(Encoding::Utf8Lf),
      name_(std::move(name))
{
    // The 4096 spare bytes take the line that crosses the threshold, since Add tests the size only
    // after appending.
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

// Ends the line as the encoding asks: "ab" takes 4 bytes with CR LF and 3 with LF. The line itself
// must not bring an ending.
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
    // Tested after a whole line, so a block handed on ends at a line end.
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
            // errno is saved before other calls can change it. The buffer is dropped because part
            // of it may already be out, and a later Flush would write that part twice.
            const int error = errno;
            buffer_.clear();
            throw std::system_error(error, std::generic_category(), name_);
        }
        done += static_cast<std::size_t>(n);
    }
    buffer_.clear();
}

void DiscardingView::AppendLines(const listing::LineList& lines)
{
    // Counted although dropped, so that LineCount still tells how many lines came.
    lines_ += lines.size();
}

FormatDestination::FormatDestination(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}

// A spool_ that is not null is what sends Write and Finish by way of the temporary file; the
// descriptor constructor leaves it null.
FormatDestination::FormatDestination(platform::OutputFile& file)
    : name_(file.Path()),
      file_(&file),
      spool_(std::tmpfile())
{
    if (spool_ == nullptr)
        throw std::system_error(errno, std::generic_category(),
                                file.Path() + ": temporary file for the list");
}

FormatDestination::~FormatDestination()
{
    if (spool_ != nullptr)
        std::fclose(spool_);
}

void FormatDestination::Write(std::string_view bytes)
{
    if (spool_ == nullptr) {
        WriteAll(fd_, bytes, name_);
        return;
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), spool_) != bytes.size())
        throw std::system_error(errno, std::generic_category(),
                                name_ + ": temporary file for the list");
}

// Call it once, after the last Write. For a descriptor there is nothing left to do.
void FormatDestination::Finish()
{
    if (spool_ == nullptr)
        return;
    // Flushing first brings out a failed write, such as a full disk, before the list file gets its
    // first byte; the seek is also what allows reading after writing.
    if (std::fflush(spool_) != 0 || std::fseek(spool_, 0, SEEK_SET) != 0)
        throw std::system_error(errno, std::generic_category(),
                                name_ + ": temporary file for the list");
    std::string chunk(std::size_t{1} << 20, '\0');
    for (;;) {
        const std::size_t n = std::fread(chunk.data(), 1, chunk.size(), spool_);
        if (n > 0)
            file_->Write(std::string_view(chunk.data(), n));
        // A short read is the end or an error: 2.5 MiB ends with the third read, exactly 2 MiB
        // with a third read of 0 bytes.
        if (n < chunk.size())
            break;
    }
    // fread's count alone can't tell an error from the end. The list file may hold part of the
    // list by now, and the exception keeps the caller from committing it.
    if (std::ferror(spool_))
        throw std::system_error(EIO, std::generic_category(),
                                name_ + ": temporary file for the list");
}

} // namespace quillrow::cli
