#pragma once

// The order of folder paths in a listing: component by component, each pair
// of components by their code page 932 text with ASCII letters folded to lower
// case (byte order), ties broken by the native name bytes. A folder sorts before
// everything below it, so a folder's subtree follows it directly.

#include <string>
#include <string_view>

namespace quillrow::platform {

// The code page 932 text with single-byte ASCII letters lower-cased; the
// bytes of double-byte characters are left alone.
std::string FoldAsciiCase(std::string_view cp932);

// Orders two names of one folder: by folded code page 932 text, then by
// native bytes. Negative, zero or positive like memcmp.
int CompareFolderNames(std::string_view foldedA, std::string_view nativeA, std::string_view foldedB,
                       std::string_view nativeB);

// Orders two native paths (with '/' between components) as described above.
int ComparePaths(std::string_view nativeA, std::string_view nativeB);

} // namespace quillrow::platform
