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
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

void AppendTwoDigits(std::string& out, int value)
{
    out.push_back(static_cast<char>('0' + value / 10));
    out.push_back(static_cast<char>('0' + value % 10));
}

} // namespace

bool AppendIsoTime(std::string& out, std::time_t time)
{
    std::tm local{};
    if (::localtime_r(&time, &local) == nullptr)
        return false;
    char text[64];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    if (length == 0)
        return false;
    out.append(text, length);
    long offset = local.tm_gmtoff / 60;
    out.push_back(offset < 0 ? '-' : '+');
    if (offset < 0)
        offset = -offset;
    AppendTwoDigits(out, static_cast<int>(offset / 60 % 100));
    out.push_back(':');
    AppendTwoDigits(out, static_cast<int>(offset % 60));
    return true;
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
        if (lead < 0x80 || (sequence.size() == length && platform::IsValidUtf8(sequence))) {
            text.append(sequence);
            at += length;
        } else {
            text.append("\xEF\xBF\xBD");
            ++at;
        }
    }
    return text;
}

std::string Base64(std::string_view bytes)
{
    std::string encoded(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length = ::EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                                         reinterpret_cast<const unsigned char*>(bytes.data()),
                                         static_cast<int>(bytes.size()));
    encoded.resize(static_cast<std::size_t>(length));
    return encoded;
}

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
        valid_ = false;
        return;
    }
    if (valid_ && entry.Modified == last_)
        return;
    listText_.clear();
    isoText_.clear();
    last_ = entry.Modified;
    valid_ = platform::AppendFileTime(listText_, entry.Modified) &&
             AppendIsoTime(isoText_, entry.Modified);
    if (!valid_) {
        listText_ = unavailable_;
        isoText_.clear();
    }
}

} // namespace quillrow::listing
