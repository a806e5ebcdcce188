#pragma once

// Temporary files that must not outlive the program when a signal ends it:
// a half-written output beside its target is registered while it exists, and
// a signal handler removes whatever is registered before the program exits.

#include <signal.h>
#include <string>

namespace quillrow::platform {

// The signals that end the program by default and may come from outside:
// Ctrl+C, kill, a closed terminal, Ctrl+\ and a reader that went away.
inline constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

// Holds the ending signals back for its lifetime; one that arrives meanwhile
// is delivered when the holder ends.
class EndingSignalsHeld {
public:
    EndingSignalsHeld();
    ~EndingSignalsHeld();
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

private:
    sigset_t old_;
};

// Registers the path of a temporary file. Holds a few paths at once; a path
// beyond that, or one longer than PATH_MAX, is not registered.
void RegisterTemporaryFile(const std::string& path);

// Forgets a path registered before (after the file was renamed or removed).
void UnregisterTemporaryFile(const std::string& path);

// Removes every registered file. Async-signal-safe.
void RemoveTemporaryFiles() noexcept;

} // namespace quillrow::platform
