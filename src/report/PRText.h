#pragma once

// The text item: a list of lines printed with the label's font into the
// item's rectangle, one line every Leading points.

#include "pdf/canvas/PdfCanvas.h"
#include "report/PRCustomLabel.h"

#include <string>
#include <vector>

namespace quillrow::report {

class TPRText : public TPRCustomLabel {
public:
    std::string ClassName() const override { return "TPRText"; }

    // Selects the font, sets colour, spacing and leading, and lays PrintText
    // into the rectangle flipped to PDF coordinates about the page height.
    void PrintTo(TPRCanvas& canvas, Rect rect) override;

    // The lines, each followed by CR LF, with every byte up to 32 removed from
    // both ends of the whole text; inner lines keep their spaces.
    std::string PrintText() const;

    float Leading() const { return leading_; }
    // Negative values are ignored.
    void SetLeading(float value);
    // The owned list itself; callers may change it directly (and call
    // Changed() to have it repainted).
    std::vector<std::string>& Lines() { return lines_; }
    const std::vector<std::string>& Lines() const { return lines_; }
    void SetLines(const std::vector<std::string>& lines) { Store(lines_, lines); }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value) { Store(wordWrap_, value); }
    // Where each line sits between the item's left and right edges:
    // PdfTextAlignment::Left (the default), PdfTextAlignment::Center or PdfTextAlignment::Right.
    pdf::PdfTextAlignment Alignment() const { return alignment_; }
    void SetAlignment(pdf::PdfTextAlignment value) { Store(alignment_, value); }

private:
    float leading_ = 14;
    std::vector<std::string> lines_;
    bool wordWrap_ = false;
    pdf::PdfTextAlignment alignment_ = pdf::PdfTextAlignment::Left;
};

} // namespace quillrow::report
