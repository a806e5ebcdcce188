#include "pdf/canvas/PdfCanvasAttribute.h"

#include "pdf/PdfExceptions.h"
#include "pdf/fonts/PdfFont.h"

#include <span>
#include <string>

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

// The advance of a glyph of the given width: scaled to the font size and the
// horizontal scaling, plus the character spacing when the glyph has a width.
float TPdfCanvasAttribute::GlyphAdvance(int glyphWidth) const
{
    auto w = static_cast<float>(glyphWidth * static_cast<double>(fontSize_) / 1000);
    if (horizontalScaling_ != 100)
        w = static_cast<float>(horizontalScaling_ * static_cast<double>(w) / 100);
    return w > 0 ? w + charSpace_ : 0.0f;
}

// Calls advance(e) with the advance of each byte of the text in turn, as the
// byte adds to a running width: the glyph width scaled to the font size and
// the horizontal scaling, plus the character spacing when the byte has a width,
// plus the word spacing after a space that is not the last byte. Each step is
// rounded to single precision. Stops early when advance returns false.
template <class Advance>
void TPdfCanvasAttribute::ForEachAdvance(const char* operation, std::string_view text,
                                         Advance advance) const
{
    const TPdfFont& font = CurrentFont(operation);
    if (widths_.size() < text.size())
        widths_.resize(text.size());
    font.CharWidths(text, std::span<int>(widths_.data(), text.size()));
    const std::size_t last = text.size() - 1;
    // Texts repeat a few widths over and over: keep the last one's advance.
    int lastWidth = 0;
    float lastAdvance = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int width = widths_[i];
        float e = 0;
        if (width != 0) { // trail bytes and control bytes add nothing
            if (width != lastWidth) {
                lastWidth = width;
                lastAdvance = GlyphAdvance(width);
            }
            e = lastAdvance;
        }
        if (text[i] == ' ' && wordSpace_ > 0 && i != last)
            e = e + wordSpace_;
        if (!advance(e))
            return;
    }
}

float TPdfCanvasAttribute::MeasureWidth(std::string_view text) const
{
    float sum = 0;
    ForEachAdvance("MeasureWidth", text, [&sum](float e) {
        sum = sum + e;
        return true;
    });
    return sum - charSpace_;
}

int TPdfCanvasAttribute::CountFittingChars(std::string_view text, float width) const
{
    float sum = 0;
    int count = 0;
    ForEachAdvance("CountFittingChars", text, [&](float e) {
        sum = sum + e;
        if (sum > width)
            return false;
        ++count;
        return true;
    });
    return count;
}

} // namespace quillrow::pdf
