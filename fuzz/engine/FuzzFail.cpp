/*
 * Prints the reason to stderr and aborts, so Fail never returns.
 */
#include "FuzzInput.h"

#include <cstdio>
#include <cstdlib>

namespace quillrow::fuzz {

void Fail(const std::string& what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    std::abort();
}

} // namespace quillrow::fuzz
