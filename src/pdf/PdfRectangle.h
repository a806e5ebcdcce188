#pragma once

// A rectangle in PDF units, as the canvas and the report items pass text boxes.

namespace quillrow::pdf {

struct TPdfRectangle {
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;
};

inline TPdfRectangle PdfRectangle(float left, float top, float right, float bottom)
{
    return TPdfRectangle{left, top, right, bottom};
}

} // namespace quillrow::pdf
