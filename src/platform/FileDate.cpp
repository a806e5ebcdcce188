/*
 * Writes a time as local-time text: the time_t overload of AppendFileTime breaks the time down and
 * passes it to the tm overload, which does the formatting; FormatFileTime wraps this for callers
 * that want a new string.
 */
#include "platform/FileDate.h"

#include <charconv>

namespace quillrow::platform {
namespace {

void AppendNumber(std::string& out, long long value, int minDigits)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value < 0 ? -value : value).ptr;
    if (value < 0)
        out.push_back('-');
    for (int pad = minDigits - static_cast<int>(end - digits); pad > 0; --pad)
        out.push_back('0');
    out.append(digits, end);
}

} // namespace

bool AppendFileTime(std::string& out, std::time_t modified)
{
    std::tm local{};
    // The conversion comes before any append, so a failure leaves out as it was.
    if (::localtime_r(&modified, &local) == nullptr)
        return false;
    AppendFileTime(out, local);
    return true;
}

void AppendFileTime(std::string& out, const std::tm& local)
{
    // Clearing the lowest bit rounds down: 59 becomes 58, and 0:00:01 becomes 0:00:00, which is
    // then written as the date alone.
    const int second = local.tm_sec & ~1;
    AppendNumber(out, 1900LL + local.tm_year, 4);
    out.push_back('/');
    AppendNumber(out, local.tm_mon + 1, 2);
    out.push_back('/');
    AppendNumber(out, local.tm_mday, 2);
    if (local.tm_hour == 0 && local.tm_min == 0 && second == 0)
        return;
    out.push_back(' ');
    AppendNumber(out, local.tm_hour, 1);
    out.push_back(':');
    AppendNumber(out, local.tm_min, 2);
    out.push_back(':');
    AppendNumber(out, second, 2);
}

std::optional<std::string> FormatFileTime(std::time_t modified)
{
    std::string text;
    if (!AppendFileTime(text, modified))
        return std::nullopt;
    return text;
}

} // namespace quillrow::platform
