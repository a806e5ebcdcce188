#include "pdf/canvas/RegistryFontFace.h"

#include "pdf/PdfExceptions.h"
#include "pdf/canvas/Cp932LineBreaks.h"
#include "pdf/canvas/PdfCanvas.h"
#include "pdf/fonts/PdfFont.h"
#include "platform/Cp932Char.h"

#include <span>
#include <string>

namespace quillrow::pdf {

RegistryFontFace::RegistryFontFace(const TPdfFont* font, float fontSize, float charSpace,
                                   float wordSpace, std::uint16_t horizontalScaling)
    : font_(font),
      fontSize_(fontSize),
      charSpace_(charSpace),
      wordSpace_(wordSpace),
      horizontalScaling_(horizontalScaling)
{
}

const TPdfFont& RegistryFontFace::CurrentFont(const char* operation) const
{
    if (font_ == nullptr)
        throw EPdfInvalidOperation(std::string(operation) + " --no font is selected");
    return *font_;
}

// The advance of a glyph of the given width: scaled to the font size and the
// horizontal scaling, plus the character spacing when the glyph has a width.
float RegistryFontFace::GlyphAdvance(int glyphWidth) const
{
    auto w = static_cast<float>(glyphWidth * static_cast<double>(fontSize_) / 1000);
    if (horizontalScaling_ != 100)
        w = static_cast<float>(horizontalScaling_ * static_cast<double>(w) / 100);
    return w > 0 ? w + charSpace_ : 0.0f;
}

// Calls advance(e) with the advance of each byte of the text in turn, as the
// byte adds to a running width. Each step is rounded to single precision.
// Stops early when advance returns false.
template <class Advance>
void RegistryFontFace::ForEachAdvance(const char* operation, std::string_view text,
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

float RegistryFontFace::MeasureWidth(std::string_view text) const
{
    float sum = 0;
    ForEachAdvance("MeasureWidth", text, [&sum](float e) {
        sum = sum + e;
        return true;
    });
    return sum - charSpace_;
}

std::size_t RegistryFontFace::CountFittingBytes(std::string_view text, float width) const
{
    float sum = 0;
    std::size_t count = 0;
    ForEachAdvance("CountFittingChars", text, [&](float e) {
        sum = sum + e;
        if (sum > width)
            return false;
        ++count;
        return true;
    });
    return count;
}

std::size_t RegistryFontFace::CharLength(std::string_view text, std::size_t position) const
{
    return font_ != nullptr && font_->HasDoubleByteChars() ? platform::CharLengthAt(text, position)
                                                           : 1;
}

std::size_t RegistryFontFace::RunBreak(std::string_view word, float width) const
{
    return LastResortBreak(word, CountFittingBytes(word, width));
}

void RegistryFontFace::ShowFittingText(TPdfCanvas& canvas, std::string_view text, float width)
{
    canvas.ShowTextString(text.substr(0, CountFittingBytes(text, width)));
}

} // namespace quillrow::pdf
