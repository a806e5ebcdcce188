/*
 * Puts two optional events around the inherited child printing and limits the parents a layout
 * panel accepts, sending one placed on a grid into the grid's cell panel.
 */
#include "report/PRLayoutPanel.h"

#include "report/PRGridPanel.h"
#include "report/PRPage.h"
#include "report/ReportErrors.h"

namespace quillrow::report {

void CheckPanelParent(Control* requested)
{
    // Null passes as well, so having no parent is not an error.
    if (requested == nullptr || dynamic_cast<TPRPanel*>(requested) != nullptr ||
        dynamic_cast<TPRPage*>(requested) != nullptr) {
        return;
    }
    throw EReportError("TPRPage can not set on " + requested->ClassName());
}

Control* TPRLayoutPanel::ResolveParent(Control* requested)
{
    CheckPanelParent(requested);
    if (auto* grid = dynamic_cast<TPRGridPanel*>(requested))
        return &grid->ChildPanel();
    return requested;
}

void TPRLayoutPanel::PrintTo(TPRCanvas& canvas, Rect rect)
{
    // Calling an empty std::function throws, hence the test.
    if (BeforePrint)
        BeforePrint(*this, canvas, rect);
    TPRPanel::PrintTo(canvas, rect);
    if (AfterPrint)
        AfterPrint(*this, canvas, rect);
}

} // namespace quillrow::report
