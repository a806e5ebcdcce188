// Text faces: the registry's fonts measure the same without a document as on
// a page, characters are as long as each encoding makes them, and the
// embedded fonts measure without making a PDF object.

#include "DocTestSupport.h"
#include "pdf/PdfExceptions.h"
#include "pdf/PdfXref.h"
#include "pdf/canvas/RegistryFontFace.h"
#include "pdf/embedded/EmbeddedFontFace.h"
#include "pdf/embedded/PdfUnicodeFonts.h"
#include "pdf/embedded/PdfUtf8Text.h"
#include "pdf/fonts/MeasuringFonts.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillrow::pdf::test {
namespace {

// Every width, fitting count and run break of a face over a font made
// without a document is, to the bit, what the canvas of a page gives.
TEST(TextFace, RegistryFontsMeasureWithoutADocumentAsOnAPage)
{
    struct Spacing {
        float CharSpace, WordSpace;
    };
    const std::vector<std::string> texts = {
        "Plain words, with spaces and punctuation.",
        Sjis("日本語の文、ｶﾀｶﾅと Latin を混ぜた行。（括弧）") + " tail ",
        Sjis("空白のない長い日本語の文は一文字ごとに折り返します"),
        "tab\tand control\x01 bytes \x7F\x80\xFD",
        Sjis("あ") + "\x82", // a lone lead byte at the end
    };
    MeasuringFonts fonts;
    for (const char* name :
         {"FixedWidth", "Arial-Bold", "Times-Italic", "Gothic", "PGothic", "PMincyo,BoldItalic"}) {
        for (const Spacing spacing : {Spacing{0, 0}, Spacing{1.5f, 3}, Spacing{-0.4f, 0.25f}}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(spacing.CharSpace));
            OnePageDoc page;
            TPdfCanvas& canvas = page.Canvas();
            canvas.SelectFont(name, 10.5f);
            canvas.SetCharSpacing(spacing.CharSpace);
            canvas.SetWordSpacing(spacing.WordSpace);
            const RegistryFontFace face(&fonts.Font(name), 10.5f, spacing.CharSpace,
                                        spacing.WordSpace);
            for (const std::string& text : texts) {
                const float width = canvas.MeasureWidth(text);
                EXPECT_EQ(face.MeasureWidth(text), width) << text;
                for (const float room : {width / 4, width / 2, width * 0.9f, width}) {
                    EXPECT_EQ(face.CountFittingBytes(text, room),
                              static_cast<std::size_t>(canvas.CountFittingChars(text, room)))
                        << text << " in " << room;
                    EXPECT_EQ(face.RunBreak(text, room), canvas.RunBreak(text, room))
                        << text << " in " << room;
                }
            }
        }
    }
}

TEST(TextFace, MeasuringFontsRefuseAnUnregisteredName)
{
    MeasuringFonts fonts;
    EXPECT_EQ(&fonts.Font("Gothic"), &fonts.Font("Gothic"));
    try {
        fonts.Font("Gothic,Heavy");
        ADD_FAILURE() << "an unregistered name made a font";
    } catch (const EPdfError& e) {
        EXPECT_STREQ(e.what(), "CreateFont --InvalidFontName:Gothic,Heavy");
    }
}

TEST(TextFace, CharactersAreAsLongAsTheirEncodingMakesThem)
{
    MeasuringFonts registry;
    const RegistryFontFace gothic(&registry.Font("Gothic"), 12);
    const RegistryFontFace arial(&registry.Font("Arial"), 12);
    TPdfXref objects;
    PdfUnicodeFonts unicode(objects);
    const EmbeddedFontFace embedded(unicode, 12);
    struct Case {
        const PdfTextFace* Face;
        std::string Text;
        std::vector<std::size_t> Lengths; // from each character's start
    };
    const Case cases[] = {
        {&gothic, Sjis("あ") + "a" + Sjis("ｱ"), {2, 1, 1}},
        {&gothic, "a\x82", {1, 1}},               // a lead byte that ends the text
        {&arial, Sjis("あ"), {1, 1}},             // a standard font reads bytes
        {&embedded, "a\xE6\x97\xA5", {1, 3}},     // a日
        {&embedded, "\xF0\x9F\x98\x80x", {4, 1}}, // U+1F600
        {&embedded, "\xE6\x97\xFF", {1, 1, 1}},   // a cut sequence, an invalid byte
    };
    for (const Case& c : cases) {
        const ExactText text(c.Text);
        std::vector<std::size_t> lengths;
        for (std::size_t pos = 0; pos < c.Text.size(); pos += lengths.back())
            lengths.push_back(c.Face->CharLength(text.View(), pos));
        EXPECT_EQ(lengths, c.Lengths) << c.Text;
    }
}

// Measuring in the embedded fonts gives what the UTF-8 text path of a page
// gives with the same spacing, and adds nothing to the object table: only
// showing makes a font's objects.
TEST(TextFace, EmbeddedFontsMeasureWithoutMakingObjects)
{
    const std::string text = "Mixed \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E text, "
                             "\xED\x95\x9C\xEA\xB8\x80 and a tab\t.";
    TPdfXref objects;
    PdfUnicodeFonts unicode(objects);
    const EmbeddedFontFace face(unicode, 11, 0.5f, 2);
    const std::size_t before = objects.ItemCount();
    const float width = face.MeasureWidth(text);
    const std::size_t fitting = face.CountFittingBytes(text, width / 2);
    EXPECT_EQ(objects.ItemCount(), before);

    OnePageDoc page;
    PdfUnicodeFonts pageFonts(page.doc.GetXref());
    PdfUtf8Text onPage(page.Canvas(), pageFonts, 11);
    page.Canvas().SetCharSpacing(0.5f);
    page.Canvas().SetWordSpacing(2);
    EXPECT_EQ(onPage.MeasureWidth(text), width);
    EXPECT_EQ(onPage.CountFittingBytes(text, width / 2), fitting);
    EXPECT_GT(fitting, 0u);
    EXPECT_LT(fitting, text.size());
}

} // namespace
} // namespace quillrow::pdf::test
