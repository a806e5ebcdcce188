#pragma once

// What pages, panels, items and their print events draw through: the canvas
// of the PDF page being printed, set by the report before each page, and the
// size of the report page being printed, set by the page before its events
// run. Rectangles handed to print events are in page coordinates (origin at
// the top-left corner, y downwards); the canvas draws in PDF coordinates
// (origin at the bottom-left corner, y upwards): PdfY turns one into the other.

namespace quillrow::pdf {
class TPdfCanvas;
}

namespace quillrow::report {

class TPRCanvas {
public:
    pdf::TPdfCanvas* PdfPageCanvas = nullptr; // not owned
    int PageWidth = 0;
    int PageHeight = 0;

    // The PDF y of a page y: PageHeight - pageY.
    float PdfY(int pageY) const { return static_cast<float>(PageHeight - pageY); }
};

} // namespace quillrow::report
