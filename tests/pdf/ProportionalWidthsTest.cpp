// The proportional Japanese faces measure every character with the width the
// font declares for its CID. One line per declared run holds every code that
// maps into the run; its measured width must equal the sum of the declared
// widths, so a single wrong entry anywhere in the width table shows here, in
// a test that lays out text (the table's generator check compares the table
// with a second copy only).

#include "DocTestSupport.h"
#include "PdfTestSupport.h"

#include <gtest/gtest.h>
#include <string>

namespace quillrow::pdf::test {
namespace {

struct WidthRun {
    const char* What;
    unsigned FirstCode, LastCode; // code page 932 codes, consecutive
    float DeclaredSum;            // the sum of the widths the font declares for them
};

std::string CodesFrom(const WidthRun& run)
{
    std::string text;
    for (unsigned code = run.FirstCode; code <= run.LastCode; ++code) {
        if (code > 0xFF)
            text += static_cast<char>(code >> 8);
        text += static_cast<char>(code & 0xFF);
    }
    return text;
}

TEST(ProportionalWidths, EveryDeclaredRunMeasuresItsDeclaredWidths)
{
    const WidthRun runs[] = {
        // 0x7E is the half-width tilde, declared on its own at 500.
        {"Latin, CIDs 1 to 94", 0x20, 0x7D, 45078},
        {"tilde, CID 631", 0x7E, 0x7E, 500},
        {"half-width katakana, CIDs 326 to 389", 0xA0, 0xDF, 35177},
        {"punctuation, CIDs 633 to 695", 0x8140, 0x817E, 44206},
        {"symbols, CIDs 771 to 778", 0x81F0, 0x81F7, 6500},
        {"digits, CIDs 780 to 789", 0x824F, 0x8258, 6840},
        {"capitals, CIDs 790 to 815", 0x8260, 0x8279, 18695},
        {"small letters, CIDs 816 to 841", 0x8281, 0x829A, 13834},
        {"hiragana, CIDs 842 to 924", 0x829F, 0x82F1, 75276},
        {"katakana, CIDs 925 to 987", 0x8340, 0x837E, 55338},
        {"katakana, CIDs 988 to 1010", 0x8380, 0x8396, 19619},
    };
    for (const char* face : {"PGothic", "PMincyo", "PGothic,Bold"}) {
        for (const WidthRun& run : runs) {
            OnePageDoc page;
            TPdfCanvas& canvas = page.Canvas();
            canvas.SelectFont(face, 100);
            // At 100 points a unit of width is 0.1 point.
            EXPECT_NEAR(canvas.MeasureWidth(CodesFrom(run)), run.DeclaredSum / 10, 0.01)
                << face << ": " << run.What;
        }
    }
}

} // namespace
} // namespace quillrow::pdf::test
