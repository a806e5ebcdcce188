#pragma once

// The one way the program writes a file, whatever stands at the path:
//
// - a regular file, or none yet: the bytes go to a temporary file beside it
//   (a short hidden name, created only when the first byte is written), which
//   is synced and renamed over the target once complete. The replaced file's
//   permission bits are kept, and its owner and group where the caller may
//   set them. A file with several hard links is instead rewritten in place
//   once the complete content is ready, so that every name sees the new
//   content; so is a file the caller may write in a folder where it may not
//   create the temporary file (which then goes to the temporary folder,
//   $TMPDIR or /tmp). A target the caller may not write is refused, as the
//   shell would refuse it;
// - a symbolic link is written through, except where the kernel's rule for
//   links in sticky world-writable folders would refuse to follow it;
// - a FIFO, a character device or any other file that is not regular is
//   opened and written directly, never replaced; a FIFO nobody reads from
//   is an error, not a wait.
//
// Until Commit() an existing file stays as it was; the ending signals are
// held back from the final flush to the rename, and a signal handler that
// calls RemoveTemporaryFiles() takes the temporary file away at any other
// moment.

#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace quillrow::platform {

class OutputFileError : public std::runtime_error {
public:
    enum class Stage { Create, Write };

    // cause: the reason in words; strerror(error) when empty.
    OutputFileError(std::string path, int error, Stage stage, std::string cause = {});

    const std::string& Path() const { return path_; }
    int Error() const { return error_; }
    Stage During() const { return stage_; }
    const std::string& Cause() const { return cause_; }

private:
    std::string path_;
    int error_;
    Stage stage_;
    std::string cause_;
};

class OutputFile {
public:
    // Finds out what stands at the path and refuses what cannot be written
    // (OutputFileError naming path); creates and changes nothing yet.
    explicit OutputFile(std::string path);
    ~OutputFile(); // Discard()
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Buffered; opens the file at the first call. Throws OutputFileError.
    void Write(std::string_view bytes);
    // Writes what is left and puts the complete file in place (an empty file
    // when nothing was written). Throws OutputFileError; the old file then
    // stays as it was (unless it is written directly).
    void Commit();
    // Drops what was written; an existing file stays as it was.
    void Discard() noexcept;

    const std::string& Path() const { return path_; }
    // Whether this output would write into the file described by st (the
    // same device and inode), for refusing to write over an input.
    bool WouldWrite(const struct stat& st) const;
    // Whether two outputs end up in the same file.
    bool SameTargetAs(const OutputFile& other) const;

private:
    enum class Kind { NewFile, Replace, RewriteInPlace, Direct };

    void Inspect();
    void CheckFolder();
    void Open();
    void OpenDirect();
    void OpenTemporary();
    void Flush();
    // Writes all of bytes: 0, or the errno of the write that failed.
    int WriteOut(std::string_view bytes);
    void PutInPlace();
    void RewriteTarget();
    void CloseChecked(int& fd, OutputFileError::Stage stage);
    [[noreturn]] void Fail(int error, OutputFileError::Stage stage, std::string cause = {}) const;

    std::string path_;   // as given, for messages
    std::string target_; // the file written, links resolved (Direct: path_)
    std::string folder_; // target_'s folder
    Kind kind_ = Kind::NewFile;
    struct stat existing_ {};     // the target (the folder for a new file)
    std::string temporaryFolder_; // folder_, unless that forbids new names
    std::string temporary_;
    int fd_ = -1;
    std::string buffer_;
};

} // namespace quillrow::platform
