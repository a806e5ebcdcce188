// Text laid into random rectangles with random fonts and spacings: no crash,
// no read past the text, one well-formed text object starting at the first
// baseline and showing exactly what a plain model of the layout rules shows,
// line by line, and a refused rectangle leaves the page as it was.

#include "ContentCheck.h"
#include "FuzzInput.h"
#include "pdf/PdfDoc.h"
#include "pdf/PdfExceptions.h"
#include "pdf/PdfText.h"
#include "pdf/canvas/PdfCanvas.h"
#include "pdf/fonts/PdfFontRegistry.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace quillrow::pdf;
using quillrow::fuzz::Fail;

namespace {

// Mostly page-sized values; now and then any float at all.
float Coordinate(quillrow::fuzz::FuzzInput& in, bool& wild)
{
    if (in.Pick(16) == 0) {
        wild = true;
        return in.Raw<float>();
    }
    return static_cast<float>(in.Raw<std::int16_t>()) / 16;
}

// Pieces a text is made of when the fuzzer builds it from two-byte choices:
// Latin letters, spaces, line ends and brackets, every full-width
// punctuation mark and symbol of the row 0x8140, hiragana, katakana, a few
// kanji and every half-width katakana. Random bytes seldom hit the one
// punctuation mark a rule is about, next to a Japanese character.
const std::vector<std::string>& Pieces()
{
    static const std::vector<std::string> pieces = [] {
        std::vector<std::string> list = {"a",  "Z",        "0",        " ",       "  ", ",",
                                         ".",  "(",        ")",        "\r\n",    "\r", "\n",
                                         "\t", "\x88\x9F", "\x93\xFA", "\x96\x7B"};
        const auto addRange = [&list](int first, int last) {
            for (int code = first; code <= last; ++code)
                if ((code & 0xFF) != 0x7F)
                    list.push_back({static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)});
        };
        addRange(0x8140, 0x81AC);
        addRange(0x829F, 0x82F1);
        addRange(0x8340, 0x8396);
        for (int byte = 0xA1; byte <= 0xDF; ++byte)
            list.emplace_back(1, static_cast<char>(byte));
        return list;
    }();
    return pieces;
}

std::string TextOfPieces(quillrow::fuzz::FuzzInput& in)
{
    std::string text;
    while (!in.Empty())
        text += Pieces()[in.Raw<std::uint16_t>() % Pieces().size()];
    return text;
}

// The model's own reading of Shift-JIS: left to right, a byte 0x81-0x9F or
// 0xE0-0xFC followed by a byte other than NUL is one two-byte character;
// every other byte is a character by itself.
std::vector<std::string_view> Characters(std::string_view text)
{
    std::vector<std::string_view> chars;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
        const std::size_t size = lead && i + 1 < text.size() && text[i + 1] != '\0' ? 2 : 1;
        chars.push_back(text.substr(i, size));
        i += size;
    }
    return chars;
}

// Japanese is written without spaces: a two-byte character or a half-width
// katakana (0xA1-0xDF) may have a line break on either side of it.
bool IsJapanese(std::string_view c)
{
    const auto byte = static_cast<unsigned char>(c[0]);
    return c.size() == 2 || (byte >= 0xA1 && byte <= 0xDF);
}

// The line-start and line-end rules of Japanese typesetting, as the
// characters themselves (with their half-width forms), read into Shift-JIS.
struct LineRules {
    std::vector<std::string> NoLineStart;
    std::vector<std::string> NoLineEnd;
};

std::vector<std::string> ShiftJisCharacters(std::string_view utf8)
{
    const std::string text = quillrow::platform::Utf8ToCp932(utf8);
    std::vector<std::string> chars;
    for (const std::string_view c : Characters(text))
        chars.emplace_back(c);
    return chars;
}

const LineRules& Rules()
{
    static const LineRules rules{
        ShiftJisCharacters("、。，．）」』】〕・ー"
                           "ぁぃぅぇぉっゃゅょァィゥェォッャュョ"
                           ",.)｡｣､･ｰｧｨｩｪｫｯｬｭｮ"),
        ShiftJisCharacters("（「『【〔(｢"),
    };
    return rules;
}

bool IsIn(std::string_view c, const std::vector<std::string>& set)
{
    return std::find(set.begin(), set.end(), c) != set.end();
}

// Words as the layout takes them: a word ends after a space, after the LF of
// a CR LF, at the end of the text, and between two characters of which one
// is Japanese, unless the second must not begin a line or the first must not
// end one. A space, CR or LF never begins a word after a Japanese character.
std::vector<std::string_view> Words(std::string_view text)
{
    const std::vector<std::string_view> chars = Characters(text);
    std::vector<std::string_view> words;
    std::size_t start = 0; // byte offset of the word being collected
    for (std::size_t k = 0; k < chars.size(); ++k) {
        const std::string_view c = chars[k];
        const std::size_t end = static_cast<std::size_t>(c.data() - text.data()) + c.size();
        bool ends =
            k + 1 == chars.size() || c == " " || (c == "\n" && end >= 2 && text[end - 2] == '\r');
        if (!ends) {
            const std::string_view n = chars[k + 1];
            ends = (IsJapanese(c) || IsJapanese(n)) && n != " " && n != "\r" && n != "\n" &&
                   !IsIn(n, Rules().NoLineStart) && !IsIn(c, Rules().NoLineEnd);
        }
        if (ends) {
            words.push_back(text.substr(start, end - start));
            start = end;
        }
    }
    return words;
}

// A word too wide for any line, when it would begin one, gives up its
// longest head whose bytes all fit the width as the word is measured (so a
// trail byte 0x20 takes the word spacing it takes inside the word) and that
// ends next to a Japanese character (any such place, as a last resort); the
// rest of the word follows as a word of its own. 0 keeps the word whole, to
// be cut.
std::size_t SplitHead(TPdfCanvas& canvas, std::string_view word, float width)
{
    const auto fitting = static_cast<std::size_t>(canvas.CountFittingChars(word, width));
    const std::vector<std::string_view> chars = Characters(word);
    std::size_t best = 0;
    std::size_t end = 0;
    for (std::size_t k = 0; k + 1 < chars.size(); ++k) {
        end += chars[k].size();
        if (end <= fitting && (IsJapanese(chars[k]) || IsJapanese(chars[k + 1])))
            best = end;
    }
    return best;
}

// The layout rules written out plainly: words go onto a line until CR LF
// ends it or, with wordWrap, the next word would pass the right edge; a word
// takes its width as shown plus the character spacing after its last
// character, and the word spacing after a trailing space; each line is
// shown cut to the width; a line whose top, one leading lower, is less than
// a font size above the bottom ends the text, but the first line is always
// shown. The strings shown on each line, as ShownLines reads them.
std::vector<std::string> ModelLines(TPdfCanvas& canvas, const TPdfRectangle& box,
                                    std::string_view text, bool wordWrap)
{
    const TPdfCanvasAttribute& state = canvas.TextState();
    const float width = box.Right - box.Left;
    const auto fit = [&](const std::string& line) {
        return line.substr(0, static_cast<std::size_t>(canvas.CountFittingChars(line, width)));
    };
    const auto extent = [&](std::string_view word) {
        return canvas.MeasureWidth(word) + state.CharSpace();
    };
    std::vector<std::string_view> words = Words(text);
    std::vector<std::string> lines(1);
    std::string line;
    float x = box.Left;
    float top = box.Top;
    bool first = true;
    for (std::size_t k = 0; k < words.size(); ++k) {
        std::string_view word = words[k];
        float w = extent(word);
        const bool lineEnd = line.size() >= 2 && line.ends_with("\r\n");
        if (lineEnd)
            line.resize(line.size() - 2);
        bool startsLine = first;
        if (!first && ((wordWrap && static_cast<double>(x) + w > box.Right) || lineEnd)) {
            if (!line.empty())
                lines.back() = fit(line);
            line.clear();
            lines.emplace_back();
            top = top - state.Leading();
            if (static_cast<double>(box.Bottom) + state.FontSize() > top)
                return lines;
            x = box.Left;
            startsLine = true;
        }
        if (wordWrap && startsLine && w > width) {
            const std::size_t head = SplitHead(canvas, word, width);
            if (head > 0) {
                words.insert(words.begin() + static_cast<std::ptrdiff_t>(k) + 1, word.substr(head));
                word = word.substr(0, head);
                w = extent(word);
            }
        }
        first = false;
        x = x + w;
        if (word.ends_with(' '))
            x = x + state.WordSpace();
        line += word;
    }
    if (!line.empty())
        lines.back() = fit(line);
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    quillrow::fuzz::FuzzInput in(data, size);
    const auto fonts = RegisteredFonts();
    const std::string font(
        fonts[static_cast<std::size_t>(in.Pick(static_cast<int>(fonts.size())))].Name);
    const float fontSize = static_cast<float>(in.Raw<std::uint16_t>() % 3001) / 10;
    const float charSpace = static_cast<float>(in.Raw<std::uint16_t>() % 3301) / 10 - 30;
    const float wordSpace = static_cast<float>(in.Raw<std::uint16_t>()) / 64;
    const float leading = static_cast<float>(in.Raw<std::uint16_t>() % 3001) / 10;
    const auto scaling = static_cast<std::uint16_t>(10 + in.Raw<std::uint16_t>() % 291);
    bool wild = false;
    TPdfRectangle rect{};
    rect.Left = Coordinate(in, wild);
    rect.Top = Coordinate(in, wild);
    rect.Right = Coordinate(in, wild);
    rect.Bottom = Coordinate(in, wild);
    const std::uint8_t flags = in.Byte();
    const bool wordWrap = flags & 1;
    // The text in a buffer of exactly its size: the rest of the input as it
    // is, or read as a list of Japanese and Latin pieces.
    const std::string pieces = flags & 2 ? TextOfPieces(in) : std::string(in.Rest());
    const auto buffer = std::make_unique<char[]>(pieces.size() + 1);
    std::memcpy(buffer.get(), pieces.data(), pieces.size());
    const std::string_view text(buffer.get(), pieces.size());

    TPdfDoc doc;
    doc.NewDoc();
    doc.AddPage();
    TPdfCanvas& canvas = doc.GetCanvas();
    canvas.SelectFont(font, fontSize);
    canvas.SetCharSpacing(charSpace);
    canvas.SetWordSpacing(wordSpace);
    canvas.SetTextLeading(leading);
    canvas.TextState().SetHorizontalScaling(scaling);
    const std::size_t before = canvas.ContentStream()->Stream().Data().size();
    try {
        canvas.WrapTextInRect(rect, text, wordWrap);
    } catch (const EPdfInvalidValue&) {
        // A coordinate that is not a finite number cannot be written.
        if (!wild)
            Fail("a page-sized rectangle was refused");
        if (canvas.ContentStream()->Stream().Data().size() != before)
            Fail("a refused rectangle left bytes in the page");
        return 0;
    }
    const std::string content = canvas.ContentStream()->Stream().Data().substr(before);
    const bool strict = !wild || (std::fabs(rect.Left) < 1e9f && std::fabs(rect.Top) < 1e9f);
    const std::vector<std::string> shown = quillrow::fuzz::ShownLines(content, strict);
    const std::vector<std::string> expected = ModelLines(canvas, rect, text, wordWrap);
    if (shown != expected) {
        std::size_t k = 0;
        while (k < shown.size() && k < expected.size() && shown[k] == expected[k])
            ++k;
        Fail("the lines shown differ from the layout rules from line " + std::to_string(k + 1) +
             " (" + std::to_string(shown.size()) + " lines shown, " +
             std::to_string(expected.size()) + " by the rules)");
    }
    if (strict) {
        const auto y0 = static_cast<float>(rect.Top - canvas.TextState().FontSize() * 0.85);
        if (!content.starts_with("BT\n" + FormatReal(rect.Left) + " " + FormatReal(y0) + " Td\n"))
            Fail("the text object does not start at the rectangle's first baseline");
    }
    return 0;
}
