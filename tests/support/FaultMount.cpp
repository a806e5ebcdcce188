/*
 * Starts a server process for the mount, waits until the mount shows, and on destruction unmounts
 * and stops the server. An empty why_ means success, and a positive server_ tells the destructor
 * there is a process to stop. Without QUILLROW_FAULT_FS nothing is started and only the reason is
 * set.
 */
#include "support/FaultMount.h"

#include "support/Command.h"

#include <csignal>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace quillrow::testing {

FaultMount::FaultMount(const std::string& source, const std::string& point,
                       std::chrono::microseconds delay)
    : point_(point)
{
#ifdef QUILLROW_FAULT_FS
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        why_ = "/dev/fuse cannot be used";
        return;
    }
    ::mkdir(point.c_str(), 0755);
    // The device number before mounting: a different one at the same path shows that the mount is
    // in place.
    struct stat before {};
    ::stat(point.c_str(), &before);
    const std::string micros = std::to_string(delay.count());
    const char* argv[] = {QUILLROW_FAULT_FS, source.c_str(), point.c_str(), micros.c_str(),
                          nullptr};
    if (::posix_spawn(&server_, QUILLROW_FAULT_FS, nullptr, nullptr, const_cast<char* const*>(argv),
                      environ) != 0) {
        why_ = "the file system cannot be started";
        return;
    }
    // 100 tries 50 ms apart, so about 5 seconds at most.
    for (int i = 0; i < 100; ++i) {
        struct stat now {};
        if (::stat(point.c_str(), &now) == 0 && now.st_dev != before.st_dev)
            return;
        if (::waitpid(server_, nullptr, WNOHANG) == server_) {
            // The server ended and has been reaped, so the destructor must not signal this pid,
            // which may be reused.
            server_ = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    why_ = "FUSE cannot be mounted here";
#else
    (void)source;
    (void)delay;
    why_ = "the file system was not built (libfuse3 was not found)";
#endif
}

FaultMount::~FaultMount()
{
    if (server_ <= 0)
        return;
    // Lazily, since a request may still hang in the server.
    RunCommand("fusermount3 -u -z '" + point_ + "' 2>/dev/null");
    ::kill(server_, SIGTERM);
    ::waitpid(server_, nullptr, 0);
}

} // namespace quillrow::testing
