#include "platform/OutputFile.h"

#include "platform/RetryOnInterrupt.h"
#include "platform/TemporaryFiles.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>
#include <vector>

namespace quillrow::platform {
namespace {

constexpr std::size_t kBufferSize = 1 << 16;
constexpr int kMaxLinks = 40; // as many as the kernel follows in one path

constexpr char kStickyLinkCause[] =
    "a link in a shared sticky folder that belongs to another user is not followed";
constexpr char kNoReaderCause[] = "no program is reading from this pipe";

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The kernel's rule for links in a sticky world-writable folder (a shared
// temporary folder): one is followed only when it belongs to the follower or
// to the folder's owner, so that nobody can plant a link there for another
// user's program to write through.
bool MayFollow(const std::string& link, const struct stat& linkStat)
{
    struct stat folder {};
    if (::stat(FolderOf(link).c_str(), &folder) != 0)
        return true;
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !shared || linkStat.st_uid == folder.st_uid || linkStat.st_uid == ::geteuid();
}

// Empty when the link cannot be read.
std::string ReadLink(const std::string& link, std::size_t size)
{
    std::vector<char> buffer(size + 2);
    const ssize_t n = ::readlink(link.c_str(), buffer.data(), buffer.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size())
        return {};
    return std::string(buffer.data(), static_cast<std::size_t>(n));
}

// Six letters or digits for a temporary name.
std::string RandomSuffix()
{
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[6] = {};
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        static unsigned counter = 0;
        const unsigned seed = static_cast<unsigned>(::getpid()) * 7919u + counter++;
        for (std::size_t i = 0; i < sizeof bytes; ++i)
            bytes[i] = static_cast<unsigned char>(seed >> (i * 5));
    }
    std::string suffix;
    for (const unsigned char byte : bytes)
        suffix.push_back(kLetters[byte % (sizeof kLetters - 1)]);
    return suffix;
}

// Where a temporary file goes that cannot go beside its target.
std::string TemporaryFolder()
{
    const char* fromEnvironment = std::getenv("TMPDIR");
    struct stat st {};
    if (fromEnvironment != nullptr && fromEnvironment[0] == '/' &&
        ::stat(fromEnvironment, &st) == 0 && S_ISDIR(st.st_mode))
        return fromEnvironment;
    return "/tmp";
}

// Writes all of data at offset; gives 0 or the errno.
int WriteAt(int fd, const char* data, std::size_t size, off_t offset)
{
    while (size > 0) {
        const ssize_t n = RetryOnInterrupt([&] { return ::pwrite(fd, data, size, offset); });
        if (n < 0)
            return errno;
        data += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
    return 0;
}

} // namespace

OutputFileError::OutputFileError(std::string path, int error, Stage stage, std::string cause)
    : std::runtime_error(path + ": " + (cause.empty() ? std::strerror(error) : cause)),
      path_(std::move(path)),
      error_(error),
      stage_(stage),
      cause_(cause.empty() ? std::strerror(error) : std::move(cause))
{
}

OutputFile::OutputFile(std::string path) : path_(std::move(path))
{
    buffer_.reserve(kBufferSize);
    Inspect();
}

OutputFile::~OutputFile()
{
    Discard();
}

void OutputFile::Fail(int error, OutputFileError::Stage stage, std::string cause) const
{
    throw OutputFileError(path_, error, stage, std::move(cause));
}

void OutputFile::Inspect()
{
    using enum OutputFileError::Stage;
    if (path_.empty())
        Fail(ENOENT, Create);
    // Follow the links by hand: their own folders decide whether they may be
    // followed, and the last one names the file that a rename must replace.
    std::string current = path_;
    for (int hops = 0;; ++hops) {
        struct stat own {};
        if (::lstat(current.c_str(), &own) != 0 || !S_ISLNK(own.st_mode))
            break;
        if (!MayFollow(current, own))
            Fail(EACCES, Create, kStickyLinkCause);
        if (hops == kMaxLinks)
            Fail(ELOOP, Create);
        std::string to = ReadLink(current, static_cast<std::size_t>(own.st_size));
        if (to.empty())
            break;
        current = to.front() == '/' ? to : FolderOf(current) + "/" + to;
    }
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0) {
        if (errno != ENOENT)
            Fail(errno, Create);
        kind_ = Kind::NewFile;
        target_ = current;
    } else if (S_ISDIR(st.st_mode)) {
        Fail(EISDIR, Create);
    } else {
        existing_ = st;
        struct stat named {};
        // A pipe or device, or a file that only a special link reaches (such
        // as /proc/self/fd/N of a deleted file), is written where it is.
        if (!S_ISREG(st.st_mode) || ::stat(current.c_str(), &named) != 0 ||
            named.st_dev != st.st_dev || named.st_ino != st.st_ino) {
            kind_ = Kind::Direct;
            target_ = path_;
            return;
        }
        target_ = current;
        if (::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0)
            Fail(errno, Create);
        kind_ = st.st_nlink > 1 ? Kind::RewriteInPlace : Kind::Replace;
    }
    folder_ = FolderOf(target_);
    CheckFolder();
}

// The temporary file (and the rename) need a folder the caller may write in;
// find out now rather than after the work that makes the content.
void OutputFile::CheckFolder()
{
    using enum OutputFileError::Stage;
    struct stat st {};
    if (::stat(folder_.c_str(), &st) != 0)
        Fail(errno, Create);
    if (!S_ISDIR(st.st_mode))
        Fail(ENOTDIR, Create);
    if (kind_ == Kind::NewFile)
        existing_ = st;
    temporaryFolder_ = folder_;
    if (::faccessat(AT_FDCWD, folder_.c_str(), W_OK | X_OK, AT_EACCESS) == 0)
        return;
    const int error = errno;
    // A file the caller may write, in a folder it may not add names to, is
    // written in place as a shell would write it; the content is made
    // complete first in a temporary file of the temporary folder.
    if (error != EACCES || kind_ == Kind::NewFile ||
        ::faccessat(AT_FDCWD, folder_.c_str(), X_OK, AT_EACCESS) != 0)
        Fail(error, Create);
    kind_ = Kind::RewriteInPlace;
    temporaryFolder_ = TemporaryFolder();
}

bool OutputFile::WouldWrite(const struct stat& st) const
{
    return kind_ != Kind::NewFile && existing_.st_dev == st.st_dev && existing_.st_ino == st.st_ino;
}

bool OutputFile::SameTargetAs(const OutputFile& other) const
{
    const bool isNew = kind_ == Kind::NewFile;
    if (isNew != (other.kind_ == Kind::NewFile))
        return false;
    // For new files existing_ describes their folders.
    return existing_.st_dev == other.existing_.st_dev &&
           existing_.st_ino == other.existing_.st_ino &&
           (!isNew || NameOf(target_) == NameOf(other.target_));
}

void OutputFile::Open()
{
    if (kind_ == Kind::Direct)
        OpenDirect();
    else
        OpenTemporary();
}

void OutputFile::OpenDirect()
{
    using enum OutputFileError::Stage;
    // Without O_NONBLOCK, opening a FIFO that nobody reads would wait forever.
    int flags = O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    if (S_ISREG(existing_.st_mode))
        flags |= O_TRUNC;
    fd_ = ::open(path_.c_str(), flags);
    if (fd_ < 0) {
        if (errno == ENXIO && S_ISFIFO(existing_.st_mode))
            Fail(ENXIO, Create, kNoReaderCause);
        Fail(errno, Create);
    }
    const int status = ::fcntl(fd_, F_GETFL);
    if (status != -1)
        ::fcntl(fd_, F_SETFL, status & ~O_NONBLOCK);
}

void OutputFile::OpenTemporary()
{
    // A short name, so that any name the target may have still fits. The
    // content is read back when the target is rewritten in place.
    const int access = kind_ == Kind::RewriteInPlace ? O_RDWR : O_WRONLY;
    const mode_t mode = kind_ == Kind::NewFile ? 0666 : 0600;
    const EndingSignalsHeld held; // no signal between creating and registering
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = temporaryFolder_ + "/.qr" + RandomSuffix();
        fd_ = ::open(name.c_str(), access | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd_ >= 0) {
            temporary_ = std::move(name);
            RegisterTemporaryFile(temporary_);
            return;
        }
        if (errno != EEXIST)
            Fail(errno, OutputFileError::Stage::Create);
    }
    Fail(EEXIST, OutputFileError::Stage::Create);
}

void OutputFile::Write(std::string_view bytes)
{
    if (fd_ < 0)
        Open();
    if (buffer_.size() + bytes.size() > kBufferSize)
        Flush();
    // A piece as large as the buffer goes out as it is, without a copy.
    if (bytes.size() >= kBufferSize) {
        if (const int error = WriteOut(bytes); error != 0)
            Fail(error, OutputFileError::Stage::Write);
        return;
    }
    buffer_.append(bytes);
}

void OutputFile::Flush()
{
    const int error = WriteOut(buffer_);
    buffer_.clear();
    if (error != 0)
        Fail(error, OutputFileError::Stage::Write);
}

int OutputFile::WriteOut(std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = RetryOnInterrupt(
            [&] { return ::write(fd_, bytes.data() + done, bytes.size() - done); });
        if (n < 0)
            return errno;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

void OutputFile::CloseChecked(int& fd, OutputFileError::Stage stage)
{
    const int closing = fd;
    fd = -1;
    if (::close(closing) != 0 && errno != EINTR)
        Fail(errno, stage);
}

void OutputFile::Commit()
{
    if (fd_ < 0)
        Open();
    // From here to the rename, a signal would otherwise find the content
    // complete but not yet in place.
    const EndingSignalsHeld held;
    Flush();
    switch (kind_) {
    case Kind::Direct: CloseChecked(fd_, OutputFileError::Stage::Write); return;
    case Kind::RewriteInPlace: RewriteTarget(); return;
    case Kind::NewFile:
    case Kind::Replace: PutInPlace(); return;
    }
}

void OutputFile::PutInPlace()
{
    using enum OutputFileError::Stage;
    if (kind_ == Kind::Replace) {
        // Owner first: changing it may clear the set-user-ID bits.
        if (::fchown(fd_, existing_.st_uid, existing_.st_gid) != 0) {
            [[maybe_unused]] const int groupOnly =
                ::fchown(fd_, static_cast<uid_t>(-1), existing_.st_gid);
        }
        ::fchmod(fd_, existing_.st_mode & 07777);
    }
    if (::fsync(fd_) != 0)
        Fail(errno, Write);
    CloseChecked(fd_, Write);
    if (::rename(temporary_.c_str(), target_.c_str()) != 0)
        Fail(errno, Create);
    UnregisterTemporaryFile(temporary_);
    temporary_.clear();
    // Make the rename itself durable; a folder that cannot be synced is no error.
    const int folder = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

// Every name of a hard-linked file sees the new content: the file itself is
// overwritten from the complete temporary copy, then cut to its length.
void OutputFile::RewriteTarget()
{
    using enum OutputFileError::Stage;
    int target = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (target < 0)
        Fail(errno, Create);
    // Room for the whole content first, where the file system can promise it:
    // a full disk then leaves the old content whole instead of half replaced.
    struct stat complete {};
    if (::fstat(fd_, &complete) == 0 && complete.st_size > 0 &&
        ::fallocate(target, FALLOC_FL_KEEP_SIZE, 0, complete.st_size) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS) {
        const int error = errno;
        ::close(target);
        Fail(error, Write);
    }
    std::string chunk(kBufferSize, '\0');
    off_t offset = 0;
    for (;;) {
        const ssize_t n =
            RetryOnInterrupt([&] { return ::pread(fd_, chunk.data(), chunk.size(), offset); });
        if (n == 0)
            break;
        const int error =
            n < 0 ? errno : WriteAt(target, chunk.data(), static_cast<std::size_t>(n), offset);
        if (error != 0) {
            ::close(target);
            Fail(error, Write);
        }
        offset += n;
    }
    if (::ftruncate(target, offset) != 0 || ::fsync(target) != 0) {
        const int error = errno;
        ::close(target);
        Fail(error, Write);
    }
    CloseChecked(target, Write);
    Discard();
}

void OutputFile::Discard() noexcept
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    buffer_.clear();
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        UnregisterTemporaryFile(temporary_);
        temporary_.clear();
    }
}

} // namespace quillrow::platform
