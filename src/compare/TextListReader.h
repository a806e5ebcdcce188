#pragma once

// Reads the text list back: its header, folder lines and file lines, with
// the order, fields and separator the list was made with.

#include "compare/ListSnapshot.h"
#include "listing/ListingOptions.h"

#include <string_view>

namespace quillrow::compare {

// True when the bytes begin as a text list does (its header label, in
// Shift-JIS or UTF-8, a UTF-8 BOM allowed).
bool LooksLikeTextList(std::string_view bytes);

// bytes: the whole file, Shift-JIS or UTF-8 (found by its content, as the
// desktop program loads a text file). layout: Order, Fields, Separator and
// CustomSeparator (code page 932) as the list was made. Throws
// ListReadError naming source when the bytes are not a list of that layout.
ListSnapshot ReadTextList(std::string_view bytes, std::string source,
                          const listing::ListingOptions& layout);

// As above, the names and dates of a UTF-8 list left in bytes, which the
// snapshot holds.
ListSnapshot ReadTextList(const HeldBytes& bytes, std::string source,
                          const listing::ListingOptions& layout);

} // namespace quillrow::compare
