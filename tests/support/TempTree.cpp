/*
 * Builds folders, files and links from paths relative to the temporary root, beside helpers for
 * readdir order and UTC times. File makes missing parent folders itself, while Link needs its
 * folder to exist. Adding an entry changes its folder's time, so touch a folder only after filling
 * it.
 */
#include "support/TempTree.h"

#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace quillrow::testing {

void TempTree::Folder(const std::string& relative) const
{
    std::filesystem::create_directories(*this / relative);
}

void TempTree::File(const std::string& relative, const std::string& content,
                    std::time_t modified) const
{
    const std::string path = *this / relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream closes at the end of this statement, so the write cannot disturb the
    // time set next.
    std::ofstream(path, std::ios::binary) << content;
    if (modified != -1)
        Touch(relative, modified);
}

void TempTree::Link(const std::string& relative, const std::string& target) const
{
    // The target is stored as given: it need not exist, and a relative one counts from the link's
    // folder.
    if (::symlink(target.c_str(), (*this / relative).c_str()) != 0)
        throw std::runtime_error("symlink failed: " + relative);
}

void TempTree::Touch(const std::string& relative, std::time_t modified) const
{
    const struct timespec times[2] = {{modified, 0}, {modified, 0}};
    if (::utimensat(AT_FDCWD, (*this / relative).c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
        throw std::runtime_error("utimensat failed: " + relative);
}

std::vector<std::string> ReaddirOrder(const std::string& folder)
{
    std::vector<std::string> names;
    // A folder that cannot be opened gives an empty list.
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

std::time_t Utc(int year, int month, int day, int hour, int minute, int second)
{
    std::tm tm{};
    // tm counts years from 1900 and months from 0, so January 2024 is 124 and 0.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return ::timegm(&tm);
}

void UseUtc()
{
    ::setenv("TZ", "UTC", 1);
    ::tzset();
}

} // namespace quillrow::testing
