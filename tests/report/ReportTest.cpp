// The report driver: property guards, document lifecycle, written files.

#include "pdf/PdfClock.h"
#include "report/PReport.h"
#include "support/Files.h"
#include "support/PdfFiles.h"
#include "support/TempFolder.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace quillrow::report {
namespace {

using quillrow::testing::ContentStreams;
using quillrow::testing::ReadFile;
using quillrow::testing::TempFolder;

// Drives TPReport through opening, printing, finishing and discarding a document, and judges it by
// the exceptions it throws and the bytes of the PDF it writes. TextPage supplies a page whose text
// item the tests change between PrintPage calls. Content goes from the item through PrintPage into
// the open document and reaches the disk at FinishDocument, under the file name set by then.
// OpenDocument has to come before PrintPage, and at least one page before FinishDocument. Guarded
// properties must be set before OpenDocument, which is why most tests configure the report first.
pdf::PdfClockOverride FixedClock()
{
    // The same moment on any call, so a date written to the file can be compared as fixed text:
    // D:20240102030405.
    return pdf::PdfClockOverride([] { return pdf::PdfLocalTime{2024, 1, 2, 3, 4, 5}; });
}

// A page with one client-aligned text item on a client-aligned panel.
struct TextPage {
    TPRPage Page;
    // Borrowed. The item is handed over as a unique_ptr to the panel, which is itself handed to
    // Page, so this pointer must not outlive Page.
    TPRText* Text;
    TextPage()
    {
        // The size comes back in the file as /MediaBox [0 0 596 771 ], and the text positions
        // expected below are counted from this height.
        Page.SetBounds(0, 0, 596, 771);
        auto* panel = Control::Place(std::make_unique<TPRLayoutPanel>(), Page);
        panel->SetAlign(alClient);
        Text = Control::Place(std::make_unique<TPRText>(), *panel);
        Text->SetAlign(alClient);
    }
};

TEST(Report, GuardedPropertiesRefuseChangesWhileADocumentIsOpen)
{
    // Assign and Changed use the same non-default value, so Changed is false until the assignment
    // really takes effect.
    struct Case {
        const char* Message;
        std::function<void(TPReport&)> Assign;
        std::function<bool(const TPReport&)> Changed;
    };
    // Messages are compared in full, including SetKeyWords with a capital W although the C++
    // setter is SetKeywords.
    const Case cases[] = {
        {"SetAuthor --invalid operation.", [](TPReport& r) { r.SetAuthor("x"); },
         [](const TPReport& r) { return r.Author() == "x"; }},
        {"SetCreationDate --invalid operation.", [](TPReport& r) { r.SetCreationDate(1); },
         [](const TPReport& r) { return r.CreationDate() == 1; }},
        {"SetCreator --invalid operation.", [](TPReport& r) { r.SetCreator("x"); },
         [](const TPReport& r) { return r.Creator() == "x"; }},
        {"SetKeyWords --invalid operation.", [](TPReport& r) { r.SetKeywords("x"); },
         [](const TPReport& r) { return r.Keywords() == "x"; }},
        {"SetModDate --invalid operation.", [](TPReport& r) { r.SetModDate(1); },
         [](const TPReport& r) { return r.ModDate() == 1; }},
        {"SetSubject --invalid operation.", [](TPReport& r) { r.SetSubject("x"); },
         [](const TPReport& r) { return r.Subject() == "x"; }},
        {"SetTitle --invalid operation.", [](TPReport& r) { r.SetTitle("x"); },
         [](const TPReport& r) { return r.Title() == "x"; }},
        {"SetPageLayout --invalid operation.",
         [](TPReport& r) { r.SetPageLayout(pdf::TPdfPageLayout::plOneColumn); },
         [](const TPReport& r) { return r.PageLayout() == pdf::TPdfPageLayout::plOneColumn; }},
        {"SetPageMode --invalid operation.",
         [](TPReport& r) { r.SetPageMode(pdf::TPdfPageMode::pmUseThumbs); },
         [](const TPReport& r) { return r.PageMode() == pdf::TPdfPageMode::pmUseThumbs; }},
        {"SetNonFullScreenPageMode --invalid operation.",
         [](TPReport& r) { r.SetNonFullScreenPageMode(pdf::TPdfPageMode::pmUseThumbs); },
         [](const TPReport& r) {
             return r.NonFullScreenPageMode() == pdf::TPdfPageMode::pmUseThumbs;
         }},
        {"SetUseOutlines --invalid operation.", [](TPReport& r) { r.SetUseOutlines(true); },
         [](const TPReport& r) { return r.UseOutlines(); }},
        {"SetViewerPreference --invalid operation.",
         [](TPReport& r) {
             r.SetViewerPreference(
                 pdf::TPdfViewerPreferences{pdf::TPdfViewerPreference::vpFitWindow});
         },
         [](const TPReport& r) { return !r.ViewerPreference().Empty(); }},
    };
    // A new report for each case keeps a value set by one case from hiding a failure in the next.
    for (const Case& c : cases) {
        TPReport report;
        report.OpenDocument();
        try {
            c.Assign(report);
            // Reached only when the setter did not throw. ADD_FAILURE, unlike FAIL, lets the loop
            // go on to the remaining properties.
            ADD_FAILURE() << "no error for " << c.Message;
        } catch (const pdf::EPdfInvalidOperation& e) {
            EXPECT_STREQ(e.what(), c.Message);
        }
        // The refusal has to come before the value is stored; throwing after the assignment would
        // fail here.
        EXPECT_FALSE(c.Changed(report)) << c.Message;
        // Closes the document without needing a page. The same assignment then succeeds, which
        // shows that the open document, not the value, caused the refusal.
        report.DiscardDocument();
        c.Assign(report);
        EXPECT_TRUE(c.Changed(report)) << c.Message;
    }
}

TEST(Report, UnguardedSettingsAndDefaults)
{
    TPReport report;
    EXPECT_EQ(report.FileName(), "default.pdf");
    EXPECT_GT(report.CreationDate(), 45000); // constructed after 2023
    EXPECT_EQ(report.ModDate(), 0);
    EXPECT_FALSE(report.UseOutlines());
    // Full screen is not accepted as the mode to use outside full screen: the setter does not
    // throw, and the property still reads pmUseNone.
    report.SetNonFullScreenPageMode(pdf::TPdfPageMode::pmFullScreen);
    EXPECT_EQ(report.NonFullScreenPageMode(), pdf::TPdfPageMode::pmUseNone);
    // File name and compression are set with the document open, so a guard added to either setter
    // would make this test throw.
    report.OpenDocument();
    report.SetFileName("other.pdf");
    report.SetCompressionMethod(pdf::TPdfCompressionMethod::cmNone);
    EXPECT_EQ(report.FileName(), "other.pdf");
}

TEST(Report, FinishDocumentNeedsAnOpenDocument)
{
    TempFolder dir;
    TextPage layout;
    TPReport report;
    report.SetFileName(dir / "a.pdf");
    // The first round finishes a document and then calls FinishDocument again. The second round
    // calls it once more without reopening, so the refusal itself must not change the outcome.
    for (int round = 0; round < 2; ++round) {
        if (round == 0) {
            report.OpenDocument();
            report.PrintPage(layout.Page);
            report.FinishDocument();
            // A successful finish releases the document, and this null is the state the next call
            // complains about.
            EXPECT_EQ(report.Document(), nullptr);
        }
        try {
            report.FinishDocument();
            FAIL() << "no error";
        } catch (const EInvalidOperation& e) {
            EXPECT_STREQ(e.what(), "document is null..");
        }
    }
}

TEST(Report, SecondOpenDocumentDropsTheFirstAndItsOutlineRoot)
{
    TempFolder dir;
    TextPage layout;
    TPReport report;
    // Must precede OpenDocument: this setter is guarded, and the outline root asserted below
    // exists right after opening.
    report.SetUseOutlines(true);
    report.SetFileName(dir / "first.pdf");
    report.OpenDocument();
    // Checked for null here and not used again, because the second OpenDocument drops this root.
    TPROutlineRoot* first = report.OutlineRoot();
    ASSERT_NE(first, nullptr);
    layout.Text->Lines() = {"first"};
    // Two pages go into the document about to be dropped. If they survived, the final file would
    // hold three content streams instead of one.
    report.PrintPage(layout.Page);
    report.PrintPage(layout.Page);
    report.OpenDocument();
    ASSERT_NE(report.OutlineRoot(), nullptr);
    layout.Text->Lines() = {"second"};
    report.PrintPage(layout.Page);
    report.SetFileName(dir / "second.pdf"); // the name current at FinishDocument counts
    report.FinishDocument();
    EXPECT_EQ(report.OutlineRoot(), nullptr);

    // Dropping a document writes nothing, not even under the name that was set while it was open.
    EXPECT_FALSE(std::filesystem::exists(dir / "first.pdf"));
    const std::string pdf = ReadFile(dir / "second.pdf");
    const auto streams = ContentStreams(pdf);
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_NE(streams[0].find("(second) Tj"), std::string::npos);
    // Object numbers start afresh with the second document: the catalog is 1 and its new outline
    // root is 2, with no entries.
    EXPECT_NE(pdf.find("2 0 obj\r\n<<\r\n/Type /Outlines\r\n/Count 0\r\n>>\r\nendobj"),
              std::string::npos);
}

TEST(Report, WritesCatalogAndInformationFromTheSettings)
{
    // Kept in a local for the whole test, so that the fixed time still applies when the document
    // is opened and finished.
    const auto clock = FixedClock();
    TempFolder dir;
    TextPage layout;
    TPReport report;
    report.SetFileName(dir / "r.pdf");
    report.SetTitle("Report");
    // Neither 1 nor 2 appears in the file. Both dates are expected below as the fixed clock's
    // time.
    report.SetCreationDate(1);
    report.SetModDate(2);
    // Leaves the property at pmUseNone, so the exact catalog text below has no entry for it.
    report.SetNonFullScreenPageMode(pdf::TPdfPageMode::pmFullScreen);
    report.OpenDocument();
    report.PrintPage(layout.Page);
    report.FinishDocument();
    const std::string pdf = ReadFile(dir / "r.pdf");
    // Searching backwards from position 0 can match only at position 0, so this is a starts-with
    // test. The blank after 1.2 is part of the expected header.
    EXPECT_EQ(pdf.rfind("%PDF-1.2 \r\n1 0 obj\r\n", 0), 0u);
    // Without outlines, object 2 is the information dictionary and the page tree is object 3.
    EXPECT_NE(pdf.find("1 0 obj\r\n<<\r\n/Type /Catalog\r\n/Pages 3 0 R\r\n/PageMode /UseNone\r\n"
                       "/PageLayout /SinglePage\r\n>>\r\nendobj\r\n"),
              std::string::npos);
    // Text properties left unset are still written, as empty strings, and the entries keep this
    // order.
    EXPECT_NE(pdf.find("2 0 obj\r\n<<\r\n/Producer (Larkpage version 0.9)\r\n/Author ()\r\n"
                       "/CreationDate (D:20240102030405)\r\n/Creator ()\r\n/Keywords ()\r\n"
                       "/Subject ()\r\n/Title (Report)\r\n/ModDate (D:20240102030405)\r\n>>"),
              std::string::npos);
    EXPECT_NE(pdf.find("/MediaBox [0 0 596 771 ]"), std::string::npos);
}

TEST(Report, ExportStyleSettingsInTheCatalog)
{
    TempFolder dir;
    TextPage layout;
    TPReport report;
    report.SetFileName(dir / "r.pdf");
    report.SetUseOutlines(true);
    report.SetViewerPreference(
        pdf::TPdfViewerPreferences{pdf::TPdfViewerPreference::vpCenterWindow});
    report.OpenDocument();
    report.PrintPage(layout.Page);
    report.FinishDocument();
    // The outline root takes number 2 and pushes the page tree from 3 to 4. Turning outlines on
    // does not change /PageMode, which stays /UseNone.
    EXPECT_NE(ReadFile(dir / "r.pdf")
                  .find("1 0 obj\r\n<<\r\n/Type /Catalog\r\n/Outlines 2 0 R\r\n/Pages 4 0 R\r\n"
                        "/PageMode /UseNone\r\n/PageLayout /SinglePage\r\n/ViewerPreferences <<\r\n"
                        "/CenterWindow true\r\n>>\r\n>>\r\nendobj\r\n"),
              std::string::npos);
}

TEST(Report, FailedWritesKeepTheDocumentOpenAndTheOldFile)
{
    TempFolder dir;
    const std::string target = dir / "keep.pdf";
    // Known old content, so a failed attempt that truncates or replaces the file shows up.
    quillrow::testing::WriteFile(target, "old");
    TextPage layout;
    TPReport report;
    report.SetFileName(target);
    report.OpenDocument();
    // No page printed: refused naming the operation, before the file is made.
    try {
        report.FinishDocument();
        FAIL() << "no error";
    } catch (const EInvalidOperation& e) {
        EXPECT_STREQ(e.what(), "FinishDocument --the document has no page; print one first.");
    }
    EXPECT_NE(report.Document(), nullptr);
    EXPECT_EQ(ReadFile(target), "old");

    report.PrintPage(layout.Page);
    // The folder does not exist, so creating the file fails with ENOENT. The name can be changed
    // here because SetFileName works on an open document.
    report.SetFileName(dir / "missing/x.pdf");
    try {
        report.FinishDocument();
        FAIL() << "no error";
    } catch (const EFCreateError& e) {
        // "ファイル <name> を作成できません" in code page 932.
        EXPECT_EQ(std::string(e.what()),
                  "\x83\x74\x83\x40\x83\x43\x83\x8B " + (dir / "missing/x.pdf") +
                      " \x82\xF0\x8D\xEC\x90\xAC\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1");
        EXPECT_EQ(e.ErrorNumber(), ENOENT);
        // What a program prints: UTF-8, with the system's cause.
        EXPECT_FALSE(e.Cause().empty());
        // what() keeps the code page 932 bytes, while PrintableMessage gives the same sentence in
        // UTF-8 with the cause after a colon.
        EXPECT_EQ(pdf::PrintableMessage(e),
                  "ファイル " + (dir / "missing/x.pdf") + " を作成できません: " + e.Cause());
    }
    // The printed page survives the failure too: correcting the name is enough for the next
    // FinishDocument to succeed without printing again.
    EXPECT_NE(report.Document(), nullptr);
    report.SetFileName(target);
    report.FinishDocument();
    EXPECT_EQ(ReadFile(target).rfind("%PDF-1.2", 0), 0u);
    // Counts the entries in the folder. keep.pdf must be the single one, which also rules out a
    // file left by either failed attempt.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Root()),
                            std::filesystem::directory_iterator()),
              1); // no temporary file left behind
}

// A value the canvas could not print is refused by its setter, naming it,
// instead of by PrintPage half-way through a page.
TEST(Report, TextItemSettersRefuseWhatCannotBePrinted)
{
    TPRText item;
    // 301 and -31 lie just past the limits. NaN compares false with everything, so a check for
    // "below -30 or above 300" alone would let it through.
    const std::vector<std::pair<std::function<void()>, const char*>> refused = {
        {[&] { item.SetFontSize(400); }, "SetFontSize --invalid font size (at most 300)."},
        {[&] { item.SetLeading(301); }, "SetLeading --invalid leading (at most 300)."},
        {[&] { item.SetCharSpace(-31); }, "SetCharSpace --invalid char space (-30 to 300)."},
        {[&] { item.SetCharSpace(NAN); }, "SetCharSpace --invalid char space (-30 to 300)."},
    };
    for (const auto& [call, message] : refused) {
        try {
            call();
            ADD_FAILURE() << "accepted: " << message;
        } catch (const pdf::EPdfInvalidValue& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
    // Still the default, so the refused 400 was not stored.
    EXPECT_EQ(item.FontSize(), 12);
    // The limits themselves are allowed: 300 for size and leading, -30 for character spacing.
    item.SetFontSize(300);
    item.SetLeading(300);
    item.SetCharSpace(-30);
    EXPECT_EQ(item.FontSize(), 300);
}

TEST(Report, TextItemContentStream)
{
    TempFolder dir;
    TextPage layout;
    TPReport report;
    report.SetFileName(dir / "t.pdf");
    // Covers leading blanks, double-byte text written as a hex string, and characters that need a
    // backslash in a literal string. The two empty lines at the end leave no T* behind.
    layout.Text->Lines() = {"ab", "  cd", "\x93\xFA\x96\x7B", "(x)\\", "", ""};
    report.OpenDocument();
    report.PrintPage(layout.Page);
    // The lowest byte is red, so 0x0000FF is written as "1 0 0 rg". PrintPage has already put the
    // first page into the document, which therefore stays black.
    layout.Text->SetFontColor(0x0000FF);
    layout.Text->SetPrintable(false);
    report.PrintPage(layout.Page);
    layout.Text->SetPrintable(true);
    layout.Text->Lines().clear();
    report.PrintPage(layout.Page);
    report.FinishDocument();
    const auto streams = ContentStreams(ReadFile(dir / "t.pdf"));
    ASSERT_EQ(streams.size(), 3u);
    // The baseline lies 0.85 of the font size below 738: 738 - 10.2 = 727.8 at size 12. The wrap
    // test's size 10 gives 738 - 8.5 = 729.5.
    EXPECT_EQ(streams[0], R"(/F0 10 Tf
/F1 12 Tf
0 0 0 rg
14 TL
BT
33 727.8 Td
(ab) Tj
T*
(  cd) Tj
T*
<93FA967B> Tj
T*
(\(x\)\\) Tj
ET
)");
    // An item that is not printable leaves just the font selection that starts a page. An item
    // without lines, as on the third page, still writes its font, colour and an empty text block.
    EXPECT_EQ(streams[1], "/F0 10 Tf\n");
    EXPECT_EQ(streams[2], "/F0 10 Tf\n/F1 12 Tf\n1 0 0 rg\n14 TL\nBT\n33 727.8 Td\nET\n");
}

TEST(Report, PageEventsSizeAndFiftyLinesOfTheExportGeometry)
{
    TempFolder dir;
    TextPage layout;
    for (int i = 1; i <= 60; ++i)
        layout.Text->Lines().push_back("L" + std::to_string(i));
    TPRPage empty;
    empty.SetBounds(0, 0, 300, 400);
    int pageEvents = 0;
    // The sender must be the page itself, and the PDF canvas must already be attached when the
    // handler runs.
    empty.OnPrintPage = [&](Control& sender, TPRCanvas& canvas) {
        EXPECT_EQ(&sender, &empty);
        EXPECT_NE(canvas.PdfPageCanvas, nullptr);
        ++pageEvents;
    };
    TPReport report;
    report.SetFileName(dir / "t.pdf");
    report.OpenDocument();
    EXPECT_EQ(report.OutlineRoot(), nullptr); // outlines off
    report.PrintPage(layout.Page);
    report.PrintPage(empty);
    report.FinishDocument();
    EXPECT_EQ(pageEvents, 1);
    const std::string pdf = ReadFile(dir / "t.pdf");
    EXPECT_NE(pdf.find("/MediaBox [0 0 300 400 ]"), std::string::npos);
    const auto streams = ContentStreams(pdf);
    ASSERT_EQ(streams.size(), 2u);
    // Lines are 14 apart and 12 high: L50 spans 686 to 698 and fits, while L51 would end at 712.
    // The T* after L50 is written although no line follows it.
    EXPECT_NE(streams[0].find("T*\n(L50) Tj\nT*\nET\n"), std::string::npos);
    EXPECT_EQ(streams[0].find("(L51)"), std::string::npos);
    EXPECT_EQ(streams[1], "/F0 10 Tf\n");
}

TEST(Report, WordWrapMovesWordsToTheNextLineOtherwiseLinesAreCut)
{
    TempFolder dir;
    TextPage layout;
    layout.Text->SetFontName(fnFixedWidth); // Courier: 6 points a byte at size 10
    layout.Text->SetFontSize(10);
    // With alClient the panel would decide the size, and the width of 50 set next would not count.
    layout.Text->SetAlign(alNone);
    layout.Text->SetBounds(0, 0, 50, 100);
    layout.Text->Lines() = {"aaaa bbbb cccc"};
    TPReport report;
    report.SetFileName(dir / "w.pdf");
    report.OpenDocument();
    report.PrintPage(layout.Page);
    layout.Text->SetWordWrap(true);
    report.PrintPage(layout.Page);
    report.FinishDocument();
    const auto streams = ContentStreams(ReadFile(dir / "w.pdf"));
    ASSERT_EQ(streams.size(), 2u);
    // Eight bytes take 48 of the 50 points and a ninth would need 54, so the line is cut inside
    // the second word.
    EXPECT_NE(streams[0].find("BT\n33 729.5 Td\n(aaaa bbb) Tj\nET\n"), std::string::npos);
    // "aaaa bbbb" would need 54 points, so the break falls after the blank, which stays at the end
    // of its line. "bbbb cccc" breaks the same way.
    EXPECT_NE(streams[1].find("BT\n33 729.5 Td\n(aaaa ) Tj\nT*\n(bbbb ) Tj\nT*\n(cccc) Tj\nET\n"),
              std::string::npos);
}

} // namespace
} // namespace quillrow::report
