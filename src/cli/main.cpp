#include "cli/CliOptions.h"
#include "cli/ListCommand.h"

#include <cstdio>
#include <exception>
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
    case Command::Help:
        std::fputs(HelpText(), stdout);
        return kExitOk;
    case Command::Pdf:
        return Usage("pdf: PDF export is not available in this version yet");
    case Command::List:
        break;
    }
    if (options.PdfPath)
        return Usage("--pdf: PDF export is not available in this version yet");
    try {
        return RunList(options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quillrow-cli: %s\n", error.what());
        return kExitError;
    }
}
