// The font dictionaries in a real file: a page showing Latin text in a
// standard font and Japanese text in a fixed-pitch and a proportional font,
// read back by poppler, which must find the fonts and decode the Shift-JIS
// bytes through the CMaps the fonts name.

#include "FontTestSupport.h"
#include "PdfTestSupport.h"
#include "pdf/PdfByteStream.h"
#include "pdf/PdfFile.h"
#include "support/Command.h"
#include "support/TempFolder.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace quillrow::pdf::test {
namespace {

namespace fs = std::filesystem;
using quillrow::testing::CommandResult;
using quillrow::testing::RunCommand;

// One page whose font resources hold the given fonts under their "Name".
void WriteSample(const fs::path& path)
{
    FontMaker maker;
    TPdfXref& xref = maker.xref;
    auto& catalog = xref.AddObject(std::make_unique<TPdfDictionary>(&xref));
    auto& pages = xref.AddObject(std::make_unique<TPdfDictionary>(&xref));
    auto& page = xref.AddObject(std::make_unique<TPdfDictionary>(&xref));
    auto& contents = xref.AddObject(std::make_unique<TPdfStream>(&xref));
    catalog.AddNameItem("Type", "Catalog");
    catalog.AddItem("Pages", pages);
    pages.AddNameItem("Type", "Pages");
    pages.AddItem("Kids", std::make_unique<TPdfArray>(&xref)).AddItem(page);
    pages.AddNumberItem("Count", 1);
    page.AddNameItem("Type", "Page");
    page.AddItem("Parent", pages);
    page.AddItem("MediaBox", TPdfArray::CreateNumArray(&xref, {0, 0, 596, 842}));
    auto& fonts = page.AddItem("Resources", std::make_unique<TPdfDictionary>(&xref))
                      .AddItem("Font", std::make_unique<TPdfDictionary>(&xref));
    page.AddItem("Contents", contents);
    for (const char* name : {"Arial", "Gothic", "PMincyo,Bold"}) {
        TPdfDictionary& data = *maker.Make(name).Data();
        fonts.AddItem(data.PdfNameByName("Name")->Value(), data);
    }
    // "Quillrow", 日本語 (0x93FA 0x967B 0x8CEA), あい~ with a half-width ｱ.
    contents.Stream().Write(
        "BT\n/F0 10 Tf\n50 800 Td\n(Quillrow) Tj\n/F1 12 Tf\n0 -20 Td\n<93FA967B8CEA> Tj\n"
        "/F2 12 Tf\n0 -20 Td\n<82A082A2B1> Tj\nET\n");

    TPdfTrailer trailer(&xref);
    trailer.Attributes().AddItem("Root", catalog);
    PdfFileStream stream(path);
    WritePdfFile(stream, TPdfHeader(), xref, trailer);
    stream.Commit();
}

TEST(FontFileTest, ReadersFindTheFontsAndDecodeTheText)
{
    const quillrow::testing::TempFolder scratch;
    const fs::path dir = scratch.Root();
    fs::create_directories(dir);
    const fs::path path = dir / "fonts-sample.pdf";
    WriteSample(path);
    const std::string quoted = "'" + path.string() + "'";

    const auto [checkStatus, checkOut] = RunCommand("qpdf --check " + quoted + " 2>&1");
    EXPECT_EQ(checkStatus, 0) << checkOut;

    const auto [fontsStatus, fontsOut] = RunCommand("pdffonts " + quoted + " 2>&1");
    ASSERT_EQ(fontsStatus, 0) << fontsOut;
    EXPECT_NE(fontsOut.find("Helvetica "), std::string::npos) << fontsOut;
    EXPECT_NE(fontsOut.find("Gothic "), std::string::npos) << fontsOut;
    EXPECT_NE(fontsOut.find("PMincyo,Bold "), std::string::npos) << fontsOut;
    EXPECT_NE(fontsOut.find("CID TrueType"), std::string::npos) << fontsOut;

    const auto [textStatus, textOut] = RunCommand("pdftotext -enc UTF-8 " + quoted + " - 2>&1");
    ASSERT_EQ(textStatus, 0) << textOut;
    EXPECT_NE(textOut.find("Quillrow"), std::string::npos) << textOut;
    EXPECT_NE(textOut.find("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"), std::string::npos)
        << textOut; // 日本語
    EXPECT_NE(textOut.find("\xE3\x81\x82\xE3\x81\x84\xEF\xBD\xB1"), std::string::npos)
        << textOut; // あいｱ
}

} // namespace
} // namespace quillrow::pdf::test
