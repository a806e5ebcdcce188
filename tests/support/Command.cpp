/*
 * Runs a command through popen's shell and reads its output to the end before pclose, which waits
 * for the command and gives its status; closing earlier could break off a command still writing.
 */
#include "support/Command.h"

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace quillrow::testing {

CommandResult RunCommand(const std::string& command)
{
    CommandResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        result.output = "cannot run " + command;
        return result;
    }
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        result.output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace quillrow::testing
