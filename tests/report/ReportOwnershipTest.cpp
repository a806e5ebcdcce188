// The grid panel prints its cell panel for every cell, so the cell panel must
// stay where the grid made it: taking it away used to leave the grid pointing
// at a freed panel.

#include "report/PRGridPanel.h"
#include "report/PRLayoutPanel.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace quillrow::report {
namespace {

TEST(GridPanelCell, CannotBeDetachedOrMoved)
{
    TPRLayoutPanel other;
    TPRGridPanel grid;
    EXPECT_THROW(grid.ChildPanel().Detach(), std::logic_error);
    EXPECT_THROW(grid.ChildPanel().SetParent(other), std::logic_error);
    EXPECT_EQ(grid.ChildPanel().Parent(), &grid);
    ASSERT_EQ(grid.Controls().size(), 1u);
    EXPECT_EQ(grid.Controls()[0].get(), &grid.ChildPanel());
}

} // namespace
} // namespace quillrow::report
