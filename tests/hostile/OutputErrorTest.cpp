// Output files that cannot be written (a full disk, a read-only folder) and
// work ended by Ctrl+C: the error names the file and the cause, and a file
// that stood at the path before is left as it was, with nothing beside it.

#include "export/TextPdfExport.h"
#include "report/ReportErrors.h"
#include "support/Cli.h"
#include "support/Files.h"
#include "support/TempFolder.h"
#include "support/TempTree.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace quillrow::hostile {
namespace {

using namespace quillrow::testing;

constexpr char kOldList[] = "the list that was there before\r\n";
constexpr char kOldPdf[] = "%PDF-1.2 the file that was there before";

// The names in a folder, sorted.
std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names = ReaddirOrder(folder);
    std::sort(names.begin(), names.end());
    return names;
}

// A small tree and a text file to export.
void MakeInputs(const TempFolder& scratch)
{
    ::mkdir((scratch / "tree").c_str(), 0755);
    for (int i = 0; i < 50; ++i)
        WriteFile(scratch / ("tree/file-" + std::to_string(i)), "x");
    std::string text;
    for (int i = 0; i < 500; ++i)
        text += "line " + std::to_string(i) + "\n";
    WriteFile(scratch / "text.txt", text);
}

void MakeOldOutputs(const std::string& folder)
{
    WriteFile(folder + "/list.txt", kOldList);
    WriteFile(folder + "/out.pdf", kOldPdf);
}

// The three ways a file is written, each expected to fail with the cause.
void ExpectEveryWriteFails(const TempFolder& scratch, const std::string& folder,
                           const std::string& cause, bool asNobody)
{
    const struct {
        std::vector<std::string> Args;
        std::string Named;
    } runs[] = {
        {{"list", scratch / "tree", "-o", folder + "/list.txt"}, folder + "/list.txt"},
        {{"pdf", scratch / "text.txt", "-o", folder + "/out.pdf"}, folder + "/out.pdf"},
        {{"list", scratch / "tree", "--pdf", folder + "/out.pdf"}, folder + "/out.pdf"},
    };
    const std::vector<std::string> before = Entries(folder);
    for (const auto& run : runs) {
        const CliResult result = RunCli({run.Args, asNobody, std::chrono::seconds(120), {}, {}});
        ASSERT_NE(result.status, 125) << "cannot drop privileges to nobody";
        EXPECT_EQ(result.status, 1) << run.Args[0] << ": " << result.err;
        EXPECT_NE(result.err.find(run.Named), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(cause), std::string::npos) << result.err;
        EXPECT_EQ(ReadFile(folder + "/list.txt"), kOldList);
        EXPECT_EQ(ReadFile(folder + "/out.pdf"), kOldPdf);
        EXPECT_EQ(Entries(folder), before) << "something was left beside the target";
    }
}

// A 64 KiB tmpfs, filled up. Mounting needs root; the mount is removed in
// every case.
class FullDisk {
public:
    explicit FullDisk(const std::string& mountPoint) : mountPoint_(mountPoint)
    {
        ::mkdir(mountPoint.c_str(), 0755);
        if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k,mode=0777") != 0) {
            error_ = std::strerror(errno);
            return;
        }
        mounted_ = true;
        MakeOldOutputs(mountPoint);
        const int fd =
            ::open((mountPoint + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        const std::string block(4096, 'f');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        ::write(fd, block.data(), 1); // the last bytes of a partly used page
        ::close(fd);
    }
    ~FullDisk()
    {
        if (mounted_)
            ::umount2(mountPoint_.c_str(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Error() const { return error_; }

private:
    std::string mountPoint_;
    bool mounted_ = false;
    std::string error_;
};

TEST(OutputErrors, FullDiskReportsTheFileAndLeavesTheOldOne)
{
    TempFolder scratch;
    MakeInputs(scratch);
    FullDisk disk(scratch / "full");
    if (!disk.Mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs (needs root): " << disk.Error();
    ExpectEveryWriteFails(scratch, scratch / "full", std::strerror(ENOSPC), false);
}

// A folder nobody but root may add names to, holding the old outputs with
// the given permissions.
std::string ReadOnlyFolderOfOldOutputs(const TempFolder& scratch, mode_t outputMode)
{
    const std::string folder = scratch / "read-only";
    ::mkdir(folder.c_str(), 0755);
    MakeOldOutputs(folder);
    for (const char* name : {"/list.txt", "/out.pdf"})
        ::chmod((folder + name).c_str(), outputMode);
    ::chmod(folder.c_str(), 0555);
    return folder;
}

// Run as "nobody" when the tests run as root, who may write anywhere.
TEST(OutputErrors, ReadOnlyFolderReportsTheFileAndLeavesTheOldOne)
{
    TempFolder scratch;
    MakeInputs(scratch);
    const std::string folder = ReadOnlyFolderOfOldOutputs(scratch, 0644);
    ExpectEveryWriteFails(scratch, folder, std::strerror(EACCES), true);
}

// A file the user may write, in a folder where the user may not create the
// temporary file, is written in place as a shell would write it, and
// nothing is left beside it.
TEST(OutputErrors, WritableFileInReadOnlyFolderIsWrittenInPlace)
{
    TempFolder scratch;
    MakeInputs(scratch);
    const std::string folder = ReadOnlyFolderOfOldOutputs(scratch, 0666);
    const std::vector<std::string> runs[] = {
        {"list", scratch / "tree", "-o", folder + "/list.txt"},
        {"pdf", scratch / "text.txt", "-o", folder + "/out.pdf"},
    };
    for (const auto& args : runs) {
        const CliResult result = RunCli({args, true, std::chrono::seconds(120), {}, {}});
        ASSERT_NE(result.status, 125) << "cannot drop privileges to nobody";
        EXPECT_EQ(result.status, 0) << result.err;
    }
    EXPECT_TRUE(ReadFile(folder + "/list.txt").starts_with("\x8C\x9F"));
    const std::string pdf = ReadFile(folder + "/out.pdf");
    EXPECT_TRUE(pdf.starts_with("%PDF-1.2") && pdf.ends_with("%%EOF\r\n"));
    EXPECT_EQ(Entries(folder), (std::vector<std::string>{"list.txt", "out.pdf"}));
}

// The program's temporary files: short hidden names beside the target.
bool IsTemporaryName(const std::string& name)
{
    return name.starts_with(".qr");
}

// Sends the signal as soon as the export's temporary file shows beside the
// target; the program must end by it and take the file with it, leaving the
// old output byte for byte.
void SignalDuringExport(const std::vector<std::string>& args, const TempFolder& scratch, int signal)
{
    const std::string folder = scratch / "out";
    bool sent = false;
    const auto whileRunning = [&](const RunningCli& cli) {
        for (const std::string& name : ReaddirOrder(folder)) {
            if (IsTemporaryName(name)) {
                ::kill(cli.pid, signal);
                sent = true;
                return true;
            }
        }
        return false;
    };
    const CliResult result = RunCli({args, false, std::chrono::seconds(300), whileRunning, {}});
    ASSERT_FALSE(result.timedOut);
    if (!sent)
        GTEST_SKIP() << "the export ended before its temporary file was seen";
    EXPECT_EQ(result.status, 128 + signal) << result.err;
    // A signal that lands between the final flush and the rename is held
    // until the complete file is in place: old or complete, never partial.
    const auto oldOrComplete = [](const std::string& bytes, const std::string& old,
                                  const std::string& head, const std::string& tail) {
        return bytes == old || (bytes.starts_with(head) && bytes.ends_with(tail));
    };
    EXPECT_TRUE(oldOrComplete(ReadFile(folder + "/list.txt"), kOldList, "\x8C\x9F", "\r\n"));
    EXPECT_TRUE(oldOrComplete(ReadFile(folder + "/out.pdf"), kOldPdf, "%PDF-1.2", "%%EOF\r\n"));
    EXPECT_EQ(Entries(folder), (std::vector<std::string>{"list.txt", "out.pdf"}));
}

// Every ending signal, while the PDF is being written.
TEST(OutputErrors, SignalsDuringThePdfCommandLeaveTheOldFile)
{
    TempFolder scratch;
    std::string text;
    for (int i = 0; i < 200000; ++i)
        text += "line " + std::to_string(i) + " of a text long enough to take a while to write\n";
    WriteFile(scratch / "text.txt", text);
    ::mkdir((scratch / "out").c_str(), 0755);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
        SCOPED_TRACE(strsignal(signal));
        MakeOldOutputs(scratch / "out");
        SignalDuringExport({"pdf", scratch / "text.txt", "-o", scratch / "out/out.pdf"}, scratch,
                           signal);
    }
}

// Before: the listing's Ctrl+C handler stayed installed during the export,
// so the export ran on to the end and replaced the file.
void MakeWideTree(const std::string& folder)
{
    ::mkdir(folder.c_str(), 0755);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; i < 60000; ++i)
        ::close(::openat(fd, ("a-file-with-a-rather-long-name-" + std::to_string(i)).c_str(),
                         O_WRONLY | O_CREAT, 0644));
    ::close(fd);
}

TEST(OutputErrors, InterruptedExportAfterListingLeavesNoTemporaryFile)
{
    TempFolder scratch;
    MakeWideTree(scratch / "tree");
    ::mkdir((scratch / "out").c_str(), 0755);
    MakeOldOutputs(scratch / "out");
    // The list file elsewhere: its own temporary file in "out" would be seen
    // while the listing still runs, where Ctrl+C stops it (exit status 3).
    SignalDuringExport(
        {"list", scratch / "tree", "-o", scratch / "list.txt", "--pdf", scratch / "out/out.pdf"},
        scratch, SIGINT);
}

// The list file's own temporary file exists from the first written line to
// the rename; a signal then must not leave it.
TEST(OutputErrors, TerminatedWhileTheListIsWrittenLeavesTheOldList)
{
    TempFolder scratch;
    MakeWideTree(scratch / "tree");
    ::mkdir((scratch / "out").c_str(), 0755);
    MakeOldOutputs(scratch / "out");
    SignalDuringExport({"list", scratch / "tree", "-o", scratch / "out/list.txt"}, scratch,
                       SIGTERM);
}

// ---- Every kind of target, through each of the three writers ----

enum class Writer { List, Pdf, Report };

const char* NameOf(Writer writer)
{
    switch (writer) {
    case Writer::List: return "list -o";
    case Writer::Pdf: return "pdf -o";
    case Writer::Report: return "report";
    }
    return "";
}

// The first bytes every output of the writer starts with.
std::string OutputStart(Writer writer)
{
    // "検索指定" in code page 932: the list's header line.
    return writer == Writer::List ? "\x8C\x9F\x8D\xF5\x8E\x77\x92\xE8" : "%PDF-1.2";
}

// Runs one writer onto target in a child process (as "nobody" when asked
// and possible): the list and the PDF by quillrow-cli, the report by the
// export in the child itself. The status is 0, or 1 with the cause on err.
CliResult Write(Writer writer, const TempFolder& scratch, const std::string& target, bool asNobody)
{
    if (writer == Writer::List)
        return RunCli(
            {{"list", scratch / "tree", "-o", target}, asNobody, std::chrono::seconds(30), {}, {}});
    if (writer == Writer::Pdf)
        return RunCli({{"pdf", scratch / "text.txt", "-o", target},
                       asNobody,
                       std::chrono::seconds(30),
                       {},
                       {}});
    const std::string errPath = scratch / ".report-err";
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Opened before privileges are dropped, as the shell would.
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (asNobody && ::geteuid() == 0 && !BecomeNobody())
            ::_exit(125);
        std::string cause;
        try {
            exporter::NullExportProgress progress;
            exporter::ExportTextToPdf(std::vector<std::string>{"a line"}, target, progress);
            ::_exit(0);
        } catch (const report::EFCreateError& e) {
            cause = e.Cause();
        } catch (const std::exception& e) {
            cause = e.what();
        }
        [[maybe_unused]] const auto written = ::write(err, cause.data(), cause.size());
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    CliResult result;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.err = ReadFile(errPath);
    ::unlink(errPath.c_str());
    return result;
}

struct TargetKind {
    std::string Name;
    // Makes the target in folder (writable by all) and gives its path; empty
    // when the kind cannot be made here (it needs root).
    std::function<std::string(const std::string& folder)> Make;
    std::string Cause; // empty: the write succeeds
    // Checks the target afterwards; written: what the writer wrote, if anything.
    std::function<void(const std::string& target, const std::string& expectedStart)> Check;
    bool AsNobody = false;
    bool OnlyPdf = false;
};

mode_t ModeOf(const std::string& path, bool follow = true)
{
    struct stat st {};
    (follow ? ::stat : ::lstat)(path.c_str(), &st);
    return st.st_mode;
}

std::string Make(const std::string& path, const std::string& bytes, mode_t mode)
{
    WriteFile(path, bytes);
    ::chmod(path.c_str(), mode);
    return path;
}

// Reads a FIFO in a thread from before the writer opens it until it closes.
// The FIFO is opened without blocking and watched with poll, so that a writer
// that replaced the FIFO instead of writing into it cannot leave the thread
// waiting for ever: Release() ends it, and so does a deadline.
class FifoReader {
public:
    explicit FifoReader(const std::string& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)),
          thread_([this] { Read(); })
    {
    }
    ~FifoReader()
    {
        Release();
        if (thread_.joinable())
            thread_.join();
    }
    void Release() { released_ = true; }
    std::string Join()
    {
        thread_.join();
        return got_;
    }

private:
    void Read()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        char chunk[4096];
        while (fd_ >= 0 && !released_ && std::chrono::steady_clock::now() < deadline) {
            pollfd watched{fd_, POLLIN, 0};
            if (::poll(&watched, 1, 20) <= 0)
                continue;
            const ssize_t n = ::read(fd_, chunk, sizeof chunk);
            if (n > 0)
                got_.append(chunk, static_cast<std::size_t>(n));
            else if (n == 0 && (watched.revents & POLLHUP) != 0)
                break; // the writer came and closed its end
        }
        if (fd_ >= 0)
            ::close(fd_);
    }

    int fd_;
    std::atomic<bool> released_{false};
    std::string got_;
    std::thread thread_;
};

// A device node of the test's own in folder (as root), so that a fault in
// the writer can never replace the system's device; else the system's, which
// an unprivileged run cannot replace. A folder on a nodev mount cannot open
// the node: the system's is used then too.
std::string DeviceNode(const std::string& folder, const char* name, unsigned minor,
                       const char* system)
{
    const std::string node = folder + "/" + name;
    if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, minor)) != 0)
        return system;
    const int fd = ::open(node.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        ::unlink(node.c_str());
        return system;
    }
    ::close(fd);
    return node;
}

TEST(OutputTargets, EveryKindThroughEveryWriter)
{
    const bool root = ::geteuid() == 0;
    const auto keepsOld = [](const std::string& target, const std::string&) {
        EXPECT_EQ(ReadFile(target), "old");
    };
    const auto stillKind = [](mode_t kind) {
        return [kind](const std::string& target, const std::string&) {
            EXPECT_EQ(ModeOf(target, false) & S_IFMT, kind);
        };
    };
    const std::vector<TargetKind> kinds = {
        {"missing", [](const std::string& f) { return f + "/new"; }, "",
         [](const std::string& t, const std::string& start) {
             EXPECT_TRUE(ReadFile(t).starts_with(start));
         }},
        {"name of 255 bytes, the longest a folder takes",
         [](const std::string& f) { return Make(f + "/" + std::string(255, 'n'), "old", 0644); },
         "",
         [](const std::string& t, const std::string& start) {
             EXPECT_TRUE(ReadFile(t).starts_with(start));
         }},
        {"regular 0600 of another owner",
         [root](const std::string& f) {
             const std::string path = Make(f + "/private", "old", 0600);
             if (root) {
                 // the old owner stays, not the caller
                 EXPECT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
             }
             return path;
         },
         "",
         [root](const std::string& t, const std::string& start) {
             EXPECT_TRUE(ReadFile(t).starts_with(start));
             struct stat st {};
             ::stat(t.c_str(), &st);
             EXPECT_EQ(st.st_mode & 07777, 0600u);
             EXPECT_EQ(st.st_uid, root ? kNobody : ::getuid());
         }},
        {"read-only",
         [root](const std::string& f) {
             if (!root)
                 return Make(f + "/read-only", "old", 0444);
             const std::string path = Make(f + "/read-only", "old", 0444);
             return ::chown(path.c_str(), kNobody, kNobody) == 0 ? path : std::string();
         },
         "Permission denied", keepsOld, true},
        {"hard-linked",
         [](const std::string& f) {
             Make(f + "/first", "old", 0644);
             ::link((f + "/first").c_str(), (f + "/second").c_str());
             return f + "/first";
         },
         "",
         [](const std::string& t, const std::string& start) {
             const std::string second = t.substr(0, t.rfind('/')) + "/second";
             EXPECT_TRUE(ReadFile(second).starts_with(start));
             EXPECT_EQ(ReadFile(t), ReadFile(second));
         }},
        {"link",
         [](const std::string& f) {
             Make(f + "/real", "old", 0640);
             ::symlink("real", (f + "/link").c_str());
             return f + "/link";
         },
         "",
         [](const std::string& t, const std::string& start) {
             EXPECT_TRUE(S_ISLNK(ModeOf(t, false)));
             EXPECT_TRUE(ReadFile(t).starts_with(start));
             EXPECT_EQ(ModeOf(t) & 07777, 0640u);
         }},
        {"link planted in a sticky folder",
         [root](const std::string& f) {
             if (!root)
                 return std::string();
             Make(f + "/victim", "old", 0644);
             ::mkdir((f + "/shared").c_str(), 0777);
             ::chmod((f + "/shared").c_str(), 01777);
             ::symlink((f + "/victim").c_str(), (f + "/shared/link").c_str());
             ::lchown((f + "/shared/link").c_str(), kNobody, kNobody);
             return f + "/shared/link";
         },
         "a link in a shared sticky folder that belongs to another user is not followed",
         [](const std::string& t, const std::string&) {
             EXPECT_EQ(ReadFile(t.substr(0, t.rfind("/shared")) + "/victim"), "old");
         }},
        {"FIFO with a reader",
         [](const std::string& f) {
             ::mkfifo((f + "/fifo").c_str(), 0666);
             return f + "/fifo";
         },
         "", stillKind(S_IFIFO)},
        {"FIFO without a reader",
         [](const std::string& f) {
             ::mkfifo((f + "/fifo").c_str(), 0666);
             return f + "/fifo";
         },
         "no program is reading from this pipe", stillKind(S_IFIFO)},
        {"character device",
         [](const std::string& f) { return DeviceNode(f, "null", 3, "/dev/null"); }, "",
         stillKind(S_IFCHR)},
        {"full device", [](const std::string& f) { return DeviceNode(f, "full", 7, "/dev/full"); },
         "No space left on device", stillKind(S_IFCHR)},
        {"same as the input",
         [](const std::string& f) { return f.substr(0, f.rfind('/')) + "/text.txt"; },
         "is the input file",
         [](const std::string& t, const std::string&) { EXPECT_EQ(ReadFile(t), "a line\n"); },
         false, true},
        {"folder",
         [](const std::string& f) {
             ::mkdir((f + "/folder").c_str(), 0755);
             return f + "/folder";
         },
         "Is a directory", stillKind(S_IFDIR)},
    };
    TempFolder scratch;
    ::mkdir((scratch / "tree").c_str(), 0755);
    WriteFile(scratch / "tree/file", "x");
    WriteFile(scratch / "text.txt", "a line\n");
    int round = 0;
    for (const TargetKind& kind : kinds) {
        for (const Writer writer : {Writer::List, Writer::Pdf, Writer::Report}) {
            if (kind.OnlyPdf && writer != Writer::Pdf)
                continue;
            SCOPED_TRACE(kind.Name + " through " + NameOf(writer));
            const std::string folder = scratch / ("round-" + std::to_string(++round));
            ::mkdir(folder.c_str(), 0777);
            ::chmod(folder.c_str(), 0777);
            const std::string target = kind.Make(folder);
            if (target.empty())
                continue; // needs root
            std::optional<FifoReader> reader;
            if (kind.Name == "FIFO with a reader")
                reader.emplace(target);
            const CliResult result = Write(writer, scratch, target, kind.AsNobody);
            if (kind.Cause.empty()) {
                EXPECT_EQ(result.status, 0) << result.err;
            } else {
                EXPECT_EQ(result.status, 1);
                EXPECT_NE(result.err.find(kind.Cause), std::string::npos) << result.err;
                if (writer != Writer::Report) {
                    // braces: the test macro holds an if of its own
                    EXPECT_NE(result.err.find(target), std::string::npos) << result.err;
                }
            }
            // The kind first: a writer that renamed a file over the FIFO left
            // the reader waiting for a writer that never comes.
            kind.Check(target, OutputStart(writer));
            if (reader) {
                if ((ModeOf(target, false) & S_IFMT) != S_IFIFO)
                    reader->Release();
                EXPECT_TRUE(reader->Join().starts_with(OutputStart(writer)));
            }
            const auto names = ReaddirOrder(folder);
            EXPECT_TRUE(std::none_of(names.begin(), names.end(), IsTemporaryName));
        }
    }
}

} // namespace
} // namespace quillrow::hostile
