#pragma once

namespace quillrow::cli {

// The exit statuses of quillrow-cli.
enum class ExitStatus {
    Ok = 0,
    Error = 1,      // a file could not be read or written (one line on standard error)
    Usage = 2,      // a command line that cannot be run
    Incomplete = 3, // stopped (Ctrl+C) before the list was complete
    // compare, as diff has them:
    Differences = 1, // the two differ
    Trouble = 2,     // a list could not be read or the report written
};

constexpr int ToInt(ExitStatus status)
{
    return static_cast<int>(status);
}

} // namespace quillrow::cli
