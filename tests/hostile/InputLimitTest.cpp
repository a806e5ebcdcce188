// Inputs and limits nobody planned for: text files that are devices, pipes
// that never end, files beyond the size limit, memory or descriptors running
// out, and a current folder deeper than PATH_MAX. Each ends in one line
// naming the file and the cause, or works, never in a hang or an abort.

#include "support/Cli.h"
#include "support/Files.h"
#include "support/TempFolder.h"
#include "support/TempTree.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace quillrow::hostile {
namespace {

using namespace quillrow::testing;

// Unused where the sanitizers leave out the tests that limit resources.
[[maybe_unused]] void Limit(int resource, rlim_t value)
{
    const rlimit limit{value, value};
    ::setrlimit(resource, &limit);
}

TEST(InputLimits, TextFilesThatAreNotTextEndInOneLine)
{
    TempFolder scratch;
    // Sparse: 300 MiB that take no room on disk.
    const int fd = ::open((scratch / "huge.txt").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_EQ(::ftruncate(fd, 300 << 20), 0);
    ::close(fd);
    ::mkfifo((scratch / "endless").c_str(), 0644);
    // Writes to the pipe until the reader gives up.
    std::thread writer([&] {
        const int pipe = ::open((scratch / "endless").c_str(), O_WRONLY | O_CLOEXEC);
        const std::string block(1 << 16, 'y');
        ::signal(SIGPIPE, SIG_IGN);
        while (::write(pipe, block.data(), block.size()) > 0) {
        }
        ::close(pipe);
    });
    const struct {
        std::string Input, Cause;
    } cases[] = {
        {"/dev/zero", "not a regular file or a pipe"},
        {scratch / "huge.txt", "larger than 256 MiB, the limit for a text file"},
        {scratch / "endless", "larger than 256 MiB, the limit for a text file"},
        {scratch.Root(), "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Input);
        const CliResult result = RunCli(
            {{"pdf", c.Input, "-o", scratch / "out.pdf"}, false, std::chrono::seconds(60), {}});
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "quillrow-cli: " + c.Input + ": " + c.Cause + "\n");
        EXPECT_NE(::access((scratch / "out.pdf").c_str(), F_OK), 0);
    }
    writer.join();
}

TEST(InputLimits, TextFromAPipeIsReadToItsEnd)
{
    TempFolder scratch;
    ::mkfifo((scratch / "pipe").c_str(), 0644);
    std::thread writer([&] { WriteFile(scratch / "pipe", "first\nsecond\n"); });
    const CliResult result = RunCli({{"pdf", scratch / "pipe", "-o", scratch / "out.pdf"},
                                     false,
                                     std::chrono::seconds(60),
                                     {}});
    writer.join();
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(ReadFile(scratch / "out.pdf").starts_with("%PDF-1.2"));
}

#if !defined(__SANITIZE_ADDRESS__)
// Address space too small for the text: a message, not std::bad_alloc's abort.
TEST(InputLimits, MemoryRunningOutIsOneLine)
{
    TempFolder scratch;
    std::string text;
    for (int i = 0; i < 2000000; ++i)
        text += "line " + std::to_string(i) + "\n";
    WriteFile(scratch / "text.txt", text);
    const CliResult result = RunCli({{"pdf", scratch / "text.txt", "-o", scratch / "out.pdf"},
                                     false,
                                     std::chrono::seconds(60),
                                     {},
                                     [] { Limit(RLIMIT_AS, 64 << 20); }});
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_EQ(Lines(result.err).size(), 1u) << result.err;
    EXPECT_NE(result.err.find(std::strerror(ENOMEM)), std::string::npos) << result.err;
    EXPECT_NE(::access((scratch / "out.pdf").c_str(), F_OK), 0);
}
#endif

#if !defined(__SANITIZE_ADDRESS__)
// (The sanitizers' runtime needs descriptors of its own.)
// Too few descriptors for the walk: folders are lost, and the program says
// so instead of reporting a complete list.
TEST(InputLimits, WalkShortOfDescriptorsSaysSo)
{
    TempFolder scratch;
    // Wide: the census keeps every folder whose children wait in its queue open.
    ::mkdir((scratch / "tree").c_str(), 0755);
    for (int i = 0; i < 20; ++i) {
        const std::string folder = scratch / ("tree/" + std::to_string(i));
        ::mkdir(folder.c_str(), 0755);
        ::mkdir((folder + "/sub").c_str(), 0755);
        WriteFile(folder + "/sub/file", "x");
    }
    WriteFile(scratch / "list.txt", "old");
    const CliResult result = RunCli({{"list", scratch / "tree", "-o", scratch / "list.txt"},
                                     false,
                                     std::chrono::seconds(60),
                                     {},
                                     [] {
                                         // Only 0, 1 and 2 inherited (a test runner leaves more).
                                         for (int fd = 3; fd < 1024; ++fd)
                                             ::close(fd);
                                         Limit(RLIMIT_NOFILE, 8);
                                     }});
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_NE(result.err.find(std::strerror(EMFILE)), std::string::npos) << result.err;
    EXPECT_EQ(ReadFile(scratch / "list.txt"), "old");
}
#endif

// A start folder named relative to a current folder whose path is longer
// than PATH_MAX.
TEST(InputLimits, RelativeStartFolderBelowPathMax)
{
    TempFolder scratch;
    const std::string name(200, 'd');
    const auto goDeep = [&name] {
        for (int i = 0; i < 25; ++i) {
            ::mkdir(name.c_str(), 0755);
            if (::chdir(name.c_str()) != 0)
                ::_exit(124);
        }
        WriteFile("here.txt", "x");
    };
    const CliResult result = RunCli({{"list", "."}, false, std::chrono::seconds(60), {}, [&] {
                                         if (::chdir(scratch.Root().c_str()) != 0)
                                             ::_exit(124);
                                         goDeep();
                                     }});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("here.txt"), std::string::npos) << result.err;
}

} // namespace
} // namespace quillrow::hostile
