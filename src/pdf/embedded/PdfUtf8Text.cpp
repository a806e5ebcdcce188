#include "pdf/embedded/PdfUtf8Text.h"

#include "pdf/PdfDoc.h"
#include "pdf/PdfText.h"
#include "pdf/canvas/PdfCanvas.h"
#include "pdf/canvas/WrapLines.h"
#include "pdf/embedded/PdfEmbeddedFont.h"
#include "pdf/embedded/PdfUnicodeFonts.h"

#include <cstdint>
#include <limits>

namespace quillrow::pdf {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Whether a byte of a literal string needs a backslash: the delimiters and
// the backslash itself, and CR and LF, which a reader would otherwise take as
// a line end.
constexpr bool NeedsEscape(unsigned char b)
{
    return b == '(' || b == ')' || b == '\\' || b == '\r' || b == '\n';
}

void AppendEscapedByte(std::string& out, unsigned char b)
{
    switch (b) {
    case '\r': out += "\\r"; return;
    case '\n': out += "\\n"; return;
    default: break;
    }
    out.push_back('\\');
    out.push_back(static_cast<char>(b));
}

// The two bytes of a CID as a literal string's bytes; most need no escape,
// so both go in with one append.
void AppendCid(std::string& out, std::uint16_t cid)
{
    const auto hi = static_cast<unsigned char>(cid >> 8);
    const auto lo = static_cast<unsigned char>(cid & 0xFF);
    if (!NeedsEscape(hi) && !NeedsEscape(lo)) {
        const char pair[2] = {static_cast<char>(hi), static_cast<char>(lo)};
        out.append(pair, 2);
        return;
    }
    for (const unsigned char b : {hi, lo})
        if (NeedsEscape(b))
            AppendEscapedByte(out, b);
        else
            out.push_back(static_cast<char>(b));
}

// The next character of the text, with ASCII decoded in line.
char32_t NextChar(std::string_view text, std::size_t& pos)
{
    const auto b = static_cast<unsigned char>(text[pos]);
    if (b < 0x80) {
        ++pos;
        return b;
    }
    return NextUtf8Char(text, pos);
}

} // namespace

char32_t NextUtf8Char(std::string_view text, std::size_t& pos)
{
    const auto b0 = static_cast<unsigned char>(text[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    std::size_t length = 0;
    char32_t c = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        c = b0 & 0x0F;
        lo = b0 == 0xE0 ? 0xA0 : 0x80;
        hi = b0 == 0xED ? 0x9F : 0xBF;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        c = b0 & 0x07;
        lo = b0 == 0xF0 ? 0x90 : 0x80;
        hi = b0 == 0xF4 ? 0x8F : 0xBF;
    }
    if (length == 0 || pos + length > text.size()) {
        ++pos;
        return kReplacement;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(text[pos + i]);
        if (b < (i == 1 ? lo : 0x80) || b > (i == 1 ? hi : 0xBF)) {
            ++pos;
            return kReplacement;
        }
        c = (c << 6) | (b & 0x3F);
    }
    pos += length;
    return c;
}

PdfUtf8Text::PdfUtf8Text(TPdfCanvas& canvas, PdfUnicodeFonts& fonts, float fontSize)
    : canvas_(canvas),
      fonts_(fonts),
      fontSize_(fontSize)
{
}

PdfUtf8Text::Spacing PdfUtf8Text::CurrentSpacing() const
{
    const TPdfCanvasAttribute& state = canvas_.TextState();
    return {state.CharSpace(), state.WordSpace()};
}

// Neighbouring characters mostly have the same width (a line of kana, of
// digits): the last width is kept and only a new one costs a division.
float PdfUtf8Text::WidthAtSize(std::uint16_t width) const
{
    if (width != lastWidth_) {
        lastWidth_ = width;
        lastWidthAtSize_ = static_cast<float>(width) * fontSize_ / 1000;
    }
    return lastWidthAtSize_;
}

// As the canvas counts a byte: the width at the size, the character spacing
// after every character that has a width, the word spacing after a space
// that is not the last character.
float PdfUtf8Text::Advance(const PdfUnicodeFonts::Glyph& glyph, char32_t c, bool last,
                           Spacing spacing) const
{
    const float w = WidthAtSize(glyph.Width);
    float e = w > 0 ? w + spacing.CharSpace : 0;
    if (c == U' ' && spacing.WordSpace > 0 && !last)
        e = e + spacing.WordSpace;
    return e;
}

float PdfUtf8Text::MeasureWidth(std::string_view text)
{
    const Spacing spacing = CurrentSpacing();
    float sum = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = NextChar(text, pos);
        sum = sum + Advance(fonts_.GlyphOf(c), c, pos == text.size(), spacing);
    }
    return sum - spacing.CharSpace;
}

std::size_t PdfUtf8Text::CountFittingBytes(std::string_view text, float width)
{
    const Spacing spacing = CurrentSpacing();
    float sum = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const char32_t c = NextChar(text, pos);
        sum = sum + Advance(fonts_.GlyphOf(c), c, pos == text.size(), spacing);
        if (sum > width)
            return start;
    }
    return text.size();
}

void PdfUtf8Text::Write(std::string_view bytes)
{
    canvas_.WriteContent(bytes);
}

void PdfUtf8Text::SelectEmbedded(PdfEmbeddedFont& font)
{
    TPdfDictionary& page = canvas_.GetPage();
    if (&font == font_ && &page == page_)
        return;
    TPdfDictionary* resources = TPdfDoc::GetPageResource(page, "Font");
    if (resources != nullptr && resources->ValueByName(font.ResourceName()) == nullptr)
        resources->AddItem(font.ResourceName(), font.Data());
    Write("/" + font.ResourceName() + " " + FormatReal(fontSize_) + " Tf\n");
    // The canvas's own fonts must write their operator again when chosen next.
    canvas_.TextState().SetFont(nullptr);
    font_ = &font;
    page_ = &page;
}

void PdfUtf8Text::ShowText(std::string_view text)
{
    ShowFittingText(text, std::numeric_limits<float>::infinity());
}

// Shows the characters of the text that fit in width, counted as
// CountFittingBytes counts them, in one pass.
void PdfUtf8Text::ShowFittingText(std::string_view text, float width)
{
    // On a new page, or after the canvas chose a font of its own, the
    // embedded font must be chosen again.
    if (&canvas_.GetPage() != page_ || canvas_.TextState().Font() != nullptr)
        font_ = nullptr;
    std::string& run = run_;
    run.assign(1, '(');
    const auto flush = [this, &run] {
        if (run.size() == 1)
            return;
        run += ") Tj\n";
        Write(run);
        run.assign(1, '(');
    };
    const Spacing spacing = CurrentSpacing();
    float sum = 0;
    bool shown = false;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = NextChar(text, pos);
        PdfUnicodeFonts::Glyph& glyph = fonts_.GlyphOf(c);
        sum = sum + Advance(glyph, c, pos == text.size(), spacing);
        if (sum > width)
            break;
        if (glyph.Pdf == nullptr)
            fonts_.Prepare(glyph, c);
        if (glyph.Pdf != font_) {
            flush();
            SelectEmbedded(*glyph.Pdf);
        }
        AppendCid(run, glyph.Cid);
        shown = true;
        if (glyph.Missing)
            ++missingShown_;
    }
    if (!shown) {
        Write("() Tj\n");
        return;
    }
    flush();
}

// Without word wrap, the steps of WrapTextInRect come down to this: lines
// end at CR LF, each is cut at the width, and a text ending in CR LF shows its
// last line with the CR LF. No word needs measuring.
void PdfUtf8Text::ShowLines(TPdfRectangle rect, std::string_view text)
{
    const float width = rect.Right - rect.Left;
    const float leading = canvas_.TextState().Leading();
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string_view::npos || end + 2 == text.size()) {
            if (start < text.size())
                ShowFittingText(text.substr(start), width);
            return;
        }
        if (end > start)
            ShowFittingText(text.substr(start, end - start), width);
        Write("T*\n");
        rect.Top = rect.Top - leading;
        if (static_cast<double>(rect.Bottom) + fontSize_ > rect.Top)
            return;
        start = end + 2;
    }
}

// The same lines as TPdfCanvas::WrapTextInRect, measured in the embedded fonts.
void PdfUtf8Text::WrapTextInRect(TPdfRectangle rect, std::string_view text, bool wordWrap)
{
    const TPdfCanvasAttribute& state = canvas_.TextState();
    const auto y0 = static_cast<float>(rect.Top - fontSize_ * 0.85);
    const float width = rect.Right - rect.Left;

    canvas_.CheckCanBeginTextObject("WrapTextInRect");
    Write("BT\n" + FormatReal(rect.Left) + " " + FormatReal(y0) + " Td\n");
    if (!wordWrap) {
        ShowLines(rect, text);
        Write("ET\n");
        return;
    }
    WrapLines(
        rect, text, true, {fontSize_, state.Leading(), state.WordSpace(), state.CharSpace()},
        [this](std::string_view word) { return MeasureWidth(word); },
        [this, width](std::string_view line) { ShowFittingText(line, width); },
        [this] { Write("T*\n"); });
    Write("ET\n");
}

} // namespace quillrow::pdf
