#pragma once

// Folder trees made in a temporary folder for a test, and the small helpers
// tree tests share: the order a folder gives its names, and UTC times.

#include "support/TempFolder.h"

#include <ctime>
#include <string>
#include <vector>

namespace quillrow::testing {

class TempTree : public TempFolder {
public:
    void Folder(const std::string& relative) const;
    // A file of the given content; its last-write time set when modified != -1.
    void File(const std::string& relative, const std::string& content = "",
              std::time_t modified = -1) const;
    void Link(const std::string& relative, const std::string& target) const;
    // Sets the last-write time of the entry itself (a link is not followed).
    void Touch(const std::string& relative, std::time_t modified) const;
};

// The names of a folder in the order the file system gives them, read with
// plain readdir: the order file lines follow. Tests take the expected order
// from here, since it differs between file systems (ext4, tmpfs, ...).
std::vector<std::string> ReaddirOrder(const std::string& folder);

// Seconds since the epoch of a UTC date and time.
std::time_t Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// Makes this process show times in UTC.
void UseUtc();

} // namespace quillrow::testing
