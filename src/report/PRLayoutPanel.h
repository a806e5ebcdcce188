#pragma once

// A report panel with print events before and after its children.

#include "report/PRPanel.h"

namespace quillrow::report {

class TPRLayoutPanel : public TPRPanel {
public:
    std::string ClassName() const override { return "TPRLayoutPanel"; }

    // The handlers get a copy of the rectangle: they may draw before and after
    // the children but cannot move them.
    void PrintTo(TPRCanvas& canvas, Rect rect) override;

    TPRPrintPanelEvent BeforePrint;
    TPRPrintPanelEvent AfterPrint;

protected:
    // A page or a report panel; a grid panel takes it into its cell panel.
    Control* ResolveParent(Control* requested) override;
};

// The parent rule shared by layout panels and grid panels: a page or a report
// panel, anything else raises "TPRPage can not set on <class>".
void CheckPanelParent(Control* requested);

} // namespace quillrow::report
