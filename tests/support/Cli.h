#pragma once

// quillrow-cli run as a user runs it: in a child process with a time limit,
// its standard output and error collected, optionally as the unprivileged
// user "nobody".

#include <chrono>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace quillrow::testing {

// The program while it runs, as a CliRun's watcher sees it.
struct RunningCli {
    pid_t pid = -1;
    std::string errFile; // where its standard error is going
};

struct CliRun {
    std::vector<std::string> args{};
    bool asNobody = false; // when run by root: drop to "nobody" in the child
    std::chrono::seconds limit{120};
    // Called every millisecond while the program runs, until it returns true.
    std::function<bool(const RunningCli&)> whileRunning{};
    // Called in the child just before the program starts (limits, descriptors).
    std::function<void()> beforeExec{};
    std::string cwd{}; // the program's working folder; empty: the test's
    // A program to run it under, with its options (such as strace -o LOG).
    std::vector<std::string> runUnder{};
};

struct CliResult {
    int status = -1; // exit status, or 128 + signal
    bool timedOut = false;
    std::string out, err;
};

inline constexpr uid_t kNobody = 65534;

// Runs the program with TZ=UTC in the test's environment.
CliResult RunCli(const CliRun& run);

// Why a run as "nobody" cannot reach the program or the folder (empty when
// it can). Root's runs as "nobody" use a copy of the program in a folder
// everyone can enter, since the build may sit in a folder only root enters.
std::string WhyNobodyCannotRun(const std::string& folder);

// In a child process run by root: becomes "nobody"; false when it cannot.
bool BecomeNobody();

// Whether the running program has put a handler on the signal (SigCgt in
// its /proc/PID/status), so that a test signals it only once the program can
// answer, not while it is still starting (slowly under the sanitizers).
bool CatchesSignal(pid_t pid, int signal);

} // namespace quillrow::testing
