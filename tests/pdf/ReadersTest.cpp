// Files written by the document and canvas, read back by real PDF readers
// (qpdf, poppler's pdftotext and pdftoppm).

#include "DocTestSupport.h"
#include "PdfTestSupport.h"
#include "pdf/fonts/PdfFontRegistry.h"
#include "support/Command.h"
#include "support/TempFolder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace quillrow::pdf::test {
namespace {

namespace fs = std::filesystem;
using quillrow::testing::CommandResult;
using quillrow::testing::RunCommand;

// Binary mode keeps the bytes as they are, since the xref offsets count every one. The stream
// closes on return, so the file is complete before a reader opens it.
void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Looks for the word anywhere in the name, so PGothic and styled names such as PMincyo,BoldItalic
// count as Japanese too.
bool IsJapanese(std::string_view fontName)
{
    return fontName.find("Gothic") != std::string_view::npos ||
           fontName.find("Mincyo") != std::string_view::npos;
}

// The line printed in each font: Japanese text in the Japanese fonts.
std::string SampleLine(std::string_view fontName)
{
    if (IsJapanese(fontName))
        return Sjis("日本語のテキスト ｶﾀｶﾅ ") + std::string(fontName);
    return "Sample text in " + std::string(fontName);
}

std::string Quoted(const fs::path& path)
{
    return "'" + path.string() + "'";
}

// One line of text in each of the 28 registered fonts.
TEST(Readers, EveryRegisteredFontReadsBack)
{
    const PdfClockOverride clock(FixedTime);
    TPdfDoc doc;
    doc.NewDoc();
    doc.AddPage();
    TPdfCanvas& canvas = doc.GetCanvas();
    // 28 lines, 28 points apart, run from 810 down to 54 and so stay above the bottom of the page.
    float y = 810;
    for (const PdfFontRegistration& font : RegisteredFonts()) {
        canvas.SelectFont(font.Name, 12);
        canvas.BeginTextObject();
        canvas.MoveTextPosition(40, y);
        canvas.ShowTextString(SampleLine(font.Name));
        canvas.EndTextObject();
        y -= 28;
    }
    // Each registered name must have brought in a font of its own; otherwise the test stops before
    // it writes the file.
    ASSERT_EQ(doc.FontList().size(), 28u);
    const quillrow::testing::TempFolder scratch;
    const fs::path pdf = scratch / "all-fonts.pdf";
    WriteFile(pdf, SaveToString(doc));

    const CommandResult check = RunCommand("qpdf --check " + Quoted(pdf) + " 2>&1");
    EXPECT_EQ(check.status, 0) << check.output;

    const CommandResult text = RunCommand("pdftotext -layout " + Quoted(pdf) + " - 2>&1");
    ASSERT_EQ(text.status, 0) << text.output;
    for (const PdfFontRegistration& font : RegisteredFonts()) {
        // The page was written in code page 932 but pdftotext prints UTF-8, so the expected line
        // is converted before the search.
        const std::string expected = platform::Cp932ToUtf8(SampleLine(font.Name));
        EXPECT_NE(text.output.find(expected), std::string::npos)
            << font.Name << ": \"" << expected << "\" not in:\n"
            << text.output;
    }

    // With -singlefile, pdftoppm adds only .png to this name, without a page number.
    const fs::path image = scratch / "all-fonts";
    const CommandResult render = RunCommand("pdftoppm -r 60 -png -singlefile " + Quoted(pdf) + " " +
                                            Quoted(image) + " 2>&1");
    EXPECT_EQ(render.status, 0) << render.output;
    // A rough sign that something was drawn; file_size throws if the image is missing.
    EXPECT_GT(fs::file_size(image.string() + ".png"), 5000u);
}

// Pages laid out as the text export lays them out: 50 lines each, the rest
// on the next page.
TEST(Readers, WrappedPagesReadBackLineByLine)
{
    TPdfDoc doc;
    doc.SetUseOutlines(true);
    doc.NewDoc();
    std::string lines[2];
    for (int i = 1; i <= 60; ++i) {
        std::string& page = lines[i <= 50 ? 0 : 1];
        page += (page.empty() ? "" : "\r\n") + Sjis("行 ") + std::to_string(i) +
                Sjis(" ファイル名.txt");
    }
    for (const std::string& text : lines) {
        doc.AddPage();
        TPdfCanvas& canvas = doc.GetCanvas();
        canvas.SetMediaHeight(771);
        canvas.SetMediaWidth(596);
        canvas.SelectFont("Gothic", 12);
        canvas.SetFillColor(0);
        canvas.SetTextLeading(14);
        // The box is 705 points high: 50 lines need 49 * 14 + 12 = 698, while a 51st would need
        // 712 and be dropped.
        canvas.WrapTextInRect(PdfRectangle(33, 738, 563, 33), text, false);
    }
    const quillrow::testing::TempFolder scratch;
    const fs::path pdf = scratch / "wrapped.pdf";
    WriteFile(pdf, SaveToString(doc));

    const CommandResult check = RunCommand("qpdf --check " + Quoted(pdf) + " 2>&1");
    EXPECT_EQ(check.status, 0) << check.output;
    const CommandResult info = RunCommand("pdfinfo " + Quoted(pdf) + " 2>&1");
    EXPECT_NE(info.output.find("Pages:           2\n"), std::string::npos) << info.output;
    EXPECT_NE(info.output.find("596 x 771 pts"), std::string::npos) << info.output;
    for (int page = 1; page <= 2; ++page) {
        const CommandResult text =
            RunCommand("pdftotext -layout -f " + std::to_string(page) + " -l " +
                       std::to_string(page) + " " + Quoted(pdf) + " - 2>&1");
        ASSERT_EQ(text.status, 0) << text.output;
        std::string expected;
        for (int i = page == 1 ? 1 : 51; i <= (page == 1 ? 50 : 60); ++i)
            expected += "行 " + std::to_string(i) + " ファイル名.txt\n";
        std::string got = text.output;
        // The -layout mode puts empty lines where the page has vertical gaps. Each pass removes
        // one newline of a pair, so longer runs shrink to a single one.
        while (got.find("\n\n") != std::string::npos)
            got.erase(got.find("\n\n"), 1);
        // pdftotext ends each page with a form feed, which is left after the last line's newline.
        if (!got.empty() && got.back() == '\f')
            got.pop_back();
        EXPECT_EQ(got, expected) << "page " << page;
    }
}

} // namespace
} // namespace quillrow::pdf::test
