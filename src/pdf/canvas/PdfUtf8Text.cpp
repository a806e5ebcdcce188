/*
 * Shows and measures UTF-8 text on a canvas in embedded fonts chosen character by character.
 * NextUtf8Char turns the bytes into code points, the font set gives each one a glyph, a font and a
 * code, and ShowText gathers the codes into hex strings, switching fonts through SelectEmbedded
 * where needed. The size comes from this object, while spacing and leading are read from the
 * canvas's text state. Selecting an embedded font clears the canvas's own, which must be set again
 * before the canvas measures text in it.
 */
#include "pdf/canvas/PdfUtf8Text.h"

#include "pdf/PdfDoc.h"
#include "pdf/canvas/PdfCanvas.h"
#include "pdf/fonts/PdfEmbeddedFont.h"
#include "pdf/fonts/PdfUnicodeFonts.h"

namespace quillrow::pdf {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Most significant digit first: 0x41 gives 0041. Bits above the low 16 are dropped.
void AppendHex4(std::string& out, unsigned value)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4)
        out.push_back(kDigits[(value >> shift) & 0xF]);
}

bool EndsWith(std::string_view text, std::string_view tail)
{
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

} // namespace

// pos must lie inside the text. Each call moves it on by at least one byte, so loops over
// malformed input still end.
char32_t NextUtf8Char(std::string_view text, std::size_t& pos)
{
    const auto b0 = static_cast<unsigned char>(text[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    std::size_t length = 0;
    char32_t c = 0;
    // Limits for the second byte only: they shut out overlong forms after E0 and F0, surrogates
    // after ED and values above U+10FFFF after F4.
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
        // Only the lead byte is consumed, so the byte that failed is decoded afresh: E2 41 42
        // gives U+FFFD, then A and B.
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

// As the canvas counts a byte: the width at the size, the character spacing
// after every character that has a width, the word spacing after a space
// that is not the last character.
float PdfUtf8Text::CharAdvance(char32_t c, bool last)
{
    const TPdfCanvasAttribute& state = canvas_.TextState();
    // Glyph widths are in thousandths of the size: 500 at size 12 advances 6.
    const float w = static_cast<float>(fonts_.GlyphOf(c).Width) * fontSize_ / 1000;
    float e = w > 0 ? w + state.CharSpace() : 0;
    if (c == U' ' && state.WordSpace() > 0 && !last)
        e = e + state.WordSpace();
    return e;
}

float PdfUtf8Text::MeasureWidth(std::string_view text)
{
    float sum = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = NextUtf8Char(text, pos);
        sum = sum + CharAdvance(c, pos == text.size());
    }
    return sum - canvas_.TextState().CharSpace();
}

std::size_t PdfUtf8Text::CountFittingBytes(std::string_view text, float width)
{
    float sum = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const char32_t c = NextUtf8Char(text, pos);
        sum = sum + CharAdvance(c, pos == text.size());
        // The spacing after the character counts here: two glyphs 6 wide with spacing 1 need 14,
        // though MeasureWidth gives 13.
        if (sum > width)
            return start;
    }
    return text.size();
}

void PdfUtf8Text::SelectEmbedded(PdfEmbeddedFont& font)
{
    TPdfDictionary& page = canvas_.GetPage();
    // The page is compared too, because a new page needs its own resource entry and font operator.
    if (&font == font_ && &page == page_)
        return;
    TPdfDictionary* resources = TPdfDoc::GetPageResource(page, "Font");
    if (resources != nullptr && resources->ValueByName(font.ResourceName()) == nullptr)
        resources->AddItem(font.ResourceName(), font.Data());
    canvas_.WriteFontOperator("/" + font.ResourceName(), fontSize_);
    // The canvas's own fonts must write their operator again when chosen next.
    canvas_.TextState().SetFont(nullptr);
    font_ = &font;
    page_ = &page;
}

void PdfUtf8Text::ShowText(std::string_view text)
{
    std::string run;
    const auto flush = [this, &run] {
        if (run.empty())
            return;
        canvas_.WriteContent("<" + run + "> Tj\n");
        run.clear();
    };
    if (text.empty()) {
        canvas_.WriteContent("<> Tj\n");
        return;
    }
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = NextUtf8Char(text, pos);
        const PdfUnicodeFonts::Glyph& glyph = fonts_.GlyphOf(c);
        PdfEmbeddedFont& font = fonts_.FontFor(glyph);
        // Pending codes belong to the font in force, so they are written before it changes.
        if (&font != font_ || &canvas_.GetPage() != page_) {
            flush();
            SelectEmbedded(font);
        }
        AppendHex4(run, fonts_.CodeFor(glyph, c));
        if (glyph.Missing)
            ++missingShown_;
    }
    flush();
}

// The same steps as TPdfCanvas::WrapTextInRect, measured in the embedded fonts.
void PdfUtf8Text::WrapTextInRect(TPdfRectangle rect, std::string_view text, bool wordWrap)
{
    const TPdfCanvasAttribute& state = canvas_.TextState();
    const auto y0 = static_cast<float>(rect.Top - fontSize_ * 0.85);
    const float width = rect.Right - rect.Left;
    // MeasureWidth leaves out the word spacing of a last space; it is added here because another
    // word may follow.
    const auto advance = [&state](float x, std::string_view word, float w) {
        x = x + w;
        if (EndsWith(word, " "))
            x = x + state.WordSpace();
        return x;
    };
    const auto showFitting = [this, width](std::string_view line) {
        ShowText(line.substr(0, CountFittingBytes(line, width)));
    };

    canvas_.BeginTextObject();
    canvas_.MoveTextPosition(rect.Left, y0);
    int position = 1;
    std::string_view line = TPdfCanvas::TakeWord(text, position);
    float x = advance(rect.Left, line, MeasureWidth(line));
    while (position <= static_cast<int>(text.size())) {
        bool lineEnd = false;
        if (EndsWith(line, "\r\n")) {
            line.remove_suffix(2);
            lineEnd = true;
        }
        const std::string_view word = TPdfCanvas::TakeWord(text, position);
        const float w = MeasureWidth(word);
        if ((wordWrap && static_cast<double>(x) + w > rect.Right) || lineEnd) {
            if (!line.empty())
                showFitting(line);
            line = {};
            canvas_.NextTextLine();
            rect.Top = rect.Top - state.Leading();
            // Stops when a line of this size no longer fits: with Bottom 100 and size 10, once Top
            // is under 110. The line is already empty, so nothing more is shown.
            if (static_cast<double>(rect.Bottom) + fontSize_ > rect.Top)
                break;
            x = rect.Left;
        }
        x = advance(x, word, w);
        // Works because TakeWord returns adjacent slices, and a line that lost its CR LF has been
        // emptied by now.
        line = line.empty() ? word : std::string_view(line.data(), line.size() + word.size());
    }
    if (!line.empty())
        showFitting(line);
    canvas_.EndTextObject();
}

} // namespace quillrow::pdf
