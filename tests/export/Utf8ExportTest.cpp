// The UTF-8 export: embedded font subsets, every name read back by poppler,
// the pages and the cut of the code page 932 export, the box for characters
// no installed font has.

#include "export/Utf8TextPdfExport.h"
#include "pdf/embedded/FontCoverage.h"
#include "support/Command.h"
#include "support/Files.h"
#include "support/PdfFiles.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace quillrow::exporter {
namespace {

using namespace quillrow::testing;

const std::vector<std::string> kNames = {"café.txt",
                                         "Motörhead",
                                         "Ελληνικά.txt",
                                         "Русский.txt",
                                         "한국어.txt",
                                         "𠮷野家.txt",
                                         "〜wave.txt",
                                         "ﾊﾝｶｸ.txt",
                                         "😀.txt",
                                         "bad\xEF\xBF\xBDname",
                                         "日本語のファイル名.txt"};

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    return text;
}

// A character that no installed font has, looked for in the private use planes.
char32_t UncoveredCharacter()
{
    const auto& coverage = pdf::FontCoverage::Installed();
    for (char32_t c = 0x10FFFD; c > 0x10F000; --c)
        if (coverage.FirstWith(c) == pdf::FontCoverage::kNone)
            return c;
    return 0;
}

std::string Utf8Of(char32_t c)
{
    std::string out;
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
    return out;
}

TEST(Utf8Export, EveryNameReadsBackFromEmbeddedSubsets)
{
    TempFolder dir;
    const std::string file = dir / "names.pdf";
    NullExportProgress progress;
    EXPECT_EQ(ExportUtf8TextToPdf(kNames, file, progress), 0u);
    ASSERT_TRUE(QpdfAccepts(file));
    EXPECT_EQ(PageText(file, 1), Joined(kNames));

    // Every font is an embedded subset of a TrueType font (CID, Identity-H),
    // besides the standard font every page selects first.
    const auto fonts = RunCommand("pdffonts " + Quote(file));
    ASSERT_EQ(fonts.status, 0);
    std::istringstream rows(fonts.output);
    std::string row;
    int embedded = 0;
    while (std::getline(rows, row)) {
        if (row.find("CID TrueType") == std::string::npos)
            continue;
        ++embedded;
        EXPECT_NE(row.find("+"), std::string::npos) << row;
        EXPECT_NE(row.find("Identity-H       yes yes yes"), std::string::npos) << row;
    }
    EXPECT_GE(embedded, 2) << fonts.output; // IPAGothic and at least one more
    EXPECT_NE(fonts.output.find("IPAGothic"), std::string::npos);

    const auto mupdf = RunCommand("mutool draw -q -r 30 -o " + Quote(dir / "mu-%d.png") + " " +
                                  Quote(file) + " 2>&1");
    EXPECT_EQ(mupdf.status, 0);
    EXPECT_EQ(mupdf.output.find("error"), std::string::npos) << mupdf.output;
    EXPECT_EQ(mupdf.output.find("font"), std::string::npos) << mupdf.output;
    const auto poppler =
        RunCommand("pdftoppm -r 30 -png " + Quote(file) + " " + Quote(dir / "page") + " 2>&1");
    EXPECT_EQ(poppler.status, 0);
    EXPECT_EQ(poppler.output, "");
}

TEST(Utf8Export, PagesAndCutAsTheCodePage932Export)
{
    TempFolder dir;
    const std::string file = dir / "pages.pdf";
    std::vector<std::string> lines;
    for (int i = 1; i <= 101; ++i)
        lines.push_back("line " + std::to_string(i));
    // 100 digits: 88 fit in 530 points at 6 points each; 50 kanji: 44 fit at
    // 12 points; a first line that begins with blanks loses them.
    std::string digits, kanji, kanjiCut;
    for (int i = 0; i < 100; ++i)
        digits += static_cast<char>('0' + i % 10);
    for (int i = 0; i < 50; ++i) {
        kanji += "日";
        if (i < 44)
            kanjiCut += "日";
    }
    lines[0] = " \t  first";
    lines[1] = digits;
    lines[2] = kanji;
    NullExportProgress progress;
    ExportUtf8TextToPdf(lines, file, progress);
    ASSERT_TRUE(QpdfAccepts(file));
    ASSERT_EQ(PageCount(file), 3);
    const std::string first = "first\n" + digits.substr(0, 88) + "\n" + kanjiCut + "\nline 4\n";
    EXPECT_EQ(PageText(file, 1).substr(0, first.size()), first);
    EXPECT_EQ(PageText(file, 3), "line 101\n");

    // The page text is a compressed stream after the canvas's own.
    const std::string plain = dir / "plain.pdf";
    ASSERT_EQ(
        RunCommand("qpdf --stream-data=uncompress " + Quote(file) + " " + Quote(plain)).status, 0);
    const std::string pdf = ReadFile(plain);
    EXPECT_NE(ReadFile(file).find("/MediaBox [0 0 596 771 ]"), std::string::npos);
    EXPECT_NE(pdf.find("0 0 0 rg\n14 TL\n"), std::string::npos);
    EXPECT_NE(pdf.find(std::string_view("BT\n33 727.8 Td\n/U0 12 Tf\n(\0\1\0\2", 30)),
              std::string::npos);
}

TEST(Utf8Export, CharacterWithoutFontIsABoxThatCopiesOut)
{
    const char32_t missing = UncoveredCharacter();
    ASSERT_NE(missing, 0u);
    TempFolder dir;
    const std::string file = dir / "box.pdf";
    const std::vector<std::string> lines = {"a" + Utf8Of(missing) + "b" + Utf8Of(missing)};
    NullExportProgress progress;
    EXPECT_EQ(ExportUtf8TextToPdf(lines, file, progress), 2u);
    ASSERT_TRUE(QpdfAccepts(file));
    EXPECT_EQ(PageText(file, 1), lines[0] + "\n");
    EXPECT_EQ(MissingCharactersNotice(2).substr(0, 2), "2 ");
}

} // namespace
} // namespace quillrow::exporter
