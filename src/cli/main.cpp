#include "cli/CliOptions.h"
#include "cli/CompareCommand.h"
#include "cli/ExitStatus.h"
#include "cli/Interrupts.h"
#include "cli/ListCommand.h"
#include "cli/PdfCommand.h"
#include "cli/VerifyCommand.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

using namespace quillrow::cli;

namespace {

// A descriptor 0, 1 or 2 that the caller closed would otherwise be handed
// out by the next open(), and the progress bar or a notice meant for the
// terminal would land in the list file.
void OpenStandardDescriptors()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened != fd) // /dev/null is missing: nothing safe to write to
            ::_exit(ToInt(ExitStatus::Error));
    }
}

ExitStatus Usage(const std::string& message)
{
    std::fprintf(stderr, "quillrow-cli: %s\nTry 'quillrow-cli --help'.\n", message.c_str());
    return ExitStatus::Usage;
}

ExitStatus Run(const CliOptions& options)
{
    switch (options.Action) {
    case Command::Help: std::fputs(HelpText(), stdout); return ExitStatus::Ok;
    case Command::Pdf: return RunPdf(options);
    case Command::List: return RunList(options);
    case Command::Verify: return RunVerify(options);
    case Command::Compare: return RunCompare(options);
    }
    return ExitStatus::Usage;
}

} // namespace

int main(int argc, char** argv)
{
    OpenStandardDescriptors();
    if (argc == 2 && (std::strcmp(argv[1], "--version") == 0 || std::strcmp(argv[1], "-V") == 0)) {
        std::puts("quillrow-cli " QUILLROW_VERSION);
        return ToInt(ExitStatus::Ok);
    }
    HandleEndingSignals();
    try {
        return ToInt(Run(ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc))));
    } catch (const UsageError& error) {
        return ToInt(Usage(error.what()));
    } catch (const std::bad_alloc&) {
        ReportError(std::strerror(ENOMEM));
    } catch (const std::exception& error) {
        ReportError(error.what());
    }
    return ToInt(ExitStatus::Error);
}
