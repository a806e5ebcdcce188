/*
 * Hands a report's bytes to the platform's output file, which is held from construction until
 * Commit, and rethrows its errors as EFCreateError.
 */
#include "report/ReportFile.h"

#include "report/ReportErrors.h"

#include <cerrno>

namespace quillrow::report {
namespace {

[[noreturn]] void Fail(const platform::OutputFileError& error)
{
    throw EFCreateError(error.Path(), error.Error(), error.Cause());
}

} // namespace

ReportFile::ReportFile(std::string fileName) : fileName_(std::move(fileName))
{
    try {
        file_ = std::make_unique<platform::OutputFile>(fileName_);
    } catch (const platform::OutputFileError& error) {
        Fail(error);
    }
}

void ReportFile::Write(std::string_view bytes)
{
    if (!file_)
        throw EFCreateError(fileName_, EBADF);
    try {
        file_->Write(bytes);
    } catch (const platform::OutputFileError& error) {
        Fail(error);
    }
    // Counted only after the write went through, so a failed one leaves Position where it was.
    position_ += static_cast<std::int64_t>(bytes.size());
}

void ReportFile::Commit()
{
    if (!file_)
        throw EFCreateError(fileName_, EBADF);
    try {
        file_->Commit();
    } catch (const platform::OutputFileError& error) {
        // Dropped on failure as on success: a later Write or Commit then raises EBADF.
        file_.reset();
        Fail(error);
    }
    file_.reset();
}

} // namespace quillrow::report
