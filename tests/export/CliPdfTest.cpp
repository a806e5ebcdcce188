// quillrow-cli pdf and list --pdf, run as a user runs them.

#include "tests/report/PdfFiles.h"

#include <gtest/gtest.h>
#include <string>

namespace quillrow::cli {
namespace {

using namespace quillrow::testing;

// Each test runs the built program through the shell on files in its own temporary folder, then
// checks the exit status, the captured output and the files left behind. Cli() gives the quoted
// program path, to which the tests append their arguments. Status 0 is success, 1 a file that
// can't be read or created, and 2 a command line lacking its input or output.
std::string Cli()
{
    return Quote(QUILLROW_CLI);
}

TEST(CliPdf, ExportsATextFile)
{
    TTempDir dir;
    // The text starts with a UTF-8 byte order mark, which must not turn up in the page text
    // expected below.
    WriteFile(dir / "in.txt", "\xEF\xBB\xBF"
                              "日本語の行\nsecond\n");
    // Standard error goes to a file of its own, so the progress text can be looked for there.
    const auto r = RunCommand(Cli() + " pdf " + Quote(dir / "in.txt") + " -o " +
                              Quote(dir / "out.pdf") + " --progress 2>" + Quote(dir / "err.txt"));
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(QpdfAccepts(dir / "out.pdf"));
    EXPECT_EQ(PageText(dir / "out.pdf", 1), "日本語の行\nsecond\n");
    EXPECT_NE(ReadFile(dir / "err.txt").find("PDF出力進捗"), std::string::npos);
    EXPECT_EQ(RunCommand("mutool draw -q -o /dev/null " + Quote(dir / "out.pdf") + " 2>&1").status,
              0);
}

TEST(CliPdf, ErrorsNameTheFileAndKeepTheOldOutput)
{
    TTempDir dir;
    WriteFile(dir / "in.txt", "x\n");
    // These three bytes are no PDF, so an export that touched the file would show.
    WriteFile(dir / "old.pdf", "old");
    struct Case {
        std::string args;
        int status;
        std::string message;
    };
    // The / binds tighter than +, so dir / "none.txt" makes the path before the message is joined.
    // An empty message leaves the output unchecked, as for the two usage errors.
    const Case cases[] = {
        {"pdf " + Quote(dir / "none.txt") + " -o " + Quote(dir / "old.pdf"), 1,
         "quillrow-cli: " + dir / "none.txt" + ": No such file or directory\n"},
        {"pdf " + Quote(dir / "in.txt") + " -o " + Quote(dir / "no/out.pdf"), 1,
         "quillrow-cli: ファイル " + dir / "no/out.pdf" +
             " を作成できません: No such file or directory\n"},
        {"pdf " + Quote(dir / "in.txt") + " -o " + Quote(dir.Path().string()), 1,
         "quillrow-cli: ファイル " + dir.Path().string() + " を作成できません: Is a directory\n"},
        {"pdf " + Quote(dir / "in.txt"), 2, ""},
        {"pdf -o " + Quote(dir / "old.pdf"), 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // With standard error folded into the output, the exact comparison also proves that
        // nothing else was printed.
        const auto r = RunCommand(Cli() + " " + c.args + " 2>&1");
        EXPECT_EQ(r.status, c.status);
        if (!c.message.empty()) {
            EXPECT_EQ(r.output, c.message);
        }
        EXPECT_EQ(ReadFile(dir / "old.pdf"), "old");
    }
}

TEST(CliPdf, ListWithPdf)
{
    TTempDir dir;
    std::filesystem::create_directories(dir / "tree/sub");
    WriteFile(dir / "tree/a.txt", "a");
    WriteFile(dir / "tree/sub/b.txt", "bb");
    const auto r =
        RunCommand(Cli() + " list " + Quote(dir / "tree") + " -o " + Quote(dir / "list.txt") +
                   " --pdf " + Quote(dir / "list.pdf") + " 2>&1");
    EXPECT_EQ(r.status, 0) << r.output;
    ASSERT_TRUE(QpdfAccepts(dir / "list.pdf"));
    const std::string text = PageText(dir / "list.pdf", 1);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(text.rfind("検索指定ディレクトリ： " + dir / "tree" + "\n", 0), 0u) << text;
    EXPECT_NE(text.find(dir / "tree/sub"), std::string::npos);
}

} // namespace
} // namespace quillrow::cli
