// quillrow-cli run as a program on trees made for each test.

#include "listing/TreeFixture.h"
#include "platform/CodePage.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>

using namespace quillrow::testing;
using quillrow::platform::Utf8ToCp932;

extern char** environ;

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct Result {
    int status = -1;
    std::string out, err;
};

class Cli {
public:
    explicit Cli(const TempTree& tree) : tree_(tree) {}

    pid_t Start(const std::vector<std::string>& args, const std::string& cwd = "")
    {
        std::vector<std::string> argv{QUILLROW_CLI_PATH};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> raw;
        for (auto& arg : argv)
            raw.push_back(arg.data());
        raw.push_back(nullptr);
        std::vector<std::string> env{"TZ=UTC", "PATH=/usr/bin:/bin"};
        std::vector<char*> rawEnv;
        for (auto& e : env)
            rawEnv.push_back(e.data());
        rawEnv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, (tree_ / ".out").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, (tree_ / ".err").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (!cwd.empty())
            posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
        pid_t pid = -1;
        EXPECT_EQ(
            posix_spawn(&pid, QUILLROW_CLI_PATH, &actions, nullptr, raw.data(), rawEnv.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    Result Wait(pid_t pid)
    {
        int status = 0;
        ::waitpid(pid, &status, 0);
        Result result;
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        result.out = ReadFile(tree_ / ".out");
        result.err = ReadFile(tree_ / ".err");
        return result;
    }

    Result Run(const std::vector<std::string>& args, const std::string& cwd = "")
    {
        return Wait(Start(args, cwd));
    }

private:
    const TempTree& tree_;
};

class CliTest : public ::testing::Test {
protected:
    void SmallTree()
    {
        tree.File("R/r.txt", "12345", Utc(2024, 1, 2, 3, 4, 5));
        tree.File("R/A/\xE6\x97\xA5.txt", "1", Utc(1975, 6, 1)); // 日.txt
        tree.Folder("R/empty");
    }

    TempTree tree;
    Cli cli{tree};
};

} // namespace

TEST_F(CliTest, ListFileIsShiftJisWithCrLf)
{
    SmallTree();
    const Result result = cli.Run({"list", tree / "R", "-o", tree / "list.txt"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    const std::string r = tree / "R";
    EXPECT_EQ(ReadFile(tree / "list.txt"), Utf8ToCp932("検索指定ディレクトリ： " + r + "\r\n" +
                                                       "\tr.txt\t2024/01/02 3:04:04\t5\r\n" + r +
                                                       "/A\r\n" + "\t日.txt\t1975/06/01\t1\r\n"));
}

TEST_F(CliTest, StandardOutputIsUtf8WithLf)
{
    SmallTree();
    const Result result =
        cli.Run({"list", "R/../R/./", "--order", "4", "--fields=2", "--sep", "::"}, tree.Root());
    EXPECT_EQ(result.status, 0);
    const std::string r = tree / "R";
    EXPECT_EQ(result.out,
              "検索指定ディレクトリ： " + r + "\n::5::r.txt\n" + r + "/A\n::1::日.txt\n");
}

TEST_F(CliTest, ExcludeAndExtension)
{
    SmallTree();
    tree.File("R/B/b.txt", "", Utc(2024, 1, 2));
    tree.File("R/B/b.dat", "", Utc(2024, 1, 2));
    const Result result = cli.Run(
        {"list", tree / "R", "--exclude", "A", "--ext", "TXT", "--sep", "comma", "--fields", "1"});
    EXPECT_EQ(result.status, 0);
    const std::string r = tree / "R";
    EXPECT_EQ(result.out, "検索指定ディレクトリ： " + r + "\n,r.txt\n" + r + "/B\n,b.txt\n");
}

TEST_F(CliTest, EmptyFolderGivesEmptyListAndNotices)
{
    tree.Folder("R");
    const Result result = cli.Run({"list", tree / "R", "-o", tree / "list.txt"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(ReadFile(tree / "list.txt"), "");
    EXPECT_EQ(result.err,
              "検索ﾌｫﾙﾀﾞにはﾌｫﾙﾀﾞやﾌｧｲﾙが一つもありません\nﾌｫﾙﾀﾞ構成取得に失敗しました。\n");
}

TEST_F(CliTest, BadFoldersFailAndLeaveTheListFileAlone)
{
    tree.File("list.txt", "keep me");
    tree.File("plain", "x");
    struct Case {
        std::string folder, cause;
    };
    const Case cases[] = {
        {tree / "missing", "No such file or directory"},
        {tree / "plain", "Not a directory"},
    };
    for (const auto& c : cases) {
        const Result result = cli.Run({"list", c.folder, "-o", tree / "list.txt"});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "quillrow-cli: " + c.folder + ": " + c.cause + "\n");
        EXPECT_EQ(ReadFile(tree / "list.txt"), "keep me");
    }
}

TEST_F(CliTest, UnwritableListFileFails)
{
    SmallTree();
    const Result missingFolder = cli.Run({"list", tree / "R", "-o", tree / "no/such/list.txt"});
    EXPECT_EQ(missingFolder.status, 1);
    EXPECT_EQ(missingFolder.err,
              "quillrow-cli: " + (tree / "no/such/list.txt") + ": No such file or directory\n");
    tree.Folder("dir.txt");
    const Result isFolder = cli.Run({"list", tree / "R", "-o", tree / "dir.txt"});
    EXPECT_EQ(isFolder.status, 1);
    EXPECT_EQ(isFolder.err, "quillrow-cli: " + (tree / "dir.txt") + ": Is a directory\n");
}

TEST_F(CliTest, ListFileIsReplacedWholeAndNoTemporaryFileStays)
{
    SmallTree();
    tree.File("list.txt", "old");
    ASSERT_EQ(cli.Run({"list", tree / "R", "-o", tree / "list.txt"}).status, 0);
    EXPECT_NE(ReadFile(tree / "list.txt"), "old");
    std::vector<std::string> names = ReaddirOrder(tree.Root());
    std::erase_if(names, [](const std::string& name) { return name.starts_with(".list.txt."); });
    EXPECT_EQ(names.size(), ReaddirOrder(tree.Root()).size());
}

// --encoding utf-8 keeps every name; -o writes UTF-8 without BOM, LF line
// ends; the pdf command reads a UTF-8 file as it is.
TEST_F(CliTest, Utf8ListAndPdfKeepEveryName)
{
    tree.File("R/b\xC3\xA9.txt", "1", Utc(2024, 1, 2));    // bé.txt
    tree.File("R/a\xED\x95\x9C.txt", "", Utc(2024, 1, 2)); // a한.txt
    tree.File("R/x\xFF", "", Utc(2024, 1, 2));             // not UTF-8
    const Result result = cli.Run({"list", tree / "R", "--encoding", "utf-8", "--sort-files",
                                   "--fields", "1", "-o", tree / "list.txt"});
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string expected =
        "検索指定ディレクトリ： " + (tree / "R") + "\n\ta한.txt\n\tbé.txt\n\tx\xEF\xBF\xBD\n";
    EXPECT_EQ(ReadFile(tree / "list.txt"), expected);
    const Result out =
        cli.Run({"list", tree / "R", "--encoding=utf-8", "--sort-files", "--fields=1"});
    EXPECT_EQ(out.out, expected);

    const Result pdf =
        cli.Run({"pdf", tree / "list.txt", "--encoding", "utf-8", "-o", tree / "list.pdf"});
    EXPECT_EQ(pdf.status, 0) << pdf.err;
    EXPECT_EQ(pdf.err, "");
    const Result text = cli.Run({"pdf", tree / "list.txt", "-o", tree / "sjis.pdf"});
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_NE(ReadFile(tree / "list.pdf").find("/FontFile2"), std::string::npos);
    EXPECT_EQ(ReadFile(tree / "sjis.pdf").find("/FontFile2"), std::string::npos);
}

TEST_F(CliTest, UsageErrors)
{
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{}, "no command given"},
        {{"list"}, "list needs a folder"},
        {{"list", "a", "b"}, "list takes one folder, not 2"},
        {{"list", ".", "--order", "6"}, "--order takes a number from 0 to 5, not '6'"},
        {{"list", ".", "--fields", "x"}, "--fields takes a number from 0 to 3, not 'x'"},
        {{"list", ".", "--sep", ""}, "--sep needs a separator text"},
        {{"list", ".", "--bogus"}, "unknown option '--bogus'"},
        {{"list", ".", "-o"}, "-o needs a value"},
        {{"frobnicate"}, "unknown command 'frobnicate'"},
        {{"list", ""}, "list needs a folder, not an empty name"},
        {{"list", ".", "-o", ""}, "-o needs a file name"},
        {{"list", ".", "--pdf="}, "--pdf needs a file name"},
        {{"list", ".", "--ext", ""}, "--ext needs an extension"},
        {{"list", ".", "--ext", ".txt"},
         "--ext takes the extension without its dot: try --ext txt"},
        {{"list", ".", "--exclude", ""}, "--exclude needs a folder name"},
        {{"list", ".", "--exclude", "a/b"},
         "--exclude takes a folder name, not a path like 'a/b': try --exclude b"},
        {{"list", ".", "--sep", "a\r\nb"}, "--sep cannot hold a line break"},
        {{"list", ".", "--progress=1"}, "--progress takes no value"},
        {{"list", ".", "--encoding", "latin1"}, "--encoding takes cp932 or utf-8, not 'latin1'"},
        {{"list", ".", "--sort-files=1"}, "--sort-files takes no value"},
        {{"pdf", "in.txt", "-o", "x", "--sort-files"}, "unknown option '--sort-files'"},
        {{"list", ".", "-o", "x", "--pdf", "x"}, "-o and --pdf name the same file 'x'"},
        {{"list", "--", "-o"}, ""}, // a folder named -o: not a usage error
        {{"pdf"}, "pdf needs a text file"},
        {{"pdf", "in.txt"}, "pdf needs -o OUT.pdf"},
        {{"pdf", "in.txt", "-o", "x", "--order", "1"}, "unknown option '--order'"},
        {{"pdf", "-o", "x", "--", "a", "b"}, "pdf takes one text file, not 2"},
        {{"pdf", "", "-o", "x"}, "pdf needs a text file, not an empty name"},
    };
    for (const auto& c : cases) {
        const Result result = cli.Run(c.args);
        if (c.message.empty()) {
            EXPECT_EQ(result.status, 1) << result.err;
            continue;
        }
        EXPECT_EQ(result.status, 2) << c.message;
        EXPECT_EQ(result.err, "quillrow-cli: " + c.message + "\nTry 'quillrow-cli --help'.\n");
    }
}

TEST_F(CliTest, HelpListsEveryOption)
{
    const Result result = cli.Run({"--help"});
    EXPECT_EQ(result.status, 0);
    for (const char* option : {"--order", "--fields", "--sep", "--ext", "--exclude", "-o", "--pdf",
                               "--progress", "256 MiB", "--encoding", "--sort-files"})
        EXPECT_NE(result.out.find(option), std::string::npos) << option;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"pdf", "--help"}, {"list", "-h"}, {"pdf", "x", "--help"}}) {
        const Result help = cli.Run(args);
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.out, result.out);
    }
}

// Started with standard error closed, the program must not let the bar and
// the notices reach the list file, which would get descriptor 2.
TEST_F(CliTest, ClosedStandardErrorKeepsTheListClean)
{
    SmallTree();
    ASSERT_EQ(cli.Run({"list", tree / "R", "-o", tree / "expected.txt"}).status, 0);
    tree.Folder("E");
    for (const std::string& folder : {tree / "R", tree / "E"}) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(2);
            ::execl(QUILLROW_CLI_PATH, QUILLROW_CLI_PATH, "list", folder.c_str(), "--progress",
                    "-o", (tree / "list.txt").c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(ReadFile(tree / "list.txt"),
                  folder == tree / "R" ? ReadFile(tree / "expected.txt") : "");
    }
}

TEST_F(CliTest, ProgressGoesToStandardError)
{
    SmallTree();
    const Result result = cli.Run({"list", tree / "R", "--progress", "-o", tree / "list.txt"});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.err.find("☆！！Congratulations！！☆ ﾃﾞｨﾚｸﾄﾘﾘｽﾄ作成完了"), std::string::npos)
        << result.err;
}

TEST_F(CliTest, InterruptStopsTheRunAndKeepsTheOldList)
{
    for (int folder = 0; folder < 200; ++folder) {
        for (int file = 0; file < 100; ++file)
            tree.File("R/d" + std::to_string(folder) + "/f" + std::to_string(file));
    }
    tree.File("list.txt", "keep me");
    const pid_t pid = cli.Start({"list", tree / "R", "--progress", "-o", tree / "list.txt"});
    // The bar appears once the run (and its Ctrl+C handling) has started.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ReadFile(tree / ".err").empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ::kill(pid, SIGINT);
    const Result result = cli.Wait(pid);
    if (result.status == 0)
        GTEST_SKIP() << "the run ended before the interrupt arrived";
    EXPECT_EQ(result.status, 3);
    EXPECT_NE(result.err.find("未完成のまま終了"), std::string::npos);
    EXPECT_EQ(ReadFile(tree / "list.txt"), "keep me");
}
