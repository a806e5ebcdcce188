// The grid panel: count rules, cell order and positions, cell events.

#include "report/PReport.h"

#include <gtest/gtest.h>
#include <tuple>
#include <vector>

namespace quillrow::report {
namespace {

class RecordingItem : public TPRItem {
public:
    // Keeps a reference to the test's own vector, which has to outlive every print of the item.
    explicit RecordingItem(std::vector<Rect>& log) : log_(log) {}
    void PrintTo(TPRCanvas&, Rect rect) override { log_.push_back(rect); }

private:
    std::vector<Rect>& log_;
};

// Accepted are 1 to 30 columns and 1 to 10 rows; a refused value raises an error and leaves the
// count as it was.
TEST(GridPanel, CountRules)
{
    struct Case {
        bool Columns;
        int Value;
        bool Accepted;
    };
    const Case cases[] = {
        {true, 30, true},  {true, 31, false},  {true, 0, false},  {true, -2, false},
        {false, 10, true}, {false, 11, false}, {false, 0, false},
    };
    for (const Case& c : cases) {
        // A fresh grid for each case, so the count of 1 after a refusal is the starting value and
        // not left from an earlier case.
        TPRGridPanel grid;
        grid.SetBounds(0, 0, 300, 100);
        try {
            c.Columns ? grid.SetColCount(c.Value) : grid.SetRowCount(c.Value);
            EXPECT_TRUE(c.Accepted) << c.Value;
        } catch (const EReportError& e) {
            EXPECT_FALSE(c.Accepted) << c.Value;
            EXPECT_STREQ(e.what(), c.Columns ? "invalid colcount" : "invalid rowcount");
        }
        const int count = c.Columns ? grid.ColCount() : grid.RowCount();
        EXPECT_EQ(count, c.Accepted ? c.Value : 1) << c.Value;
    }
}

TEST(GridPanel, CellPanelHasTheSizeOfOneCell)
{
    TPRGridPanel grid;
    EXPECT_EQ(grid.ChildPanel().BoundsRect(), (Rect{0, 0, 185, 100}));
    grid.SetBounds(0, 0, 301, 101);
    grid.SetColCount(3);
    grid.SetRowCount(2);
    // Integer division drops the remainder: 301 / 3 is 100 and 101 / 2 is 50.
    EXPECT_EQ(grid.ChildPanel().BoundsRect(), (Rect{0, 0, 100, 50}));
}

TEST(GridPanel, CellsInPrintDirectionOrder)
{
    using Cell = std::tuple<int, int, Rect>;
    // Column, row and the cell's rectangle on the page. Cells are 300 / 3 = 100 wide and 100 / 2 =
    // 50 high, counted from the grid's corner at 10, 20, so column 2 of row 1 begins at 210, 70.
    const std::vector<Cell> horizontal = {
        {0, 0, {10, 20, 110, 70}},  {1, 0, {110, 20, 210, 70}},  {2, 0, {210, 20, 310, 70}},
        {0, 1, {10, 70, 110, 120}}, {1, 1, {110, 70, 210, 120}}, {2, 1, {210, 70, 310, 120}},
    };
    for (TPrintDirection direction : {pdHorz, pdVert}) {
        TPRPage page;
        auto* grid = Control::Place(std::make_unique<TPRGridPanel>(), page);
        grid->SetBounds(10, 20, 300, 100);
        grid->SetColCount(3);
        grid->SetRowCount(2);
        grid->SetPrintDirection(direction);
        std::vector<Rect> printed;
        // One item serves the whole grid: it is printed again in each of the six cells.
        auto* item = Control::Place(std::make_unique<RecordingItem>(printed), *grid);
        item->SetBounds(1, 2, 10, 10);
        std::vector<Cell> before;
        std::vector<Cell> after;
        std::vector<Rect> around;
        grid->BeforePrintChild = [&](Control&, TPRCanvas&, int c, int r, Rect rect) {
            before.emplace_back(c, r, rect);
        };
        grid->AfterPrintChild = [&](Control&, TPRCanvas&, int c, int r, Rect rect) {
            after.emplace_back(c, r, rect);
        };
        grid->BeforePrint = [&](Control&, TPRCanvas&, Rect r) { around.push_back(r); };
        grid->AfterPrint = [&](Control&, TPRCanvas&, Rect r) { around.push_back(r); };

        TPRCanvas canvas;
        grid->PrintTo(canvas, grid->BoundsRect());

        std::vector<Cell> expected = horizontal;
        if (direction == pdVert) {
            // Vertical order finishes a column before the next one: indices 0 and 3 are the two
            // rows of column 0.
            expected = {horizontal[0], horizontal[3], horizontal[1],
                        horizontal[4], horizontal[2], horizontal[5]};
        }
        EXPECT_EQ(before, expected);
        EXPECT_EQ(after, expected);
        ASSERT_EQ(printed.size(), 6u);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const Rect cell = std::get<2>(expected[i]);
            // The item's bounds count from the cell's corner: 1, 2 with size 10 by 10 in the cell
            // at 110, 20 gives 111, 22 to 121, 32.
            EXPECT_EQ(printed[i],
                      (Rect{cell.Left + 1, cell.Top + 2, cell.Left + 11, cell.Top + 12}));
        }
        // The grid's own events come once each, with the whole grid's rectangle, and not per cell.
        EXPECT_EQ(around, (std::vector<Rect>{{10, 20, 310, 120}, {10, 20, 310, 120}}));
    }
}

TEST(GridPanel, ColumnOffsetsAreTruncated)
{
    TPRGridPanel grid;
    grid.SetBounds(0, 0, 100, 40);
    grid.SetColCount(3);
    std::vector<int> lefts;
    grid.BeforePrintChild = [&](Control&, TPRCanvas&, int, int, Rect r) {
        lefts.push_back(r.Left);
    };
    TPRCanvas canvas;
    grid.PrintTo(canvas, grid.BoundsRect());
    // Column 2 starts at 200 / 3 = 66.67, cut to 66; rounding would give 67.
    EXPECT_EQ(lefts, (std::vector<int>{0, 33, 66}));
}

} // namespace
} // namespace quillrow::report
