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

int CreateTemporaryFile(std::string& pattern, int flags)
{
    sigset_t ending;
    sigset_t old;
    sigemptyset(&ending);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        sigaddset(&ending, signal);
    ::pthread_sigmask(SIG_BLOCK, &ending, &old);
    const int fd = ::mkostemp(pattern.data(), flags);
    const int error = errno;
    if (fd >= 0)
        RegisterTemporaryFile(pattern);
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    errno = error;
    return fd;
}

void RemoveTemporaryFiles() noexcept
{
    for (Slot& slot : gSlots)
        if (slot.Used.load(std::memory_order_acquire))
            ::unlink(slot.Path);
}

} // namespace quillrow::platform
