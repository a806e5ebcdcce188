#include "report/ReportFile.h"

#include "platform/TemporaryFiles.h"
#include "report/ReportErrors.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quillrow::report {

namespace {

constexpr std::size_t kFlushSize = 1 << 18;

// The permissions a newly created file gets: 0666 less the umask.
mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

TReportFile::TReportFile(std::string fileName) : fileName_(std::move(fileName))
{
    struct stat st {};
    if (::stat(fileName_.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        Fail(EISDIR);
    }
    std::string name = fileName_ + ".tmp-XXXXXX";
    fd_ = platform::CreateTemporaryFile(name, O_CLOEXEC);
    if (fd_ < 0) {
        Fail(errno);
    }
    tempName_ = std::move(name);
    ::fchmod(fd_, NewFileMode());
    buffer_.reserve(kFlushSize);
}

TReportFile::~TReportFile()
{
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(tempName_.c_str());
    }
    platform::UnregisterTemporaryFile(tempName_);
}

void TReportFile::Write(std::string_view bytes)
{
    if (fd_ < 0) {
        Fail(EBADF);
    }
    position_ += static_cast<std::int64_t>(bytes.size());
    if (buffer_.size() + bytes.size() > kFlushSize) {
        Flush();
    }
    buffer_.append(bytes);
}

void TReportFile::Flush()
{
    std::size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    buffer_.clear();
}

void TReportFile::Commit()
{
    if (fd_ < 0) {
        Fail(EBADF);
    }
    Flush();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 || ::rename(tempName_.c_str(), fileName_.c_str()) != 0) {
        const int error = errno;
        ::unlink(tempName_.c_str());
        Fail(error);
    }
    platform::UnregisterTemporaryFile(tempName_);
}

void TReportFile::Fail(int errorNumber) const
{
    throw EFCreateError(fileName_, errorNumber);
}

} // namespace quillrow::report
