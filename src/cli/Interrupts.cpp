#include "cli/Interrupts.h"

#include "listing/RunControl.h"
#include "platform/TemporaryFiles.h"

#include <atomic>
#include <signal.h>

namespace quillrow::cli {
namespace {

// The run a first Ctrl+C stops; none once it has been stopped.
std::atomic<listing::RunControl*> gStopTarget{nullptr};
static_assert(std::atomic<listing::RunControl*>::is_always_lock_free);

extern "C" void OnEndingSignal(int signal)
{
    if (signal == SIGINT) {
        if (listing::RunControl* run = gStopTarget.exchange(nullptr)) {
            run->RequestStop();
            return;
        }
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

StopOnInterrupt::StopOnInterrupt(listing::RunControl& run)
{
    gStopTarget.store(&run);
}

StopOnInterrupt::~StopOnInterrupt()
{
    gStopTarget.store(nullptr);
}

} // namespace quillrow::cli
