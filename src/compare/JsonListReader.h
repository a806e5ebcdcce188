#pragma once

// Reads a list saved as JSON Lines: the list object, then folder and file
// objects.

#include "compare/ListSnapshot.h"

#include <string_view>

namespace quillrow::compare {

bool LooksLikeJsonList(std::string_view bytes);

// Throws ListReadError naming source.
ListSnapshot ReadJsonList(std::string_view bytes, std::string source);

} // namespace quillrow::compare
