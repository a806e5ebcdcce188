// The PDF's page options of quillrow-cli, checked with the readers people
// use: pdfinfo's paper sizes, pdftotext's page numbers and headers on every
// page, the text read back whole with wrapping, pdffonts' embedded fonts,
// and the options that cannot make a page refused.

#include "support/Cli.h"
#include "support/Command.h"
#include "support/Files.h"
#include "support/PdfFiles.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace quillrow::cli {
namespace {

using namespace quillrow::testing;

// Runs quillrow-cli on text files written to a fresh temporary folder and judges the result from
// outside, by exit status, error text and what external PDF tools print. SampleLines supplies 130
// known lines and Joined turns them into the input file, so page counts and text read back can be
// worked out beforehand. Tests that loop over options or encodings write to the same output paths
// again. The export's status is therefore asserted before the PDF is inspected, or a failed run
// would leave the previous PDF to be measured.
CliResult Cli(std::vector<std::string> args)
{
    return RunCli({.args = std::move(args)});
}

// A UTF-8 list of 130 lines, two of them far wider than any page, one
// with Japanese punctuation where a row would break.
std::vector<std::string> SampleLines()
{
    // The header plus 129 numbered rows make 130 lines. The page counts expected below depend on
    // this total, so adding or removing a line changes them.
    std::vector<std::string> lines{"検索指定ディレクトリ： /home/user/資料"};
    for (int i = 1; i < 130; ++i)
        lines.push_back("\t見積書_" + std::to_string(i) + ".xlsx\t2024/03/11 10:20:30\t" +
                        std::to_string(1000 * i));
    std::string japanese = "長い行：";
    for (int i = 0; i < 8; ++i)
        japanese += "あいうえお、かきくけこ。「さしすせそ」";
    // Replaces a row instead of adding one, which keeps the total at 130. The line is 4 + 8 * 19 +
    // 3 = 159 full-width characters long; the ASCII one after it has 16 + 200 + 4 = 220.
    lines[5] = japanese + "終わり";
    lines[6] = "long ascii line ";
    for (int i = 0; i < 20; ++i)
        lines[6] += "abcdefghij";
    lines[6] += " end";
    return lines;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    return text;
}

std::string Info(const std::string& pdf, const std::string& key)
{
    std::istringstream info(RunCommand("pdfinfo " + Quote(pdf)).output);
    // The colon is part of the match, so "Page size" finds only the row labelled exactly that. The
    // padding after it is skipped, and a key that is absent gives an empty string, which fails the
    // callers' comparison.
    for (std::string line; std::getline(info, line);)
        if (line.starts_with(key + ":"))
            return line.substr(line.find_first_not_of(' ', key.size() + 1));
    return {};
}

// The characters of a text without any blank (ASCII or U+3000): what
// wrapping must keep, in order.
std::string Inked(const std::string& text)
{
    // poppler reads the Japanese face's underscore back as U+0332.
    const std::string underscores = std::regex_replace(text, std::regex("\xCC\xB2"), "_");
    // The form feed is dropped too, because pdftotext ends a page with one; pages can then be
    // joined and compared with the source wherever the page breaks fall.
    return std::regex_replace(underscores, std::regex("[ \t\n\f]|\xE3\x80\x80"), "");
}

TEST(CliPageOptions, PaperSizesAsReadersReportThem)
{
    TempFolder dir;
    WriteFile(dir / "in.txt", Joined(SampleLines()));
    struct Case {
        std::vector<std::string> Options;
        const char* Size;
    };
    // Sizes are compared as prefixes, so anything pdfinfo adds after them is tolerated. Paper
    // names are given in both cases, and landscape swaps the sides: A4's 595 x 842 becomes 842 x
    // 595.
    const Case cases[] = {
        {{}, "596 x 771 pts"},
        {{"--paper", "A4"}, "595 x 842 pts (A4)"},
        {{"--paper", "a4", "--landscape"}, "842 x 595 pts (A4)"},
        {{"--paper", "a3"}, "842 x 1191 pts (A3)"},
        {{"--paper", "b5"}, "516 x 729 pts"},
        {{"--paper", "letter"}, "612 x 792 pts (letter)"},
        {{"--paper", "legal", "--landscape"}, "1008 x 612 pts"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"pdf", dir / "in.txt", "-o", dir / "out.pdf"};
        args.insert(args.end(), c.Options.begin(), c.Options.end());
        ASSERT_EQ(Cli(args).status, 0) << c.Size;
        EXPECT_TRUE(Info(dir / "out.pdf", "Page size").starts_with(c.Size))
            << c.Size << ": " << Info(dir / "out.pdf", "Page size");
        EXPECT_TRUE(QpdfAccepts(dir / "out.pdf"));
    }
}

TEST(CliPageOptions, PageNumbersAndHeaderOnEveryPage)
{
    TempFolder dir;
    WriteFile(dir / "in.txt", Joined(SampleLines()));
    // The header argument holds a backslash followed by t, not a tab character. The checks below
    // look for the file, folder and date separately and do not test how they are spaced.
    ASSERT_EQ(Cli({"pdf", dir / "in.txt", "-o", dir / "out.pdf", "--page-numbers", "--header",
                   "{file}\\t{folder}\\t{date}", "--encoding", "utf-8"})
                  .status,
              0);
    const int pages = PageCount(dir / "out.pdf");
    ASSERT_EQ(pages, 3); // the header and footer sit in the margins: 50 lines a page
    // The expected date is the input file's modification time in UTC, to the minute. tr removes
    // the newline that date prints, which would otherwise be part of the text searched for.
    const std::string date =
        RunCommand("TZ=UTC date -r " + Quote(dir / "in.txt") + " '+%Y/%m/%d %H:%M' | tr -d '\\n'")
            .output;
    for (int page = 1; page <= pages; ++page) {
        const std::string text = PageText(dir / "out.pdf", page);
        // The trailing newline, with a line start required before it, means the number must stand
        // alone on its line: "1 / 3" inside a longer line does not count.
        const std::string numbers = std::to_string(page) + " / " + std::to_string(pages) + "\n";
        EXPECT_TRUE(text.starts_with(numbers) || text.find("\n" + numbers) != std::string::npos)
            << page;
        EXPECT_NE(text.find("in.txt"), std::string::npos) << page;
        EXPECT_NE(text.find(AsReadBack(dir.Root())), std::string::npos) << page;
        EXPECT_NE(text.find(date), std::string::npos) << page << " " << date;
    }
}

TEST(CliPageOptions, WrappedTextReadsBackWhole)
{
    TempFolder dir;
    const std::vector<std::string> lines = SampleLines();
    WriteFile(dir / "in.txt", Joined(lines));
    for (const char* encoding : {"cp932", "utf-8"}) {
        ASSERT_EQ(
            Cli({"pdf", dir / "in.txt", "-o", dir / "cut.pdf", "--encoding", encoding}).status, 0);
        ASSERT_EQ(Cli({"pdf", dir / "in.txt", "-o", dir / "wrap.pdf", "--wrap", "--paper", "a4",
                       "--font-size", "10", "--encoding", encoding})
                      .status,
                  0);
        std::string cut, wrapped;
        // Pages are read one by one with -raw, which keeps the order of the page's content instead
        // of rebuilding the layout, so the rows of a wrapped line follow each other.
        for (int page = 1; page <= PageCount(dir / "cut.pdf"); ++page)
            cut += PageText(dir / "cut.pdf", page, "-raw");
        for (int page = 1; page <= PageCount(dir / "wrap.pdf"); ++page)
            wrapped += PageText(dir / "wrap.pdf", page, "-raw");
        // Cutting loses the ends of the long lines; wrapping keeps every character.
        EXPECT_FALSE(Inked(cut) == Inked(Joined(lines))) << encoding;
        EXPECT_TRUE(Inked(wrapped) == Inked(Joined(lines))) << encoding;
        // No row starts with a closing mark.
        EXPECT_FALSE(std::regex_search(wrapped, std::regex("\n( |\xE3\x80\x80)*(、|。|」)")))
            << encoding;
        // Newlines stand for rows here. Wrapping has to yield at least five more than cutting,
        // since the comparison is strict.
        EXPECT_GT(std::count(wrapped.begin(), wrapped.end(), '\n'),
                  std::count(cut.begin(), cut.end(), '\n') + 4)
            << encoding;
    }
}

TEST(CliPageOptions, LinesPerPageFollowTheSizeOrAreFixed)
{
    TempFolder dir;
    WriteFile(dir / "in.txt", Joined(SampleLines()));
    struct Case {
        std::vector<std::string> Options;
        int Pages;
    };
    // The expected count is 130 divided by the lines a page, rounded up: 130 / 50 gives 3, 130 /
    // 101 gives 2 and 130 / 20 gives 7.
    const Case cases[] = {
        {{}, 3},                                                 // 50 a page
        {{"--font-size", "6"}, 2},                               // 101 a page
        {{"--font-size", "8", "--lines-per-page", "80"}, 2},     // closer lines
        {{"--lines-per-page", "20"}, 7},                         // fewer lines
        {{"--paper", "a4", "--landscape", "--margins", "5"}, 4}, // 40 a page
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"pdf", dir / "in.txt", "-o", dir / "out.pdf"};
        args.insert(args.end(), c.Options.begin(), c.Options.end());
        ASSERT_EQ(Cli(args).status, 0);
        EXPECT_EQ(PageCount(dir / "out.pdf"), c.Pages) << c.Options.front();
        std::string all;
        for (int page = 1; page <= c.Pages; ++page)
            all += PageText(dir / "out.pdf", page, "-raw");
        // This name is on the last of the 130 lines, so finding it within the expected pages shows
        // that the text was laid out to its end.
        EXPECT_NE(all.find("129.xlsx"), std::string::npos) << "no line is dropped";
    }
}

TEST(CliPageOptions, EmbedFontsListsOnlyEmbeddedFonts)
{
    TempFolder dir;
    // Code page 932 has neither é nor the emoji, yet the export must succeed in both encodings
    // with every font embedded.
    WriteFile(dir / "in.txt", Joined(SampleLines()) + "café 😀\n");
    for (const char* encoding : {"cp932", "utf-8"}) {
        ASSERT_EQ(Cli({"pdf", dir / "in.txt", "-o", dir / "out.pdf", "--embed-fonts",
                       "--page-numbers", "--encoding", encoding})
                      .status,
                  0);
        const std::string fonts = RunCommand("pdffonts " + Quote(dir / "out.pdf")).output;
        // A subset font's name carries a tag and a plus sign before it, so the match requires a
        // subset of IPAGothic. It also guarantees that the row loop below has something to check.
        EXPECT_NE(fonts.find("+IPAGothic"), std::string::npos) << fonts;
        std::istringstream rows(fonts);
        std::string row;
        // The first two rows of pdffonts are column titles and dashes. In the rest, the three yes
        // columns are embedded, subset and Unicode map, followed by the font's object number and
        // generation 0.
        std::getline(rows, row);
        std::getline(rows, row);
        while (std::getline(rows, row))
            EXPECT_TRUE(std::regex_search(row, std::regex(R"( yes +yes +yes +\d+ +0$)")))
                << encoding << ": " << row;
        EXPECT_TRUE(QpdfAccepts(dir / "out.pdf"));
        EXPECT_EQ(RunCommand("mutool draw -q -o /dev/null " + Quote(dir / "out.pdf")).status, 0);
        EXPECT_NE(PageText(dir / "out.pdf", 1).find("検索指定ディレクトリ"), std::string::npos);
    }
}

TEST(CliPageOptions, OptionsThatCannotMakeAPageAreRefused)
{
    TempFolder dir;
    WriteFile(dir / "in.txt", "x\n");
    // Each entry must be an option with its value, because the failure message reads both
    // elements.
    const std::vector<std::vector<std::string>> cases = {
        {"--paper", "b4"},           {"--margins", "-1"},    {"--margins", "300"},
        {"--font-size", "0"},        {"--font-size", "big"}, {"--lines-per-page", "0"},
        {"--lines-per-page", "900"}, {"--header", ""},
    };
    for (const auto& options : cases) {
        std::vector<std::string> args{"pdf", dir / "in.txt", "-o", dir / "out.pdf"};
        args.insert(args.end(), options.begin(), options.end());
        const CliResult r = Cli(args);
        EXPECT_EQ(r.status, 2) << options[0] << " " << options[1];
        EXPECT_TRUE(r.err.starts_with("quillrow-cli: ")) << r.err;
    }
    // All cases name the same output file, so one check after the loop proves that no refused run
    // left a PDF behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "out.pdf"));
    // Wrapping applies to the PDF, so a list made without one refuses the option, and the message
    // has to name the option that is lacking.
    const CliResult list = Cli({"list", dir.Root(), "--wrap"});
    EXPECT_EQ(list.status, 2);
    EXPECT_NE(list.err.find("--pdf"), std::string::npos);
}

} // namespace
} // namespace quillrow::cli
