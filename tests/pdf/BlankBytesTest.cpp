// Bytes without a glyph of their own (tabs and other control bytes, 0x7F,
// 0x80, 0xFD..0xFF) print blank in every Japanese font, and take exactly the
// width the writer measures for them, in poppler, MuPDF and Ghostscript. The
// tilde (0x7E) is not blank, but takes the measured width too.

#include "DocTestSupport.h"
#include "PdfTestSupport.h"
#include "ReaderOutput.h"
#include "pdf/fonts/PdfJpFonts.h"
#include "support/TempFolder.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillrow::pdf::test {
namespace {

namespace fs = std::filesystem;

constexpr unsigned char kProbeBytes[] = {0x09, 0x01, 0x7F, 0x80, 0xFD, 0xFF, 0x7E};
constexpr float kLeft = 50;

// One scratch folder for the whole program run, removed at its end.
fs::path TempPath(const std::string& name)
{
    static const quillrow::testing::TempFolder scratch;
    return fs::path(scratch.Root()) / name;
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

char Marker(std::size_t line)
{
    return static_cast<char>('A' + line);
}

// Where the marker after each probe byte should start, font by font.
struct ProbeLayout {
    std::vector<std::string> Fonts;
    std::vector<std::vector<float>> MarkerX; // [font][probe]
};

// Page k shows font k, one line per probe byte: "X", the byte, a marker letter.
ProbeLayout WriteProbePages(const fs::path& pdf)
{
    ProbeLayout layout;
    TPdfDoc doc;
    doc.NewDoc();
    for (const PdfFontRegistration& font : JpFontRegistrations()) {
        doc.AddPage();
        TPdfCanvas& canvas = doc.GetCanvas();
        canvas.SelectFont(font.Name, 12);
        layout.Fonts.emplace_back(font.Name);
        auto& xs = layout.MarkerX.emplace_back();
        float y = 800;
        for (std::size_t i = 0; i < std::size(kProbeBytes); ++i) {
            const std::string text = {'X', static_cast<char>(kProbeBytes[i]), Marker(i)};
            canvas.BeginTextObject();
            canvas.MoveTextPosition(kLeft, y);
            canvas.ShowTextString(text);
            canvas.EndTextObject();
            xs.push_back(kLeft + canvas.MeasureWidth(text.substr(0, 2)));
            y -= 30;
        }
    }
    WriteFile(pdf, SaveToString(doc));
    return layout;
}

// Checks each marker's left edge; a marker that is not the first character of
// its item means the probe byte printed something.
void ExpectMarkersAt(const char* reader, const std::vector<ReaderText>& items,
                     const ProbeLayout& layout, double tolerance, const std::string& log)
{
    for (std::size_t f = 0; f < layout.Fonts.size(); ++f) {
        for (std::size_t i = 0; i < std::size(kProbeBytes); ++i) {
            const ReaderText* found = nullptr;
            for (const ReaderText& item : items)
                if (item.page == static_cast<int>(f) + 1 &&
                    item.text.find(Marker(i)) != std::string::npos)
                    found = &item;
            SCOPED_TRACE(std::string(reader) + ", " + layout.Fonts[f] + ", byte " +
                         std::to_string(kProbeBytes[i]));
            ASSERT_NE(found, nullptr) << log.substr(0, 3000);
            EXPECT_EQ(found->text.front(), Marker(i)) << "printed as \"" << found->text << "\"";
            EXPECT_NEAR(found->xMin, layout.MarkerX[f][i], tolerance);
        }
    }
}

class BlankBytesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pdf_ = TempPath("probe.pdf");
        layout_ = WriteProbePages(pdf_);
    }
    static fs::path pdf_;
    static ProbeLayout layout_;
};

fs::path BlankBytesTest::pdf_;
ProbeLayout BlankBytesTest::layout_;

TEST_F(BlankBytesTest, PopplerPlacesTheNextCharacterWhereTheWriterMeasured)
{
    std::string log;
    const auto words = PopplerWords(pdf_, log);
    ExpectMarkersAt("poppler", words, layout_, 0.01, log);
}

TEST_F(BlankBytesTest, MupdfPlacesTheNextCharacterWhereTheWriterMeasured)
{
    std::string log;
    const auto chars = MupdfChars(pdf_, log);
    ExpectMarkersAt("MuPDF", chars, layout_, 0.01, log);
}

TEST_F(BlankBytesTest, GhostscriptPlacesTheNextCharacterWhereTheWriterMeasured)
{
    std::string log;
    const auto chars = GhostscriptChars(pdf_, log);
    // txtwrite gives whole points.
    ExpectMarkersAt("Ghostscript", chars, layout_, 1.0, log);
}

// A page showing, in every Japanese font, only the bytes that must print
// blank (and the space): no renderer puts any ink on it.
TEST(BlankBytesRenderTest, EveryRendererLeavesThePageWhite)
{
    std::string blank;
    for (int b = 0x00; b <= 0x20; ++b)
        blank += static_cast<char>(b);
    blank += "\x7F\x80\xFD\xFE\xFF";
    TPdfDoc doc;
    doc.NewDoc();
    doc.AddPage();
    TPdfCanvas& canvas = doc.GetCanvas();
    float y = 800;
    for (const PdfFontRegistration& font : JpFontRegistrations()) {
        canvas.SelectFont(font.Name, 14);
        canvas.BeginTextObject();
        canvas.MoveTextPosition(kLeft, y);
        canvas.ShowTextString(blank);
        canvas.EndTextObject();
        y -= 40;
    }
    const fs::path pdf = TempPath("blank.pdf");
    WriteFile(pdf, SaveToString(doc));

    const fs::path poppler = TempPath("blank-poppler");
    const fs::path mupdf = TempPath("blank-mupdf.pgm");
    const fs::path gs = TempPath("blank-gs.pgm");
    const struct {
        const char* Reader;
        std::string Command;
        fs::path Image;
    } renders[] = {
        {"poppler",
         "pdftoppm -r 40 -gray -singlefile " + QuotedPath(pdf) + " " + QuotedPath(poppler),
         poppler.string() + ".pgm"},
        {"MuPDF", "mutool draw -r 40 -c gray -o " + QuotedPath(mupdf) + " " + QuotedPath(pdf),
         mupdf},
        {"Ghostscript",
         "gs -q -dNOPAUSE -dBATCH -dSAFER -r40 -sDEVICE=pgmraw -sOutputFile=" + QuotedPath(gs) +
             " " + QuotedPath(pdf),
         gs},
    };
    for (const auto& render : renders) {
        const CommandResult result = RunCommand(render.Command + " 2>&1");
        EXPECT_EQ(result.status, 0) << render.Reader << ": " << result.output;
        EXPECT_TRUE(GreyMapIsBlank(render.Image)) << render.Reader << " drew something";
    }
}

} // namespace
} // namespace quillrow::pdf::test
