// Text files as the export loads them, and odd inputs exported safely.

#include "export/TextLines.h"

#include "export/TextPdfExport.h"
#include "support/Files.h"
#include "support/PdfFiles.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillrow::exporter {
namespace {

using namespace quillrow::testing;
using Lines = std::vector<std::string>;

// A line end closes a line and does not open another: "a\r\nb\r\n" gives two lines, not three, and
// an empty text gives none. CR LF counts as one end but LF CR as two, so "a\n\rb" has an empty
// line in the middle.
TEST(TextLines, LineEnds)
{
    struct Case {
        std::string Text;
        exporter::Lines Lines;
    };
    // The case with NUL bytes passes its lengths, since a plain literal would stop at the first
    // NUL.
    const Case cases[] = {
        {"", {}},
        {"\r\n", {""}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\rc", {"a", "b", "c"}},
        {"a\nb\n\n", {"a", "b", ""}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {std::string("a\0b\r\n\0", 6), {std::string("a\0b", 3), std::string("\0", 1)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitTextLines(c.Text), c.Lines);
}

// A loaded file keeps only every 64th line start: every line, looked up out
// of order or read in order, must still be the line SplitTextLines gives.
TEST(TextLines, LoadedLinesMatchTheSplitText)
{
    std::string text;
    // Lengths run from 0 to 6 while the three line ends alternate, so empty lines bring unlike
    // ends together: at i = 14 the text reads "\n\r". A lone CR is followed by a line ending in CR
    // LF, never directly by LF, so the count stays 300.
    for (int i = 0; i < 300; ++i) {
        text += std::string(static_cast<std::size_t>(i % 7), 'a' + i % 26);
        text += i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r";
    }
    for (const std::string& sample :
         {text, text + "tail", std::string("\n\r\r\n\n"), std::string()}) {
        const Lines expected = SplitTextLines(sample);
        const TextFileLines lines(sample);
        ASSERT_EQ(lines.size(), expected.size());
        // One reader serves both loops, so after reading forward to the end it must also find
        // earlier lines.
        TextFileLines::Reader reader(lines);
        for (std::size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(reader.Line(i), expected[i]) << i;
        // The test compares before it decrements, so the unsigned index ends at 0 and an empty
        // sample skips the loop.
        for (std::size_t i = expected.size(); i-- > 0;) {
            ASSERT_EQ(lines[i], expected[i]) << i;
            ASSERT_EQ(reader.Line(i), expected[i]) << i;
        }
    }
}

TEST(TextLines, FilesAreLoadedAsCodePage932)
{
    TempFolder dir;
    struct Case {
        std::string Bytes;
        exporter::Lines Lines;
    };
    const Case cases[] = {
        {"\xEF\xBB\xBF\xE6\x97\xA5\xE6\x9C\xAC\r\nx", {"\x93\xFA\x96\x7B", "x"}}, // UTF-8 with BOM
        {"\xE6\x97\xA5\xE6\x9C\xAC\n", {"\x93\xFA\x96\x7B"}},                     // UTF-8
        {"\x93\xFA\x96\x7B\r\n\xB1\x82", {"\x93\xFA\x96\x7B", "\xB1\x82"}}, // CP932, lone lead byte
    };
    for (const Case& c : cases) {
        WriteFile(dir / "in.txt", c.Bytes);
        EXPECT_EQ(LoadTextFileLines(dir / "in.txt"), c.Lines);
    }
    // Caught by hand because the message, path first, is checked too.
    try {
        LoadTextFileLines(dir / "missing.txt");
        FAIL() << "no error";
    } catch (const ETextFileError& e) {
        EXPECT_EQ(std::string(e.what()), dir / "missing.txt" + ": No such file or directory");
    }
    // On Linux a folder opens for reading and fails only at the read, which must also be reported.
    EXPECT_THROW(LoadTextFileLines(dir.Root()), ETextFileError);
}

TEST(TextLines, OddInputsExportToValidFiles)
{
    TempFolder dir;
    const std::string longLine(1 << 20, 'x');
    // Two bytes a character, so this line is 1 MiB like the ASCII one.
    std::string longJapanese;
    for (int i = 0; i < (1 << 19); ++i)
        longJapanese += "\x82\xA0";
    const std::pair<const char*, std::string> inputs[] = {
        {"invalid", "\x81\x20\xFF\xFE\x80\xA0\x85\x40 ok\r\n\xFC\xFC"},
        {"nul", std::string("a\0b\r\n\0\0\r\nc", 10)},
        {"lead-at-end", "abc\r\n\x82"},
        {"long-ascii", longLine},
        {"long-japanese", longJapanese + "\r\n" + longLine + " " + longLine},
        {"cr-only", "a\rb\rc\r"},
        {"lf-only", "a\nb\nc\n"},
        {"utf8-bom", "\xEF\xBB\xBF\xE6\x97\xA5\xE6\x9C\xAC\n"},
        {"empty", ""},
        {"blank-lines", "\r\n  \r\n\t\r\n"},
    };
    for (const auto& [name, bytes] : inputs) {
        SCOPED_TRACE(name);
        WriteFile(dir / "in.txt", bytes);
        const std::string out = dir / (std::string(name) + ".pdf");
        NullExportProgress progress;
        ExportTextToPdf(LoadTextFileLines(dir / "in.txt"), out, progress);
        EXPECT_TRUE(QpdfAccepts(out));
        // No input has more than four lines, so a second page would mean a long line was wrapped
        // instead of cut. The empty file still gets its one page.
        EXPECT_EQ(PageCount(out), 1);
    }
}

} // namespace
} // namespace quillrow::exporter
