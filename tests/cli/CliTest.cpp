// quillrow-cli run as a program on trees made for each test.

#include "support/Cli.h"

#include "platform/CodePage.h"
#include "support/Command.h"
#include "support/Files.h"
#include "support/TempTree.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <signal.h>

using namespace quillrow::testing;
using quillrow::platform::Utf8ToCp932;

namespace {

// Runs the program in the test's tree; cwd is its working folder.
CliResult Cli(const std::vector<std::string>& args, const std::string& cwd = "")
{
    return RunCli({.args = args, .cwd = cwd});
}

class CliTest : public ::testing::Test {
protected:
    // R holds r.txt (5 bytes), A with one 1-byte file, and an empty folder. r.txt has an odd
    // second, the file in A a time of midnight and a name outside ASCII. The lists expected in the
    // tests below depend on these values.
    void SmallTree()
    {
        tree_.File("R/r.txt", "12345", Utc(2024, 1, 2, 3, 4, 5));
        tree_.File("R/A/\xE6\x97\xA5.txt", "1", Utc(1975, 6, 1)); // 日.txt
        tree_.Folder("R/empty");
    }

    TempTree tree_;
};

} // namespace

// Seconds come out rounded down to an even number, 3:04:05 as 3:04:04, and a time of midnight is
// left out, so 日.txt has only its date. A file line starts with the separator, a folder line is
// the bare path, and the empty folder gets no line.
TEST_F(CliTest, ListFileIsShiftJisWithCrLf)
{
    SmallTree();
    const CliResult result = Cli({"list", tree_ / "R", "-o", tree_ / "list.txt"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    const std::string r = tree_ / "R";
    EXPECT_EQ(ReadFile(tree_ / "list.txt"), Utf8ToCp932("検索指定ディレクトリ： " + r + "\r\n" +
                                                        "\tr.txt\t2024/01/02 3:04:04\t5\r\n" + r +
                                                        "/A\r\n" + "\t日.txt\t1975/06/01\t1\r\n"));
}

TEST_F(CliTest, StandardOutputIsUtf8WithLf)
{
    SmallTree();
    // The folder is given relative to the working folder and with dots in it, yet the title has to
    // show its full plain path. Order 4 with fields 2 gives size then name, without the date:
    // r.txt with its 5 bytes becomes ::5::r.txt.
    const CliResult result =
        Cli({"list", "R/../R/./", "--order", "4", "--fields=2", "--sep", "::"}, tree_.Root());
    EXPECT_EQ(result.status, 0);
    const std::string r = tree_ / "R";
    EXPECT_EQ(result.out,
              "検索指定ディレクトリ： " + r + "\n::5::r.txt\n" + r + "/A\n::1::日.txt\n");
}

TEST_F(CliTest, ExcludeAndExtension)
{
    SmallTree();
    tree_.File("R/B/b.txt", "", Utc(2024, 1, 2));
    tree_.File("R/B/b.dat", "", Utc(2024, 1, 2));
    const CliResult result = Cli(
        {"list", tree_ / "R", "--exclude", "A", "--ext", "TXT", "--sep", "comma", "--fields", "1"});
    EXPECT_EQ(result.status, 0);
    const std::string r = tree_ / "R";
    EXPECT_EQ(result.out, "検索指定ディレクトリ： " + r + "\n,r.txt\n" + r + "/B\n,b.txt\n");
}

TEST_F(CliTest, EmptyFolderGivesEmptyListAndNotices)
{
    tree_.Folder("R");
    // An empty folder is no error: status 0, and a list without even the title line. The two
    // notices go to standard error, so they cannot mix with the list.
    const CliResult result = Cli({"list", tree_ / "R", "-o", tree_ / "list.txt"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(ReadFile(tree_ / "list.txt"), "");
    EXPECT_EQ(result.err,
              "検索ﾌｫﾙﾀﾞにはﾌｫﾙﾀﾞやﾌｧｲﾙが一つもありません\nﾌｫﾙﾀﾞ構成取得に失敗しました。\n");
    // The list file inside the listed folder: the walk never meets it, or
    // its temporary file.
    tree_.Folder("E");
    const CliResult inside = Cli({"list", ".", "-o", "list.txt"}, tree_ / "E");
    EXPECT_EQ(inside.status, 0);
    EXPECT_EQ(ReadFile(tree_ / "E/list.txt"), "");
}

TEST_F(CliTest, BadFoldersFailAndLeaveTheListFileAlone)
{
    tree_.File("list.txt", "keep me");
    tree_.File("plain", "x");
    struct Case {
        std::string Folder, Cause;
    };
    const Case cases[] = {
        {tree_ / "missing", "No such file or directory"},
        {tree_ / "plain", "Not a directory"},
    };
    for (const auto& c : cases) {
        // The folder has to be checked before the list file is replaced; otherwise a mistyped
        // folder would cost the user the old list.
        const CliResult result = Cli({"list", c.Folder, "-o", tree_ / "list.txt"});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "quillrow-cli: " + c.Folder + ": " + c.Cause + "\n");
        EXPECT_EQ(ReadFile(tree_ / "list.txt"), "keep me");
    }
}

TEST_F(CliTest, UnwritableListFileFails)
{
    SmallTree();
    const CliResult missingFolder = Cli({"list", tree_ / "R", "-o", tree_ / "no/such/list.txt"});
    EXPECT_EQ(missingFolder.status, 1);
    EXPECT_EQ(missingFolder.err,
              "quillrow-cli: " + (tree_ / "no/such/list.txt") + ": No such file or directory\n");
    tree_.Folder("dir.txt");
    const CliResult isFolder = Cli({"list", tree_ / "R", "-o", tree_ / "dir.txt"});
    EXPECT_EQ(isFolder.status, 1);
    EXPECT_EQ(isFolder.err, "quillrow-cli: " + (tree_ / "dir.txt") + ": Is a directory\n");
}

TEST_F(CliTest, ListFileIsReplacedWholeAndNoTemporaryFileStays)
{
    SmallTree();
    tree_.File("list.txt", "old");
    ASSERT_EQ(Cli({"list", tree_ / "R", "-o", tree_ / "list.txt"}).status, 0);
    EXPECT_NE(ReadFile(tree_ / "list.txt"), "old");
    std::vector<std::string> names = ReaddirOrder(tree_.Root());
    // Temporary files are known by the prefix .list.txt. and are removed from this copy only. If
    // one had stayed, the copy would be shorter than the second reading of the folder. Another
    // naming scheme for temporary files needs another prefix here.
    std::erase_if(names, [](const std::string& name) { return name.starts_with(".list.txt."); });
    EXPECT_EQ(names.size(), ReaddirOrder(tree_.Root()).size());
}

// --encoding utf-8 keeps every name; -o writes UTF-8 without BOM, LF line
// ends; the pdf command reads a UTF-8 file as it is.
TEST_F(CliTest, Utf8ListAndPdfKeepEveryName)
{
    tree_.File("R/b\xC3\xA9.txt", "1", Utc(2024, 1, 2));    // bé.txt
    tree_.File("R/a\xED\x95\x9C.txt", "", Utc(2024, 1, 2)); // a한.txt
    tree_.File("R/x\xFF", "", Utc(2024, 1, 2));             // not UTF-8
    const CliResult result = Cli({"list", tree_ / "R", "--encoding", "utf-8", "--sort-files",
                                  "--fields", "1", "-o", tree_ / "list.txt"});
    EXPECT_EQ(result.status, 0) << result.err;
    // The files were made in the order b, a, x and are expected sorted. The byte FF, which is not
    // UTF-8, comes out as U+FFFD (EF BF BD), so the list itself is valid UTF-8.
    const std::string expected =
        "検索指定ディレクトリ： " + (tree_ / "R") + "\n\ta한.txt\n\tbé.txt\n\tx\xEF\xBF\xBD\n";
    EXPECT_EQ(ReadFile(tree_ / "list.txt"), expected);
    const CliResult out =
        Cli({"list", tree_ / "R", "--encoding=utf-8", "--sort-files", "--fields=1"});
    EXPECT_EQ(out.out, expected);

    const CliResult pdf =
        Cli({"pdf", tree_ / "list.txt", "--encoding", "utf-8", "-o", tree_ / "list.pdf"});
    EXPECT_EQ(pdf.status, 0) << pdf.err;
    EXPECT_EQ(pdf.err, "");
    // The same UTF-8 file, now without --encoding. /FontFile2 is the PDF key for an embedded
    // TrueType font: it must appear in the first PDF and not in this one, so --encoding utf-8 also
    // decides whether such a font goes into the file.
    const CliResult text = Cli({"pdf", tree_ / "list.txt", "-o", tree_ / "sjis.pdf"});
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_NE(ReadFile(tree_ / "list.pdf").find("/FontFile2"), std::string::npos);
    EXPECT_EQ(ReadFile(tree_ / "sjis.pdf").find("/FontFile2"), std::string::npos);
}

TEST_F(CliTest, UsageErrors)
{
    struct Case {
        std::vector<std::string> Args;
        std::string Message;
    };
    // Names such as in.txt are not made here, so these checks have to come before a file is
    // opened, or the status would be 1 instead of 2. Below /tmp, --exclude a/../.. resolves to /,
    // which lies above the listed folder and is refused.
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
        {{"list", ".", "--exclude", ""}, "--exclude needs a folder name or path"},
        {{"list", "/tmp", "--exclude", "/etc"}, "--exclude /etc: not a folder below /tmp"},
        {{"list", "/tmp", "--exclude", "a/../.."}, "--exclude a/../..: not a folder below /tmp"},
        {{"list", ".", "--min-size", "10X"},
         "--min-size takes a size such as 1000, 64K, 10M or 2G, not '10X'"},
        {{"list", ".", "--newer", "2026-13"},
         "--newer takes a date such as 2026-01-01 or 2026-01-01 12:30, or a number of days "
         "such as 7d, not '2026-13'"},
        {{"list", ".", "--sep", "a\r\nb"}, "--sep cannot hold a line break"},
        {{"list", ".", "--progress=1"}, "--progress takes no value"},
        {{"list", ".", "--encoding", "latin1"},
         "--encoding takes cp932, utf-8 or utf-8-bom, not 'latin1'"},
        {{"list", ".", "--format", "xml"}, "--format takes text, csv, json or html, not 'xml'"},
        {{"list", ".", "--csv-header", "de"}, "--csv-header takes ja or en, not 'de'"},
        {{"list", ".", "--encoding", "utf-8-bom"}, "--encoding utf-8-bom is for --format csv"},
        {{"list", ".", "--format", "json", "--encoding", "UTF-8-BOM"},
         "--encoding utf-8-bom is for --format csv"},
        {{"pdf", "in.txt", "-o", "x", "--encoding", "utf-8-bom"},
         "--encoding utf-8-bom is for --format csv"},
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
        const CliResult result = Cli(c.Args);
        // The one case without a message: after -- the word -o is a folder name. The command line
        // is accepted, and the run then fails with status 1 because the folder is not there.
        if (c.Message.empty()) {
            EXPECT_EQ(result.status, 1) << result.err;
            continue;
        }
        EXPECT_EQ(result.status, 2) << c.Message;
        EXPECT_EQ(result.err, "quillrow-cli: " + c.Message + "\nTry 'quillrow-cli --help'.\n");
    }
}

TEST_F(CliTest, HelpListsEveryOption)
{
    const CliResult result = Cli({"--help"});
    EXPECT_EQ(result.status, 0);
    for (const char* option : {"--order",      "--fields",         "--sep",
                               "--ext",        "--exclude",        "-o",
                               "--pdf",        "--progress",       "256 MiB",
                               "--encoding",   "--sort-files",     "--format",
                               "--csv-header", "--folder-rows",    "utf-8-bom",
                               "--name",       "--exclude-name",   "--min-size",
                               "--max-size",   "--newer",          "--older",
                               "--no-hidden",  "--one-file-system"})
        EXPECT_NE(result.out.find(option), std::string::npos) << option;
    // Help after a command gives the same text, even with an input name before it. The first
    // vector names its type because the loop deduces the element type from it; bare braces give it
    // nothing to deduce from.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"pdf", "--help"}, {"list", "-h"}, {"pdf", "x", "--help"}}) {
        const CliResult help = Cli(args);
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.out, result.out);
    }
}

// Started with standard error closed, the program must not let the bar and
// the notices reach the list file, which would get descriptor 2.
TEST_F(CliTest, ClosedStandardErrorKeepsTheListClean)
{
    SmallTree();
    ASSERT_EQ(Cli({"list", tree_ / "R", "-o", tree_ / "expected.txt"}).status, 0);
    tree_.Folder("E");
    // R gives a normal list, while E is empty and calls up the notices. E comes second and must
    // leave an empty file, so the list of the first round has to be replaced too.
    for (const std::string& folder : {tree_ / "R", tree_ / "E"}) {
        const CliResult result =
            RunCli({.args = {"list", folder, "--progress", "-o", tree_ / "list.txt"},
                    .beforeExec = [] { ::close(2); }});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(ReadFile(tree_ / "list.txt"),
                  folder == tree_ / "R" ? ReadFile(tree_ / "expected.txt") : "");
    }
}

TEST_F(CliTest, ProgressGoesToStandardError)
{
    SmallTree();
    const CliResult result = Cli({"list", tree_ / "R", "--progress", "-o", tree_ / "list.txt"});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.err.find("☆！！Congratulations！！☆ ﾃﾞｨﾚｸﾄﾘﾘｽﾄ作成完了"), std::string::npos)
        << result.err;
}

// The program's own process id when it runs under strace: strace's child.
pid_t TracedChild(pid_t tracer)
{
    // The kernel lists the child ids here separated by spaces, and stol stops at the first space,
    // so the result is the first child. An empty read, with no child there yet, gives -1.
    const std::string children = ReadFile("/proc/" + std::to_string(tracer) + "/task/" +
                                          std::to_string(tracer) + "/children");
    return children.empty() ? -1 : static_cast<pid_t>(std::stol(children));
}

TEST_F(CliTest, InterruptStopsTheRunAndKeepsTheOldList)
{
    ASSERT_EQ(RunCommand("strace -V >/dev/null 2>&1").status, 0) << "strace is not installed";
    // 1000 files in 40 folders. With R itself that is 41 folders, and one delayed read of 50 ms in
    // each adds up to about 2 seconds if they are read in turn.
    for (int folder = 0; folder < 40; ++folder)
        for (int file = 0; file < 25; ++file)
            tree_.File("R/d" + std::to_string(folder) + "/f" + std::to_string(file));
    tree_.File("list.txt", "keep me");
    // The bar appears once the run (and its Ctrl+C handling) has started.
    const auto interruptOnceStarted = [](const RunningCli& cli) {
        const pid_t program = TracedChild(cli.pid);
        // Both conditions must hold before the signal goes out. The test of program matters most:
        // kill with -1 would signal every process this user may signal, and with 0 the whole
        // process group of the test.
        if (program <= 0 || ReadFile(cli.errFile).empty())
            return false;
        ::kill(program, SIGINT);
        return true;
    };
    // Every folder read waits 50 ms (strace delays each getdents64), so the
    // run is still listing when the interrupt comes, however fast the machine.
    // A sanitizer build's leak check cannot run under ptrace: it is left out.
    const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
    // Options already set are kept, and detect_leaks=0 goes last, where it overrides an earlier
    // value. An unset variable comes back as null, which std::string must not be built from.
    const std::string noLeakCheck =
        "ASAN_OPTIONS=" + std::string(sanitizerOptions ? sanitizerOptions : "") + ":detect_leaks=0";
    const CliResult result =
        RunCli({.args = {"list", tree_ / "R", "--progress", "-o", tree_ / "list.txt"},
                .whileRunning = interruptOnceStarted,
                .runUnder = {"env", noLeakCheck, "strace", "-f", "-o", "/dev/null", "-e",
                             "trace=getdents64", "-e", "inject=getdents64:delay_enter=50000"}});
    // Status 3 is an interrupted run, apart from 1 for failures and 2 for usage errors. list.txt
    // keeps its old text because an unfinished list must not take its name.
    EXPECT_EQ(result.status, 3) << result.err;
    EXPECT_NE(result.err.find("未完成のまま終了"), std::string::npos) << result.err;
    EXPECT_EQ(ReadFile(tree_ / "list.txt"), "keep me");
}

// The text of the first "..." in a line of strace's log.
std::string FirstQuoted(const std::string& call)
{
    // rename("/t/tmp", "/t/list.txt") gives /t/tmp. Without a quote, open is npos and open + 1
    // wraps to 0; the check then returns empty text before substr is reached.
    const std::size_t open = call.find('"');
    const std::size_t close = call.find('"', open + 1);
    return open == std::string::npos ? "" : call.substr(open + 1, close - open - 1);
}

// A crash right after the rename must not leave an empty or partial list:
// the temporary file's data reaches the disk before it takes the list's name.
TEST_F(CliTest, ListIsSyncedBeforeItIsRenamedIntoPlace)
{
    if (RunCommand("strace -V >/dev/null 2>&1").status != 0)
        GTEST_SKIP() << "strace is not installed";
    SmallTree();
    const std::string log = tree_ / "strace.log";
    const CliResult result = RunCli(
        {.args = {"list", tree_ / "R", "-o", tree_ / "list.txt"},
         // LeakSanitizer cannot run under ptrace: a sanitized build skips its leak check here.
         .runUnder = {"env", "ASAN_OPTIONS=detect_leaks=0", "strace", "-f", "-o", log, "-e",
                      "trace=openat,write,pwrite64,fsync,fdatasync,rename,renameat,renameat2"}});
    const std::vector<std::string> calls = Lines(ReadFile(log));
    // strace can be installed and still be forbidden to trace, as in some containers. It then
    // fails with nothing logged, and the test is skipped. A failure with calls in the log goes on
    // to the assertion and counts.
    if (result.status != 0 && calls.empty())
        GTEST_SKIP() << "strace cannot trace here: " << result.err;
    ASSERT_EQ(result.status, 0) << result.err;

    const auto rename = std::find_if(calls.begin(), calls.end(), [](const std::string& call) {
        return call.find("rename") != std::string::npos &&
               call.find("list.txt\") = ") != std::string::npos;
    });
    ASSERT_NE(rename, calls.end()) << "no rename onto list.txt";
    const std::string temporary = FirstQuoted(*rename);
    // Only calls before the rename are searched, and the iterator rename itself stands for not
    // found. The base name alone is compared, which works whether openat got a full path or a name
    // relative to a folder.
    const auto open = std::find_if(calls.begin(), rename, [&](const std::string& call) {
        return call.find("openat(") != std::string::npos &&
               call.find(temporary.substr(temporary.rfind('/') + 1) + "\"") != std::string::npos;
    });
    ASSERT_NE(open, rename) << "the temporary file " << temporary << " was not opened";
    // strace prints the result after the last equals sign: a line ending in "= 5" gives descriptor
    // 5.
    const std::string fd = open->substr(open->rfind("= ") + 2);
    // A later write( call clears the flag and an fsync or fdatasync sets it, so write, fsync,
    // write, rename ends false. The comma and the bracket after the number keep 5 from matching
    // 55.
    bool synced = false;
    for (auto call = open + 1; call != rename; ++call) {
        if (call->find("write(" + fd + ",") != std::string::npos)
            synced = false;
        if (call->find("sync(" + fd + ")") != std::string::npos)
            synced = true;
    }
    EXPECT_TRUE(synced) << "the list was renamed into place without an fsync after its last write";
}
