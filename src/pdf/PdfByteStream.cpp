#include "pdf/PdfByteStream.h"

#include "pdf/PdfExceptions.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace quillrow::pdf {
namespace {

constexpr std::size_t kFlushSize = 1 << 16;

std::filesystem::path TemporaryBeside(const std::filesystem::path& path)
{
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temp = path;
    temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    return temp;
}

} // namespace

TPdfFileStream::TPdfFileStream(std::filesystem::path path) : path_(std::move(path))
{
    // A directory or a missing parent would only fail later, at rename time,
    // with a less helpful cause; check the target's kind up front.
    std::error_code ec;
    if (std::filesystem::is_directory(path_, ec))
        Fail("cannot create", EISDIR);
    tempPath_ = TemporaryBeside(path_);
    fd_ = ::open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0)
        Fail("cannot create", errno);
    buffer_.reserve(kFlushSize);
}

TPdfFileStream::~TPdfFileStream()
{
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(tempPath_.c_str());
    }
}

void TPdfFileStream::Write(std::string_view bytes)
{
    if (fd_ < 0)
        Fail("cannot write after closing", EBADF);
    buffer_.append(bytes);
    position_ += static_cast<std::int64_t>(bytes.size());
    if (buffer_.size() >= kFlushSize)
        Flush();
}

void TPdfFileStream::Flush()
{
    std::size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail("cannot write", errno);
        }
        done += static_cast<std::size_t>(n);
    }
    buffer_.clear();
}

void TPdfFileStream::Commit()
{
    if (fd_ < 0)
        Fail("cannot write after closing", EBADF);
    Flush();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(tempPath_.c_str());
        Fail("cannot write", error);
    }
    if (std::rename(tempPath_.c_str(), path_.c_str()) != 0) {
        const int error = errno;
        ::unlink(tempPath_.c_str());
        Fail("cannot create", error);
    }
}

void TPdfFileStream::Fail(const std::string& what, int error) const
{
    throw EPdfError(what + " " + path_.string() + ": " + std::strerror(error));
}

} // namespace quillrow::pdf
