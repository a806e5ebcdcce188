// The canvas's path operators: lines, rectangles, line width and colours.

#include "pdf/PdfExceptions.h"
#include "pdf/PdfText.h"
#include "pdf/canvas/PdfCanvas.h"

#include <cmath>
#include <string>

namespace quillrow::pdf {

// The low byte holds the first component, red for RG: 0x0000FF gives 1, 0, 0 and 0x00FF00 gives 0,
// 1, 0. A negative colour is written as black, and bits above the lowest 24 are ignored.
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
    RequireNoTextObject("MoveTo");
    WriteContent(Point(x, y) + " m\n");
    inPath_ = true;
}

void TPdfCanvas::LineTo(float x, float y)
{
    RequireNoTextObject("LineTo");
    // MoveTo and Rectangle both set the flag and painting clears it, so a line after Stroke or
    // Fill needs a newly begun path.
    if (!inPath_)
        throw EPdfInvalidOperation("LineTo --no current point; begin the path with MoveTo.");
    WriteContent(Point(x, y) + " l\n");
}

void TPdfCanvas::Rectangle(float x, float y, float width, float height)
{
    RequireNoTextObject("Rectangle");
    WriteContent(Point(x, y) + " " + Point(width, height) + " re\n");
    inPath_ = true;
}

void TPdfCanvas::PaintPath(std::string_view operation, std::string_view op)
{
    RequireNoTextObject(operation);
    if (!inPath_)
        throw EPdfInvalidOperation(std::string(operation) + " --there is no path to paint.");
    // op carries its own line end. The operator ends the path, so painting twice in a row throws.
    WriteContent(op);
    inPath_ = false;
}

void TPdfCanvas::Stroke()
{
    PaintPath("Stroke", "S\n");
}

void TPdfCanvas::Fill()
{
    PaintPath("Fill", "f\n");
}

void TPdfCanvas::SaveState()
{
    RequireNoTextObject("SaveState");
    RequireNoPath("SaveState");
    GetPage();
    WriteContent("q\n");
    // The text state is copied after q is written, so each entry pairs with one q in the content.
    savedTextStates_.push_back(*textState_);
}

void TPdfCanvas::RestoreState()
{
    RequireNoTextObject("RestoreState");
    RequireNoPath("RestoreState");
    // Keeps Q from outnumbering q, and back() from being called on an empty stack.
    if (savedTextStates_.empty())
        throw EPdfInvalidOperation("RestoreState --there is no SaveState to restore.");
    WriteContent("Q\n");
    *textState_ = std::move(savedTextStates_.back());
    savedTextStates_.pop_back();
}

void TPdfCanvas::SetLineWidth(float width)
{
    // Written as a negated test so that a NaN is refused as well; 0 is allowed.
    if (!(width >= 0))
        throw EPdfInvalidValue("SetLineWidth --invalid line width");
    WriteContent(FormatReal(width) + " w\n");
}

void TPdfCanvas::SetStrokeColor(std::int32_t color)
{
    WriteContent(ColorOperands(color) + " RG\n");
}

} // namespace quillrow::pdf
