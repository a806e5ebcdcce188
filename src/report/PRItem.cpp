/*
 * Settles where a printable item may sit and finds its page by climbing the parent panels;
 * printing is empty here for derived items to fill in.
 */
#include "report/PRItem.h"

#include "report/PRGridPanel.h"
#include "report/ReportErrors.h"

namespace quillrow::report {

void TPRItem::PrintTo(TPRCanvas&, Rect) {}

TPRPage* TPRItem::FindPage() const
{
    auto* panel = dynamic_cast<TPRPanel*>(Parent());
    return panel != nullptr ? panel->FindPage() : nullptr;
}

Control* TPRItem::ResolveParent(Control* requested)
{
    if (requested == nullptr)
        return requested;
    // Tested before the plain panel: a grid is also a TPRPanel and would otherwise be returned
    // itself.
    if (auto* grid = dynamic_cast<TPRGridPanel*>(requested))
        return &grid->ChildPanel();
    if (dynamic_cast<TPRPanel*>(requested) != nullptr)
        return requested;
    throw EReportError("this component must set on TPRPanel");
}

} // namespace quillrow::report
