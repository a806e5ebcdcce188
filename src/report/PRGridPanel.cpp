/*
 * Prints one child panel repeatedly over a grid of cells. AlignRect narrows the client area to the
 * first cell, so Realign gives the client-aligned child that size; PrintTo then visits the cells
 * in the chosen direction, and PrintCell draws the same child at each cell's place.
 */
#include "report/PRGridPanel.h"

#include "report/PRLayoutPanel.h"
#include "report/ReportErrors.h"

namespace quillrow::report {

TPRGridPanel::TPRGridPanel()
{
    auto child = std::make_unique<TPRChildPanel>();
    child->SetAlign(alClient);
    childPanel_ = Place(std::move(child), *this);
}

Control* TPRGridPanel::ResolveParent(Control* requested)
{
    CheckPanelParent(requested);
    return requested;
}

void TPRGridPanel::SetColCount(int value)
{
    if (value == colCount_)
        return;
    // A column's whole-number width must be at least 10: at width 100, 10 columns pass and 11 (9
    // each) throw, leaving the old count.
    if (value < 1 || Width() / value < 10)
        throw EReportError("invalid colcount");
    colCount_ = value;
    Realign();
    Changed();
}

void TPRGridPanel::SetRowCount(int value)
{
    if (value == rowCount_)
        return;
    if (value < 1 || Height() / value < 10)
        throw EReportError("invalid rowcount");
    rowCount_ = value;
    Realign();
    Changed();
}

Rect TPRGridPanel::AlignRect() const
{
    Rect r = ClientRect();
    if (colCount_ > 1)
        r.Right = r.Left + r.Width() / colCount_;
    if (rowCount_ > 1)
        r.Bottom = r.Top + r.Height() / rowCount_;
    return r;
}

void TPRGridPanel::PrintTo(TPRCanvas& canvas, Rect rect)
{
    if (BeforePrint)
        BeforePrint(*this, canvas, rect);
    if (printDirection_ == pdHorz) {
        for (int row = 0; row < rowCount_; ++row)
            for (int col = 0; col < colCount_; ++col)
                PrintCell(canvas, rect, col, row);
    } else {
        for (int col = 0; col < colCount_; ++col)
            for (int row = 0; row < rowCount_; ++row)
                PrintCell(canvas, rect, col, row);
    }
    if (AfterPrint)
        AfterPrint(*this, canvas, rect);
}

void TPRGridPanel::PrintCell(TPRCanvas& canvas, const Rect& rect, int col, int row)
{
    // Multiplying before dividing spreads the remainder over the cells: at width 100 with 7
    // columns the child is 14 wide, yet column 6 starts at 85, not 84.
    const int x = static_cast<int>(static_cast<double>(Width()) * col / colCount_);
    const int y = static_cast<int>(static_cast<double>(Height()) * row / rowCount_);
    const Rect cell{rect.Left + x, rect.Top + y, rect.Left + x + childPanel_->Width(),
                    rect.Top + y + childPanel_->Height()};
    // The cells share one child, so this event runs right before each print and can set the
    // content for col and row.
    if (BeforePrintChild)
        BeforePrintChild(*this, canvas, col, row, cell);
    childPanel_->PrintTo(canvas, cell);
    if (AfterPrintChild)
        AfterPrintChild(*this, canvas, col, row, cell);
}

} // namespace quillrow::report
