#pragma once

// The report's output file. Bytes go to a temporary file beside the target,
// renamed over it only by Commit, so a failed or abandoned write never leaves
// a half-written file where a complete one stood. Every failure raises
// EFCreateError with the target's name and the cause.

#include "pdf/PdfByteStream.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quillrow::report {

class TReportFile : public pdf::TPdfByteStream {
public:
    explicit TReportFile(std::string fileName);
    ~TReportFile() override;

    void Write(std::string_view bytes) override;
    std::int64_t Position() const override { return position_; }
    // Writes what is buffered, closes the file and moves it into place.
    void Commit();

private:
    void Flush();
    [[noreturn]] void Fail(int errorNumber) const;

    std::string fileName_;
    std::string tempName_;
    int fd_ = -1;
    std::string buffer_;
    std::int64_t position_ = 0;
};

} // namespace quillrow::report
