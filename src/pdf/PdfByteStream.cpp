/*
 * Passes bytes to a platform output file, counts them, and turns that file's errors into
 * exceptions for the caller. An open file_ marks the stream as usable; Commit releases it whether
 * it succeeds or fails, and later calls to Write or Commit end in FailClosed.
 */
#include "pdf/PdfByteStream.h"

#include "pdf/PdfExceptions.h"

#include <cerrno>
#include <cstring>

namespace quillrow::pdf {
namespace {

[[noreturn]] void RaisePdfError(const platform::OutputFileError& error)
{
    const char* what = error.During() == platform::OutputFileError::Stage::Create ? "cannot create"
                                                                                  : "cannot write";
    throw EPdfError(std::string(what) + " " + error.Path() + ": " + error.Cause());
}

} // namespace

PdfFileStream::PdfFileStream(std::filesystem::path path, FailureHandler onFailure)
    : path_(std::move(path)),
      onFailure_(onFailure)
{
    try {
        file_ = std::make_unique<platform::OutputFile>(path_.string());
    } catch (const platform::OutputFileError& error) {
        Fail(error);
    }
}

PdfFileStream::~PdfFileStream() = default;

void PdfFileStream::Fail(const platform::OutputFileError& error) const
{
    if (onFailure_ != nullptr)
        onFailure_(error);
    // Reached without a handler, or if one returns despite its contract, so this function never
    // returns.
    RaisePdfError(error);
}

void PdfFileStream::FailClosed() const
{
    // Builds the error a bad file descriptor would give, so the handler sees the same type as for
    // a real write failure.
    if (onFailure_ != nullptr)
        onFailure_(platform::OutputFileError(path_.string(), EBADF,
                                             platform::OutputFileError::Stage::Write));
    throw EPdfError("cannot write after closing " + path_.string() + ": " + std::strerror(EBADF));
}

void PdfFileStream::Write(std::string_view bytes)
{
    if (!file_)
        FailClosed();
    try {
        file_->Write(bytes);
    } catch (const platform::OutputFileError& error) {
        Fail(error);
    }
    // Advances only after the write succeeded, so a failed write leaves the position unchanged.
    position_ += static_cast<std::int64_t>(bytes.size());
}

void PdfFileStream::Commit()
{
    if (!file_)
        FailClosed();
    try {
        file_->Commit();
    } catch (const platform::OutputFileError& error) {
        // Must precede Fail, which throws and would skip the release.
        file_.reset();
        Fail(error);
    }
    file_.reset();
}

} // namespace quillrow::pdf
