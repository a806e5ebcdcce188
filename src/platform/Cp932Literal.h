#pragma once

// Code page 932 bytes of a UTF-8 string literal, made by the compiler:
//
//     inline constexpr std::string_view kCaption = platform::Cp932<u8"進行状況">;
//
// so a fixed text is written once, readable and searchable, and the engine
// still gets the bytes it writes. A character without a code page 932 form
// stops the build (the call of NoCp932Form below is not a constant
// expression), where a run-time conversion would quietly write '?'.

#include "platform/Cp932Table.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace quillrow::platform {

// A UTF-8 string literal as a template argument.
template <std::size_t N> struct Utf8Literal {
    consteval Utf8Literal(const char8_t (&text)[N]) { std::copy_n(text, N, Chars); }
    char8_t Chars[N];
};

namespace detail {

// Never constant: called only to fail a build on a text that cannot be written.
inline void NoCp932Form() {}

// The code page 932 form of one character; see Cp932Table.h.
constexpr unsigned Cp932FormOf(char32_t c)
{
    if (c < 0x80)
        return c;
    const auto* end = std::end(kCp932Forms);
    const auto* at =
        std::lower_bound(std::begin(kCp932Forms), end, c,
                         [](const Cp932Form& f, char32_t v) { return f.CodePoint < v; });
    if (at == end || at->CodePoint != c)
        NoCp932Form();
    return at->Bytes;
}

// Decodes the UTF-8 sequence at text[i] (only up to three bytes: code page
// 932 has no character beyond the Basic Multilingual Plane) and moves i past it.
constexpr char32_t NextCharacter(const char8_t* text, std::size_t& i)
{
    const unsigned lead = text[i++];
    if (lead < 0x80)
        return lead;
    if (lead >= 0xF0)
        NoCp932Form();
    const int trail = lead >= 0xE0 ? 2 : 1;
    char32_t c = lead & (trail == 2 ? 0x0F : 0x1F);
    for (int k = 0; k < trail; ++k)
        c = (c << 6) | (text[i++] & 0x3F);
    return c;
}

template <std::size_t N> struct Cp932Bytes {
    std::array<char, N> Bytes{};
    std::size_t Size = 0;
};

// Never longer than the UTF-8 text: every character above ASCII takes two or
// three bytes in UTF-8 and one or two in code page 932.
template <Utf8Literal Text> consteval auto EncodeCp932()
{
    constexpr std::size_t kLength = sizeof(Text.Chars) - 1; // without the final NUL
    Cp932Bytes<kLength + 1> out;
    for (std::size_t i = 0; i < kLength;) {
        const unsigned form = Cp932FormOf(NextCharacter(Text.Chars, i));
        if (form > 0xFF)
            out.Bytes[out.Size++] = static_cast<char>(form >> 8);
        out.Bytes[out.Size++] = static_cast<char>(form & 0xFF);
    }
    return out;
}

template <Utf8Literal Text> inline constexpr auto kCp932Storage = EncodeCp932<Text>();

} // namespace detail

template <Utf8Literal Text>
inline constexpr std::string_view Cp932{detail::kCp932Storage<Text>.Bytes.data(),
                                        detail::kCp932Storage<Text>.Size};

} // namespace quillrow::platform
