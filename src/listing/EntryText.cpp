/*
 * Turns the raw values of an entry into text for the data formats: times, names as UTF-8, base64
 * and parent paths. EntryDates builds its two date texts from one local-time conversion and reuses
 * them while the time stays the same. Its views refer to its own strings, so they hold only until
 * the next call of Of.
 */
#include "listing/EntryText.h"

#include "platform/CodePage.h"
#include "platform/FileDate.h"

#include <openssl/evp.h>

namespace quillrow::listing {
namespace {

// Length of the UTF-8 sequence a lead byte starts; 1 for a byte that cannot
// lead one.
std::size_t SequenceLength(unsigned char lead)
{
    // Judges by range alone: bytes such as 0xC0 or 0xFF also get a length here, and the validity
    // check in Utf8Text has the last word.
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

// value must be 0 to 99; 7 gives "07".
void AppendTwoDigits(std::string& out, int value)
{
    out.push_back(static_cast<char>('0' + value / 10));
    out.push_back(static_cast<char>('0' + value % 10));
}

// "2026-12-15T12:16:34+09:00" of a broken-down local time (a year outside 0
// to 9999 written as its number, as strftime's %Y does).
bool AppendIsoTime(std::string& out, const std::tm& local)
{
    const long year = 1900L + local.tm_year;
    // 2026 is written as 20 and 26; a year outside the range would not fit two pairs of digits.
    if (year >= 0 && year <= 9999) {
        AppendTwoDigits(out, static_cast<int>(year / 100));
        AppendTwoDigits(out, static_cast<int>(year % 100));
    } else {
        out.append(std::to_string(year));
    }
    out.push_back('-');
    AppendTwoDigits(out, local.tm_mon + 1);
    out.push_back('-');
    AppendTwoDigits(out, local.tm_mday);
    out.push_back('T');
    AppendTwoDigits(out, local.tm_hour);
    out.push_back(':');
    AppendTwoDigits(out, local.tm_min);
    out.push_back(':');
    AppendTwoDigits(out, local.tm_sec);
    // Seconds to minutes: 32400 gives 540, written "+09:00"; -12600 gives -210, written "-03:30".
    // The sign is written before the value is made positive, as the digits need a value that is
    // not negative.
    long offset = local.tm_gmtoff / 60;
    out.push_back(offset < 0 ? '-' : '+');
    if (offset < 0)
        offset = -offset;
    AppendTwoDigits(out, static_cast<int>(offset / 60 % 100));
    out.push_back(':');
    AppendTwoDigits(out, static_cast<int>(offset % 60));
    return true;
}

} // namespace

bool AppendIsoTime(std::string& out, std::time_t time)
{
    std::tm local{};
    // The conversion is tested first, so out is untouched when it fails.
    return ::localtime_r(&time, &local) != nullptr && AppendIsoTime(out, local);
}

std::string Utf8Text(std::string_view bytes)
{
    if (platform::IsValidUtf8(bytes))
        return std::string(bytes);
    std::string text;
    text.reserve(bytes.size() + 8);
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        const std::size_t length = SequenceLength(lead);
        const std::string_view sequence = bytes.substr(at, length);
        // A sequence cut off by the end of the text is shorter than its length and counts as
        // broken.
        if (lead < 0x80 || (sequence.size() == length && platform::IsValidUtf8(sequence))) {
            text.append(sequence);
            at += length;
        } else {
            text.append("\xEF\xBF\xBD");
            // Only one byte is skipped, so a good character right after a broken lead byte is
            // kept. "a" followed by E3 81 at the end gives "a" and two replacement characters.
            ++at;
        }
    }
    return text;
}

std::string Base64(std::string_view bytes)
{
    // Four characters for each three bytes begun, and one for the terminating NUL that
    // EVP_EncodeBlock writes: 4 bytes need 9, and the resize below leaves 8.
    std::string encoded(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length = ::EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                                         reinterpret_cast<const unsigned char*>(bytes.data()),
                                         static_cast<int>(bytes.size()));
    encoded.resize(static_cast<std::size_t>(length));
    return encoded;
}

// The result is a view into path. A path without a slash gives an empty view, and "/" gives "/".
std::string_view ParentPath(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return {};
    return path.substr(0, slash == 0 ? 1 : slash);
}

EntryDates::EntryDates(std::string unavailable) : unavailable_(std::move(unavailable)) {}

void EntryDates::Of(const ListEntry& entry)
{
    if (!entry.HasDate) {
        listText_ = unavailable_;
        isoText_.clear();
        // listText_ no longer holds the text for last_, so the next dated entry must convert anew.
        valid_ = false;
        return;
    }
    // valid_ is needed beside last_, which starts at 0: without it a first file dated 0 would get
    // empty texts.
    if (valid_ && entry.Modified == last_)
        return;
    listText_.clear();
    isoText_.clear();
    last_ = entry.Modified;
    // One conversion to local time for both texts.
    std::tm local{};
    valid_ = ::localtime_r(&entry.Modified, &local) != nullptr && AppendIsoTime(isoText_, local);
    if (valid_)
        platform::AppendFileTime(listText_, local);
    // A time without a local form is shown like a missing date.
    if (!valid_) {
        listText_ = unavailable_;
        isoText_.clear();
    }
}

} // namespace quillrow::listing
