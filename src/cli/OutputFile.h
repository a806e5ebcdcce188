#pragma once

// A file replaced only once its new content is complete: written to a
// temporary file beside it, then renamed over it. Until Commit() an existing
// file at the path stays as it was.

#include <string>

namespace quillrow::cli {

class OutputFile {
public:
    // Creates the temporary file; throws std::system_error naming the path.
    explicit OutputFile(const std::string& path);
    ~OutputFile(); // removes the temporary file unless committed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    int Fd() const { return fd_; }
    const std::string& Path() const { return path_; }
    const std::string& TemporaryPath() const { return temporary_; }

    // Flushes to disk and renames the temporary file over the path.
    void Commit();
    void Discard();

private:
    std::string path_;        // as given, for messages
    std::string destination_; // the file actually replaced (a link's target)
    std::string temporary_;
    int fd_ = -1;
};

} // namespace quillrow::cli
