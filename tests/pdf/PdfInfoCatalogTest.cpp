/*
 * Checks the wrappers that fill a PDF's information dictionary and catalog, by comparing the
 * dictionary's written bytes after each group of calls. A wrapper works on a dictionary handed to
 * it with SetData and refuses to set values before that. Because entries are compared as text, the
 * tests also pin their order: information keys move to the end when set again, while page mode and
 * layout keep their place. The open action is compared after SaveOpenAction has run.
 */
#include "PdfTestDoc.h"
#include "PdfTestSupport.h"
#include "pdf/PdfCatalog.h"
#include "pdf/PdfClock.h"
#include "pdf/PdfExceptions.h"
#include "pdf/PdfInfo.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillrow::pdf {
namespace {

using test::Bytes;

// Gives each test a fresh xref with the information dictionary as object 1 and the catalog as
// object 2, so the next object a test adds is number 3. The catalog starts with its Type entry,
// which is why that line opens the expected texts built on it.
class PdfInfoCatalogTest : public ::testing::Test {
protected:
    PdfInfoCatalogTest()
    {
        auto& dictionary = xref_.AddObject(std::make_unique<TPdfDictionary>(&xref_));
        info_.SetData(dictionary);
        auto& catalogDictionary = xref_.AddObject(std::make_unique<TPdfDictionary>(&xref_));
        catalogDictionary.AddNameItem("Type", "Catalog");
        catalog_.SetData(catalogDictionary);
    }
    std::string InfoBytes() { return test::ValueBytes(*info_.Data()); }
    std::string CatalogBytes() { return test::ValueBytes(*catalog_.Data()); }

    // Declared first so that it is destroyed last: it owns the dictionaries that both wrappers
    // refer to.
    TPdfXref xref_;
    TPdfInfo info_;
    TPdfCatalog catalog_;
};

TEST_F(PdfInfoCatalogTest, InfoSettersWriteTextsUnderTheirKeys)
{
    // Pairs one setter call with the single entry it should produce. The member Bytes holds
    // expected text; the call Bytes(dictionary) below is the helper that renders the actual one.
    struct Case {
        std::function<void(TPdfInfo&)> Set;
        std::string Bytes;
    };
    // Covers the edge cases of text: an empty author still gives an entry, "()", parentheses are
    // escaped, and text outside ASCII turns into hexadecimal. Both dates give the clock's time
    // although their arguments, 0 and 45000, differ.
    const std::vector<Case> cases = {
        {[](TPdfInfo& i) { i.SetTitle("Report"); }, "/Title (Report)"},
        {[](TPdfInfo& i) { i.SetTitle("\x93\xFA\x96\x7B"); }, "/Title <FEFF65E5672C>"},
        {[](TPdfInfo& i) { i.SetAuthor(""); }, "/Author ()"},
        {[](TPdfInfo& i) { i.SetCreator("Quillrow (1.0)"); }, "/Creator (Quillrow \\(1.0\\))"},
        {[](TPdfInfo& i) { i.SetSubject("s"); }, "/Subject (s)"},
        {[](TPdfInfo& i) { i.SetKeywords("a b"); }, "/Keywords (a b)"},
        {[](TPdfInfo& i) { i.SetCreationDate(0); }, "/CreationDate (D:20240102030405)"},
        {[](TPdfInfo& i) { i.SetModDate(45000); }, "/ModDate (D:20240102030405)"},
    };
    PdfClockOverride clock([] { return PdfLocalTime{2024, 1, 2, 3, 4, 5}; });
    for (const auto& c : cases) {
        // A new dictionary for each case keeps earlier keys out of the comparison. It belongs to
        // no xref and is declared before the wrapper so that it outlives it.
        TPdfDictionary dictionary;
        TPdfInfo info;
        info.SetData(dictionary);
        c.Set(info);
        EXPECT_EQ(Bytes(dictionary), "<<\r\n" + c.Bytes + "\r\n>>");
    }
}

TEST_F(PdfInfoCatalogTest, InfoKeySetAgainKeepsOneEntryAtTheEnd)
{
    info_.Data()->AddItem("Producer", std::make_unique<TPdfText>("Larkpage version 0.9"));
    info_.SetAuthor("first");
    info_.SetTitle("T");
    // The second call drops the old Author and appends the new one, so it now follows Title
    // instead of preceding it.
    info_.SetAuthor("second");
    EXPECT_EQ(InfoBytes(),
              "<<\r\n/Producer (Larkpage version 0.9)\r\n/Title (T)\r\n/Author (second)\r\n>>");
}

TEST_F(PdfInfoCatalogTest, WrappersWithoutADictionaryRefuseToWork)
{
    // Without SetData there is nothing to write into, so Data is null and the setters throw rather
    // than lose the value.
    TPdfInfo info;
    EXPECT_EQ(info.Data(), nullptr);
    EXPECT_THROW(info.SetTitle("x"), EPdfInvalidOperation);
    TPdfCatalog catalog;
    EXPECT_THROW(catalog.SetPageMode(pmUseNone), EPdfInvalidOperation);
}

TEST_F(PdfInfoCatalogTest, EnumerationsHaveTheirPdfNames)
{
    EXPECT_EQ(PageLayoutName(plSinglePage), "SinglePage");
    EXPECT_EQ(PageLayoutName(plOneColumn), "OneColumn");
    EXPECT_EQ(PageLayoutName(plTwoColumnLeft), "TwoColumnLeft");
    EXPECT_EQ(PageLayoutName(plTwoColumnRight), "TwoColumnRight");
    EXPECT_EQ(PageModeName(pmUseNone), "UseNone");
    EXPECT_EQ(PageModeName(pmUseOutlines), "UseOutlines");
    EXPECT_EQ(PageModeName(pmUseThumbs), "UseThumbs");
    EXPECT_EQ(PageModeName(pmFullScreen), "FullScreen");
    EXPECT_EQ(ViewerPreferenceName(vpHideToolbar), "HideToolbar");
    EXPECT_EQ(ViewerPreferenceName(vpHideMenubar), "HideMenubar");
    EXPECT_EQ(ViewerPreferenceName(vpHideWindowUI), "HideWindowUI");
    EXPECT_EQ(ViewerPreferenceName(vpFitWindow), "FitWindow");
    EXPECT_EQ(ViewerPreferenceName(vpCenterWindow), "CenterWindow");
    // The cast makes a value outside the four named modes, which must throw instead of yielding a
    // name.
    EXPECT_THROW(PageModeName(static_cast<TPdfPageMode>(4)), EPdfInvalidValue);
}

TEST_F(PdfInfoCatalogTest, DefaultReportSettingsGiveTheUsualCatalog)
{
    auto& pages = xref_.AddObject(std::make_unique<TPdfDictionary>(&xref_));
    pages.AddNameItem("Type", "Pages");
    // The expected text below contains "3 0 R", so the test stops here if the numbering changes.
    ASSERT_EQ(pages.ObjectNumber(), 3);
    catalog_.SetPages(pages);
    catalog_.SetPageMode(pmUseNone);
    catalog_.SetPageLayout(plSinglePage);
    // No destination was set, so this must leave the catalog without an OpenAction entry.
    catalog_.SaveOpenAction();
    EXPECT_EQ(CatalogBytes(), "<<\r\n/Type /Catalog\r\n/Pages 3 0 R\r\n/PageMode "
                              "/UseNone\r\n/PageLayout /SinglePage\r\n>>");
}

TEST_F(PdfInfoCatalogTest, PageModeAndLayoutChangeInPlace)
{
    catalog_.SetPageMode(pmUseNone);
    catalog_.SetPageLayout(plOneColumn);
    // Unlike the information keys, a repeated PageMode is changed where it stands and stays ahead
    // of PageLayout.
    catalog_.SetPageMode(pmUseOutlines);
    catalog_.SetPageLayout(plTwoColumnRight);
    EXPECT_EQ(
        CatalogBytes(),
        "<<\r\n/Type /Catalog\r\n/PageMode /UseOutlines\r\n/PageLayout /TwoColumnRight\r\n>>");
}

TEST_F(PdfInfoCatalogTest, NonFullScreenPageModeLivesInTheViewerPreferences)
{
    // Creates the ViewerPreferences dictionary when there is none yet.
    catalog_.SetNonFullScreenPageMode(pmUseThumbs);
    EXPECT_EQ(CatalogBytes(), "<<\r\n/Type /Catalog\r\n/ViewerPreferences "
                              "<<\r\n/NonFullScreenPageMode /UseThumbs\r\n>>\r\n>>");
    catalog_.SetViewerPreference({vpCenterWindow});
    catalog_.SetNonFullScreenPageMode(pmUseOutlines); // in place, before CenterWindow
    EXPECT_EQ(
        CatalogBytes(),
        "<<\r\n/Type /Catalog\r\n/ViewerPreferences <<\r\n/NonFullScreenPageMode /UseOutlines\r\n"
        "/CenterWindow true\r\n>>\r\n>>");
    // Full screen is not written as a value here; it removes the NonFullScreenPageMode entry. The
    // empty set then removes CenterWindow, but the emptied dictionary stays in the catalog.
    catalog_.SetNonFullScreenPageMode(pmFullScreen);
    catalog_.SetViewerPreference({});
    EXPECT_EQ(CatalogBytes(), "<<\r\n/Type /Catalog\r\n/ViewerPreferences <<\r\n>>\r\n>>");
}

TEST_F(PdfInfoCatalogTest, ViewerPreferencesAreWrittenTrueInTheirOwnOrder)
{
    catalog_.SetViewerPreference({});
    EXPECT_EQ(CatalogBytes(), "<<\r\n/Type /Catalog\r\n>>"); // an empty set adds nothing

    // The order in the braces doesn't matter: FitWindow is named first, yet HideToolbar is written
    // first.
    catalog_.SetViewerPreference({vpFitWindow, vpHideToolbar});
    EXPECT_EQ(CatalogBytes(), "<<\r\n/Type /Catalog\r\n/ViewerPreferences <<\r\n/HideToolbar "
                              "true\r\n/FitWindow true\r\n>>\r\n>>");

    // A new set replaces the old one, so HideToolbar disappears instead of being merged or written
    // as false.
    catalog_.SetViewerPreference({vpFitWindow, vpHideMenubar, vpHideWindowUI});
    EXPECT_EQ(CatalogBytes(),
              "<<\r\n/Type /Catalog\r\n/ViewerPreferences <<\r\n/HideMenubar true\r\n"
              "/HideWindowUI true\r\n/FitWindow true\r\n>>\r\n>>");
    TPdfViewerPreferences set{vpHideToolbar};
    set.Include(vpCenterWindow);
    set.Exclude(vpHideToolbar);
    EXPECT_TRUE(set.Contains(vpCenterWindow));
    EXPECT_FALSE(set.Contains(vpHideToolbar));
    // Each preference is one bit at its enumeration value. CenterWindow has value 4, and with
    // HideToolbar excluded again just 1 << 4, or 16, remains.
    EXPECT_EQ(set.Bits(), 1u << 4);
}

TEST_F(PdfInfoCatalogTest, SetPagesTakesOnlyAPagesNode)
{
    TPdfDictionary& page = xref_.AddObject(std::make_unique<TPdfDictionary>(&xref_));
    page.AddNameItem("Type", "Page");
    // A dictionary whose Type is Page is passed over without an exception, and no Pages entry
    // appears.
    catalog_.SetPages(page);
    EXPECT_EQ(CatalogBytes(), "<<\r\n/Type /Catalog\r\n>>");
}

TEST_F(PdfInfoCatalogTest, OpenActionIsWrittenFromTheDestinationOrRemoved)
{
    // A destination needs a document, so this test uses its own instead of the fixture's xref. The
    // page is that document's object 1, and this catalog gets no Type entry, which leaves the open
    // action alone in the output.
    test::TestDoc doc;
    TPdfDictionary& page = doc.AddPageDictionary();
    TPdfCatalog catalog;
    catalog.SetData(doc.GetXref().AddObject(std::make_unique<TPdfDictionary>(&doc.GetXref())));
    auto destination = std::make_unique<TPdfDestination>(doc, page, dtFit);
    catalog.SetOpenAction(std::move(destination));
    catalog.SaveOpenAction();
    EXPECT_EQ(test::ValueBytes(*catalog.Data()), "<<\r\n/OpenAction [1 0 R /Fit ]\r\n>>");
    // A null destination clears the action, and the next save has to remove the entry written
    // before, not just skip it.
    catalog.SetOpenAction(nullptr);
    catalog.SaveOpenAction();
    EXPECT_EQ(test::ValueBytes(*catalog.Data()), "<<\r\n>>");
}

} // namespace
} // namespace quillrow::pdf
