#pragma once

// Errors of the report layer that the PDF writer does not define: the
// toolkit's "operation in the wrong state" error and the failure to create an
// output file. Plain errors of the report components use the writer's base
// exception class, re-exported here as EReportError.

#include "pdf/PdfExceptions.h"
#include "platform/OutputFile.h"

#include <string>
#include <string_view>

namespace quillrow::report {

using EReportError = pdf::EPdfError;

class EInvalidOperation : public EReportError {
public:
    using EReportError::EReportError;
};

// The output file could not be created. The message is the system's text
// "ファイル %s を作成できません" (code page 932) with the file name; the
// operating system's error number is kept beside it, with the cause in words
// (its strerror text unless the writer found a more telling one).
class EFCreateError : public EReportError {
public:
    EFCreateError(const std::string& fileName, int errorNumber, std::string cause = {});
    int ErrorNumber() const { return errorNumber_; }
    const std::string& Cause() const { return cause_; }
    // The message in UTF-8 followed by ": " and the cause.
    std::string Utf8Message() const override;

protected:
    // For the write failure: the message head and tail around the file name.
    EFCreateError(std::string_view head, const std::string& fileName, std::string_view tail,
                  int errorNumber, std::string cause);

private:
    int errorNumber_;
    std::string cause_;
};

// The output file was created but writing to it failed (a full disk or
// device, say): "ファイル %s に書き込めません" with the file name. It is an
// EFCreateError, so that callers which only tell a file error from the others
// need not know the difference.
class EFWriteError : public EFCreateError {
public:
    EFWriteError(const std::string& fileName, int errorNumber, std::string cause = {});
};

// Raises EFCreateError, or EFWriteError for a failure while writing, for a
// failure of the report's output file.
[[noreturn]] void RaiseCreateError(const platform::OutputFileError& error);

} // namespace quillrow::report
