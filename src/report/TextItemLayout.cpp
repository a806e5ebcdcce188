#include "report/TextItemLayout.h"

#include "pdf/PdfDoc.h"
#include "pdf/canvas/PdfCanvas.h"
#include "platform/Cp932Char.h"
#include "report/PRPage.h"
#include "report/PRText.h"

#include <cmath>

namespace quillrow::report {

namespace {

bool EndsWith(std::string_view text, std::string_view tail)
{
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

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
        laid.offset = static_cast<std::size_t>(line.data() - out_.text.data());
        laid.length = shown;
        laid.top = step_ * static_cast<float>(lineIndex_);
        float x = AlignmentOffset(line.substr(0, shown), width);
        for (std::size_t i = 0; i < shown;) {
            const std::size_t length =
                out_.doubleByte ? platform::CharLengthAt(line.substr(0, shown), i) : 1;
            laid.chars.push_back({laid.offset + i, length, x});
            x += Advance(line.substr(i, length));
            i += length;
        }
        out_.lines.push_back(std::move(laid));
    }

    void NextLine() { ++lineIndex_; }

private:
    // As the canvas places an aligned line: the room left by the shown part
    // without its trailing blanks, all of it (right) or half (centre).
    float AlignmentOffset(std::string_view shown, float width) const
    {
        if (alignment_ == pdf::PdfTextAlignment::Left) {
            return 0;
        }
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
    if (page == nullptr) {
        return out;
    }
    pdf::TPdfCanvas& canvas = page->PreviewDocument().GetCanvas();
    canvas.SelectFont(item.PdfFontName(), item.FontSize());
    canvas.SetCharSpacing(item.CharSpace());
    canvas.SetWordSpacing(item.WordSpace());
    const pdf::TPdfCanvasAttribute& state = canvas.TextState();

    out.text = item.PrintText();
    out.doubleByte = item.FontName() >= fnGothic; // the Japanese faces follow the standard ones
    const std::string_view text = out.text;
    const float height = static_cast<float>(page->Height());
    const auto left = static_cast<float>(rect.Left);
    const auto right = static_cast<float>(rect.Right);
    const float bottom = height - static_cast<float>(rect.Bottom);
    float top = height - static_cast<float>(rect.Top);
    const float width = right - left;
    const auto advance = [&state](float x, std::string_view word, float w) {
        x = x + w;
        if (EndsWith(word, " ")) {
            x = x + state.WordSpace();
        }
        return x;
    };

    Layout layout(canvas, out, item.Leading(), item.Alignment());
    int position = 1;
    std::string_view line = pdf::TPdfCanvas::TakeWord(text, position);
    float x = advance(left, line, canvas.MeasureWidth(line));
    while (position <= static_cast<int>(text.size())) {
        bool lineEnd = false;
        if (EndsWith(line, "\r\n")) {
            line.remove_suffix(2);
            lineEnd = true;
        }
        const std::string_view word = pdf::TPdfCanvas::TakeWord(text, position);
        const float w = canvas.MeasureWidth(word);
        if ((item.WordWrap() && static_cast<double>(x) + w > right) || lineEnd) {
            if (!line.empty()) {
                layout.AddLine(line, width);
            }
            line = {};
            layout.NextLine();
            top = top - item.Leading();
            if (static_cast<double>(bottom) + item.FontSize() > top) {
                return out;
            }
            x = left;
        }
        x = advance(x, word, w);
        line = line.empty() ? word : std::string_view(line.data(), line.size() + word.size());
    }
    if (!line.empty()) {
        layout.AddLine(line, width);
    }
    return out;
}

} // namespace quillrow::report
