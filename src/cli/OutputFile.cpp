/*
 * Replaces a file by renaming a finished temporary file over it. Two fields carry the state
 * between calls: fd_ is open while content can still be written, and temporary_ is non-empty while
 * there is a file to remove. Commit and Discard reset both as they go, so the destructor can call
 * Discard at any stage.
 */
#include "cli/OutputFile.h"

#include "platform/TemporaryFiles.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace quillrow::cli {
namespace {

[[noreturn]] void Fail(int error, const std::string& path)
{
    throw std::system_error(error, std::generic_category(), path);
}

// A link at the path is written through: its target is what gets replaced.
std::string Destination(const std::string& path)
{
    // If out.txt links to /srv/a.txt, this gives /srv/a.txt; renaming over out.txt would replace
    // the link instead.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* resolved = ::realpath(path.c_str(), nullptr)) {
            std::string target(resolved);
            std::free(resolved);
            return target;
        }
    }
    return path;
}

mode_t NewFileMode()
{
    // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives
    // 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

OutputFile::OutputFile(const std::string& path) : path_(path), destination_(Destination(path))
{
    struct stat existing {};
    mode_t mode = NewFileMode();
    if (::stat(destination_.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode))
            Fail(EISDIR, path_);
        // rename needs write permission on the folder only, so without this check a read-only file
        // would be replaced.
        if (::access(destination_.c_str(), W_OK) != 0)
            Fail(errno, path_);
        mode = existing.st_mode & 07777;
    }
    const auto slash = destination_.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : destination_.substr(0, slash + 1);
    const std::string base =
        slash == std::string::npos ? destination_ : destination_.substr(slash + 1);
    // Same folder, hence same file system, which rename requires: /srv/a.txt gives
    // /srv/.a.txt.XXXXXX.
    temporary_ = folder + "." + base + ".XXXXXX";
    fd_ = platform::CreateTemporaryFile(temporary_, O_CLOEXEC);
    if (fd_ < 0) {
        const int error = errno;
        temporary_.clear();
        Fail(error, path_);
    }
    ::fchmod(fd_, mode);
}

OutputFile::~OutputFile()
{
    Discard();
}

void OutputFile::Commit()
{
    if (fd_ < 0)
        Fail(EBADF, path_);
    if (::fdatasync(fd_) != 0 || ::close(fd_) != 0) {
        const int error = errno;
        fd_ = -1;
        Fail(error, path_);
    }
    fd_ = -1;
    if (::rename(temporary_.c_str(), destination_.c_str()) != 0)
        Fail(errno, path_);
    // Unregistered only after the rename, so a signal before it still removes the temporary file.
    platform::UnregisterTemporaryFile(temporary_);
    temporary_.clear();
}

void OutputFile::Discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        platform::UnregisterTemporaryFile(temporary_);
        temporary_.clear();
    }
}

} // namespace quillrow::cli
