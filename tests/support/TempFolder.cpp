#include "support/TempFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace quillrow::testing {
namespace {

// The entries of the open folder fd, each with whether it is a folder.
std::vector<std::pair<std::string, bool>> EntriesOf(int fd)
{
    std::vector<std::pair<std::string, bool>> entries;
    const int copy = ::dup(fd);
    DIR* dir = copy < 0 ? nullptr : ::fdopendir(copy);
    if (dir == nullptr) {
        if (copy >= 0)
            ::close(copy);
        return entries;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st {};
        const bool folder =
            ::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        entries.emplace_back(name, folder);
    }
    ::closedir(dir);
    return entries;
}

// Removes everything below the open folder fd, through folder descriptors so
// that neither depth beyond PATH_MAX nor permissions a test took away stop it.
void RemoveBelow(int fd)
{
    ::fchmod(fd, 0700);
    for (const auto& [name, folder] : EntriesOf(fd)) {
        if (folder) {
            ::fchmodat(fd, name.c_str(), 0700, 0);
            const int child =
                ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child >= 0) {
                RemoveBelow(child);
                ::close(child);
            }
        }
        ::unlinkat(fd, name.c_str(), folder ? AT_REMOVEDIR : 0);
    }
}

} // namespace

TempFolder::TempFolder()
{
    // Letters only: the name comes back unchanged from a PDF reader.
    std::string pattern = (std::filesystem::temp_directory_path() / "quillrowXXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder in " + pattern);
    root_ = pattern;
    // Open to all, so that a program run as "nobody" can walk what a test makes.
    ::chmod(root_.c_str(), 0755);
}

TempFolder::~TempFolder()
{
    const int fd = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        RemoveBelow(fd);
        ::close(fd);
    }
    ::rmdir(root_.c_str());
}

} // namespace quillrow::testing
