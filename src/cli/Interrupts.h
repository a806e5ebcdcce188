#pragma once

// Ctrl+C and SIGTERM while the command-line program works. Either way no
// temporary output file is left behind: every one registered with
// platform::RegisterTemporaryFile is removed before the program ends.

#include <signal.h>

namespace quillrow::cli {

class InterruptGuard {
public:
    enum class Mode {
        // The listing: a first Ctrl+C is the stop button with the stop
        // question answered OK, noticed at the run's next check point; a
        // second one, or SIGTERM, ends the program at once.
        StopAtCheckPoint,
        // Work without check points (the PDF export): the program ends at once.
        EndAtOnce,
    };

    explicit InterruptGuard(Mode mode);
    ~InterruptGuard(); // puts the handlers that were there before back
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

private:
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
};

} // namespace quillrow::cli
