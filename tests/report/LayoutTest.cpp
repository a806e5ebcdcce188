// Pages, panels and items: margins, alignment, print traversal, parent rules.

#include "report/PReport.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace quillrow::report {
namespace {

// An item that records the rectangles it is asked to print into.
class RecordingItem : public TPRItem {
public:
    explicit RecordingItem(std::vector<std::pair<std::string, Rect>>& log) : log_(log) {}
    void PrintTo(TPRCanvas&, Rect rect) override { log_.emplace_back(Name(), rect); }

private:
    // Belongs to the test and must outlive the item's last print.
    std::vector<std::pair<std::string, Rect>>& log_;
};

// Builds a control, names it and hands it to parent, which owns it from then on; the pointer
// returned is for access only. The name is what tells the recording items apart in a shared log.
template <class T, class... Args> T* Add(Control& parent, const std::string& name, Args&&... args)
{
    auto control = std::make_unique<T>(std::forward<Args>(args)...);
    control->SetName(name);
    return Control::Place(std::move(control), parent);
}

TEST(PageMargins, SettersIgnoreOutOfRangeValues)
{
    // Pointers to the setter and getter let one loop cover all four margins.
    struct Case {
        void (TPRPage::*Set)(int);
        int (TPRPage::*Get)() const;
        int Value;
        int Expected;
    };
    const Case cases[] = {
        {&TPRPage::SetMarginTop, &TPRPage::MarginTop, 298, 32},  // not below 596 div 2
        {&TPRPage::SetMarginTop, &TPRPage::MarginTop, 297, 297}, // height plays no part
        {&TPRPage::SetMarginBottom, &TPRPage::MarginBottom, 297, 297},
        {&TPRPage::SetMarginLeft, &TPRPage::MarginLeft, -1, 32},
        {&TPRPage::SetMarginLeft, &TPRPage::MarginLeft, 0, 0},
        {&TPRPage::SetMarginRight, &TPRPage::MarginRight, 298, 32},
        {&TPRPage::SetMarginRight, &TPRPage::MarginRight, 10, 10},
    };
    for (const Case& c : cases) {
        TPRPage page;
        // Far less than twice the accepted 297, so a limit taken from the height would refuse that
        // value.
        page.SetHeight(100);
        (page.*c.Set)(c.Value);
        // A refused value leaves the margin at its starting 32. The accepted range is 0 to 297, as
        // 596 / 2 = 298 is already too much.
        EXPECT_EQ((page.*c.Get)(), c.Expected) << "value " << c.Value;
    }
}

TEST(PageMargins, ContentRectangleAndClientAlignment)
{
    TPRPage page;
    page.SetBounds(0, 0, 596, 771);
    // Each side loses its margin of 32 and one unit more: 596 - 33 = 563 and 771 - 33 = 738.
    EXPECT_EQ(page.ContentRect(), (Rect{33, 33, 563, 738}));
    auto* panel = Add<TPRLayoutPanel>(page, "panel");
    panel->SetAlign(alClient);
    EXPECT_EQ(panel->BoundsRect(), (Rect{33, 33, 563, 738}));
    EXPECT_EQ(panel->Width(), 530);
    EXPECT_EQ(panel->Height(), 705);

    std::vector<std::pair<std::string, Rect>> log;
    auto* item = Add<RecordingItem>(*panel, "item", log);
    item->SetAlign(alClient);
    // Bounds are relative to the parent, so the item starts at 0, 0 although its panel lies at 33,
    // 33.
    EXPECT_EQ(item->BoundsRect(), (Rect{0, 0, 530, 705}));

    // A new margin realigns the children at once.
    page.SetMarginLeft(100);
    EXPECT_EQ(panel->BoundsRect(), (Rect{101, 33, 563, 738}));
    // The change reaches the grandchild too: 563 - 101 = 462.
    EXPECT_EQ(item->Width(), 462);
}

// Top and bottom edges are taken before left and right, whatever the order of adding, and the
// client gets what remains. Of two controls on the same edge, the one added first lies outermost.
TEST(Alignment, DockedEdgesInChildOrderThenClient)
{
    TPRPanel panel;
    panel.SetBounds(0, 0, 200, 100);
    auto* top = Add<TPRPanel>(panel, "top");
    top->SetHeight(10);
    top->SetAlign(alTop);
    auto* client = Add<TPRPanel>(panel, "client");
    client->SetAlign(alClient);
    auto* left = Add<TPRPanel>(panel, "left");
    left->SetWidth(20);
    left->SetAlign(alLeft);
    auto* bottom = Add<TPRPanel>(panel, "bottom");
    bottom->SetHeight(15);
    bottom->SetAlign(alBottom);
    auto* right = Add<TPRPanel>(panel, "right");
    right->SetWidth(30);
    right->SetAlign(alRight);
    auto* top2 = Add<TPRPanel>(panel, "top2");
    top2->SetHeight(5);
    top2->SetAlign(alTop);

    EXPECT_EQ(top->BoundsRect(), (Rect{0, 0, 200, 10}));
    EXPECT_EQ(top2->BoundsRect(), (Rect{0, 10, 200, 15}));
    EXPECT_EQ(bottom->BoundsRect(), (Rect{0, 85, 200, 100}));
    // top2 was added after left, yet left starts below both top panels at 10 + 5 = 15 and ends at
    // 100 - 15 = 85.
    EXPECT_EQ(left->BoundsRect(), (Rect{0, 15, 20, 85}));
    EXPECT_EQ(right->BoundsRect(), (Rect{170, 15, 200, 85}));
    EXPECT_EQ(client->BoundsRect(), (Rect{20, 15, 170, 85}));

    panel.SetWidth(300);
    // Resizing the parent realigns its children: the right panel now begins at 300 - 30 = 270.
    EXPECT_EQ(client->BoundsRect(), (Rect{20, 15, 270, 85}));
    // Alignment goes off first, so that the bounds set next are kept as given: left 1, top 2,
    // width 3, height 4.
    client->SetAlign(alNone);
    client->SetBounds(1, 2, 3, 4);
    EXPECT_EQ(client->BoundsRect(), (Rect{1, 2, 4, 6}));
}

// Printed rectangles add up the offsets of all parents: deepItem lies at 33 + 10 + 5 + 1 = 49
// across and 33 + 10 + 6 + 2 = 51 down.
TEST(PanelPrint, ItemsGetPageRectanglesItemsBeforePanels)
{
    TPRPanel outer;
    outer.SetBounds(33, 33, 400, 400);
    std::vector<std::pair<std::string, Rect>> log;
    auto* inner = Add<TPRLayoutPanel>(outer, "inner");
    inner->SetBounds(10, 10, 200, 200);
    auto* deep = Add<TPRPanel>(*inner, "deep");
    deep->SetBounds(5, 6, 100, 100);
    deep->SetVisible(false); // hidden panels still print
    Add<RecordingItem>(*deep, "deepItem", log)->SetBounds(1, 2, 10, 20);
    Add<RecordingItem>(*inner, "innerItem", log)->SetBounds(0, 0, 50, 30);
    Add<RecordingItem>(outer, "outerItem", log)->SetBounds(7, 8, 9, 10);
    auto* skipped = Add<RecordingItem>(outer, "notPrintable", log);
    // Unlike visibility, this flag does keep a control from printing, so its name must be missing
    // from the log.
    skipped->SetPrintable(false);

    std::vector<Rect> events;
    inner->BeforePrint = [&](Control& sender, TPRCanvas&, Rect r) {
        EXPECT_EQ(&sender, inner);
        events.push_back(r);
    };
    inner->AfterPrint = [&](Control&, TPRCanvas&, Rect r) { events.push_back(r); };

    TPRCanvas canvas;
    outer.PrintTo(canvas, outer.BoundsRect());

    // The item added last to outer prints first: items precede panels.
    const std::vector<std::pair<std::string, Rect>> expected = {
        {"outerItem", {40, 41, 49, 51}},
        {"innerItem", {43, 43, 93, 73}},
        {"deepItem", {49, 51, 59, 71}},
    };
    EXPECT_EQ(log, expected);
    // One event before and one after, both with inner's rectangle on the page: 33 + 10 = 43 to 43
    // + 200 = 243.
    EXPECT_EQ(events, (std::vector<Rect>{{43, 43, 243, 243}, {43, 43, 243, 243}}));
    // The topmost parent here is a plain panel, so the search for a page ends in null.
    EXPECT_EQ(deep->FindPage(), nullptr);
}

TEST(ParentRules, ItemsAndPanelsRefuseWrongParents)
{
    TPRPage page;
    auto* panel = Add<TPRLayoutPanel>(page, "panel");
    auto* text = Add<TPRText>(*panel, "text");
    auto* grid = Add<TPRGridPanel>(page, "grid");

    // An item on the page, a layout panel on an item: refused, parent kept.
    try {
        text->SetParent(page);
        FAIL() << "no error";
    } catch (const EReportError& e) {
        EXPECT_STREQ(e.what(), "this component must set on TPRPanel");
    }
    EXPECT_EQ(text->Parent(), panel);
    auto loose = std::make_unique<TPRLayoutPanel>();
    try {
        Control::Place(std::move(loose), *text);
        FAIL() << "no error";
    } catch (const EReportError& e) {
        EXPECT_STREQ(e.what(), "TPRPage can not set on TPRText");
    }
    // A refused Place leaves the control with the caller; the test relies on it, because loose is
    // placed again below.
    ASSERT_NE(loose, nullptr);
    try {
        Control::Place(std::make_unique<TPRGridPanel>(), *text);
        FAIL() << "no error";
    } catch (const EReportError& e) {
        EXPECT_STREQ(e.what(), "TPRPage can not set on TPRText");
    }

    // Items and layout panels given to a grid panel go into its cell panel;
    // other panels stay direct children of the grid.
    text->SetParent(*grid);
    EXPECT_EQ(text->Parent(), &grid->ChildPanel());
    EXPECT_EQ(Control::Place(std::move(loose), *grid)->Parent(), &grid->ChildPanel());
    EXPECT_EQ(Control::Place(std::make_unique<TPRGridPanel>(), *grid)->Parent(), grid);
    // The page is found through the cell panel and the grid above it.
    EXPECT_EQ(text->FindPage(), &page);
    // Moving text to the grid also took it out of its old panel, so it is not listed under two
    // parents.
    EXPECT_EQ(panel->Controls().size(), 0u);
}

} // namespace
} // namespace quillrow::report
