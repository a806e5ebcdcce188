/*
 * Checks the numbers of the text state before they reach the face that measures text, or the
 * leading held here; a rejected value throws before the assignment, so the former setting stays,
 * and the measuring methods use whatever the face holds at that moment.
 */
#include "pdf/canvas/PdfCanvasAttribute.h"

#include "pdf/PdfExceptions.h"

namespace quillrow::pdf {

namespace {

// Range checks written so that a NaN fails them too.
bool Within(float value, float low, float high)
{
    return value >= low && value <= high;
}

} // namespace

void TPdfCanvasAttribute::SetWordSpace(float value)
{
    if (!(value >= 0))
        throw EPdfInvalidValue("SetWordSpace --invalid word space");
    face_.SetWordSpace(value);
}

void TPdfCanvasAttribute::SetCharSpace(float value)
{
    // Negative spacing down to -30 draws characters together; both limits are accepted.
    if (!Within(value, -30, 300))
        throw EPdfInvalidValue("SetCharSpace --invalid char space");
    face_.SetCharSpace(value);
}

void TPdfCanvasAttribute::SetFontSize(float value)
{
    if (!Within(value, 0, 300))
        throw EPdfInvalidValue("SetCharSpace --invalid font size");
    face_.SetFontSize(value);
}

void TPdfCanvasAttribute::SetHorizontalScaling(std::uint16_t value)
{
    // A percentage from 10 to 300, so 0 is refused here even though the face starts with it.
    if (value < 10 || value > 300)
        throw EPdfInvalidValue("SetHorizontalScaling --invalid font size");
    face_.SetHorizontalScaling(value);
}

void TPdfCanvasAttribute::SetLeading(float value)
{
    if (!Within(value, 0, 300))
        throw EPdfInvalidValue("SetLeading --invalid font size");
    leading_ = value;
}

float TPdfCanvasAttribute::MeasureWidth(std::string_view text) const
{
    return face_.MeasureWidth(text);
}

int TPdfCanvasAttribute::CountFittingChars(std::string_view text, float width) const
{
    return static_cast<int>(face_.CountFittingBytes(text, width));
}

} // namespace quillrow::pdf
