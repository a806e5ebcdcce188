#pragma once

#include "cli/CliOptions.h"
#include "cli/ExitStatus.h"

namespace quillrow::cli {

// quillrow-cli compare OLD NEW: exit status 0 when the two are alike, 1 when
// they differ, 2 on any trouble, as diff has it.
ExitStatus RunCompare(const CliOptions& options);

} // namespace quillrow::cli
