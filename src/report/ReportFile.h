#pragma once

// The report's output file, written through the platform's output file: a
// failed or abandoned write never leaves a half-written file where a complete
// one stood, and nothing is created before the first byte is written. Every
// failure raises EFCreateError with the target's name and the cause.

#include "pdf/PdfByteStream.h"
#include "platform/OutputFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace quillrow::report {

class ReportFile : public pdf::PdfByteStream {
public:
    explicit ReportFile(std::string fileName);

    void Write(std::string_view bytes) override;
    std::int64_t Position() const override { return position_; }
    // Moves the complete file into place.
    void Commit();

private:
    std::string fileName_;
    std::unique_ptr<platform::OutputFile> file_;
    std::int64_t position_ = 0;
};

} // namespace quillrow::report
