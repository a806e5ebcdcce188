#include "pdf/canvas/PdfCanvasAttribute.h"

#include <string>

#include "pdf/PdfExceptions.h"
#include "pdf/fonts/PdfFont.h"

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
    wordSpace_ = value;
}

void TPdfCanvasAttribute::SetCharSpace(float value)
{
    if (!Within(value, -30, 300))
        throw EPdfInvalidValue("SetCharSpace --invalid char space");
    charSpace_ = value;
}

void TPdfCanvasAttribute::SetFontSize(float value)
{
    if (!Within(value, 0, 300))
        throw EPdfInvalidValue("SetCharSpace --invalid font size");
    fontSize_ = value;
}

void TPdfCanvasAttribute::SetHorizontalScaling(std::uint16_t value)
{
    if (value < 10 || value > 300)
        throw EPdfInvalidValue("SetHorizontalScaling --invalid font size");
    horizontalScaling_ = value;
}

void TPdfCanvasAttribute::SetLeading(float value)
{
    if (!Within(value, 0, 300))
        throw EPdfInvalidValue("SetLeading --invalid font size");
    leading_ = value;
}

const TPdfFont& TPdfCanvasAttribute::CurrentFont(const char* operation) const
{
    if (font_ == nullptr)
        throw EPdfInvalidOperation(std::string(operation) + " --no font is selected");
    return *font_;
}

// Calls advance(e) with the advance of each byte of the text in turn, as the
// byte adds to a running width: the glyph width scaled to the font size and
// the horizontal scaling, plus the character spacing when the byte has a width,
// plus the word spacing after a space that is not the last byte. Each step is
// rounded to single precision, as PDF viewers keep the text state. Stops early
// when advance returns false.
template <class Advance>
static void ForEachAdvance(const TPdfCanvasAttribute& state, const TPdfFont& font,
                           std::string_view text, Advance advance)
{
    const auto length = static_cast<int>(text.size());
    const double fontSize = state.FontSize();
    const std::uint16_t scaling = state.HorizontalScaling();
    const float charSpace = state.CharSpace();
    const float wordSpace = state.WordSpace();
    for (int i = 1; i <= length; ++i) {
        auto w = static_cast<float>(font.CharWidthAt(text, i) * fontSize / 1000);
        if (scaling != 100)
            w = static_cast<float>(scaling * static_cast<double>(w) / 100);
        float e = w > 0 ? w + charSpace : 0.0f;
        if (text[i - 1] == ' ' && wordSpace > 0 && i != length)
            e = e + wordSpace;
        if (!advance(e))
            return;
    }
}

float TPdfCanvasAttribute::MeasureWidth(std::string_view text) const
{
    float sum = 0;
    ForEachAdvance(*this, CurrentFont("MeasureWidth"), text, [&sum](float e) {
        sum = sum + e;
        return true;
    });
    return sum - charSpace_;
}

int TPdfCanvasAttribute::CountFittingChars(std::string_view text, float width) const
{
    float sum = 0;
    int count = 0;
    ForEachAdvance(*this, CurrentFont("CountFittingChars"), text, [&](float e) {
        sum = sum + e;
        if (sum > width)
            return false;
        ++count;
        return true;
    });
    return count;
}

} // namespace quillrow::pdf
