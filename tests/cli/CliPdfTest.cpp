// quillrow-cli pdf and list --pdf, run as a user runs them.

#include "support/Cli.h"
#include "support/Command.h"
#include "support/Files.h"
#include "support/PdfFiles.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace quillrow::cli {
namespace {

using namespace quillrow::testing;

// Runs the pdf command and list --pdf on files in a temporary folder and judges each run from
// outside: by exit status, by the text on standard error and by the file left on disk. Finished
// PDFs are checked with QpdfAccepts() and PageText(), so the tests do not depend on how the pages
// are built. Every test goes through Cli(), which hands its arguments to RunCli() unchanged.
CliResult Cli(const std::vector<std::string>& args)
{
    return RunCli({.args = args});
}

TEST(CliPdf, ExportsATextFile)
{
    TempFolder dir;
    // The first three bytes are a UTF-8 byte order mark. The page text expected below starts at 日,
    // so the mark has to be dropped and not printed.
    WriteFile(dir / "in.txt", "\xEF\xBB\xBF"
                              "日本語の行\nsecond\n");
    const CliResult r = Cli({"pdf", dir / "in.txt", "-o", dir / "out.pdf", "--progress"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(QpdfAccepts(dir / "out.pdf"));
    EXPECT_EQ(PageText(dir / "out.pdf", 1), "日本語の行\nsecond\n");
    EXPECT_NE(r.err.find("PDF出力進捗"), std::string::npos);
    EXPECT_EQ(RunCommand("mutool draw -q -o /dev/null " + Quote(dir / "out.pdf") + " 2>&1").status,
              0);
}

// old.pdf must still read "old" after every case, so the input and the arguments have to prove
// good before an existing output is touched. Status 1 is for files that cannot be used, 2 for a
// wrong command line.
TEST(CliPdf, ErrorsNameTheFileAndKeepTheOldOutput)
{
    TempFolder dir;
    WriteFile(dir / "in.txt", "x\n");
    WriteFile(dir / "old.pdf", "old");
    struct Case {
        std::vector<std::string> Args;
        int Status;
        // Empty where only the status is checked, as in the two usage cases.
        std::string Message;
    };
    const Case cases[] = {
        {{"pdf", dir / "none.txt", "-o", dir / "old.pdf"},
         1,
         "quillrow-cli: " + dir / "none.txt" + ": No such file or directory\n"},
        {{"pdf", dir / "in.txt", "-o", dir / "no/out.pdf"},
         1,
         "quillrow-cli: ファイル " + dir / "no/out.pdf" +
             " を作成できません: No such file or directory\n"},
        {{"pdf", dir / "in.txt", "-o", dir.Root()},
         1,
         "quillrow-cli: ファイル " + dir.Root() + " を作成できません: Is a directory\n"},
        {{"pdf", dir / "in.txt"}, 2, ""},
        {{"pdf", "-o", dir / "old.pdf"}, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Args.back());
        const CliResult r = Cli(c.Args);
        EXPECT_EQ(r.status, c.Status);
        if (!c.Message.empty()) {
            // braces: the test macro holds an if of its own
            EXPECT_EQ(r.err, c.Message);
        }
        EXPECT_EQ(ReadFile(dir / "old.pdf"), "old");
    }
}

// A file that could be opened but not written says so, not that it could not
// be created.
TEST(CliPdf, AFailedWriteIsNamedAsSuch)
{
    struct stat full {};
    if (::stat("/dev/full", &full) != 0 || !S_ISCHR(full.st_mode))
        GTEST_SKIP() << "no /dev/full here";
    TempFolder dir;
    WriteFile(dir / "in.txt", "x\n");
    const CliResult r = Cli({"pdf", dir / "in.txt", "-o", "/dev/full"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "quillrow-cli: ファイル /dev/full に書き込めません: No space left on device\n");
}

TEST(CliPdf, ListWithPdf)
{
    TempFolder dir;
    std::filesystem::create_directories(dir / "tree/sub");
    WriteFile(dir / "tree/a.txt", "a");
    WriteFile(dir / "tree/sub/b.txt", "bb");
    const CliResult r =
        Cli({"list", dir / "tree", "-o", dir / "list.txt", "--pdf", dir / "list.pdf"});
    EXPECT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(QpdfAccepts(dir / "list.pdf"));
    const std::string text = PageText(dir / "list.pdf", 1);
    // rfind from position 0 can only match at the start: the title line has to open the page.
    EXPECT_EQ(text.rfind("検索指定ディレクトリ： " + AsReadBack(dir / "tree") + "\n", 0), 0u)
        << text;
    EXPECT_NE(text.find(AsReadBack(dir / "tree/sub")), std::string::npos);
}

} // namespace
} // namespace quillrow::cli
