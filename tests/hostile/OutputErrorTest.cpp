// Output files that cannot be written (a full disk, a read-only folder) and
// work ended by Ctrl+C: the error names the file and the cause, and a file
// that stood at the path before is left as it was, with nothing beside it.

#include "support/Cli.h"
#include "support/Files.h"
#include "support/TempFolder.h"
#include "support/TempTree.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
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
        std::vector<std::string> args;
        std::string named;
    } runs[] = {
        {{"list", scratch / "tree", "-o", folder + "/list.txt"}, folder + "/list.txt"},
        {{"pdf", scratch / "text.txt", "-o", folder + "/out.pdf"}, folder + "/out.pdf"},
        {{"list", scratch / "tree", "--pdf", folder + "/out.pdf"}, folder + "/out.pdf"},
    };
    const std::vector<std::string> before = Entries(folder);
    for (const auto& run : runs) {
        const CliResult result = RunCli({.args = run.args, .asNobody = asNobody});
        EXPECT_EQ(result.status, 1) << run.args[0] << ": " << result.err;
        EXPECT_NE(result.err.find(run.named), std::string::npos) << result.err;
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

// Run as "nobody" when the tests run as root, who may write anywhere.
TEST(OutputErrors, ReadOnlyFolderReportsTheFileAndLeavesTheOldOne)
{
    TempFolder scratch;
    MakeInputs(scratch);
    const std::string folder = scratch / "read-only";
    ::mkdir(folder.c_str(), 0755);
    MakeOldOutputs(folder);
    ::chmod(folder.c_str(), 0555);
    if (const std::string why = WhyNobodyCannotRun(folder); !why.empty())
        GTEST_SKIP() << why;
    ExpectEveryWriteFails(scratch, folder, std::strerror(EACCES), true);
}

// Sends Ctrl+C as soon as the export's temporary file shows beside the
// target; the program must end at once and take the file with it.
void InterruptDuringExport(const std::vector<std::string>& args, const TempFolder& scratch)
{
    const std::string folder = scratch / "out";
    bool sent = false;
    const auto whileRunning = [&](const RunningCli& cli) {
        for (const std::string& name : ReaddirOrder(folder)) {
            if (name.starts_with("out.pdf.tmp-")) {
                ::kill(cli.pid, SIGINT);
                sent = true;
                return true;
            }
        }
        return false;
    };
    const CliResult result =
        RunCli({.args = args, .limit = std::chrono::seconds(300), .whileRunning = whileRunning});
    ASSERT_FALSE(result.timedOut);
    if (!sent)
        GTEST_SKIP() << "the export ended before its temporary file was seen";
    EXPECT_EQ(result.status, 128 + SIGINT) << result.err;
    EXPECT_EQ(ReadFile(folder + "/out.pdf"), kOldPdf);
    EXPECT_EQ(Entries(folder), (std::vector<std::string>{"list.txt", "out.pdf"}));
}

TEST(OutputErrors, InterruptedPdfCommandLeavesNoTemporaryFile)
{
    TempFolder scratch;
    std::string text;
    for (int i = 0; i < 200000; ++i)
        text += "line " + std::to_string(i) + " of a text long enough to take a while to write\n";
    WriteFile(scratch / "text.txt", text);
    ::mkdir((scratch / "out").c_str(), 0755);
    MakeOldOutputs(scratch / "out");
    InterruptDuringExport({"pdf", scratch / "text.txt", "-o", scratch / "out/out.pdf"}, scratch);
}

// Before: the listing's Ctrl+C handler stayed installed during the export,
// so the export ran on to the end and replaced the file.
TEST(OutputErrors, InterruptedExportAfterListingLeavesNoTemporaryFile)
{
    TempFolder scratch;
    ::mkdir((scratch / "tree").c_str(), 0755);
    const int fd = ::open((scratch / "tree").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; i < 60000; ++i)
        ::close(::openat(fd, ("a-file-with-a-rather-long-name-" + std::to_string(i)).c_str(),
                         O_WRONLY | O_CREAT, 0644));
    ::close(fd);
    ::mkdir((scratch / "out").c_str(), 0755);
    MakeOldOutputs(scratch / "out");
    InterruptDuringExport({"list", scratch / "tree", "-o", scratch / "out/list.txt", "--pdf",
                           scratch / "out/out.pdf"},
                          scratch);
}

} // namespace
} // namespace quillrow::hostile
