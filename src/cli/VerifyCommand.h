#pragma once

// quillrow-cli verify LIST: checks a list made with --checksum (JSON Lines,
// CSV or the text list; see VerifyList.h) against the tree it names: every listed file still there
// with the same size and digest, and no file that the list does not hold.

#include "cli/CliOptions.h"
#include "cli/ExitStatus.h"

namespace quillrow::cli {

// Prints "changed: PATH", "missing: PATH" and "new: PATH" lines on standard
// output and a count on standard error. Ok when everything matches, Error
// (1) otherwise; Usage (2) when the list cannot be read or has no checksums.
ExitStatus RunVerify(const CliOptions& options);

} // namespace quillrow::cli
