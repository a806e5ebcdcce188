#include "platform/Directory.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace quillrow::platform {
namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
// O_NONBLOCK: neither a pipe nor a lease held by another program may block us.
constexpr int kFileFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
constexpr std::size_t kBufferSize = 32 * 1024;

EntryType TypeOf(unsigned char dType)
{
    switch (dType) {
    case DT_DIR: return EntryType::Folder;
    case DT_REG: return EntryType::Regular;
    case DT_LNK: return EntryType::Link;
    case DT_UNKNOWN: return EntryType::Unknown;
    default: return EntryType::Other;
    }
}

// Last-write time of the file opened at folderFd/name, or the errno of the
// failure.
int ModifiedByOpening(int folderFd, const char* name, int extraFlags, struct stat& opened)
{
    const int fd = ::openat(folderFd, name, kFileFlags | extraFlags);
    if (fd < 0)
        return errno;
    const int error = ::fstat(fd, &opened) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

FileFacts Undated(std::int64_t size, int error)
{
    return FileFacts{false, size, false, 0, error};
}

FileFacts Dated(std::int64_t size, const struct stat& st)
{
    return FileFacts{false, size, true, st.st_mtim.tv_sec};
}

// The date of a link is that of what it points to, read by opening it when it
// is a file or a folder. A link to a pipe or device is not opened (that could
// block or act on the device): its target's time is taken as opening would
// give it. A socket can never be opened, so a link to one has no date.
FileFacts LinkFacts(int folderFd, const char* name, std::int64_t ownSize)
{
    struct stat target {};
    if (::fstatat(folderFd, name, &target, 0) != 0)
        return Undated(ownSize, errno == ENOENT ? 0 : errno); // a dangling link is no failure
    if (S_ISSOCK(target.st_mode))
        return Undated(ownSize, 0);
    if (!S_ISREG(target.st_mode) && !S_ISDIR(target.st_mode))
        return Dated(ownSize, target);
    struct stat opened {};
    if (const int error = ModifiedByOpening(folderFd, name, 0, opened); error != 0)
        return Undated(ownSize, error);
    return Dated(ownSize, opened);
}

FileFacts FactsFromEntry(int folderFd, const char* name)
{
    struct stat own {};
    if (::fstatat(folderFd, name, &own, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? FileFacts{true, 0, false, 0} : Undated(0, errno);
    const std::int64_t size = own.st_size;
    if (S_ISLNK(own.st_mode))
        return LinkFacts(folderFd, name, size);
    if (!S_ISREG(own.st_mode))
        return Dated(size, own);
    struct stat opened {};
    if (const int error = ModifiedByOpening(folderFd, name, O_NOFOLLOW, opened); error != 0)
        return Undated(size, error);
    return Dated(size, opened);
}

} // namespace

Folder::Folder(int fd, int error) : fd_(fd), error_(error) {}

Folder::~Folder()
{
    if (fd_ >= 0)
        ::close(fd_);
}

Folder::Folder(Folder&& other) noexcept : fd_(std::exchange(other.fd_, -1)), error_(other.error_) {}

Folder& Folder::operator=(Folder&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        error_ = other.error_;
    }
    return *this;
}

Folder Folder::Open(const char* path)
{
    const int fd = ::open(path, kFolderFlags);
    // A start folder given relative to a current folder deeper than PATH_MAX
    // has a longer absolute path than the kernel takes in one call.
    if (fd < 0 && errno == ENAMETOOLONG)
        return OpenPath(path);
    return Folder(fd, fd < 0 ? errno : 0);
}

Folder Folder::OpenChild(int folderFd, const char* name)
{
    const int fd = ::openat(folderFd, name, kFolderFlags | O_NOFOLLOW);
    return Folder(fd, fd < 0 ? errno : 0);
}

Folder Folder::OpenPath(std::string_view path)
{
    // A path the kernel takes whole is opened in one call; a longer one is cut
    // at separators into pieces it does take.
    constexpr std::size_t kPieceMax = PATH_MAX - 1;
    Folder at;
    int atFd = AT_FDCWD;
    while (path.size() > kPieceMax) {
        const std::size_t cut = path.rfind('/', kPieceMax);
        if (cut == std::string_view::npos || cut == 0)
            return Folder(-1, ENAMETOOLONG);
        const std::string piece(path.substr(0, cut));
        const int fd = ::openat(atFd, piece.c_str(), kFolderFlags);
        if (fd < 0)
            return Folder(-1, errno);
        at = Folder(fd, 0);
        atFd = fd;
        path.remove_prefix(cut + 1);
    }
    return OpenChild(atFd, std::string(path).c_str());
}

EntryReader::EntryReader(int folderFd)
    : fd_(folderFd),
      buffer_(new char[kBufferSize]),
      done_(folderFd < 0)
{
}

EntryReader::~EntryReader() = default;

bool EntryReader::Fill()
{
    const ssize_t got = ::getdents64(fd_, buffer_.get(), kBufferSize);
    if (got <= 0) {
        if (got < 0)
            error_ = errno;
        done_ = true;
        return false;
    }
    length_ = got;
    offset_ = 0;
    return true;
}

bool EntryReader::Next(DirEntry& entry)
{
    while (!done_) {
        if (offset_ >= length_ && !Fill())
            return false;
        const auto* raw = reinterpret_cast<const struct dirent64*>(buffer_.get() + offset_);
        offset_ += raw->d_reclen;
        const char* name = raw->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        entry.Name = std::string_view(name, std::strlen(name));
        entry.Type = TypeOf(raw->d_type);
        return true;
    }
    return false;
}

EntryKind ClassifyEntry(int folderFd, const char* name, EntryType type)
{
    if (type != EntryType::Folder && type != EntryType::Unknown)
        return EntryKind::File;
    // The folder's own type byte is not enough: an entry that cannot be
    // examined (a folder readable without search permission) is a file.
    struct stat st {};
    if (::fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? EntryKind::Gone : EntryKind::File;
    return S_ISDIR(st.st_mode) ? EntryKind::Folder : EntryKind::File;
}

EntryKind EntryClassifier::Classify(const char* name, EntryType type)
{
    if (type == EntryType::Folder && searchable_)
        return EntryKind::Folder;
    const EntryKind kind = ClassifyEntry(fd_, name, type);
    if (kind == EntryKind::Folder)
        searchable_ = true;
    return kind;
}

FileFacts ReadFileFacts(int folderFd, const char* name, EntryType type)
{
    if (type == EntryType::Regular) {
        // The usual case: one open gives both the size and the date.
        struct stat opened {};
        const int fd = ::openat(folderFd, name, kFileFlags | O_NOFOLLOW);
        if (fd >= 0) {
            const bool ok = ::fstat(fd, &opened) == 0;
            ::close(fd);
            if (ok && S_ISREG(opened.st_mode))
                return Dated(opened.st_size, opened);
        } else if (errno == ENOENT) {
            return FileFacts{true, 0, false, 0};
        }
    }
    return FactsFromEntry(folderFd, name);
}

} // namespace quillrow::platform
