#pragma once

#include "cli/CliOptions.h"

namespace quillrow::cli {

// Exit statuses of quillrow-cli.
inline constexpr int kExitOk = 0;
inline constexpr int kExitError = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitIncomplete = 3;

// Runs `quillrow-cli list`; errors are thrown (std::system_error naming the
// path), the exit status of a finished run is returned.
int RunList(const CliOptions& options);

} // namespace quillrow::cli
