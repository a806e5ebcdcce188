/*
 * Runs the command-line program in a forked child and collects its exit status and its output,
 * which goes through two files in a temporary folder. The parent polls until the child ends,
 * calling the watcher meanwhile, and kills a run that passes its limit. Under root a run can drop
 * to nobody, and then starts a shared copy of the program. A child that fails before the program
 * starts reports it by exit status 124 to 126.
 */
#include "support/Cli.h"

#include "support/Files.h"
#include "support/TempFolder.h"

#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace quillrow::testing {
namespace {

bool RunsAsNobody(const CliRun& run)
{
    return run.asNobody && ::geteuid() == 0;
}

// A copy of the program in a folder of its own that everyone can enter,
// made once and removed when the test program ends.
const std::string& ProgramForNobody()
{
    // Must come before the path below, whose initializer copies into this folder.
    static const TempFolder folder;
    static const std::string program = [] {
        const std::string copy = folder / "quillrow-cli";
        std::filesystem::copy_file(QUILLROW_CLI_PATH, copy);
        std::filesystem::permissions(copy, std::filesystem::perms(0755));
        return copy;
    }();
    return program;
}

const std::string& ProgramFor(const CliRun& run)
{
    static const std::string program = QUILLROW_CLI_PATH;
    return RunsAsNobody(run) ? ProgramForNobody() : program;
}

// Starts the program with its output going to the two files.
pid_t Start(const CliRun& run, const std::string& outFile, const std::string& errFile)
{
    std::vector<std::string> argv = run.runUnder;
    argv.push_back(ProgramFor(run));
    argv.insert(argv.end(), run.args.begin(), run.args.end());
    // These pointers lead into argv's strings, so argv must not change from here on.
    std::vector<char*> raw;
    for (auto& arg : argv)
        raw.push_back(arg.data());
    raw.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    // Opened before the drop to nobody, who could not create files in the capture folder. The
    // copies made by dup2 do not inherit O_CLOEXEC, so they stay open in the program while these
    // two close.
    const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::setenv("TZ", "UTC", 1);
    // _exit skips static destructors, which in this child would remove the shared program folder
    // the parent still uses.
    if (!run.cwd.empty() && ::chdir(run.cwd.c_str()) != 0)
        ::_exit(124);
    // Runs before the drop to nobody, so it still has root's rights.
    if (run.beforeExec)
        run.beforeExec();
    if (RunsAsNobody(run) && !BecomeNobody())
        ::_exit(125);
    ::execvp(raw[0], raw.data());
    ::_exit(126);
}

} // namespace

bool BecomeNobody()
{
    // The user goes last: once it is changed, the process may no longer change its groups.
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

CliResult RunCli(const CliRun& run)
{
    // Removed on return, so both files are read before that.
    const TempFolder capture;
    const RunningCli running{Start(run, capture / "out", capture / "err"), capture / "err"};
    CliResult result;
    const auto deadline = std::chrono::steady_clock::now() + run.limit;
    bool watching = static_cast<bool>(run.whileRunning);
    int status = 0;
    while (::waitpid(running.pid, &status, WNOHANG) != running.pid) {
        if (std::chrono::steady_clock::now() > deadline) {
            // SIGKILL cannot be caught, so the blocking wait can follow; the status is then
            // normally 128 + 9 = 137.
            result.timedOut = true;
            ::kill(running.pid, SIGKILL);
            ::waitpid(running.pid, &status, 0);
            break;
        }
        if (watching && run.whileRunning(running))
            watching = false;
        std::this_thread::sleep_for(std::chrono::milliseconds(watching ? 1 : 10));
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadFile(capture / "out");
    result.err = ReadFile(capture / "err");
    return result;
}

std::string WhyNobodyCannotRun(const std::string& folder)
{
    if (::geteuid() != 0)
        return "";
    const std::string& program = ProgramForNobody();
    const pid_t pid = ::fork();
    // Checked in a child because the drop cannot be undone in the test process.
    if (pid == 0) {
        if (!BecomeNobody())
            ::_exit(1);
        // access judges by the real user, which setuid changes too when root calls it.
        if (::access(program.c_str(), X_OK) != 0)
            ::_exit(2);
        ::_exit(::access(folder.c_str(), R_OK | X_OK) == 0 ? 0 : 3);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    switch (WIFEXITED(status) ? WEXITSTATUS(status) : -1) {
    case 0: return "";
    case 1: return "cannot become the user nobody";
    case 2: return "nobody cannot reach the program's copy " + program;
    case 3: return "nobody cannot enter " + folder + " (is TMPDIR in a private folder?)";
    default: return "the check as nobody failed";
    }
}

bool CatchesSignal(pid_t pid, int signal)
{
    const std::string status = ReadFile("/proc/" + std::to_string(pid) + "/status");
    const std::size_t at = status.find("SigCgt:");
    // Also the way out when the process is gone and its status reads as empty.
    if (at == std::string::npos)
        return false;
    // The mask is hexadecimal and starts after the 7 characters of the label. Signal n is bit n -
    // 1, so SIGTERM (15) shows as 0x4000.
    const unsigned long long caught = std::stoull(status.substr(at + 7), nullptr, 16);
    return ((caught >> (signal - 1)) & 1) != 0;
}

} // namespace quillrow::testing
