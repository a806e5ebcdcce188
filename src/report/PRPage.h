#pragma once

// The root of a report layout: one PDF page of its own size, with margins
// that bound the area in which its panels are aligned.

#include "report/PRPanel.h"

#include <memory>
#include <string>

namespace quillrow::pdf {
class MeasuringFonts;
}

namespace quillrow::report {

class TPRPage : public Control {
public:
    TPRPage();
    ~TPRPage() override;

    std::string ClassName() const override { return "TPRPage"; }
    bool IsWindowed() const override { return true; }

    // Sets the current PDF page's size to the page's, calls OnPrintPage, then
    // prints every report panel on the page into its bounds.
    void PrintTo(TPRCanvas& canvas);

    int MarginTop() const { return marginTop_; }
    int MarginLeft() const { return marginLeft_; }
    int MarginRight() const { return marginRight_; }
    int MarginBottom() const { return marginBottom_; }
    // A value that is negative, or not less than half the width (also for the
    // top and bottom margins), is ignored without error.
    void SetMarginTop(int value) { SetMargin(marginTop_, value); }
    void SetMarginLeft(int value) { SetMargin(marginLeft_, value); }
    void SetMarginRight(int value) { SetMargin(marginRight_, value); }
    void SetMarginBottom(int value) { SetMargin(marginBottom_, value); }

    // The margins inset by the page's one-unit frame.
    Rect ContentRect() const;

    // The registry's fonts, made without a document, in which the page's
    // text is measured for on-screen painting and previews.
    pdf::MeasuringFonts& FontsForMeasuring() const { return *measuringFonts_; }

    TPRPrintPageEvent OnPrintPage;

protected:
    // A page is printed only by PrintPage, never from inside another control:
    // placing it under one fails with EReportError instead of leaving it
    // silently unprinted.
    Control* ResolveParent(Control* requested) override;
    Rect AlignRect() const override { return ContentRect(); }

private:
    void SetMargin(int& margin, int value);

    int marginTop_ = 32;
    int marginLeft_ = 32;
    int marginRight_ = 32;
    int marginBottom_ = 32;
    std::unique_ptr<pdf::MeasuringFonts> measuringFonts_;
};

} // namespace quillrow::report
