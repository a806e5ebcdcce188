#include "pdf/embedded/EmbeddedFontFace.h"

#include "pdf/PdfDoc.h"
#include "pdf/PdfText.h"
#include "pdf/canvas/PdfCanvas.h"
#include "pdf/embedded/PdfEmbeddedFont.h"

#include <cstdint>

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

EmbeddedFontFace::EmbeddedFontFace(PdfUnicodeFonts& fonts, float fontSize, float charSpace,
                                   float wordSpace)
    : fonts_(fonts),
      fontSize_(fontSize),
      charSpace_(charSpace),
      wordSpace_(wordSpace)
{
}

// Neighbouring characters mostly have the same width (a line of kana, of
// digits): the last width is kept and only a new one costs a division.
float EmbeddedFontFace::WidthAtSize(std::uint16_t width) const
{
    if (width != lastWidth_) {
        lastWidth_ = width;
        lastWidthAtSize_ = static_cast<float>(width) * fontSize_ / 1000;
    }
    return lastWidthAtSize_;
}

// As a registry face counts a byte: the width at the size, the character
// spacing after every character that has a width, the word spacing after a
// space that is not the last character.
float EmbeddedFontFace::Advance(const PdfUnicodeFonts::Glyph& glyph, char32_t c, bool last,
                                Spacing spacing) const
{
    const float w = WidthAtSize(glyph.Width);
    float e = w > 0 ? w + spacing.CharSpace : 0;
    if (c == U' ' && spacing.WordSpace > 0 && !last)
        e = e + spacing.WordSpace;
    return e;
}

float EmbeddedFontFace::MeasureWidth(std::string_view text) const
{
    const Spacing spacing{charSpace_, wordSpace_};
    float sum = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = NextChar(text, pos);
        sum = sum + Advance(fonts_.GlyphOf(c), c, pos == text.size(), spacing);
    }
    return sum - spacing.CharSpace;
}

std::size_t EmbeddedFontFace::CountFittingBytes(std::string_view text, float width) const
{
    const Spacing spacing{charSpace_, wordSpace_};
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

std::size_t EmbeddedFontFace::CharLength(std::string_view text, std::size_t position) const
{
    std::size_t end = position;
    NextChar(text, end);
    return end - position;
}

void EmbeddedFontFace::SelectEmbedded(TPdfCanvas& canvas, PdfEmbeddedFont& font)
{
    TPdfDictionary& page = canvas.GetPage();
    if (&font == font_ && &page == page_)
        return;
    TPdfDictionary* resources = TPdfDoc::GetPageResource(page, "Font");
    if (resources != nullptr && resources->ValueByName(font.ResourceName()) == nullptr)
        resources->AddItem(font.ResourceName(), font.Data());
    canvas.WriteContent("/" + font.ResourceName() + " " + FormatReal(fontSize_) + " Tf\n");
    // The canvas's own fonts must write their operator again when chosen next.
    canvas.TextState().SetFont(nullptr);
    font_ = &font;
    page_ = &page;
}

// Shows the characters of the text that fit in width, counted as
// CountFittingBytes counts them, in one pass.
void EmbeddedFontFace::ShowFittingText(TPdfCanvas& canvas, std::string_view text, float width)
{
    // On a new page, or after the canvas chose a font of its own, the
    // embedded font must be chosen again.
    if (&canvas.GetPage() != page_ || canvas.TextState().Font() != nullptr)
        font_ = nullptr;
    std::string& run = run_;
    run.assign(1, '(');
    const auto flush = [&canvas, &run] {
        if (run.size() == 1)
            return;
        run += ") Tj\n";
        canvas.WriteContent(run);
        run.assign(1, '(');
    };
    const Spacing spacing{charSpace_, wordSpace_};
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
            SelectEmbedded(canvas, *glyph.Pdf);
        }
        AppendCid(run, glyph.Cid);
        shown = true;
        if (glyph.Missing)
            ++missingShown_;
    }
    if (!shown) {
        canvas.WriteContent("() Tj\n");
        return;
    }
    flush();
}

} // namespace quillrow::pdf
