// Checksums against sha256sum and xxhsum -H2, and verify on a tree changed in
// each way.

#include "support/Cli.h"
#include "support/Command.h"
#include "support/Files.h"
#include "support/TempTree.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace quillrow::testing;

namespace {

class CliChecksumTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tree_.File("R/empty", "");
        tree_.File("R/with space.txt", "hello\n");
        tree_.File("R/sub/big.bin", std::string(3 << 20, 'q') + "end");
        tree_.File("R/sub/日本.txt", "日本");
        root_ = tree_ / "R";
    }

    // The last field of each file line, by name (UTF-8 list, tab separated).
    std::map<std::string, std::string> Listed(const std::string& algorithm,
                                              CliResult* run = nullptr)
    {
        const CliResult result = RunCli({.args = {"list", root_, "--checksum", algorithm,
                                                  "--encoding", "utf-8", "--fields", "1"}});
        EXPECT_EQ(result.status, 0) << result.err;
        if (run != nullptr)
            *run = result;
        std::map<std::string, std::string> digests;
        for (const std::string& line : Lines(result.out)) {
            if (!line.starts_with("\t"))
                continue;
            const std::size_t tab = line.rfind('\t');
            digests[line.substr(1, tab - 1)] = line.substr(tab + 1);
        }
        return digests;
    }

    TempTree tree_;
    std::string root_;
};

TEST_F(CliChecksumTest, SameDigestsAsSha256sumAndXxhsum)
{
    if (RunCommand("command -v xxhsum >/dev/null").status != 0) {
        // CI installs it through the project's scripts: missing there, it is a failure.
        if (const char* ci = std::getenv("CI"); ci != nullptr && std::string(ci) == "true")
            FAIL() << "xxhsum is not installed";
        GTEST_SKIP() << "xxhsum is not installed";
    }
    struct Case {
        std::string Algorithm, Tool;
    };
    for (const Case& c : {Case{"sha256", "sha256sum"}, Case{"xxh128", "xxhsum -H2"}}) {
        const auto listed = Listed(c.Algorithm);
        ASSERT_EQ(listed.size(), 4u) << c.Algorithm;
        for (const auto& [name, digest] : listed) {
            const std::string path = name == "big.bin" || name == "日本.txt"
                                         ? root_ + "/sub/" + name
                                         : root_ + "/" + name;
            const std::string expected =
                RunCommand(c.Tool + " " + Quote(path) + " | cut -d' ' -f1").output;
            EXPECT_EQ(digest + "\n", expected) << c.Algorithm << " " << name;
        }
    }
}

// A file that cannot be read gets the mark, and the run says how many.
TEST_F(CliChecksumTest, UnreadableFileIsMarkedAndCounted)
{
    ASSERT_EQ(::mkfifo((root_ + "/pipe").c_str(), 0644), 0);
    CliResult run;
    const auto listed = Listed("sha256", &run);
    EXPECT_EQ(listed.at("pipe"), "読取不可");
    EXPECT_EQ(run.err, "チェックサムを計算できなかったファイル： 1\n");
}

TEST_F(CliChecksumTest, VerifyFindsEveryChange)
{
    // Lists of every kind verify reads: JSON Lines, CSV (code page 932, and
    // UTF-8 with a byte order mark), the text list (code page 932 with tabs,
    // UTF-8 with commas and folder totals).
    struct ListKind {
        std::string File;
        std::vector<std::string> Options;
    };
    const std::vector<ListKind> kinds{
        {"list.jsonl", {"--format", "json"}},
        {"list.csv", {"--format", "csv"}},
        {"bom.csv", {"--format", "csv", "--encoding", "utf-8-bom"}},
        {"list.txt", {}},
        {"commas.txt", {"--encoding", "utf-8", "--sep", "comma", "--totals"}},
    };
    for (const char* algorithm : {"sha256", "xxh128"}) {
        for (const ListKind& kind : kinds) {
            std::vector<std::string> args{"list",    root_, "--checksum",
                                          algorithm, "-o",  tree_ / kind.File};
            args.insert(args.end(), kind.Options.begin(), kind.Options.end());
            ASSERT_EQ(RunCli({.args = args}).status, 0) << kind.File;
            const CliResult same = RunCli({.args = {"verify", tree_ / kind.File}});
            EXPECT_EQ(same.status, 0) << kind.File << same.out << same.err;
            EXPECT_EQ(same.out, "") << kind.File;
        }
    }
    tree_.File("R/with space.txt", "HELLO\n"); // same size, other content
    tree_.File("R/sub/日本.txt", "日本語");    // other size
    ::unlink((root_ + "/empty").c_str());
    tree_.File("R/sub/new.txt", "");
    for (const ListKind& kind : kinds) {
        const CliResult changed = RunCli({.args = {"verify", tree_ / kind.File}});
        EXPECT_EQ(changed.status, 1) << kind.File;
        EXPECT_EQ(changed.out, "missing: " + root_ + "/empty\nchanged: " + root_ +
                                   "/with space.txt\nchanged: " + root_ +
                                   "/sub/日本.txt\nnew: " + root_ + "/sub/new.txt\n")
            << kind.File;
        EXPECT_EQ(changed.err, "4 files in the list: 2 changed, 1 missing, 1 new\n") << kind.File;
    }

    // A list without checksums, or no list at all, is an error of use.
    for (const ListKind& kind : kinds) {
        std::vector<std::string> args{"list", root_, "-o", tree_ / kind.File};
        args.insert(args.end(), kind.Options.begin(), kind.Options.end());
        ASSERT_EQ(RunCli({.args = args}).status, 0);
        const CliResult unusable = RunCli({.args = {"verify", tree_ / kind.File}});
        EXPECT_EQ(unusable.status, 2) << kind.File;
        EXPECT_NE(unusable.err.find("no checksums"), std::string::npos) << unusable.err;
    }
    EXPECT_EQ(RunCli({.args = {"verify", tree_ / "none.jsonl"}}).status, 2);
}

// A stop comes while a big file is being read: the run ends at once rather
// than when the file is done (a sparse file of 64 GiB takes minutes to read).
TEST_F(CliChecksumTest, InterruptDoesNotWaitForTheFile)
{
    tree_.File("S/small.txt", "x");
    ASSERT_EQ(::truncate((tree_ / "S/small.txt").c_str(), 64LL << 30), 0);
    for (const char* algorithm : {"sha256", "xxh128"}) {
        std::chrono::steady_clock::time_point interrupted{};
        const auto interruptOnceReading = [&](const RunningCli& cli) {
            if (ReadFile(cli.errFile).find("MB") == std::string::npos)
                return false;
            interrupted = std::chrono::steady_clock::now();
            ::kill(cli.pid, SIGINT);
            return true;
        };
        const CliResult result = RunCli({.args = {"list", tree_ / "S", "--checksum", algorithm,
                                                  "--progress", "-o", tree_ / "stopped.txt"},
                                         .whileRunning = interruptOnceReading});
        const auto waited = std::chrono::steady_clock::now() - interrupted;
        EXPECT_EQ(result.status, 3) << result.err;
        EXPECT_LT(waited, std::chrono::seconds(5)) << algorithm;
    }
}

} // namespace
