#pragma once

#include <string_view>

namespace quillrow::platform {

// Matches a code page 932 name against a wildcard pattern the way a folder
// enumeration does: '*' is any run of characters, '?' exactly one character
// (a double-byte character counts as one), ASCII letters match without regard
// to case, every other character only itself. Two patterns are special:
// "*.*" matches every name, and "*." matches the names that hold no dot.
bool WildcardMatch(std::string_view pattern, std::string_view name);

// The same for UTF-8 text: a character is a UTF-8 sequence (a byte that
// starts none is one character of its own), so that every character, also
// one without a code page 932 form, matches only itself.
bool Utf8WildcardMatch(std::string_view pattern, std::string_view name);

} // namespace quillrow::platform
