#include "compare/Utf8Check.h"

#include "platform/CodePage.h"

#include <cstdint>
#include <cstring>

namespace quillrow::compare {
namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

bool IsAscii(unsigned char c)
{
    return c < 0x80;
}

} // namespace

bool IsUtf8List(std::string_view bytes)
{
    // An ASCII byte always stands alone, in UTF-8 or not: the text is valid
    // when every run of other bytes between them is.
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::uint64_t word = 0;
        if (bytes.size() - pos >= sizeof word) {
            std::memcpy(&word, bytes.data() + pos, sizeof word);
            if ((word & kHighBits) == 0) {
                pos += sizeof word;
                continue;
            }
        }
        if (IsAscii(static_cast<unsigned char>(bytes[pos]))) {
            ++pos;
            continue;
        }
        std::size_t end = pos + 1;
        while (end < bytes.size() && !IsAscii(static_cast<unsigned char>(bytes[end])))
            ++end;
        if (!platform::IsValidUtf8(bytes.substr(pos, end - pos)))
            return false;
        pos = end;
    }
    return true;
}

} // namespace quillrow::compare
