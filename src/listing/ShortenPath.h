#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillrow::listing {

// The display form of a path (code page 932 bytes): unchanged when it has at
// most maxLength bytes; otherwise "/.../" and the path's last component.
std::string ShortenPath(std::string_view path, std::size_t maxLength);

inline constexpr std::size_t kFolderLabelLength = 35;

} // namespace quillrow::listing
