#pragma once

// Byte sinks the PDF writer writes into. Every sink counts the bytes written
// to it, and that count is the only source of the file offsets recorded in the
// cross-reference table.

#include "platform/OutputFile.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace quillrow::pdf {

class PdfByteStream {
public:
    PdfByteStream() = default;
    PdfByteStream(const PdfByteStream&) = delete;
    PdfByteStream& operator=(const PdfByteStream&) = delete;
    virtual ~PdfByteStream() = default;

    virtual void Write(std::string_view bytes) = 0;
    // Bytes written so far: the position the next byte will have in the output.
    virtual std::int64_t Position() const = 0;
};

// Growable in-memory buffer: the data of stream objects, and whole files in tests.
class PdfMemoryStream : public PdfByteStream {
public:
    void Write(std::string_view bytes) override { data_.append(bytes); }
    std::int64_t Position() const override { return static_cast<std::int64_t>(data_.size()); }

    const std::string& Data() const { return data_; }
    std::size_t Size() const { return data_.size(); }
    void Clear() { data_.clear(); }

private:
    std::string data_;
};

// Output file, written through the platform's output file: a failed or
// abandoned write never leaves a half-written file where a complete one stood
// before, and nothing is created before the first byte is written. The one
// adapter of both the document's and the report's saves; each raises its own
// exception for a failure.
class PdfFileStream : public PdfByteStream {
public:
    // Turns a failure of the output file into the caller's exception. It must
    // throw; the default raises EPdfError naming the file and the cause.
    using FailureHandler = void (*)(const platform::OutputFileError& error);

    explicit PdfFileStream(std::filesystem::path path, FailureHandler onFailure = nullptr);
    ~PdfFileStream() override;

    void Write(std::string_view bytes) override;
    std::int64_t Position() const override { return position_; }

    // Moves the complete file into place. Writing after Commit() is refused.
    void Commit();
    const std::filesystem::path& Path() const { return path_; }

private:
    [[noreturn]] void Fail(const platform::OutputFileError& error) const;
    [[noreturn]] void FailClosed() const;

    std::filesystem::path path_;
    FailureHandler onFailure_;
    std::unique_ptr<platform::OutputFile> file_;
    std::int64_t position_ = 0;
};

} // namespace quillrow::pdf
