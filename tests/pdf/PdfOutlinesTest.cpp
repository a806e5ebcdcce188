/*
 * Checks destinations and the outline tree: the bytes they write, the links and counts the tree
 * keeps, and who owns the parts. A destination names a numbered page of one document and is then
 * handed to an outline entry or to the document's open action. AddChild creates an entry and links
 * it, and Save on the root fills the dictionaries of the whole tree, so the tests save before they
 * read an entry's bytes. TestDoc numbers objects from 1 in the order they are made, and the
 * expected references depend on that order.
 */
#include "pdf/PdfOutlines.h"

#include "PdfTestDoc.h"
#include "PdfTestSupport.h"
#include "pdf/PdfDestination.h"
#include "pdf/PdfDoc.h"
#include "pdf/PdfExceptions.h"
#include "pdf/canvas/PdfCanvas.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillrow::pdf {
namespace {

using test::Bytes;
using test::TestDoc;

TEST(PdfDestinationTest, EachTypeWritesItsValues)
{
    TestDoc doc;
    // The fillers take the numbers 1 to 6, so the page is object 7 in the expected text.
    for (int i = 0; i < 6; ++i)
        doc.GetXref().AddObject(std::make_unique<TPdfNull>());
    TPdfDictionary& page = doc.AddPageDictionary();
    ASSERT_EQ(page.ObjectNumber(), 7);

    struct Case {
        TPdfDestinationType Type;
        std::int32_t Left, Top, Right, Bottom;
        float Zoom;
        std::string Bytes;
    };
    // Each type writes only the values it needs, so /Fit ignores all four. Left and top become
    // null below -100: -100 is written and -101 is not. In FitR, right and bottom already become
    // null at -1, while left and top of -50 are kept. A negative zoom is written as 0.
    const std::vector<Case> cases = {
        {dtXYZ, 10, 700, 0, 0, 0, "[7 0 R /XYZ 10 700 0 ]"},
        {dtXYZ, -100, -101, 0, 0, 1.5f, "[7 0 R /XYZ -100 null 1.5 ]"},
        {dtXYZ, -101, 5, 0, 0, -2, "[7 0 R /XYZ null 5 0 ]"},
        {dtFit, 1, 2, 3, 4, 0, "[7 0 R /Fit ]"},
        {dtFitB, 1, 2, 3, 4, 0, "[7 0 R /FitB ]"},
        {dtFitH, 1, 842, 3, 4, 0, "[7 0 R /FitH 842 ]"},
        {dtFitBH, 1, -101, 3, 4, 0, "[7 0 R /FitBH null ]"},
        {dtFitV, 36, 2, 3, 4, 0, "[7 0 R /FitV 36 ]"},
        {dtFitBV, -101, 2, 3, 4, 0, "[7 0 R /FitBV null ]"},
        // Left, Bottom, Right, Top; each value judged on its own coordinate.
        {dtFitR, 10, 800, 500, 20, 0, "[7 0 R /FitR 10 20 500 800 ]"},
        {dtFitR, -101, 800, 500, 20, 0, "[7 0 R /FitR null 20 500 800 ]"},
        {dtFitR, 10, 800, 500, -1, 0, "[7 0 R /FitR 10 null 500 800 ]"},
        {dtFitR, 10, 800, -1, 20, 0, "[7 0 R /FitR 10 20 null 800 ]"},
        {dtFitR, 10, -101, 500, 20, 0, "[7 0 R /FitR 10 20 500 null ]"},
        {dtFitR, -50, -50, 500, 20, 0, "[7 0 R /FitR -50 20 500 -50 ]"},
    };
    for (const auto& c : cases) {
        TPdfDestination destination(doc, page, c.Type);
        destination.SetLeft(c.Left);
        destination.SetTop(c.Top);
        destination.SetRight(c.Right);
        destination.SetBottom(c.Bottom);
        destination.SetZoom(c.Zoom);
        EXPECT_EQ(Bytes(*destination.GetValue()), c.Bytes);
    }
}

TEST(PdfDestinationTest, NegativeZoomIsSetToZeroForGood)
{
    TestDoc doc;
    TPdfDestination destination(doc, doc.AddPageDictionary());
    destination.SetZoom(-1);
    // The result is not needed. The check is that the stored zoom itself has become 0 by now, not
    // only the written one.
    destination.GetValue();
    EXPECT_EQ(destination.Zoom(), 0);
    EXPECT_EQ(destination.PageObjectNumber(), 1);
}

TEST(PdfDestinationTest, ThePageMustBeARegisteredObjectOfTheDocument)
{
    TestDoc doc;
    // This dictionary was never registered, so it has no number that a destination could refer to.
    TPdfDictionary loose;
    EXPECT_THROW(TPdfDestination(doc, loose), EPdfInvalidValue);
    // Another document's page has a number that means something else here.
    TestDoc other;
    other.AddPageDictionary();
    // The foreign page is object 2 of its own document, and doc gets an object 2 as well.
    // Comparing numbers alone would accept it and point at the wrong page.
    const TPdfDictionary& foreign = other.AddPageDictionary();
    doc.AddPageDictionary();
    doc.AddPageDictionary();
    try {
        TPdfDestination destination(doc, foreign);
        ADD_FAILURE() << "accepted a page of another document";
    } catch (const EPdfInvalidValue& e) {
        EXPECT_STREQ(e.what(), "TPdfDestination --page is not an object of this document.");
    }
}

// A destination keeps its document's generation: another document, or the
// next document of the same object, refuses it at every entry point, and
// nothing is linked or replaced.
TEST(PdfDestinationTest, EveryEntryPointRefusesADestinationOfAnotherDocument)
{
    TPdfDoc doc;
    doc.SetUseOutlines(true);
    doc.NewDoc();
    doc.AddPage();
    TPdfDoc other;
    other.NewDoc();
    other.AddPage();
    // Three (one per entry point) of another document's, three kept from
    // the previous document of `other`.
    using Dests = std::vector<std::unique_ptr<TPdfDestination>>;
    // Each entry point takes its destination by move, so one object cannot serve twice. The page
    // is read anew on each call, so the second set belongs to the document that is current then.
    const auto make = [&other] {
        Dests made;
        for (int i = 0; i < 3; ++i)
            made.push_back(std::make_unique<TPdfDestination>(other, other.GetCanvas().GetPage()));
        return made;
    };
    std::vector<Dests> foreign;
    foreign.push_back(make());
    // The same TPdfDoc object now holds a new document. The first three destinations still refer
    // to that object, so comparing addresses would not show that they are out of date.
    other.NewDoc();
    other.AddPage();
    foreign.push_back(make());
    std::swap(foreign[0], foreign[1]); // [0] is now of the live `other`, [1] stale

    TPdfOutlineRoot& root = doc.GetOutlineRoot();
    TPdfOutlineEntry& entry =
        root.AddChild("own", std::make_unique<TPdfDestination>(doc, doc.GetCanvas().GetPage()));
    TPdfDestination* own = entry.Dest();
    // ADD_FAILURE records the problem and goes on, so one entry point that accepts a foreign
    // destination does not hide the result of the others.
    const auto expect = [](const std::function<void()>& call, const char* message) {
        try {
            call();
            ADD_FAILURE() << "accepted: " << message;
        } catch (const EPdfInvalidValue& e) {
            EXPECT_STREQ(e.what(), message);
        }
    };
    for (Dests& dests : foreign) {
        expect([&] { root.AddChild("x", std::move(dests[0])); },
               "AddChild --the destination belongs to another document.");
        expect([&] { entry.SetDest(std::move(dests[1])); },
               "SetDest --the destination belongs to another document.");
        expect([&] { doc.GetRoot().SetOpenAction(std::move(dests[2])); },
               "SetOpenAction --the destination belongs to another document.");
    }
    // After six refusals the root still has only its own child, that child keeps its first
    // destination, and no open action was set.
    EXPECT_EQ(root.Count(), 1);
    EXPECT_EQ(entry.Dest(), own);
    EXPECT_EQ(doc.GetRoot().OpenAction(), nullptr);
}

class PdfOutlinesTest : public ::testing::Test {
protected:
    // An entry's dictionary is a numbered object, so Bytes would give just its reference.
    // ValueBytes gives the content.
    std::string DataBytes(const TPdfOutlineEntry& entry) { return test::ValueBytes(*entry.Data()); }
    TestDoc doc_;
};

TEST_F(PdfOutlinesTest, AnEmptyRootWritesTypeAndCountZero)
{
    TPdfOutlineRoot& root = TPdfOutlineRoot::CreateRoot(doc_);
    EXPECT_EQ(root.Data()->ObjectNumber(), 1);
    EXPECT_EQ(doc_.ObjectListSize(), 1u);
    // The root starts open, whereas a new entry starts closed, as the next test shows.
    EXPECT_TRUE(root.Opened());
    EXPECT_EQ(root.Parent(), nullptr);
    root.Save();
    EXPECT_EQ(DataBytes(root), "<<\r\n/Type /Outlines\r\n/Count 0\r\n>>");
    // Saving again must replace the values and not add the keys a second time.
    root.Save();
    EXPECT_EQ(DataBytes(root), "<<\r\n/Type /Outlines\r\n/Count 0\r\n>>");
}

TEST_F(PdfOutlinesTest, CreateEntryNeedsAParentAndLinksNothing)
{
    try {
        TPdfOutlineEntry::CreateEntry(nullptr);
        FAIL();
    } catch (const EPdfError& e) {
        EXPECT_STREQ(e.what(), "CreateEntry --invalid parent.");
    }
    TPdfOutlineRoot& root = TPdfOutlineRoot::CreateRoot(doc_);
    // The entry knows its parent and is registered with the document as object 2, but the parent
    // does not know the entry. Linking is the work of AddChild.
    TPdfOutlineEntry& entry = TPdfOutlineEntry::CreateEntry(&root);
    EXPECT_EQ(entry.Parent(), &root);
    EXPECT_EQ(&entry.Doc(), &doc_);
    EXPECT_EQ(entry.Count(), 0);
    EXPECT_FALSE(entry.Opened());
    EXPECT_EQ(entry.Data()->ObjectNumber(), 2);
    EXPECT_EQ(doc_.ObjectListSize(), 2u);
    EXPECT_EQ(root.First(), nullptr);
    EXPECT_EQ(root.Count(), 0);
}

TEST_F(PdfOutlinesTest, NestedEntriesWriteTheirLinksAndCounts)
{
    TPdfDictionary& page = doc_.AddPageDictionary();           // 1
    TPdfOutlineRoot& root = TPdfOutlineRoot::CreateRoot(doc_); // 2
    auto dest = std::make_unique<TPdfDestination>(doc_, page, dtFit);
    // The last argument opens the chapter, so its section counts for the root too: two children
    // plus one grandchild make 3.
    TPdfOutlineEntry& chapter = root.AddChild("Chapter 1", std::move(dest), true); // 3
    TPdfOutlineEntry& section = chapter.AddChild("Section 1.1");                   // 4
    TPdfOutlineEntry& appendix = root.AddChild("\x95\x74\x98\x5E");                // 5, 付録

    EXPECT_EQ(root.First(), &chapter);
    EXPECT_EQ(root.Last(), &appendix);
    EXPECT_EQ(chapter.Next(), &appendix);
    EXPECT_EQ(appendix.Prev(), &chapter);
    EXPECT_EQ(section.Parent(), &chapter);
    EXPECT_EQ(root.Count(), 3);
    EXPECT_EQ(chapter.Count(), 1);

    // One call on the root writes the dictionaries of all the entries below it.
    root.Save();
    EXPECT_EQ(DataBytes(root),
              "<<\r\n/Type /Outlines\r\n/Count 3\r\n/First 3 0 R\r\n/Last 5 0 R\r\n>>");
    EXPECT_EQ(DataBytes(chapter),
              "<<\r\n/Count 1\r\n/Title (Chapter 1)\r\n/Parent 2 0 R\r\n/Dest [1 0 R /Fit ]\r\n"
              "/First 4 0 R\r\n/Last 4 0 R\r\n/Next 5 0 R\r\n>>");
    EXPECT_EQ(DataBytes(section), "<<\r\n/Count 0\r\n/Title (Section 1.1)\r\n/Parent 3 0 R\r\n>>");
    // Links without a target are left out: the appendix is the last child, so it has Prev but no
    // Next, and it has no children to name. The title is not ASCII and therefore takes the Unicode
    // form.
    EXPECT_EQ(DataBytes(appendix), "<<\r\n/Count 0\r\n/Title <FEFF4ED89332>\r\n/Parent "
                                   "2 0 R\r\n/Prev 3 0 R\r\n>>");

    // A second save replaces every value and keeps the order.
    chapter.SetDest(nullptr);
    root.Save();
    // Clearing the destination also removes the /Dest that the first save wrote.
    EXPECT_EQ(DataBytes(chapter), "<<\r\n/Count 1\r\n/Title (Chapter 1)\r\n/Parent 2 0 R\r\n"
                                  "/First 4 0 R\r\n/Last 4 0 R\r\n/Next 5 0 R\r\n>>");
}

// Count gives the descendants that show, or would show, when the entry is open, so it is not
// negative. The closed state appears only in the written value, as a minus sign, and in the
// parent's count, where a closed entry adds just itself.
TEST_F(PdfOutlinesTest, ClosedEntriesHideTheirDescendantsFromTheCounts)
{
    TPdfOutlineRoot& root = TPdfOutlineRoot::CreateRoot(doc_);
    TPdfOutlineEntry& closed = root.AddChild("closed");
    for (int i = 0; i < 3; ++i)
        closed.AddChild("child");
    EXPECT_EQ(closed.Count(), 3);
    EXPECT_EQ(root.Count(), 1);
    root.Save();
    EXPECT_NE(DataBytes(closed).find("/Count -3\r\n"), std::string::npos);

    // Opening shows the three children above; a grandchild below an open
    // child of an open entry counts all the way up.
    closed.SetOpened(true);
    // The entry itself and its three children make 4.
    EXPECT_EQ(root.Count(), 4);
    TPdfOutlineEntry& openChild = closed.First()->AddChild("grandchild", nullptr, true);
    // The grandchild counts for its direct parent, but that parent is closed, so the count goes no
    // further up yet.
    EXPECT_EQ(closed.First()->Count(), 1);
    EXPECT_EQ(closed.Count(), 3); // the first child is closed
    closed.First()->SetOpened(true);
    EXPECT_EQ(closed.Count(), 4);
    // Opening the first child adds the grandchild to closed, 3 + 1, and the root sees those 4 plus
    // closed itself.
    EXPECT_EQ(root.Count(), 5);
    openChild.AddChild("great-grandchild");
    EXPECT_EQ(root.Count(), 6);

    // Closing takes all five descendants out of the root's count at once, while closed keeps its 5
    // and writes it as -5.
    closed.SetOpened(false);
    EXPECT_EQ(root.Count(), 1);
    EXPECT_EQ(closed.Count(), 5);
    root.Save();
    EXPECT_NE(DataBytes(closed).find("/Count -5\r\n"), std::string::npos);
    EXPECT_NE(DataBytes(root).find("/Count 1\r\n"), std::string::npos);
}

// Walking siblings or children by recursion could use up the stack with lists this long, so saving
// has to work in a loop.
TEST_F(PdfOutlinesTest, LongSiblingListsAndDeepNestingSaveWithoutRecursion)
{
    TPdfOutlineRoot& root = TPdfOutlineRoot::CreateRoot(doc_);
    for (int i = 0; i < 50000; ++i)
        root.AddChild("sibling");
    // The nesting starts at the last sibling, which stays closed. Its 2000 open descendants appear
    // in its own count, but the root still counts only the 50000 siblings.
    TPdfOutlineEntry* deepest = root.Last();
    for (int i = 0; i < 2000; ++i)
        deepest = &deepest->AddChild("nested", nullptr, true);
    root.Save();
    EXPECT_EQ(root.Count(), 50000);
    EXPECT_EQ(root.Last()->Count(), 2000);
    EXPECT_NE(DataBytes(*deepest).find("/Title (nested)"), std::string::npos);
    EXPECT_NE(DataBytes(*root.First()->Next()).find("/Prev "), std::string::npos);
}

// Counts destructions instead of setting a flag, so a companion freed twice would show up too.
class CountingCompanion : public PdfCompanion {
public:
    explicit CountingCompanion(int& destroyed) : destroyed_(destroyed) {}
    ~CountingCompanion() override { ++destroyed_; }

private:
    int& destroyed_;
};

TEST(PdfOutlinesOwnershipTest, TheDocumentDestroysEntriesAndTheirCompanionsOnce)
{
    int destroyed = 0;
    {
        TestDoc doc;
        TPdfOutlineRoot& root = TPdfOutlineRoot::CreateRoot(doc);
        root.SetReference(std::make_unique<CountingCompanion>(destroyed));
        root.AddChild("a").SetReference(std::make_unique<CountingCompanion>(destroyed));
        EXPECT_NE(root.Reference(), nullptr);
        // Both companions live as long as the document does; the total of 2 is reached only when
        // the scope ends.
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 2);
}

} // namespace
} // namespace quillrow::pdf
