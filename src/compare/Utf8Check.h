#pragma once

// Whether a whole list is UTF-8, found quickly: most of a list is ASCII,
// which is skipped eight bytes at a time.

#include <string_view>

namespace quillrow::compare {

// Equal to platform::IsValidUtf8(bytes).
bool IsUtf8List(std::string_view bytes);

} // namespace quillrow::compare
