/*
 * Connects the canvas's text state to the embedded font face, which does the measuring and
 * showing. Every operation gets the face through Face(), so spacing is brought up to date first.
 * WrapTextInRect writes the text object itself and leaves the line breaking to WrapLines, which
 * calls back to show a line or move to the next.
 */
#include "pdf/embedded/PdfUtf8Text.h"

#include "pdf/PdfText.h"
#include "pdf/canvas/PdfCanvas.h"
#include "pdf/canvas/WrapLines.h"

#include <limits>

namespace quillrow::pdf {

PdfUtf8Text::PdfUtf8Text(TPdfCanvas& canvas, PdfUnicodeFonts& fonts, float fontSize)
    : canvas_(canvas),
      face_(fonts, fontSize)
{
}

EmbeddedFontFace& PdfUtf8Text::Face()
{
    // Copied on each call, since the canvas's spacing may have changed since the last one.
    const TPdfCanvasAttribute& state = canvas_.TextState();
    face_.SetSpacing(state.CharSpace(), state.WordSpace());
    return face_;
}

float PdfUtf8Text::MeasureWidth(std::string_view text)
{
    return Face().MeasureWidth(text);
}

std::size_t PdfUtf8Text::CountFittingBytes(std::string_view text, float width)
{
    return Face().CountFittingBytes(text, width);
}

void PdfUtf8Text::ShowText(std::string_view text)
{
    ShowFittingText(text, std::numeric_limits<float>::infinity());
}

void PdfUtf8Text::ShowFittingText(std::string_view text, float width)
{
    Face().ShowFittingText(canvas_, text, width);
}

// The same lines as TPdfCanvas::WrapTextInRect, measured in the embedded fonts.
void PdfUtf8Text::WrapTextInRect(TPdfRectangle rect, std::string_view text, bool wordWrap)
{
    EmbeddedFontFace& face = Face();
    // The first baseline lies 0.85 of the font size below the top: Top 800 at size 10 gives 791.5.
    const auto y0 = static_cast<float>(rect.Top - face.FontSize() * 0.85);
    const float width = rect.Right - rect.Left;

    canvas_.CheckCanBeginTextObject("WrapTextInRect");
    canvas_.WriteContent("BT\n" + FormatReal(rect.Left) + " " + FormatReal(y0) + " Td\n");
    const auto show = [&](std::string_view line) { face.ShowFittingText(canvas_, line, width); };
    WrapLines(rect, text, wordWrap, canvas_.TextState().Leading(), face, show,
              [this] { canvas_.WriteContent("T*\n"); });
    canvas_.WriteContent("ET\n");
}

} // namespace quillrow::pdf
