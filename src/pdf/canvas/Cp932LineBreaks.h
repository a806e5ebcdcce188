#pragma once

// Where a line of code page 932 text may break: the rules TPdfCanvas::TakeWord
// cuts words by, and the last resort of a registry face for a glued run too
// wide for any line.

#include "pdf/fonts/PdfJpCMap.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>

namespace quillrow::pdf {

// One character of a Shift-JIS text: its code (a byte, or lead * 256 + trail)
// and its length in bytes. A lead byte makes a double-byte character only
// with a trail byte after it (a NUL never is one); otherwise it is a single
// byte, and not Japanese.
struct Cp932Char {
    int Code = 0;
    int Length = 1;
};

// The character starting at a 1-based position.
inline Cp932Char Cp932CharAt(std::string_view text, int position)
{
    const auto byte = static_cast<unsigned char>(text[static_cast<std::size_t>(position) - 1]);
    if (ClassifyByte(text, position + 1) != PdfByteClass::Trail)
        return {byte, 1};
    const auto trail = static_cast<unsigned char>(text[static_cast<std::size_t>(position)]);
    return {byte * 256 + trail, 2};
}

// Double-byte characters and half-width katakana are words of their own:
// Japanese is written without spaces between words.
inline bool IsJapaneseChar(Cp932Char c)
{
    return c.Length == 2 || (c.Code >= 0xA1 && c.Code <= 0xDF);
}

// Characters that must not begin a line: closing punctuation, the middle dot,
// the long vowel mark and small kana, full-width and half-width.
inline constexpr int kNoLineStart[] = {
    0x8141, 0x8142, 0x8143, 0x8144, 0x816A, 0x8176, 0x8178, 0x817A, 0x816C, 0x8145, 0x815B, 0x829F,
    0x82A1, 0x82A3, 0x82A5, 0x82A7, 0x82C1, 0x82E1, 0x82E3, 0x82E5, 0x8340, 0x8342, 0x8344, 0x8346,
    0x8348, 0x8362, 0x8383, 0x8385, 0x8387, ',',    '.',    ')',    0xA1,   0xA3,   0xA4,   0xA5,
    0xB0,   0xA7,   0xA8,   0xA9,   0xAA,   0xAB,   0xAF,   0xAC,   0xAD,   0xAE,
};

// Characters that must not end a line: opening brackets.
inline constexpr int kNoLineEnd[] = {0x8169, 0x8175, 0x8177, 0x8179, 0x816B, 0xA2, '('};

inline bool IsOneOf(int code, std::span<const int> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Whether a line may break between two characters. Between Latin characters
// only spaces and line ends break (handled by the caller); next to a Japanese
// character the line may break unless the next one must not begin a line or
// the current one must not end it. A space or line end always stays with the
// word before it.
inline bool MayBreakBetween(Cp932Char current, Cp932Char next)
{
    if (!IsJapaneseChar(current) && !IsJapaneseChar(next))
        return false;
    if (next.Code == ' ' || next.Code == '\r' || next.Code == '\n')
        return false;
    return !IsOneOf(next.Code, kNoLineStart) && !IsOneOf(current.Code, kNoLineEnd);
}

// Where a line may still break when the rules above leave a run too wide for
// any line: anywhere next to a Japanese character.
inline bool MayBreakAsLastResort(Cp932Char current, Cp932Char next)
{
    return IsJapaneseChar(current) || IsJapaneseChar(next);
}

// The length of the longest head of word, within its first fitting bytes,
// that ends where a line may break as a last resort and leaves some of the
// word; 0 when there is none, as in a Latin word.
inline std::size_t LastResortBreak(std::string_view word, std::size_t fitting)
{
    std::size_t head = 0;
    for (std::size_t i = 0; i < word.size();) {
        const Cp932Char current = Cp932CharAt(word, static_cast<int>(i) + 1);
        const std::size_t end = i + static_cast<std::size_t>(current.Length);
        if (end >= word.size() || end > fitting)
            break;
        if (MayBreakAsLastResort(current, Cp932CharAt(word, static_cast<int>(end) + 1)))
            head = end;
        i = end;
    }
    return head;
}

} // namespace quillrow::pdf
