#include "report/ReportErrors.h"

#include "platform/CodePage.h"

#include <cstring>

namespace quillrow::report {

namespace {

// "ファイル %s を作成できません" in code page 932, split at the file name.
constexpr char kCreateErrorHead[] = "\x83\x74\x83\x40\x83\x43\x83\x8B ";
constexpr char kCreateErrorTail[] =
    " \x82\xF0\x8D\xEC\x90\xAC\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1";

} // namespace

EFCreateError::EFCreateError(const std::string& fileName, int errorNumber, std::string cause)
    : EReportError(kCreateErrorHead + platform::NameToCp932(fileName) + kCreateErrorTail),
      errorNumber_(errorNumber),
      cause_(cause.empty() ? std::strerror(errorNumber) : std::move(cause))
{
}

std::string EFCreateError::Utf8Message() const
{
    return EReportError::Utf8Message() + ": " + cause_;
}

} // namespace quillrow::report
