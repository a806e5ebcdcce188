/*
 * Keeps a page's margins and prints it in a fixed order: size, then OnPrintPage, then its panels
 * in child order.
 */
#include "report/PRPage.h"

#include "pdf/canvas/PdfCanvas.h"
#include "pdf/fonts/MeasuringFonts.h"
#include "report/PRCanvas.h"
#include "report/ReportErrors.h"

namespace quillrow::report {

TPRPage::TPRPage() : Control(596, 842), measuringFonts_(std::make_unique<pdf::MeasuringFonts>()) {}

TPRPage::~TPRPage() = default;

Rect TPRPage::ContentRect() const
{
    // With the default size and margins this gives 33, 33, 563, 809.
    return {marginLeft_ + 1, marginTop_ + 1, Width() - marginRight_ - 1,
            Height() - marginBottom_ - 1};
}

void TPRPage::SetMargin(int& margin, int value)
{
    // At width 596 the largest margin accepted is 297, for all four sides.
    if (value == margin || value < 0 || value >= Width() / 2)
        return;
    margin = value;
    Realign();
    Changed();
}

void TPRPage::PrintTo(TPRCanvas& canvas)
{
    pdf::TPdfCanvas& pdfCanvas = *canvas.PdfPageCanvas;
    pdfCanvas.SetMediaHeight(Height());
    pdfCanvas.SetMediaWidth(Width());
    // Set before the event, so a handler already finds this page's size in the canvas.
    canvas.PageWidth = Width();
    canvas.PageHeight = Height();
    if (OnPrintPage)
        OnPrintPage(*this, canvas);
    // Bounds go in unshifted, because the page's corner is the origin of page coordinates.
    for (const auto& child : Controls())
        if (auto* panel = dynamic_cast<TPRPanel*>(child.get()))
            panel->PrintTo(canvas, child->BoundsRect());
}

Control* TPRPage::ResolveParent(Control*)
{
    throw EReportError("Place --a page can not be placed in another control; print it with "
                       "TPReport::PrintPage.");
}

} // namespace quillrow::report
