#pragma once

// Folder trees made in a temporary folder for a test, removed afterwards.

#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quillrow::testing {

class TempTree {
public:
    TempTree()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/quillrow-test-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder");
        root_ = pattern;
    }
    ~TempTree()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::string& Root() const { return root_; }
    std::string operator/(const std::string& relative) const { return root_ + "/" + relative; }

    void Folder(const std::string& relative) const
    {
        std::filesystem::create_directories(*this / relative);
    }

    // A file of the given content; its last-write time set when modified != -1.
    void File(const std::string& relative, const std::string& content = "",
              std::time_t modified = -1) const
    {
        const std::string path = *this / relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << content;
        if (modified != -1)
            Touch(relative, modified);
    }

    void Link(const std::string& relative, const std::string& target) const
    {
        if (::symlink(target.c_str(), (*this / relative).c_str()) != 0)
            throw std::runtime_error("symlink failed");
    }

    // Sets the last-write time of the entry itself (a link is not followed).
    void Touch(const std::string& relative, std::time_t modified) const
    {
        const struct timespec times[2] = {{modified, 0}, {modified, 0}};
        if (::utimensat(AT_FDCWD, (*this / relative).c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
            throw std::runtime_error("utimensat failed");
    }

private:
    std::string root_;
};

// The names of a folder in the order the file system gives them, read with
// plain readdir: the order file lines must follow.
inline std::vector<std::string> ReaddirOrder(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(dir);
    }
    return names;
}

// Seconds since the epoch of a UTC date and time.
inline std::time_t Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return ::timegm(&tm);
}

inline void UseUtc()
{
    ::setenv("TZ", "UTC", 1);
    ::tzset();
}

} // namespace quillrow::testing
