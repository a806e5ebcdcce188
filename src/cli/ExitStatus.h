#pragma once

namespace quillrow::cli {

// The exit statuses of quillrow-cli.
enum class ExitStatus {
    Ok = 0,
    Error = 1,      // a file could not be read or written (one line on standard error)
    Usage = 2,      // a command line that cannot be run
    Incomplete = 3, // stopped (Ctrl+C) before the list was complete
};

constexpr int ToInt(ExitStatus status)
{
    return static_cast<int>(status);
}

} // namespace quillrow::cli
