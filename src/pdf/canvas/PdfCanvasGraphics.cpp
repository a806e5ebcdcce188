// The canvas's path operators: lines, rectangles, line width and colours.

#include "pdf/PdfExceptions.h"
#include "pdf/PdfText.h"
#include "pdf/canvas/PdfCanvas.h"

#include <cmath>
#include <string>

namespace quillrow::pdf {

std::string ColorOperands(std::int32_t color)
{
    const std::uint32_t rgb = color > 0 ? static_cast<std::uint32_t>(color) : 0;
    const auto component = [rgb](int shift) {
        return static_cast<double>((rgb >> shift) & 0xFF) / 255;
    };
    return FormatReal(component(0)) + " " + FormatReal(component(8)) + " " +
           FormatReal(component(16));
}

namespace {

std::string Point(float x, float y)
{
    return FormatReal(x) + " " + FormatReal(y);
}

} // namespace

void TPdfCanvas::MoveTo(float x, float y)
{
    WriteContent(Point(x, y) + " m\n");
}

void TPdfCanvas::LineTo(float x, float y)
{
    WriteContent(Point(x, y) + " l\n");
}

void TPdfCanvas::Rectangle(float x, float y, float width, float height)
{
    WriteContent(Point(x, y) + " " + Point(width, height) + " re\n");
}

void TPdfCanvas::Stroke()
{
    WriteContent("S\n");
}

void TPdfCanvas::Fill()
{
    WriteContent("f\n");
}

void TPdfCanvas::SetLineWidth(float width)
{
    if (!(width >= 0))
        throw EPdfInvalidValue("SetLineWidth --invalid line width");
    WriteContent(FormatReal(width) + " w\n");
}

void TPdfCanvas::SetStrokeColor(std::int32_t color)
{
    WriteContent(ColorOperands(color) + " RG\n");
}

} // namespace quillrow::pdf
