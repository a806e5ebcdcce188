#pragma once

// Runs a shell command, such as a PDF reader, and collects what it prints.

#include <string>

namespace quillrow::testing {

struct CommandResult {
    int status = -1; // exit status; -1 when it could not run or was killed
    std::string output;
};

// Standard output is collected; standard error goes to the test's own unless
// the command redirects it (append "2>&1" to collect it too).
CommandResult RunCommand(const std::string& command);

} // namespace quillrow::testing
