#include "cli/Interrupts.h"

#include "listing/Cancel.h"
#include "platform/TemporaryFiles.h"

#include <signal.h>

namespace quillrow::cli {
namespace {

volatile sig_atomic_t gStopsLeft = 0;

extern "C" void OnEndingSignal(int signal)
{
    if (signal == SIGINT && gStopsLeft > 0) {
        gStopsLeft = 0;
        listing::CancelRequested.store(true);
        return;
    }
    platform::RemoveTemporaryFiles();
    // End by the signal itself, so that the shell sees how the program ended;
    // it is delivered as soon as this handler returns.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

} // namespace

void HandleEndingSignals()
{
    struct sigaction action {};
    action.sa_handler = OnEndingSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : platform::kEndingSignals)
        sigaddset(&action.sa_mask, signal);
    action.sa_flags = SA_RESTART;
    for (const int signal : platform::kEndingSignals) {
        struct sigaction old {};
        // A signal ignored by whoever started the program stays ignored.
        if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &action, nullptr);
    }
}

StopOnInterrupt::StopOnInterrupt()
{
    gStopsLeft = 1;
}

StopOnInterrupt::~StopOnInterrupt()
{
    gStopsLeft = 0;
}

} // namespace quillrow::cli
