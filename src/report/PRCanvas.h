#pragma once

// What pages, panels, items and their print events draw through: the canvas
// of the PDF page being printed, set by the report before each page.

namespace quillrow::pdf {
class TPdfCanvas;
}

namespace quillrow::report {

class TPRCanvas {
public:
    pdf::TPdfCanvas* PdfPageCanvas = nullptr; // not owned
};

} // namespace quillrow::report
