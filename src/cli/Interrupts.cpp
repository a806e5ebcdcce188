#include "cli/Interrupts.h"

#include "listing/Cancel.h"
#include "platform/TemporaryFiles.h"

#include <unistd.h>

namespace quillrow::cli {
namespace {

volatile sig_atomic_t gStopsLeft = 0;

extern "C" void OnInterrupt(int signal)
{
    if (signal == SIGINT && gStopsLeft > 0) {
        gStopsLeft = 0;
        listing::CancelRequested.store(true);
        return;
    }
    platform::RemoveTemporaryFiles();
    ::_exit(128 + signal);
}

} // namespace

InterruptGuard::InterruptGuard(Mode mode)
{
    gStopsLeft = mode == Mode::StopAtCheckPoint ? 1 : 0;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, &oldInt_);
    ::sigaction(SIGTERM, &action, &oldTerm_);
}

InterruptGuard::~InterruptGuard()
{
    ::sigaction(SIGINT, &oldInt_, nullptr);
    ::sigaction(SIGTERM, &oldTerm_, nullptr);
}

} // namespace quillrow::cli
