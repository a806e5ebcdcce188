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

} // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name)
{
    if (pattern == "*.*")
        return true;
    if (pattern == "*.")
        return name.find('.') == std::string_view::npos;

    // Greedy match with backtracking to the last '*': linear in practice and
    // never worse than pattern length times name length.
    constexpr auto kNone = std::string_view::npos;
    std::size_t p = 0, n = 0;
    std::size_t starP = kNone, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = ++p;
            starN = n;
            continue;
        }
        if (p < pattern.size()) {
            const std::size_t pLen = CharLengthAt(pattern, p);
            const std::size_t nLen = CharLengthAt(name, n);
            if ((pattern[p] == '?' && pLen == 1) || SameChar(pattern, p, pLen, name, n, nLen)) {
                p += pLen;
                n += nLen;
                continue;
            }
        }
        if (starP == kNone)
            return false;
        starN += CharLengthAt(name, starN);
        n = starN;
        p = starP;
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

} // namespace quillrow::platform
