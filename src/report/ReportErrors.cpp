#include "report/ReportErrors.h"

#include "platform/CodePage.h"
#include "platform/Cp932Literal.h"
#include "platform/OutputFile.h"

#include <cstring>

namespace quillrow::report {

namespace {

// "ファイル %s を作成できません", split at the file name.
constexpr std::string_view kCreateErrorHead = platform::Cp932<u8"ファイル ">;
constexpr std::string_view kCreateErrorTail = platform::Cp932<u8" を作成できません">;

} // namespace

EFCreateError::EFCreateError(const std::string& fileName, int errorNumber, std::string cause)
    : EReportError(std::string(kCreateErrorHead) + platform::NameToCp932(fileName) +
                   std::string(kCreateErrorTail)),
      errorNumber_(errorNumber),
      cause_(cause.empty() ? std::strerror(errorNumber) : std::move(cause))
{
}

std::string EFCreateError::Utf8Message() const
{
    return EReportError::Utf8Message() + ": " + cause_;
}

void RaiseCreateError(const platform::OutputFileError& error)
{
    throw EFCreateError(error.Path(), error.Error(), error.Cause());
}

} // namespace quillrow::report
