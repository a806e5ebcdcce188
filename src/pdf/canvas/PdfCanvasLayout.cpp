// The canvas's text layout: words, fitting and lines laid into a rectangle.

#include "pdf/PdfText.h"
#include "pdf/canvas/PdfCanvas.h"
#include "pdf/canvas/WrapLines.h"
#include "pdf/fonts/PdfJpCMap.h"

#include <algorithm>
#include <span>

namespace quillrow::pdf {

namespace {

// One character of a Shift-JIS text: its code (a byte, or lead * 256 + trail)
// and its length in bytes. A lead byte makes a double-byte character only
// with a trail byte after it (a NUL never is one); otherwise it is a single
// byte, and not Japanese.
struct TextChar {
    int Code = 0;
    int Length = 1;
};

TextChar CharAt(std::string_view text, int position)
{
    const auto byte = static_cast<unsigned char>(text[static_cast<std::size_t>(position) - 1]);
    if (ClassifyByte(text, position + 1) != PdfByteClass::Trail)
        return {byte, 1};
    const auto trail = static_cast<unsigned char>(text[static_cast<std::size_t>(position)]);
    return {byte * 256 + trail, 2};
}

// Double-byte characters and half-width katakana are words of their own:
// Japanese is written without spaces between words.
bool IsJapaneseChar(TextChar c)
{
    return c.Length == 2 || (c.Code >= 0xA1 && c.Code <= 0xDF);
}

// Characters that must not begin a line: closing punctuation, the middle dot,
// the long vowel mark and small kana, full-width and half-width.
constexpr int kNoLineStart[] = {
    0x8141, 0x8142, 0x8143, 0x8144, 0x816A, 0x8176, 0x8178, 0x817A, 0x816C, 0x8145, 0x815B, 0x829F,
    0x82A1, 0x82A3, 0x82A5, 0x82A7, 0x82C1, 0x82E1, 0x82E3, 0x82E5, 0x8340, 0x8342, 0x8344, 0x8346,
    0x8348, 0x8362, 0x8383, 0x8385, 0x8387, ',',    '.',    ')',    0xA1,   0xA3,   0xA4,   0xA5,
    0xB0,   0xA7,   0xA8,   0xA9,   0xAA,   0xAB,   0xAF,   0xAC,   0xAD,   0xAE,
};

// Characters that must not end a line: opening brackets.
constexpr int kNoLineEnd[] = {0x8169, 0x8175, 0x8177, 0x8179, 0x816B, 0xA2, '('};

bool IsOneOf(int code, std::span<const int> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Whether a line may break between two characters. Between Latin characters
// only spaces and line ends break (handled by the caller); next to a Japanese
// character the line may break unless the next one must not begin a line or
// the current one must not end it. A space or line end always stays with the
// word before it.
bool MayBreakBetween(TextChar current, TextChar next)
{
    if (!IsJapaneseChar(current) && !IsJapaneseChar(next))
        return false;
    if (next.Code == ' ' || next.Code == '\r' || next.Code == '\n')
        return false;
    return !IsOneOf(next.Code, kNoLineStart) && !IsOneOf(current.Code, kNoLineEnd);
}

// Where a line may still break when the rules above leave a run too wide for
// any line: anywhere next to a Japanese character.
bool MayBreakAsLastResort(TextChar current, TextChar next)
{
    return IsJapaneseChar(current) || IsJapaneseChar(next);
}

} // namespace

std::size_t TPdfCanvas::RunBreak(std::string_view word, float width) const
{
    const auto fitting = static_cast<std::size_t>(CountFittingChars(word, width));
    std::size_t head = 0;
    for (std::size_t i = 0; i < word.size();) {
        const TextChar current = CharAt(word, static_cast<int>(i) + 1);
        const std::size_t end = i + static_cast<std::size_t>(current.Length);
        if (end >= word.size() || end > fitting)
            break;
        if (MayBreakAsLastResort(current, CharAt(word, static_cast<int>(end) + 1)))
            head = end;
        i = end;
    }
    return head;
}

// A word runs up to and including a space, a CR LF pair, a Japanese character
// (or a run that the line-start and line-end rules keep together) or the end
// of the text. Positions count from 1; a position before the first byte is
// taken as the first byte, so nothing is read outside the text.
std::string_view TPdfCanvas::TakeWord(std::string_view text, int& position)
{
    const auto length = static_cast<int>(text.size());
    if (position > length)
        return {};
    const int start = position < 1 ? 1 : position;
    int i = start; // first byte of the current character
    for (;;) {
        const TextChar current = CharAt(text, i);
        const int last = i + current.Length - 1;
        if (last >= length || current.Code == ' ' ||
            (current.Code == '\n' && i > 1 && text[i - 2] == '\r') ||
            MayBreakBetween(current, CharAt(text, last + 1))) {
            i = last;
            break;
        }
        i = last + 1;
    }
    position = i + 1;
    return text.substr(start - 1, i - start + 1);
}

void TPdfCanvas::ShowFittingText(std::string_view line, float width)
{
    const int count = CountFittingChars(line, width);
    ShowTextString(line.substr(0, count));
}

void TPdfCanvas::ShowAlignedLine(std::string_view line, float width, float& lineOffset)
{
    if (textAlignment_ != PdfTextAlignment::Left) {
        std::string_view shown =
            line.substr(0, static_cast<std::size_t>(CountFittingChars(line, width)));
        while (!shown.empty() &&
               (shown.back() == ' ' || shown.back() == '\r' || shown.back() == '\n'))
            shown.remove_suffix(1);
        const float room = width - MeasureWidth(shown);
        const float offset = textAlignment_ == PdfTextAlignment::Center ? room / 2 : room;
        if (offset != lineOffset)
            MoveTextPosition(offset - lineOffset, 0);
        lineOffset = offset;
    }
    ShowFittingText(line, width);
}

// One text object; each line starts at the rectangle's left edge, one leading
// below the last, and a line too wide is cut (see WrapLines for the breaks).
void TPdfCanvas::WrapTextInRect(TPdfRectangle rect, std::string_view text, bool wordWrap)
{
    const TPdfCanvasAttribute& state = *textState_;
    const auto y0 = static_cast<float>(rect.Top - state.FontSize() * 0.85);
    const float width = rect.Right - rect.Left;

    // A coordinate that cannot be written is refused before anything is, so
    // the page never holds a text object without its end.
    FormatReal(rect.Left);
    FormatReal(y0);
    BeginTextObject();
    MoveTextPosition(rect.Left, y0);
    float lineOffset = 0;
    WrapLines(
        rect, text, wordWrap,
        {state.FontSize(), state.Leading(), state.WordSpace(), state.CharSpace()},
        [this](std::string_view word) { return MeasureWidth(word); },
        [&](std::string_view line) { ShowAlignedLine(line, width, lineOffset); },
        [this] { NextTextLine(); },
        [this](std::string_view word, float room) { return RunBreak(word, room); });
    EndTextObject();
}

} // namespace quillrow::pdf
