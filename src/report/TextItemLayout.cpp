#include "report/TextItemLayout.h"

#include "pdf/PdfDoc.h"
#include "pdf/canvas/PdfCanvas.h"
#include "pdf/canvas/WrapLines.h"
#include "platform/Cp932Char.h"
#include "report/PRPage.h"
#include "report/PRText.h"

#include <cmath>

namespace quillrow::report {

namespace {

class Layout {
public:
    Layout(pdf::TPdfCanvas& canvas, TextItemLayout& out, float leading,
           pdf::PdfTextAlignment alignment)
        : canvas_(canvas),
          out_(out),
          step_(std::round(leading)),
          alignment_(alignment)
    {
    }

    // One shown line: the part of it that fits the width, each character at
    // the sum of the advances before it, the whole line moved right as its
    // alignment asks.
    void AddLine(std::string_view line, float width)
    {
        const auto shown = static_cast<std::size_t>(canvas_.CountFittingChars(line, width));
        LaidOutLine laid;
        laid.Offset = static_cast<std::size_t>(line.data() - out_.Text.data());
        laid.Length = shown;
        laid.Top = step_ * static_cast<float>(lineIndex_);
        float x = AlignmentOffset(line.substr(0, shown), width);
        for (std::size_t i = 0; i < shown;) {
            const std::size_t length =
                out_.DoubleByte ? platform::CharLengthAt(line.substr(0, shown), i) : 1;
            laid.Chars.push_back({laid.Offset + i, length, x});
            x += Advance(line.substr(i, length));
            i += length;
        }
        out_.Lines.push_back(std::move(laid));
    }

    void NextLine() { ++lineIndex_; }

private:
    // As the canvas places an aligned line: the room left by the shown part
    // without its trailing blanks, all of it (right) or half (centre).
    float AlignmentOffset(std::string_view shown, float width) const
    {
        if (alignment_ == pdf::PdfTextAlignment::Left)
            return 0;
        while (!shown.empty() &&
               (shown.back() == ' ' || shown.back() == '\r' || shown.back() == '\n')) {
            shown.remove_suffix(1);
        }
        const float room = width - canvas_.MeasureWidth(shown);
        return alignment_ == pdf::PdfTextAlignment::Center ? room / 2 : room;
    }

    // The advance after one character, spacing included, as printing adds it:
    // measured once and twice, the difference holds the character's width,
    // its character spacing and, for a space, the word spacing that a
    // measured text leaves off only after its last byte.
    float Advance(std::string_view ch) const
    {
        const std::string twice = std::string(ch) + std::string(ch);
        return canvas_.MeasureWidth(twice) - canvas_.MeasureWidth(ch);
    }

    pdf::TPdfCanvas& canvas_;
    TextItemLayout& out_;
    float step_;
    pdf::PdfTextAlignment alignment_;
    int lineIndex_ = 0;
};

} // namespace

// The same walk as the canvas's WrapTextInRect, in the same single-precision
// PDF coordinates, so that lines break and stop exactly where they print.
TextItemLayout LayOutTextItem(const TPRText& item, Rect rect)
{
    TextItemLayout out;
    const TPRPage* page = item.FindPage();
    if (page == nullptr)
        return out;
    pdf::TPdfCanvas& canvas = page->PreviewDocument().GetCanvas();
    canvas.SelectFont(item.PdfFontName(), item.FontSize());
    canvas.SetCharSpacing(item.CharSpace());
    canvas.SetWordSpacing(item.WordSpace());
    const pdf::TPdfCanvasAttribute& state = canvas.TextState();

    out.Text = item.PrintText();
    out.DoubleByte = item.FontName() >= fnGothic; // the Japanese faces follow the standard ones
    const std::string_view text = out.Text;
    const float height = static_cast<float>(page->Height());
    pdf::TPdfRectangle box{};
    box.Left = static_cast<float>(rect.Left);
    box.Right = static_cast<float>(rect.Right);
    box.Bottom = height - static_cast<float>(rect.Bottom);
    box.Top = height - static_cast<float>(rect.Top);
    const float width = box.Right - box.Left;

    Layout layout(canvas, out, item.Leading(), item.Alignment());
    pdf::WrapLines(
        box, text, item.WordWrap(),
        {item.FontSize(), item.Leading(), state.WordSpace(), state.CharSpace()},
        [&canvas](std::string_view word) { return canvas.MeasureWidth(word); },
        [&](std::string_view line) { layout.AddLine(line, width); },
        [&layout] { layout.NextLine(); },
        [&canvas](std::string_view word, float room) { return canvas.RunBreak(word, room); });
    return out;
}

} // namespace quillrow::report
