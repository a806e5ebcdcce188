#pragma once

// Folder enumeration on open folder descriptors: entries are reached with
// openat/fstatat relative to their folder, so no path is built per entry and
// no link is followed into another folder.

#include <cstdint>
#include <ctime>
#include <memory>
#include <string_view>

namespace quillrow::platform {

// An open folder (owns its descriptor).
class Folder {
public:
    Folder() = default;
    ~Folder();
    Folder(Folder&& other) noexcept;
    Folder& operator=(Folder&& other) noexcept;
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    // Opens a folder by path; a link given here is followed (the start folder
    // may be reached through one). Check IsOpen(); Error() holds the errno.
    static Folder Open(const char* path);
    // Opens the entry `name` (NUL-terminated) of an open folder as a folder;
    // a link is never followed.
    static Folder OpenChild(int folderFd, const char* name);
    // Opens a folder by a path of any length, also one longer than PATH_MAX
    // (it is then opened piece by piece, each piece relative to the last).
    // As with OpenChild, the last component is never followed as a link.
    static Folder OpenPath(std::string_view path);

    bool IsOpen() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    int Error() const { return error_; }

private:
    Folder(int fd, int error);
    int fd_ = -1;
    int error_ = 0;
};

// The kind of an entry as the folder itself reports it (no stat made).
enum class EntryType : unsigned char { Unknown, Folder, Regular, Link, Other };

struct DirEntry {
    std::string_view Name; // NUL-terminated in the reader's buffer
    EntryType Type = EntryType::Unknown;
};

// Reads the entries of an open folder in the order the file system gives
// them, "." and ".." left out. A folder that cannot be read yields nothing.
class EntryReader {
public:
    explicit EntryReader(int folderFd);
    ~EntryReader();
    EntryReader(const EntryReader&) = delete;
    EntryReader& operator=(const EntryReader&) = delete;

    bool Next(DirEntry& entry);
    // The errno of a read that failed (the entries before it were given), or 0.
    int Error() const { return error_; }

private:
    bool Fill();

    int fd_;
    std::unique_ptr<char[]> buffer_;
    long length_ = 0;
    long offset_ = 0;
    bool done_ = false;
    int error_ = 0;
};

// Whether an entry is a folder to walk into or a file to list. Links, devices,
// pipes and sockets are files; an entry that cannot be examined is a file too;
// an entry that has disappeared meanwhile is Gone.
enum class EntryKind { Folder, File, Gone };
EntryKind ClassifyEntry(int folderFd, const char* name, EntryType type);

// ClassifyEntry for all the entries of one folder. Only the examination of an
// entry can tell a folder from an entry that cannot be examined, which happens
// when the folder lacks search permission; that holds for every entry of the
// folder alike, so once one folder entry has been examined, the type that the
// folder reports is taken for the rest.
class EntryClassifier {
public:
    explicit EntryClassifier(int folderFd) : fd_(folderFd) {}
    EntryKind Classify(const char* name, EntryType type);

private:
    int fd_;
    bool searchable_ = false;
};

// What a file line needs of a file: its size (a link's own size) and its
// last-write time, read from the opened file. HasDate is false when the file
// cannot be opened. Pipes, sockets and devices are never opened; their time
// comes from the entry itself. Gone is set when the entry has disappeared.
struct FileFacts {
    bool Gone = false;
    std::int64_t Size = 0;
    bool HasDate = false;
    std::time_t Modified = 0;
    // Without a date: the errno of the request that failed, or 0 (a link
    // that leads nowhere or to a socket has no date, and that is no failure).
    int Error = 0;
};
FileFacts ReadFileFacts(int folderFd, const char* name, EntryType type);

} // namespace quillrow::platform
