#include "report/TextItemLayout.h"

#include "pdf/canvas/PdfCanvas.h"
#include "pdf/canvas/RegistryFontFace.h"
#include "pdf/canvas/WrapLines.h"
#include "pdf/fonts/MeasuringFonts.h"
#include "pdf/fonts/PdfFont.h"
#include "report/PRPage.h"
#include "report/PRText.h"

#include <cmath>

namespace quillrow::report {

namespace {

class Layout {
public:
    Layout(const pdf::PdfTextFace& face, TextItemLayout& out, float leading,
           pdf::PdfTextAlignment alignment)
        : face_(face),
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
        const std::size_t shown = face_.CountFittingBytes(line, width);
        LaidOutLine laid;
        laid.Offset = static_cast<std::size_t>(line.data() - out_.Text.data());
        laid.Length = shown;
        laid.Top = step_ * static_cast<float>(lineIndex_);
        float x = AlignmentOffset(line.substr(0, shown), width);
        for (std::size_t i = 0; i < shown;) {
            const std::size_t length = face_.CharLength(line.substr(0, shown), i);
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
        const auto blank = [](char c) { return c == ' ' || c == '\r' || c == '\n'; };
        while (!shown.empty() && blank(shown.back()))
            shown.remove_suffix(1);
        const float room = width - face_.MeasureWidth(shown);
        return alignment_ == pdf::PdfTextAlignment::Center ? room / 2 : room;
    }

    // The advance after one character, spacing included, as printing adds it:
    // measured once and twice, the difference holds the character's width,
    // its character spacing and, for a space, the word spacing that a
    // measured text leaves off only after its last byte.
    float Advance(std::string_view ch) const
    {
        const std::string twice = std::string(ch) + std::string(ch);
        return face_.MeasureWidth(twice) - face_.MeasureWidth(ch);
    }

    const pdf::PdfTextFace& face_;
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
    const pdf::TPdfFont& font = page->FontsForMeasuring().Font(item.PdfFontName());
    const pdf::RegistryFontFace face(&font, item.FontSize(), item.CharSpace(), item.WordSpace());

    out.Text = item.PrintText();
    out.DoubleByte = font.HasDoubleByteChars();
    const std::string_view text = out.Text;
    const float height = static_cast<float>(page->Height());
    pdf::TPdfRectangle box{};
    box.Left = static_cast<float>(rect.Left);
    box.Right = static_cast<float>(rect.Right);
    box.Bottom = height - static_cast<float>(rect.Bottom);
    box.Top = height - static_cast<float>(rect.Top);
    const float width = box.Right - box.Left;

    Layout layout(face, out, item.Leading(), item.Alignment());
    const auto show = [&](std::string_view line) { layout.AddLine(line, width); };
    pdf::WrapLines(box, text, item.WordWrap(), item.Leading(), face, show,
                   [&layout] { layout.NextLine(); });
    return out;
}

} // namespace quillrow::report
