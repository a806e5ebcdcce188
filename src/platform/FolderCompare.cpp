/*
 * Orders native paths by walking both in step, one component at a time, until a pair differs or a
 * path ends. Comparing whole strings would put "/a-b" before "/a/b", since '-' sorts below '/',
 * and so split the subtree of "/a".
 */
#include "platform/FolderCompare.h"

#include "platform/CodePage.h"
#include "platform/Cp932Char.h"

namespace quillrow::platform {
namespace {

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

// Next component of a path from pos on; empty components (the leading '/'
// of an absolute path) are skipped.
bool NextComponent(std::string_view path, std::size_t& pos, std::string_view& component)
{
    while (pos < path.size() && path[pos] == '/')
        ++pos;
    if (pos >= path.size())
        return false;
    const std::size_t end = path.find('/', pos);
    const std::size_t stop = end == std::string_view::npos ? path.size() : end;
    component = path.substr(pos, stop - pos);
    pos = stop;
    return true;
}

} // namespace

std::string FoldAsciiCase(std::string_view cp932)
{
    std::string out(cp932);
    // Steps by whole characters, because the second byte of a double-byte character can have the
    // value of an ASCII letter and must not be folded.
    for (std::size_t pos = 0; pos < out.size();) {
        const std::size_t len = CharLengthAt(out, pos);
        if (len == 1)
            out[pos] = FoldAscii(out[pos]);
        pos += len;
    }
    return out;
}

int CompareFolderNames(std::string_view foldedA, std::string_view nativeA, std::string_view foldedB,
                       std::string_view nativeB)
{
    if (const int byText = foldedA.compare(foldedB); byText != 0)
        return Sign(byText);
    return Sign(nativeA.compare(nativeB));
}

int ComparePaths(std::string_view nativeA, std::string_view nativeB)
{
    std::size_t posA = 0, posB = 0;
    std::string_view a, b;
    for (;;) {
        const bool hasA = NextComponent(nativeA, posA, a);
        const bool hasB = NextComponent(nativeB, posB, b);
        // The path that ends first sorts first: "/a" against "/a/b" gives 0 - 1 = -1, and two
        // paths ending together give 0.
        if (!hasA || !hasB)
            return hasA - hasB;
        const int order =
            CompareFolderNames(FoldAsciiCase(NameToCp932(a)), a, FoldAsciiCase(NameToCp932(b)), b);
        if (order != 0)
            return order;
    }
}

} // namespace quillrow::platform
