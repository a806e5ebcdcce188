#include "platform/TemporaryFiles.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

namespace quillrow::platform {
namespace {

// Fixed storage, so a signal handler reads it without allocating or locking.
// A slot's path is complete before its flag is set and cleared only after the
// flag is reset.
struct Slot {
    std::atomic<bool> Used{false};
    char Path[PATH_MAX + 1]{};
};

std::array<Slot, 8> gSlots;

} // namespace

void RegisterTemporaryFile(const std::string& path)
{
    if (path.empty() || path.size() > PATH_MAX)
        return;
    for (Slot& slot : gSlots) {
        if (slot.Used.load(std::memory_order_acquire))
            continue;
        std::memcpy(slot.Path, path.c_str(), path.size() + 1);
        slot.Used.store(true, std::memory_order_release);
        return;
    }
}

void UnregisterTemporaryFile(const std::string& path)
{
    for (Slot& slot : gSlots) {
        if (slot.Used.load(std::memory_order_acquire) && path == slot.Path) {
            slot.Used.store(false, std::memory_order_release);
            return;
        }
    }
}

EndingSignalsHeld::EndingSignalsHeld()
{
    sigset_t ending;
    sigemptyset(&ending);
    for (const int signal : kEndingSignals)
        sigaddset(&ending, signal);
    ::pthread_sigmask(SIG_BLOCK, &ending, &old_);
}

EndingSignalsHeld::~EndingSignalsHeld()
{
    ::pthread_sigmask(SIG_SETMASK, &old_, nullptr);
}

void RemoveTemporaryFiles() noexcept
{
    for (Slot& slot : gSlots)
        if (slot.Used.load(std::memory_order_acquire))
            ::unlink(slot.Path);
}

} // namespace quillrow::platform
