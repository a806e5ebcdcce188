#include "cli/CliOptions.h"
#include "cli/ListCommand.h"
#include "cli/PdfCommand.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

using namespace quillrow::cli;

namespace {

int Usage(const std::string& message)
{
    std::fprintf(stderr, "quillrow-cli: %s\nTry 'quillrow-cli --help'.\n", message.c_str());
    return kExitUsage;
}

} // namespace

int main(int argc, char** argv)
{
    CliOptions options;
    try {
        options = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        return Usage(error.what());
    }
    switch (options.Action) {
    case Command::Help: std::fputs(HelpText(), stdout); return kExitOk;
    case Command::Pdf:
        return RunPdfCommand(std::vector<std::string>(argv + 2, argv + argc), std::cerr);
    case Command::List: break;
    }
    try {
        return RunList(options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quillrow-cli: %s\n", error.what());
        return kExitError;
    }
}
