#pragma once

#include "cli/CliOptions.h"
#include "cli/ExitStatus.h"

namespace quillrow::cli {

// Runs `quillrow-cli list`. A start folder that cannot be listed and a list
// file that cannot be written are thrown (std::system_error,
// platform::OutputFileError, naming the path); a usage error found only now
// (-o and --pdf on one file) as UsageError. Other errors are reported here.
ExitStatus RunList(const CliOptions& options);

} // namespace quillrow::cli
