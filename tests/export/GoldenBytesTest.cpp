// The default exports, byte for byte: a small list in each encoding written
// with a fixed clock and compared with the file the export wrote before any
// page option existed. QUILLROW_WRITE_GOLDEN=1 writes the files anew.

#include "export/TextPdfExport.h"
#include "export/Utf8TextPdfExport.h"
#include "pdf/PdfClock.h"
#include "platform/CodePage.h"
#include "support/Files.h"
#include "support/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace quillrow::exporter {
namespace {

using namespace quillrow::testing;

const std::string kGoldenDir = QUILLROW_GOLDEN_DIR;

// 60 lines: two pages, a folder line, tabbed file lines, an empty line, a
// line longer than the page is wide and one that starts the second page
// with blanks.
std::vector<std::string> GoldenList(bool utf8)
{
    const auto text = [utf8](const std::string& s) { return utf8 ? s : platform::Utf8ToCp932(s); };
    std::vector<std::string> lines{text("検索指定ディレクトリ： /home/user/資料")};
    for (int i = 1; i < 60; ++i)
        lines.push_back(text("\t見積書_") + std::to_string(i) + ".xlsx\t2024/03/11 10:20:30\t" +
                        std::to_string(1000 * i));
    lines[7] = "";
    lines[9] = "a long line " + std::string(150, 'W') + " (cut) \\ end";
    lines[50] = "   first line of page two";
    if (utf8) {
        lines[11] = "\tcafé 😀 Ελληνικά 한국어 𠮷野家.txt";
        lines[12] = "\tbad\xEF\xBF\xBDname.bin";
    }
    return lines;
}

void CheckGolden(const std::string& written, const std::string& goldenName)
{
    const std::string golden = kGoldenDir + "/" + goldenName;
    if (std::getenv("QUILLROW_WRITE_GOLDEN") != nullptr) {
        std::ofstream(golden, std::ios::binary) << ReadFile(written);
        GTEST_SKIP() << "wrote " << golden;
    }
    const std::string expected = ReadFile(golden);
    ASSERT_FALSE(expected.empty()) << golden;
    EXPECT_TRUE(ReadFile(written) == expected) << written << " differs from " << golden;
}

TEST(GoldenBytes, DefaultExportsWriteTheSameBytes)
{
    const pdf::PdfClockOverride clock([] { return pdf::PdfLocalTime{2024, 1, 2, 3, 4, 5}; });
    TempFolder dir;
    NullExportProgress progress;
    ExportTextToPdf(GoldenList(false), dir / "sjis.pdf", progress);
    CheckGolden(dir / "sjis.pdf", "list-sjis.pdf");
    ExportUtf8TextToPdf(GoldenList(true), dir / "utf8.pdf", progress);
    CheckGolden(dir / "utf8.pdf", "list-utf8.pdf");
}

} // namespace
} // namespace quillrow::exporter
