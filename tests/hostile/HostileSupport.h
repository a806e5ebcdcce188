#pragma once

// Helpers for trees and files nobody planned for: a scratch folder removed
// with folder descriptors (so depth and missing permissions do not stop the
// cleanup), and quillrow-cli run in a child process with a time limit,
// optionally as the unprivileged user "nobody".

#include "listing/TreeFixture.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <grp.h>
#include <signal.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quillrow::hostile {

inline constexpr uid_t kNobody = 65534;

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Removes everything below the open folder fd, giving back the permissions
// a test took away first.
inline void RemoveBelow(int fd)
{
    ::fchmod(fd, 0700);
    std::vector<std::pair<std::string, bool>> entries;
    for (const std::string& name :
         quillrow::testing::ReaddirOrder("/proc/self/fd/" + std::to_string(fd))) {
        struct stat st {};
        const bool folder =
            ::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        entries.emplace_back(name, folder);
    }
    for (const auto& [name, folder] : entries) {
        if (folder) {
            ::fchmodat(fd, name.c_str(), 0700, 0);
            const int child =
                ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child >= 0) {
                RemoveBelow(child);
                ::close(child);
            }
        }
        ::unlinkat(fd, name.c_str(), folder ? AT_REMOVEDIR : 0);
    }
}

class ScratchDir {
public:
    ScratchDir()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern =
            std::string(base && *base ? base : "/tmp") + "/quillrow-hostile-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a scratch folder");
        root_ = pattern;
        // Open to all, so that the tree can be walked as "nobody" too.
        ::chmod(root_.c_str(), 0755);
    }
    ~ScratchDir()
    {
        const int fd = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            RemoveBelow(fd);
            ::close(fd);
        }
        ::rmdir(root_.c_str());
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& Root() const { return root_; }
    std::string operator/(const std::string& relative) const { return root_ + "/" + relative; }

private:
    std::string root_;
};

struct CliResult {
    int status = -1; // exit status, or 128 + signal
    bool timedOut = false;
    std::string out, err;
};

struct CliRun {
    std::vector<std::string> args;
    bool asNobody = false; // drop root privileges in the child
    std::chrono::seconds limit{120};
    // Called with the child's pid while it runs, until it returns true.
    std::function<bool(pid_t)> whileRunning;
    // Called in the child just before the program starts (limits, folders).
    std::function<void()> beforeExec = nullptr;
};

inline CliResult RunCli(const ScratchDir& scratch, const CliRun& run)
{
    const std::string outPath = scratch / ".cli-out";
    const std::string errPath = scratch / ".cli-err";
    std::vector<std::string> argv{QUILLROW_CLI_PATH};
    argv.insert(argv.end(), run.args.begin(), run.args.end());
    std::vector<char*> raw;
    for (auto& arg : argv)
        raw.push_back(arg.data());
    raw.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::setenv("TZ", "UTC", 1);
        if (run.beforeExec)
            run.beforeExec();
        if (run.asNobody && ::geteuid() == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                ::_exit(125);
        }
        ::execv(raw[0], raw.data());
        ::_exit(126);
    }
    CliResult result;
    const auto deadline = std::chrono::steady_clock::now() + run.limit;
    bool watching = static_cast<bool>(run.whileRunning);
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (std::chrono::steady_clock::now() > deadline) {
            result.timedOut = true;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        if (watching && run.whileRunning(pid))
            watching = false;
        std::this_thread::sleep_for(std::chrono::milliseconds(watching ? 1 : 10));
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadFile(outPath);
    result.err = ReadFile(errPath);
    ::unlink(outPath.c_str());
    ::unlink(errPath.c_str());
    return result;
}

// The lines of a text, split at LF.
inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace quillrow::hostile
