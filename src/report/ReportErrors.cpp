/*
 * Turns output file failures into the report's exceptions, choosing the class by the stage that
 * failed. Both classes build their message in one protected constructor from a head, the file name
 * in code page 932 and a tail. The cause is stored apart and joined on only in the UTF-8 message.
 */
#include "report/ReportErrors.h"

#include "platform/CodePage.h"
#include "platform/Cp932Literal.h"
#include "platform/OutputFile.h"

#include <cstring>

namespace quillrow::report {

namespace {

// "ファイル %s を作成できません", split at the file name.
constexpr std::string_view kCreateErrorHead = platform::Cp932<u8"ファイル ">;
// The leading space separates the text from the file name.
constexpr std::string_view kCreateErrorTail = platform::Cp932<u8" を作成できません">;
// "ファイル %s に書き込めません".
constexpr std::string_view kWriteErrorTail = platform::Cp932<u8" に書き込めません">;

} // namespace

EFCreateError::EFCreateError(const std::string& fileName, int errorNumber, std::string cause)
    : EFCreateError(kCreateErrorHead, fileName, kCreateErrorTail, errorNumber, std::move(cause))
{
}

EFCreateError::EFCreateError(std::string_view head, const std::string& fileName,
                             std::string_view tail, int errorNumber, std::string cause)
    : EReportError(std::string(head) + platform::NameToCp932(fileName) + std::string(tail)),
      errorNumber_(errorNumber),
      cause_(cause.empty() ? std::strerror(errorNumber) : std::move(cause))
{
}

// Uses the protected constructor, as the public one fixes the create wording.
EFWriteError::EFWriteError(const std::string& fileName, int errorNumber, std::string cause)
    : EFCreateError(kCreateErrorHead, fileName, kWriteErrorTail, errorNumber, std::move(cause))
{
}

std::string EFCreateError::Utf8Message() const
{
    return EReportError::Utf8Message() + ": " + cause_;
}

void RaiseCreateError(const platform::OutputFileError& error)
{
    // EFWriteError is also an EFCreateError, so a catch clause for it must come before one for the
    // base.
    if (error.During() == platform::OutputFileError::Stage::Write)
        throw EFWriteError(error.Path(), error.Error(), error.Cause());
    throw EFCreateError(error.Path(), error.Error(), error.Cause());
}

} // namespace quillrow::report
