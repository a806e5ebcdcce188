#pragma once

// A report panel that prints one designed cell, its ChildPanel, once for
// every column and row, with events around the grid and around each cell.

#include "report/PRPanel.h"

namespace quillrow::report {

enum TPrintDirection { pdHorz, pdVert };

class TPRGridPanel : public TPRPanel {
public:
    TPRGridPanel();

    std::string ClassName() const override { return "TPRGridPanel"; }

    // Prints ChildPanel at each cell's position, row by row (pdHorz) or column
    // by column (pdVert); no other child is printed.
    void PrintTo(TPRCanvas& canvas, Rect rect) override;

    int ColCount() const { return colCount_; }
    int RowCount() const { return rowCount_; }
    // A count below 1, or one that makes cells narrower (lower) than 10 units,
    // raises "invalid colcount" ("invalid rowcount").
    void SetColCount(int value);
    void SetRowCount(int value);
    TPrintDirection PrintDirection() const { return printDirection_; }
    void SetPrintDirection(TPrintDirection value)
    {
        if (value != printDirection_) {
            printDirection_ = value;
            Changed();
        }
    }

    // The designed cell: client-aligned in the first cell.
    TPRChildPanel& ChildPanel() const { return *childPanel_; }

    TPRPrintPanelEvent BeforePrint;
    TPRPrintPanelEvent AfterPrint;
    TPRPrintChildPanelEvent BeforePrintChild;
    TPRPrintChildPanelEvent AfterPrintChild;

protected:
    Control* ResolveParent(Control* requested) override;
    // The client rectangle shrunk to the first cell.
    Rect AlignRect() const override;

private:
    void PrintCell(TPRCanvas& canvas, const Rect& rect, int col, int row);

    int colCount_ = 1;
    int rowCount_ = 1;
    TPrintDirection printDirection_ = pdHorz;
    TPRChildPanel* childPanel_ = nullptr; // owned as a child
};

} // namespace quillrow::report
