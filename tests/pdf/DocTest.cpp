/*
 * Checks a document from opening to saved bytes: the object numbers its parts get, how fonts and
 * pages are added, the errors that misuse raises and the contents of the saved file. Numbers
 * follow the order of registration, so an expected "3 0 R" also fixes the order in which NewDoc,
 * AddPage and GetFont create their objects. Calls go in one direction: outline mode, NewDoc,
 * AddPage, drawing on the canvas, saving. Tests that compare dates or whole files hold a clock
 * override in a local variable, since the real time would change the bytes.
 */
#include "DocTestSupport.h"
#include "PdfTestSupport.h"
#include "pdf/PdfCatalog.h"
#include "pdf/PdfDeflatedStream.h"
#include "pdf/PdfExceptions.h"
#include "pdf/PdfInfo.h"
#include "pdf/PdfWrittenObject.h"
#include "pdf/PdfXref.h"
#include "pdf/fonts/PdfFont.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <typeinfo>

namespace quillrow::pdf::test {
namespace {

// Returns the object as it would stand in a file, with its "obj" and "endobj" lines, while
// ValueBytes gives the value alone.
std::string ObjectBytes(TPdfDoc& doc, int number)
{
    PdfMemoryStream stream;
    doc.GetXref().GetObject(number)->WriteObjectToStream(stream);
    return stream.Data();
}

TEST(Doc, NewDocumentNumbersCatalogInformationAndPages)
{
    const PdfClockOverride clock(FixedTime);
    TPdfDoc doc;
    doc.NewDoc();
    // Four entries for three objects: entry 0 of the cross-reference table is the free entry, then
    // come catalog 1, information 2 and pages 3.
    EXPECT_EQ(doc.GetXref().ItemCount(), 4u);
    EXPECT_EQ(ValueBytes(*doc.GetRoot().Data()), "<<\r\n/Type /Catalog\r\n/Pages 3 0 R\r\n>>");
    EXPECT_EQ(doc.GetInfo().Data()->ObjectNumber(), 2);
    EXPECT_EQ(ValueBytes(*doc.GetInfo().Data()),
              "<<\r\n/Producer (Larkpage version 0.9)\r\n/CreationDate (D:20240102030405)\r\n>>");
    EXPECT_EQ(ObjectBytes(doc, 3),
              "3 0 obj\r\n<<\r\n/Type /Pages\r\n/Kids []\r\n/Count 0\r\n>>\r\nendobj\r\n");
}

TEST(Doc, OutlinesTakeObjectTwo)
{
    TPdfDoc doc;
    // Must come before NewDoc, which creates the outline root right after the catalog. That moves
    // the information to 3 and the pages node to 4.
    doc.SetUseOutlines(true);
    doc.NewDoc();
    EXPECT_EQ(ValueBytes(*doc.GetRoot().Data()),
              "<<\r\n/Type /Catalog\r\n/Outlines 2 0 R\r\n/Pages 4 0 R\r\n>>");
    EXPECT_EQ(doc.GetInfo().Data()->ObjectNumber(), 3);
    // The same pointer on both sides: ValueByName follows the reference "4 0 R" to the registered
    // object itself.
    EXPECT_EQ(doc.GetXref().GetObject(4), doc.GetRoot().Data()->ValueByName("Pages"));
    doc.AddPage();
    const std::string file = SaveToString(doc);
    EXPECT_NE(file.find("2 0 obj\r\n<<\r\n/Type /Outlines\r\n/Count 0\r\n>>\r\nendobj\r\n"),
              std::string::npos);
}

TEST(Doc, FirstPageAndPagesNode)
{
    TPdfDoc doc;
    doc.NewDoc();
    doc.AddPage();
    // One AddPage registers three objects here: page 4, its content stream 5 and the default font
    // 6, which the page already lists as F0.
    EXPECT_EQ(ObjectBytes(doc, 4),
              "4 0 obj\r\n<<\r\n/Type /Page\r\n/Parent 3 0 R\r\n/MediaBox [0 0 596 842 ]\r\n"
              "/Resources <<\r\n/Font <<\r\n/F0 6 0 R\r\n>>\r\n/XObject <<\r\n>>\r\n"
              "/ProcSet [/PDF /Text /ImageC ]\r\n>>\r\n/Contents 5 0 R\r\n>>\r\nendobj\r\n");
    // Length 10 counts "/F0 10 Tf" and its line feed. The second line feed before "endstream"
    // belongs to the file syntax and is not counted.
    EXPECT_EQ(ObjectBytes(doc, 5), "5 0 obj\r\n<<\r\n/Length 10\r\n/Filter "
                                   "[]\r\n>>\r\nstream\r\n/F0 10 Tf\n\nendstream\r\nendobj\r\n");
    EXPECT_EQ(doc.GetXref().GetObject(6), doc.GetFont("Arial").Data());

    // The defaults are read when a page is added, so the new size shows in the MediaBox of the
    // page made below.
    doc.SetDefaultPageWidth(300);
    doc.SetDefaultPageHeight(400);
    doc.AddPage();
    EXPECT_EQ(ValueBytes(*doc.GetRoot().Data()->PdfDictionaryByName("Pages")),
              "<<\r\n/Type /Pages\r\n/Kids [4 0 R 7 0 R ]\r\n/Count 2\r\n>>");
    EXPECT_EQ(Bytes(*doc.GetCanvas().GetPage().ValueByName("MediaBox")), "[0 0 300 400 ]");
    // The second page adds a page and a content stream, 7 and 8, to the seven entries there were.
    EXPECT_EQ(doc.GetXref().ItemCount(), 9u); // no second Arial
}

TEST(Doc, FontsAreMadeOnceAndNamedInOrderOfFirstUse)
{
    TPdfDoc doc;
    doc.NewDoc();
    doc.AddPage();
    const std::size_t objects = doc.GetXref().ItemCount();
    TPdfFont& times = doc.GetFont("Times-Roman");
    EXPECT_EQ(&doc.GetFont("Times-Roman"), &times);
    // Two requests for Times-Roman add one object, as the second returns the font already made.
    EXPECT_EQ(doc.GetXref().ItemCount(), objects + 1);
    TPdfFont& gothic = doc.GetFont("Gothic,Bold");
    EXPECT_EQ(doc.GetXref().ItemCount(), objects + 5); // font, descendant, descriptor, CMap
    // AddPage made Arial before the test asked for a font, so it holds F0 and the fonts requested
    // here continue with F1 and F2.
    EXPECT_EQ(doc.GetFont("Arial").Data()->PdfNameByName("Name")->Value(), "F0");
    EXPECT_EQ(times.Data()->PdfNameByName("Name")->Value(), "F1");
    EXPECT_EQ(gothic.Data()->PdfNameByName("Name")->Value(), "F2");
    EXPECT_EQ(gothic.Name(), "Gothic,Bold");

    // A new document starts its fonts afresh.
    doc.NewDoc();
    EXPECT_TRUE(doc.FontList().empty());
    EXPECT_EQ(doc.GetFont("Gothic").Data()->PdfNameByName("Name")->Value(), "F0");
    // Objects 1 to 3 are those of the new document. No page was added, so there is no default
    // font, and the font dictionary is the next object, ahead of its descendant and descriptor.
    EXPECT_EQ(doc.GetFont("Gothic").Data()->ObjectNumber(), 4);
}

// Every error of the document, with its class and its text.
TEST(Doc, ErrorsNameTheOperation)
{
    // One misuse: Prepare brings a fresh document into a state, Fail makes the call that must
    // throw. Type is a reference because std::type_info cannot be copied; the objects typeid
    // yields live until the program ends.
    struct ErrorCase {
        const char* What;
        std::function<void(TPdfDoc&)> Prepare;
        std::function<void(TPdfDoc&)> Fail;
        const std::type_info& Type;
        std::string Message;
    };
    const auto none = [](TPdfDoc&) {};
    const auto open = [](TPdfDoc& d) { d.NewDoc(); };
    // A document that was open and has been freed, to show that FreeDoc leads to the same kind of
    // refusal as never having called NewDoc.
    const auto discarded = [](TPdfDoc& d) {
        d.NewDoc();
        d.AddPage();
        d.FreeDoc();
    };
    const ErrorCase cases[] = {
        {"canvas", none, [](auto& d) { d.GetCanvas(); }, typeid(EPdfInvalidOperation),
         "GetCanvas --Document is null"},
        {"info", none, [](auto& d) { d.GetInfo(); }, typeid(EPdfInvalidOperation),
         "GetInfo --this method can not use this state.."},
        {"root", discarded, [](auto& d) { d.GetRoot(); }, typeid(EPdfInvalidOperation),
         "GetRoot --this method can not use this state.."},
        {"outline root", none, [](auto& d) { d.GetOutlineRoot(); }, typeid(EPdfInvalidOperation),
         "GetOutlineRoot --document is null.."},
        {"outlines off", open, [](auto& d) { d.GetOutlineRoot(); }, typeid(EPdfInvalidOperation),
         "GetOutlineRoot --not use outline mode.."},
        {"font", discarded, [](auto& d) { d.GetFont("Arial"); }, typeid(EPdfInvalidOperation),
         "GetFont --document is null."},
        {"font name", open, [](auto& d) { d.GetFont("Gothic-Bold"); }, typeid(EPdfError),
         "CreateFont --InvalidFontName:Gothic-Bold"},
        {"new font name", open, [](auto& d) { d.CreateFont("Courier"); }, typeid(EPdfError),
         "CreateFont --InvalidFontName:Courier"},
        {"page", none, [](auto& d) { d.AddPage(); }, typeid(EPdfInvalidOperation),
         "AddPage --current pages null."},
        {"page after free", discarded, [](auto& d) { d.AddPage(); }, typeid(EPdfInvalidOperation),
         "AddPage --current pages null."},
        {"save", none, [](auto& d) { SaveToString(d); }, typeid(EPdfInvalidOperation),
         "SaveToStream --there is no document to save."},
        {"save without page", open, [](auto& d) { SaveToString(d); }, typeid(EPdfInvalidOperation),
         "SaveToStream --the document has no page."},
    };
    for (const ErrorCase& c : cases) {
        TPdfDoc doc;
        c.Prepare(doc);
        // Taken after Prepare, so the check at the end of the loop shows that the failing call
        // itself neither opened nor closed the document.
        const bool wasOpen = doc.HasDoc();
        try {
            c.Fail(doc);
            // Records a failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.What << ": no error";
        } catch (const EPdfError& e) {
            // The handler takes the base class by reference, and typeid then gives the class
            // really thrown. The comparison is exact: a class derived from the expected one would
            // fail too.
            EXPECT_EQ(typeid(e), c.Type) << c.What;
            EXPECT_EQ(e.what(), c.Message) << c.What;
        }
        EXPECT_EQ(doc.HasDoc(), wasOpen) << c.What;
    }
}

TEST(Doc, FailedSaveWithoutPageLeavesTheDocumentUsable)
{
    TPdfDoc doc;
    doc.NewDoc();
    // The refusal must come without spoiling the document: adding the missing page afterwards is
    // enough for the next save to work.
    EXPECT_THROW(SaveToString(doc), EPdfInvalidOperation);
    doc.AddPage();
    EXPECT_TRUE(SaveToString(doc).starts_with("%PDF-1.2 \r\n"));
}

TEST(Doc, DatesComeFromTheClockWhenOpenedAndWhenSaved)
{
    PdfLocalTime now = FixedTime();
    // Captures by reference, so changing now later moves the clock the document sees.
    const PdfClockOverride clock([&now] { return now; });
    TPdfDoc doc;
    doc.NewDoc();
    doc.AddPage();
    // Changed between opening and saving: CreationDate keeps 2024 from NewDoc, while ModDate takes
    // 2025 from the save.
    now.Year = 2025;
    const std::string file = SaveToString(doc);
    EXPECT_NE(file.find("/CreationDate (D:20240102030405)\r\n/ModDate (D:20250102030405)\r\n"),
              std::string::npos);
}

// The whole file of a one-page document, to the byte.
TEST(DocFile, OnePageFileIsWrittenByteForByte)
{
    const PdfClockOverride clock(FixedTime);
    TPdfDoc doc;
    doc.NewDoc();
    doc.AddPage();
    TPdfCanvas& canvas = doc.GetCanvas();
    canvas.SetTextLeading(14);
    // The line break in the text turns into the T* operator, and the parentheses are written with
    // backslashes because bare ones delimit a PDF string.
    canvas.WrapTextInRect(PdfRectangle(33, 738, 563, 33), "Hello\r\n(world)", false);
    // Any change of length shifts the offsets in the table. The header takes 11 bytes, so object 1
    // starts at 11; it is 55 bytes long, so object 2 starts at 66. The value after startxref, 720,
    // is where "xref" itself begins, and Size 7 counts the free entry with the six objects.
    const std::string expected =
        "%PDF-1.2 \r\n"
        "1 0 obj\r\n<<\r\n/Type /Catalog\r\n/Pages 3 0 R\r\n>>\r\nendobj\r\n"
        "2 0 obj\r\n<<\r\n/Producer (Larkpage version 0.9)\r\n/CreationDate (D:20240102030405)\r\n"
        "/ModDate (D:20240102030405)\r\n>>\r\nendobj\r\n"
        "3 0 obj\r\n<<\r\n/Type /Pages\r\n/Kids [4 0 R ]\r\n/Count 1\r\n>>\r\nendobj\r\n"
        "4 0 obj\r\n<<\r\n/Type /Page\r\n/Parent 3 0 R\r\n/MediaBox [0 0 596 842 ]\r\n"
        "/Resources <<\r\n/Font <<\r\n/F0 6 0 R\r\n>>\r\n/XObject <<\r\n>>\r\n"
        "/ProcSet [/PDF /Text /ImageC ]\r\n>>\r\n/Contents 5 0 R\r\n>>\r\nendobj\r\n"
        "5 0 obj\r\n<<\r\n/Length 63\r\n/Filter []\r\n>>\r\nstream\r\n"
        "/F0 10 Tf\n14 TL\nBT\n33 729.5 Td\n(Hello) Tj\nT*\n(\\(world\\)) Tj\nET\n"
        "\nendstream\r\nendobj\r\n"
        "6 0 obj\r\n<<\r\n/Type /Font\r\n/Subtype /Type1\r\n/Encoding /WinAnsiEncoding\r\n"
        "/FirstChar 32\r\n/LastChar 255\r\n/BaseFont /Helvetica\r\n/Name /F0\r\n>>\r\nendobj\r\n"
        "xref\r\n0 7\r\n"
        "0000000000 65535 f\r\n"
        "0000000011 00000 n\r\n"
        "0000000066 00000 n\r\n"
        "0000000188 00000 n\r\n"
        "0000000253 00000 n\r\n"
        "0000000442 00000 n\r\n"
        "0000000574 00000 n\r\n"
        "trailer\r\n<<\r\n/Size 7\r\n/Root 1 0 R\r\n/Info 2 0 R\r\n>>\r\n"
        "startxref\r\n720\r\n%%EOF\r\n";
    EXPECT_EQ(SaveToString(doc), expected);
    EXPECT_EQ(SaveToString(doc), expected); // saving again writes the whole file again
}

// Two pages as the text export prints them, with outlines and Japanese text.
std::string ExportLikeFile()
{
    TPdfDoc doc;
    doc.SetUseOutlines(true);
    doc.NewDoc();
    doc.GetRoot().SetViewerPreference({vpCenterWindow});
    for (const char* text : {"first page\r\n\r\n日本語 ｶﾅ", "second (page)"}) {
        doc.AddPage();
        TPdfCanvas& canvas = doc.GetCanvas();
        canvas.SetMediaHeight(771);
        canvas.SetMediaWidth(596);
        canvas.SelectFont("Gothic", 12);
        canvas.SetFillColor(0);
        canvas.SetTextLeading(14);
        canvas.WrapTextInRect(PdfRectangle(33, 738, 563, 33), Sjis(text), false);
    }
    return SaveToString(doc);
}

TEST(DocFile, SameDocumentAndClockGiveTheSameBytes)
{
    const PdfClockOverride clock(FixedTime);
    // Each call builds its own document, so equal results mean that nothing but the content and
    // the clock reaches the bytes.
    const std::string first = ExportLikeFile();
    EXPECT_EQ(ExportLikeFile(), first);
    // The empty line between the two texts shows as two T* in a row. In the hex string the three
    // kanji take two bytes each, the space is 20, and the half-width kana are the single bytes B6
    // and C5.
    EXPECT_NE(first.find("\nT*\nT*\n<93FA967B8CEA20B6C5> Tj\n"), std::string::npos);
    EXPECT_NE(first.find("/Type /Catalog\r\n/Outlines 2 0 R\r\n/Pages 4 0 R\r\n/ViewerPreferences"),
              std::string::npos);
}

// Seven pages of text in plain or compressed content streams, the finished
// ones kept as their written bytes or not.
std::string ManyPagesFile(bool compact, bool deflated)
{
    TPdfDoc doc;
    doc.SetUseOutlines(true);
    doc.NewDoc();
    doc.SetCompactFinishedPages(compact);
    // Set before the first AddPage, so that the content streams of all seven pages come from this
    // maker.
    if (deflated)
        doc.SetContentStreamMaker([](TPdfObjectMgr* objects) -> std::unique_ptr<TPdfStream> {
            return std::make_unique<PdfDeflatedStream>(objects);
        });
    for (int page = 0; page < 7; ++page) {
        doc.AddPage();
        TPdfCanvas& canvas = doc.GetCanvas();
        canvas.SetMediaHeight(771);
        // Pages 0, 2, 4 and 6 select Gothic and the others do not, so the pages compared differ in
        // their fonts as well as their text.
        if (page % 2 == 0)
            canvas.SelectFont("Gothic", 12);
        canvas.WrapTextInRect(PdfRectangle(33, 738, 563, 33),
                              Sjis("page " + std::to_string(page) + "\r\n日本語"), false);
    }
    if (compact) {
        // Pages 5, 7 ... with their streams 6, 8 ...: all but the last two kept as bytes.
        EXPECT_NE(dynamic_cast<PdfWrittenObject*>(doc.GetXref().GetObject(5)), nullptr);
        // With outlines on, objects 1 to 4 are catalog, outlines, information and pages node,
        // which makes 5 the first page and 6 its content stream.
        EXPECT_NE(dynamic_cast<PdfWrittenObject*>(doc.GetXref().GetObject(6)), nullptr);
        EXPECT_NE(dynamic_cast<TPdfDictionary*>(&doc.GetCanvas().GetPage()), nullptr);
    }
    std::string file = SaveToString(doc);
    // A save must not use up the kept bytes or the streams, or the second one would differ.
    EXPECT_EQ(SaveToString(doc), file); // and again, the same
    return file;
}

TEST(DocFile, FinishedPagesKeptAsTheirBytesGiveTheSameFile)
{
    const PdfClockOverride clock(FixedTime);
    for (const bool deflated : {false, true}) {
        SCOPED_TRACE(deflated ? "deflated" : "plain");
        // Keeping finished pages as bytes may change how they are held in memory but not a byte of
        // the file, for plain and for deflated streams.
        EXPECT_EQ(ManyPagesFile(true, deflated), ManyPagesFile(false, deflated));
    }
}

} // namespace
} // namespace quillrow::pdf::test
