/*
 * Supports snapshots with conversions between owned and borrowed file facts, name clean-up and
 * date parsing. The date parser eats its text from the left through two small helpers, then turns
 * the calendar date into a day count and adds the time of day.
 */
#include "compare/ListSnapshot.h"

#include <algorithm>
#include <cstdio>

namespace quillrow::compare {

std::uint32_t ListSnapshot::FolderIndex(const std::string& path)
{
    // Lists give a folder's files together, so the last folder is nearly
    // always the one asked for.
    if (!Folders.empty() && Folders.back() == path)
        return static_cast<std::uint32_t>(Folders.size() - 1);
    Folders.push_back(path);
    return static_cast<std::uint32_t>(Folders.size() - 1);
}

// The result borrows DateText and Checksum from this object, so it must not outlive them or a
// change to them.
ListedFacts FileFacts::View() const
{
    return {Size, LocalTime, UnixTime, DateText, Checksum};
}

FileFacts ListedFacts::Copy() const
{
    return {Size, LocalTime, UnixTime, std::string(DateText), std::string(Checksum)};
}

std::string NormaliseName(std::string text)
{
    std::replace(text.begin(), text.end(), '\r', '?');
    std::replace(text.begin(), text.end(), '\n', '?');
    return text;
}

namespace {

// Stops at maxDigits even when more digits follow: "12345/" read as a year leaves "5/", which the
// next Expect refuses. On failure text and value stay as they were.
bool ReadNumber(std::string_view& text, std::size_t minDigits, std::size_t maxDigits, int& value)
{
    // At most four digits: summed as read, with no overflow to guard.
    std::size_t digits = 0;
    int sum = 0;
    while (digits < text.size() && digits < maxDigits && text[digits] >= '0' &&
           text[digits] <= '9') {
        sum = sum * 10 + (text[digits] - '0');
        ++digits;
    }
    if (digits < minDigits)
        return false;
    value = sum;
    text.remove_prefix(digits);
    return true;
}

bool Expect(std::string_view& text, char c)
{
    if (text.empty() || text.front() != c)
        return false;
    text.remove_prefix(1);
    return true;
}

// Days from 1970-01-01 of a date on the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day)
{
    // Years are counted from March, which puts the leap day last; 1970-01-01 becomes year 1969,
    // era 4, yearOfEra 369, dayOfYear 306, and the sum comes to 0.
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

} // namespace

std::optional<std::int64_t> ParseListDate(std::string_view text)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ReadNumber(text, 4, 4, year) || !Expect(text, '/') || !ReadNumber(text, 2, 2, month) ||
        !Expect(text, '/') || !ReadNumber(text, 2, 2, day))
        return std::nullopt;
    // A date alone means midnight; otherwise the whole time must follow with nothing after it.
    // "1970/01/02 1:00:05" gives 86400 + 3600 + 5 = 90005.
    if (!text.empty() && (!Expect(text, ' ') || !ReadNumber(text, 1, 2, hour) ||
                          !Expect(text, ':') || !ReadNumber(text, 2, 2, minute) ||
                          !Expect(text, ':') || !ReadNumber(text, 2, 2, second) || !text.empty()))
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
           hour * 3600 + minute * 60 + second;
}

} // namespace quillrow::compare
