/*
 * Walks the panel tree both ways: printing goes down through the children, and the page lookup
 * climbs through the parents.
 */
#include "report/PRPanel.h"

#include "report/PRItem.h"
#include "report/PRPage.h"

namespace quillrow::report {

void TPRPanel::PrintTo(TPRCanvas& canvas, Rect rect)
{
    for (const auto& child : Controls()) {
        Rect r = child->BoundsRect();
        // Both edges move by the same offset, keeping the size: a child at 10 to 60 in a rectangle
        // with Left 100 prints at 110 to 160.
        r.Left += rect.Left;
        r.Right += rect.Left;
        r.Top += rect.Top;
        r.Bottom += rect.Top;
        if (auto* panel = dynamic_cast<TPRPanel*>(child.get()))
            panel->PrintTo(canvas, r);
        else if (auto* item = dynamic_cast<TPRItem*>(child.get()); item && item->Printable())
            item->PrintTo(canvas, r);
    }
}

TPRPage* TPRPanel::FindPage() const
{
    if (auto* page = dynamic_cast<TPRPage*>(Parent()))
        return page;
    if (auto* panel = dynamic_cast<TPRPanel*>(Parent()))
        return panel->FindPage();
    return nullptr;
}

} // namespace quillrow::report
