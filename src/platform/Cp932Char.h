#pragma once

// Character boundaries in code page 932 text: a lead byte and the byte after
// it form one character; a lead byte at the very end stands alone.

#include <cstddef>
#include <string_view>

namespace quillrow::platform {

constexpr bool IsLeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Byte length of the character starting at pos (pos < text.size()).
constexpr std::size_t CharLengthAt(std::string_view text, std::size_t pos)
{
    return IsLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() ? 2 : 1;
}

constexpr char FoldAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace quillrow::platform
