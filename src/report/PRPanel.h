#pragma once

// The report panel base and the plain cell panel, with the print event types
// shared by the panels.

#include "report/Control.h"

#include <functional>
#include <string>

namespace quillrow::report {

class TPRCanvas;
class TPRPage;

// Sender is the component that raises the event.
using TPRPrintPageEvent = std::function<void(Control& sender, TPRCanvas& canvas)>;
using TPRPrintPanelEvent = std::function<void(Control& sender, TPRCanvas& canvas, Rect rect)>;
using TPRPrintChildPanelEvent =
    std::function<void(Control& sender, TPRCanvas& canvas, int col, int row, Rect rect)>;

class TPRPanel : public Control {
public:
    TPRPanel() : Control(185, 100) {}

    std::string ClassName() const override { return "TPRPanel"; }
    bool IsWindowed() const override { return true; }

    // Prints the children into rect, the panel's rectangle in page coordinates:
    // sub-panels print themselves, printable items are printed into their
    // bounds moved by the rectangle's top-left corner; visibility is not
    // consulted.
    virtual void PrintTo(TPRCanvas& canvas, Rect rect);

    // The page the panel sits on, directly or through other panels; null when
    // there is none.
    TPRPage* FindPage() const;
};

// The designed cell of a grid panel, which prints it for every cell: it stays
// with the grid that made it.
class TPRChildPanel : public TPRPanel {
public:
    std::string ClassName() const override { return "TPRChildPanel"; }

protected:
    bool BoundToParent() const override { return Parent() != nullptr; }
};

} // namespace quillrow::report
