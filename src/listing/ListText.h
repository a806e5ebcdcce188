#pragma once

// The texts of a list in its encoding. The engine's own texts (labels, the
// date notice, the separator typed in the options) are code page 932; file
// names come as native bytes.

#include "listing/ListingOptions.h"

#include <string>
#include <string_view>

namespace quillrow::listing {

// A native name or path as the list shows it: its code page 932 text, or its
// UTF-8 text with each invalid byte as U+FFFD. A CR or LF becomes '?' in both.
std::string ListName(std::string_view nativeName, ListEncoding encoding);

// A code page 932 text of the engine in the list's encoding.
std::string ListTextOf(std::string_view cp932, ListEncoding encoding);

} // namespace quillrow::listing
