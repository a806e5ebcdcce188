// Trees nobody planned for, listed by quillrow-cli: each gives the complete,
// correct list, without a hang or a crash.

#include "support/Cli.h"
#include "support/Files.h"
#include "support/TempFolder.h"
#include "support/TempTree.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace quillrow::hostile {
namespace {

using namespace quillrow::testing;

// Names only, tab-separated, UTF-8 lines on standard output.
CliResult ListNames(const std::string& folder, bool asNobody = false)
{
    return RunCli({.args = {"list", folder, "--fields", "1"},
                   .asNobody = asNobody,
                   .limit = std::chrono::seconds(300)});
}

std::string Header(const std::string& folder)
{
    return "検索指定ディレクトリ： " + folder;
}

int MakeFolderAt(int fd, const std::string& name)
{
    if (::mkdirat(fd, name.c_str(), 0755) != 0)
        throw std::runtime_error("mkdirat " + name + ": " + std::strerror(errno));
    const int child = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (child < 0)
        throw std::runtime_error("openat " + name);
    return child;
}

void MakeFileAt(int fd, const std::string& name)
{
    const int file = ::openat(fd, name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (file < 0)
        throw std::runtime_error("create " + name + ": " + std::strerror(errno));
    ::close(file);
}

// A chain of folders deeper than PATH_MAX: every level holds a file "f" and,
// beside the next level, a folder "s" with a file "g", so every level stays
// open while the levels below it are walked, far more than any bound on held
// folders allows. Made with folder descriptors, since no path reaches the
// bottom.
TEST(HostileTree, FolderDeeperThanPathMaxIsListedCompletely)
{
    TempFolder scratch;
    const std::string root = scratch / "tree";
    const std::string level(15, 'd');
    constexpr int kLevels = 330; // 16 bytes a level: over 5000 bytes deep
    int fd = ::open(scratch.Root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    fd = [&] {
        const int child = MakeFolderAt(fd, "tree");
        ::close(fd);
        return child;
    }();
    std::vector<std::string> expected{Header(root)};
    std::vector<std::string> tail;
    std::string path = root;
    for (int i = 0; i < kLevels; ++i) {
        const int next = MakeFolderAt(fd, level);
        const int side = MakeFolderAt(fd, "s");
        MakeFileAt(side, "g");
        ::close(side);
        ::close(fd);
        fd = next;
        MakeFileAt(fd, "f");
        tail.insert(tail.begin(), {path + "/s", "\tg"});
        path += "/" + level;
        expected.insert(expected.end(), {path, "\tf"});
    }
    ::close(fd);
    ASSERT_GT(path.size(), static_cast<std::size_t>(PATH_MAX));
    expected.insert(expected.end(), tail.begin(), tail.end());

    const CliResult result = ListNames(root);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(Lines(result.out), expected);
}

// Links are listed as files and never entered, so loops end; pipes and
// sockets are listed without being opened, so nothing blocks.
TEST(HostileTree, LinkLoopsPipesAndSocketsAreListedAsFiles)
{
    TempFolder scratch;
    const std::string root = scratch / "tree";
    ::mkdir(root.c_str(), 0755);
    ::mkdir((root + "/sub").c_str(), 0755);
    ASSERT_EQ(::symlink("loop-b", (root + "/loop-a").c_str()), 0);
    ASSERT_EQ(::symlink("loop-a", (root + "/loop-b").c_str()), 0);
    ASSERT_EQ(::symlink("..", (root + "/sub/up").c_str()), 0);
    ASSERT_EQ(::symlink(".", (root + "/sub/self").c_str()), 0);
    ASSERT_EQ(::mkfifo((root + "/sub/pipe").c_str(), 0644), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = root + "/sub/socket";
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    const CliResult result =
        RunCli({.args = {"list", root, "--fields", "2"}, .limit = std::chrono::seconds(60)});
    ::close(sock);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.status, 0) << result.err;
    std::vector<std::string> lines = Lines(result.out);
    ASSERT_GE(lines.size(), 3u);
    // File lines keep the order the folder gives: compare them as sets.
    const auto sub = std::find(lines.begin(), lines.end(), root + "/sub");
    ASSERT_NE(sub, lines.end());
    std::vector<std::string> top(lines.begin() + 1, sub), below(sub + 1, lines.end());
    std::sort(top.begin(), top.end());
    std::sort(below.begin(), below.end());
    EXPECT_EQ(top, (std::vector<std::string>{"\tloop-a\t6", "\tloop-b\t6"}));
    ASSERT_EQ(below.size(), 4u);
    EXPECT_EQ(below[0], "\tpipe\t0");
    EXPECT_EQ(below[1], "\tself\t1");
    EXPECT_TRUE(below[2].starts_with("\tsocket\t")) << below[2];
    EXPECT_EQ(below[3], "\tup\t2");
}

// Run as an unprivileged user: root reads everything, whatever the modes.
TEST(HostileTree, FoldersWithoutPermissionsDoNotStopTheList)
{
    TempFolder scratch;
    const std::string root = scratch / "tree";
    for (const char* folder :
         {"", "/a-noexec", "/a-noexec/inner", "/b-noread", "/b-noread/hidden", "/c-open"})
        ::mkdir((root + folder).c_str(), 0755);
    for (const char* file :
         {"/a-noexec/x", "/b-noread/y", "/b-noread/hidden/z", "/c-open/w", "/c-open/locked"})
        WriteFile(root + file, "12345");
    ::chmod((root + "/c-open/locked").c_str(), 0);
    ::chmod((root + "/a-noexec").c_str(), 0644); // readable, not searchable
    ::chmod((root + "/b-noread").c_str(), 0311); // searchable, not readable
    if (const std::string why = WhyNobodyCannotRun(root); !why.empty())
        GTEST_SKIP() << why;

    const CliResult result =
        RunCli({.args = {"list", root}, .asNobody = true, .limit = std::chrono::seconds(60)});
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> lines = Lines(result.out);
    const std::string unavailable = "使用中（取得不可）";
    // A folder that cannot be searched still lists its entries, as files of
    // size 0 without a date; one that cannot be read is left out with what
    // lies below it; a file that cannot be opened has no date.
    ASSERT_EQ(lines.size(), 7u) << result.out;
    EXPECT_EQ(lines[0], Header(root));
    EXPECT_EQ(lines[1], root + "/a-noexec");
    std::vector<std::string> noexec(lines.begin() + 2, lines.begin() + 4);
    std::sort(noexec.begin(), noexec.end());
    EXPECT_EQ(noexec, (std::vector<std::string>{"\tinner\t" + unavailable + "\t0",
                                                "\tx\t" + unavailable + "\t0"}));
    EXPECT_EQ(lines[4], root + "/c-open");
    std::vector<std::string> open(lines.begin() + 5, lines.end());
    std::sort(open.begin(), open.end());
    EXPECT_EQ(open[0], "\tlocked\t" + unavailable + "\t5");
    EXPECT_TRUE(open[1].starts_with("\tw\t") && open[1].ends_with("\t5")) << open[1];
}

// Every byte a name may hold: the list keeps one line per file, and a file in
// a folder whose name is not valid UTF-8 is still reached by its native name.
TEST(HostileTree, NamesWithLineEndsTabsAndInvalidBytes)
{
    TempFolder scratch;
    const std::string root = scratch / "tree";
    ::mkdir(root.c_str(), 0755);
    const struct {
        std::string Native;
        std::string Listed;
    } cases[] = {
        {"new\nline", "new?line"},
        {"carriage\rreturn", "carriage?return"},
        {"tab\there", "tab\there"},
        {"back\\slash", "back\\slash"},
        {"bad\xff\xfe-utf8", "bad?"
                             "?-utf8"},
        {"emoji-\xF0\x9F\x98\x80", "emoji-?"},
        {"hangul-\xED\x95\x9C", "hangul-?"},
        {"wave-\xE3\x80\x9C", "wave-\xEF\xBD\x9E"}, // 0x8160 reads back as U+FF5E
    };
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        WriteFile(root + "/" + c.Native, "");
        expected.push_back("\t" + c.Listed);
    }
    const std::string badFolder = root + "/dir\xff\xfe";
    ::mkdir(badFolder.c_str(), 0755);
    WriteFile(badFolder + "/inside", "");

    const CliResult result = ListNames(root);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.status, 0) << result.err;
    std::vector<std::string> lines = Lines(result.out);
    ASSERT_EQ(lines.size(), expected.size() + 3) << result.out;
    EXPECT_EQ(lines[lines.size() - 2], root + "/dir??");
    EXPECT_EQ(lines.back(), "\tinside");
    std::vector<std::string> files(lines.begin() + 1, lines.end() - 2);
    std::sort(files.begin(), files.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files, expected);
}

TEST(HostileTree, HundredThousandEntriesInOneFolder)
{
    TempFolder scratch;
    const std::string root = scratch / "tree";
    ::mkdir(root.c_str(), 0755);
    const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    constexpr int kFiles = 100000;
    for (int i = 0; i < kFiles; ++i)
        MakeFileAt(fd, "file-" + std::to_string(i));
    ::close(fd);

    const CliResult result = ListNames(root);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.status, 0) << result.err;
    std::vector<std::string> lines = Lines(result.out);
    ASSERT_EQ(lines.size(), kFiles + 1u);
    std::sort(lines.begin() + 1, lines.end());
    std::vector<std::string> expected;
    for (int i = 0; i < kFiles; ++i)
        expected.push_back("\tfile-" + std::to_string(i));
    std::sort(expected.begin(), expected.end());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), lines.begin() + 1));
}

} // namespace
} // namespace quillrow::hostile
