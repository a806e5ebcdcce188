// quillrow-cli on a file system that answers slowly, hangs or fails, as a
// network share may: seen through a FUSE pass-through file system that waits
// in every request and injects faults by name (see bench/listing/LatencyFs.cpp).
// Skipped with a message where FUSE cannot be mounted.

#include "support/Cli.h"
#include "support/Command.h"
#include "support/FaultMount.h"
#include "support/Files.h"
#include "support/TempTree.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace quillrow::hostile {
namespace {

using namespace quillrow::testing;
using Clock = std::chrono::steady_clock;

class SlowFileSystemTest : public ::testing::Test {
protected:
    std::string Source(const std::string& relative = "") const
    {
        return tree_ / ("src/" + relative);
    }
    std::string Mounted(const std::string& relative = "") const
    {
        return tree_ / ("mnt/" + relative);
    }

    struct Interrupted {
        CliResult Result;
        Clock::duration Answered{}; // from the signal to the program's word that it stopped
    };

    // Lists the mounted folder R into list.txt and sends SIGINT once `after`
    // has passed and the program has its handler in place. The program has
    // answered when it says on standard error that the list stopped: under
    // AddressSanitizer the leak check at exit, which first stops every thread,
    // ends the process up to a few slow requests later.
    Interrupted ListAndInterrupt(std::chrono::milliseconds after) const
    {
        const Clock::time_point started = Clock::now();
        Clock::time_point interrupted{};
        Interrupted run;
        run.Result =
            RunCli({.args = {"list", Mounted("R"), "-o", tree_ / "list.txt"},
                    .limit = std::chrono::seconds(120),
                    .whileRunning = [&](const RunningCli& cli) {
                        if (interrupted == Clock::time_point{}) {
                            if (Clock::now() - started >= after && CatchesSignal(cli.pid, SIGINT)) {
                                interrupted = Clock::now();
                                ::kill(cli.pid, SIGINT);
                            }
                            return false;
                        }
                        if (ReadFile(cli.errFile).empty())
                            return false;
                        run.Answered = Clock::now() - interrupted;
                        return true;
                    }});
        if (run.Answered == Clock::duration{})
            run.Answered = Clock::now() - interrupted;
        return run;
    }

    TempTree tree_;
};

// Ctrl+C while the census or the walk waits for the file system: the run
// ends with status 3 within a second and the old list stays.
TEST_F(SlowFileSystemTest, InterruptIsAnsweredWithinASecondWhateverTheRequestsDo)
{
#ifdef __SANITIZE_ADDRESS__
    // The moments aimed at depend on how long the program takes to start,
    // which under AddressSanitizer and a loaded machine varies too much; the
    // walk's stop below still runs under the sanitizers.
    GTEST_SKIP() << "timed to the program's start, which the sanitizers slow down";
#endif
    for (int folder = 0; folder < 30; ++folder)
        for (int file = 0; file < 10; ++file)
            tree_.File("src/R/d" + std::to_string(folder) + "/f" + std::to_string(file));
    tree_.File("src/R/d3/slow@hang/x"); // its entries take 30 s to read
    tree_.File("list.txt", "keep me");
    const FaultMount mount(Source(), Mounted(), std::chrono::milliseconds(200));
    if (!mount.WhyNot().empty())
        GTEST_SKIP() << mount.WhyNot();

    struct Case {
        const char* When;
        std::chrono::milliseconds After; // from the start to the interrupt
    };
    // Before the listing the program checks the start folder (two requests,
    // 400 ms from its start). At 200 ms a request and 16 requests at a time,
    // the census of the 31 folders takes about 2 s (one of them never ends),
    // the walk of the 300 files with four requests each longer still.
    for (const Case& c : {Case{"as the start folder is checked", std::chrono::milliseconds(200)},
                          Case{"in the census", std::chrono::milliseconds(500)},
                          Case{"at the hanging folder", std::chrono::milliseconds(2500)}}) {
        const Interrupted run = ListAndInterrupt(c.After);
        EXPECT_EQ(run.Result.status, 3) << c.When << "\n" << run.Result.err;
        EXPECT_LT(run.Answered, std::chrono::seconds(1)) << c.When;
        EXPECT_EQ(ReadFile(tree_ / "list.txt"), "keep me") << c.When;
    }
}

// The walk once the requests turned slow: the stop comes between the files.
TEST_F(SlowFileSystemTest, InterruptDuringTheWalkIsAnsweredWithinASecond)
{
    for (int file = 0; file < 400; ++file)
        tree_.File("src/R/f" + std::to_string(file));
    tree_.File("list.txt", "keep me");
    const FaultMount mount(Source(), Mounted(), std::chrono::milliseconds(200));
    if (!mount.WhyNot().empty())
        GTEST_SKIP() << mount.WhyNot();
    const Interrupted run = ListAndInterrupt(std::chrono::seconds(3));
    EXPECT_EQ(run.Result.status, 3) << run.Result.err;
    EXPECT_LT(run.Answered, std::chrono::seconds(1));
    EXPECT_EQ(ReadFile(tree_ / "list.txt"), "keep me");
}

// Few descriptors or little address space: the workers that read ahead
// adapt or give way, and the list is what reading in turn makes of it.
TEST_F(SlowFileSystemTest, ResourceLimitsLoseNothing)
{
    for (int folder = 0; folder < 300; ++folder)
        tree_.File("src/W/d" + std::to_string(folder) + "/f");
    const FaultMount mount(Source(), Mounted(), std::chrono::milliseconds(1));
    if (!mount.WhyNot().empty())
        GTEST_SKIP() << mount.WhyNot();
    const CliResult unlimited = RunCli({.args = {"list", Mounted("W"), "--encoding", "utf-8"}});
    ASSERT_EQ(unlimited.status, 0) << unlimited.err;
    struct Limit {
        int Resource;
        rlim_t Value;
    };
    std::vector<Limit> limits{{RLIMIT_NOFILE, 20}, {RLIMIT_NOFILE, 40}};
#ifndef __SANITIZE_ADDRESS__ // the sanitizers reserve far more address space
    limits.push_back({RLIMIT_AS, 60000 * 1024});
#endif
    for (const Limit& limit : limits) {
        const CliResult limited =
            RunCli({.args = {"list", Mounted("W"), "--encoding", "utf-8"}, .beforeExec = [limit] {
                        const struct rlimit value {
                            limit.Value, limit.Value
                        };
                        ::setrlimit(limit.Resource, &value);
                    }});
        EXPECT_EQ(limited.status, 0) << limit.Value << "\n" << limited.err;
        EXPECT_EQ(limited.out, unlimited.out) << limit.Value;
        EXPECT_EQ(limited.out.find("使用中"), std::string::npos) << limit.Value;
    }
}

// A start folder whose entries cannot be read is an error that names it and
// its cause, and the old list stays; a really empty one keeps its notices.
TEST_F(SlowFileSystemTest, UnreadableStartFolderIsAnErrorNotAnEmptyFolder)
{
    tree_.File("src/S@eio/a.txt");
    tree_.File("src/Closed@eio-open/a.txt");
    tree_.Folder("src/Empty");
    const FaultMount mount(Source(), Mounted(), std::chrono::microseconds(0));
    if (!mount.WhyNot().empty())
        GTEST_SKIP() << mount.WhyNot();
    for (const char* start : {"S@eio", "Closed@eio-open"}) {
        tree_.File("list.txt", "keep me");
        const CliResult result =
            RunCli({.args = {"list", Mounted(start), "-o", tree_ / "list.txt"}});
        EXPECT_EQ(result.status, 1) << start << "\n" << result.err;
        EXPECT_NE(result.err.find(Mounted(start)), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("Input/output error"), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find("一つもありません"), std::string::npos) << result.err;
        EXPECT_EQ(ReadFile(tree_ / "list.txt"), "keep me") << start;
    }
    const CliResult empty = RunCli({.args = {"list", Mounted("Empty")}});
    EXPECT_NE(empty.err.find("検索ﾌｫﾙﾀﾞにはﾌｫﾙﾀﾞやﾌｧｲﾙが一つもありません"), std::string::npos)
        << empty.err;
}

// Folders and files the file system refuses are named after the run on
// standard error; the list and the exit status are those of before.
TEST_F(SlowFileSystemTest, WhatCouldNotBeReadIsNoticedAndTheListIsUnchanged)
{
    tree_.File("src/R/a.txt");
    tree_.File("src/R/bad@eio/b.txt");
    tree_.File("src/R/closed@eio-open/c.txt");
    tree_.File("src/R/sub/d@eio", "x");
    const FaultMount mount(Source(), Mounted(), std::chrono::microseconds(0));
    if (!mount.WhyNot().empty())
        GTEST_SKIP() << mount.WhyNot();
    const CliResult result = RunCli({.args = {"list", Mounted("R"), "--encoding", "utf-8"}});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find("読み取れなかったフォルダ 2 個、ファイル 1 個"), std::string::npos)
        << result.err;
    for (const char* path :
         {"R/bad@eio/: Input/output error", "R/closed@eio-open/: Input/output error",
          "R/sub/d@eio: Input/output error"})
        EXPECT_NE(result.err.find(Mounted(path)), std::string::npos) << path << "\n" << result.err;
    // The refused folders are left out and the file is listed without its
    // date, as before; nothing of the notice reaches the list.
    EXPECT_EQ(result.out.find("読み取れなかった"), std::string::npos);
    EXPECT_EQ(result.out.find("bad@eio"), std::string::npos);
    EXPECT_NE(result.out.find("d@eio\t使用中（取得不可）"), std::string::npos) << result.out;
}

} // namespace
} // namespace quillrow::hostile
