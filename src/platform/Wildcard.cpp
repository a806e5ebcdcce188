/*
 * Compares a name with a wildcard pattern, one whole character at a time. Both public functions
 * run the same Match and differ only in the function that measures a character, which is why Match
 * takes it as a parameter.
 */
#include "platform/Wildcard.h"

#include "platform/Cp932Char.h"

namespace quillrow::platform {
namespace {

bool SameChar(std::string_view a, std::size_t aPos, std::size_t aLen, std::string_view b,
              std::size_t bPos, std::size_t bLen)
{
    if (aLen != bLen)
        return false;
    if (aLen == 1)
        return FoldAscii(a[aPos]) == FoldAscii(b[bPos]);
    return a.substr(aPos, aLen) == b.substr(bPos, bLen);
}

// The length of the UTF-8 sequence at pos; 1 for a byte that starts none.
std::size_t Utf8LengthAt(std::string_view text, std::size_t pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    const std::size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xC2 && lead <= 0xDF ? 2
                                                              : 1;
    // A sequence cut off by the end of the text counts as a single byte, which keeps the loop
    // below within the text.
    if (pos + length > text.size())
        return 1;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80)
            return 1;
    return length;
}

// Greedy match with backtracking to the last '*': linear in practice and
// never worse than pattern length times name length.
template <typename CharLength>
bool Match(std::string_view pattern, std::string_view name, CharLength charLengthAt)
{
    if (pattern == "*.*")
        return true;
    if (pattern == "*.")
        return name.find('.') == std::string_view::npos;
    constexpr auto kNone = std::string_view::npos;
    std::size_t p = 0, n = 0;
    std::size_t starP = kNone, starN = 0;
    while (n < name.size()) {
        // Tested before the literal comparison, so it stays a wildcard even where the name holds a
        // '*' too. The star first takes nothing; starP and starN remember where to resume.
        if (p < pattern.size() && pattern[p] == '*') {
            starP = ++p;
            starN = n;
            continue;
        }
        if (p < pattern.size()) {
            const std::size_t pLen = charLengthAt(pattern, p);
            const std::size_t nLen = charLengthAt(name, n);
            if ((pattern[p] == '?' && pLen == 1) || SameChar(pattern, p, pLen, name, n, nLen)) {
                p += pLen;
                n += nLen;
                continue;
            }
        }
        if (starP == kNone)
            return false;
        // The last star takes one character more and matching restarts behind it. With "a*bc" and
        // "abbc", 'c' fails against the second 'b'; starN goes from 1 to 2, and "bc" then matches
        // the rest.
        starN += charLengthAt(name, starN);
        n = starN;
        p = starP;
    }
    // The name is used up; only stars, which may match nothing, can remain.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

} // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name)
{
    return Match(pattern, name,
                 [](std::string_view text, std::size_t pos) { return CharLengthAt(text, pos); });
}

bool Utf8WildcardMatch(std::string_view pattern, std::string_view name)
{
    return Match(pattern, name, Utf8LengthAt);
}

} // namespace quillrow::platform
