/*
 * Turns the lines of a list into printable rows, one at a time. Next loads a line when it needs
 * one, which converts it and, with wrapping, splits it by Cut; then it hands out the rows and
 * moves on to the next line. The position is a line and a row in it, and Seek can set both, so a
 * caller can count the pages first and then read again from any page start. All measuring and
 * stepping over characters goes through the writer, which keeps the breaks in line with what is
 * printed.
 */
#include "export/RowReader.h"

#include "platform/CodePage.h"

#include <algorithm>

namespace quillrow::exporter {
namespace {

// Japanese line-breaking rules, kept simple: what may not start a row and
// what may not end one.
constexpr std::string_view kNoStart[] = {
    "、", "。", "，", "．", "・", "：", "；", "？", "！", "ー", "）", "」", "』", "】",
    "〕", "〉", "》", "］", "｝", "’",  "”",  "ゝ", "ゞ", "ヽ", "ヾ", "々", "ぁ", "ぃ",
    "ぅ", "ぇ", "ぉ", "っ", "ゃ", "ゅ", "ょ", "ゎ", "ァ", "ィ", "ゥ", "ェ", "ォ", "ッ",
    "ャ", "ュ", "ョ", "ヮ", "ヵ", "ヶ", "ｧ",  "ｨ",  "ｩ",  "ｪ",  "ｫ",  "ｬ",  "ｭ",  "ｮ",
    "ｯ",  "ｰ",  "､",  "｡",  "｣",  ")",  "]",  "}",  ",",  ".",  ":",  ";",  "?",  "!"};
constexpr std::string_view kNoEnd[] = {"（", "「", "『", "【", "〔", "〈", "《", "［",
                                       "｛", "‘",  "“",  "｢",  "(",  "[",  "{"};

constexpr std::string_view kIndent = "　"; // U+3000

} // namespace

RowReader::RowReader(const LineSource& lines, PageWriter& writer, bool toUtf8, bool wrap,
                     float width)
    : lines_(lines),
      writer_(writer),
      toUtf8_(toUtf8),
      wrap_(wrap),
      width_(width)
{
    if (!wrap_)
        return;
    // Sized once from the line count, so the source must not gain lines while the reader is in
    // use.
    fitsOneRow_.resize(lines_.Count());
    indent_ = writer_.FromUtf8(kIndent);
    indentWidth_ = writer_.Measure(indent_);
    // The marks are converted once to the writer's encoding, so that NoStart and NoEnd can compare
    // plain bytes.
    for (const auto c : kNoStart)
        noStart_.push_back(writer_.FromUtf8(c));
    for (const auto c : kNoEnd)
        noEnd_.push_back(writer_.FromUtf8(c));
}

void RowReader::Seek(std::size_t line, std::size_t row)
{
    line_ = line;
    next_ = row;
    // Forces a reload even for the same line, because Next has emptied the rows it already gave
    // out. A row past the line's last one is allowed: Next then goes on to the following line.
    loaded_ = false;
}

void RowReader::Load()
{
    std::string_view line = lines_.Line(line_);
    std::string converted;
    if (toUtf8_) {
        converted = platform::Cp932ToUtf8(line);
        // The view now points into the local string, so the rows must be copied out of it before
        // this method returns.
        line = converted;
    }
    rows_.resize(1);
    if (!wrap_) {
        rows_[0].assign(line);
        return;
    }
    Split(line);
}

bool RowReader::Next(std::string& row)
{
    for (;;) {
        if (line_ >= lines_.Count())
            return false;
        if (!loaded_) {
            Load();
            loaded_ = true;
        }
        if (next_ < rows_.size()) {
            // Swapping avoids a copy and passes the caller's old buffer back for reuse. After a
            // line's last row, Line still names that line and RowInLine equals its number of rows.
            row.swap(rows_[next_++]);
            return true;
        }
        ++line_;
        next_ = 0;
        loaded_ = false;
    }
}

bool RowReader::NoStart(std::string_view text, std::size_t pos) const
{
    const std::string_view c = text.substr(pos, writer_.CharEnd(text, pos) - pos);
    return std::find(noStart_.begin(), noStart_.end(), c) != noStart_.end();
}

bool RowReader::NoEnd(std::string_view text, std::size_t pos) const
{
    const std::string_view c = text.substr(pos, writer_.CharEnd(text, pos) - pos);
    return std::find(noEnd_.begin(), noEnd_.end(), c) != noEnd_.end();
}

// How many leading bytes of text go into a row of the given room: whole
// characters, at least one, moved back (at most a few characters) so that
// the next row does not start with a closing mark nor this one end with an
// opening one.
std::size_t RowReader::Cut(std::string_view text, float room) const
{
    std::vector<std::size_t> ends; // ends of the characters that fit
    float sum = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t end = writer_.CharEnd(text, pos);
        sum += writer_.Measure(text.substr(pos, end - pos));
        if (sum > room)
            break;
        ends.push_back(end);
        pos = end;
    }
    // The sum of single characters may round differently from the row's width.
    while (ends.size() > 1 && writer_.Measure(text.substr(0, ends.back())) > room)
        ends.pop_back();
    // A character wider than the room still gets a row of its own; otherwise Split would never get
    // past it.
    if (ends.empty())
        return writer_.CharEnd(text, 0);
    // The rest of the line fits. Past this point a next character exists, which NoStart needs.
    if (ends.back() == text.size())
        return text.size();
    std::size_t keep = ends.size();
    // If four characters fit and the fifth is a closing bracket, the cut moves back to three, and
    // the fourth goes to the next row together with the bracket.
    for (int tries = 0; tries < 3 && keep > 1; ++tries) {
        const std::size_t cut = ends[keep - 1];
        const std::size_t lastStart = keep >= 2 ? ends[keep - 2] : 0;
        if (!NoStart(text, cut) && !NoEnd(text, lastStart))
            break;
        --keep;
    }
    const std::size_t cut = ends[keep - 1];
    if (NoStart(text, cut) || NoEnd(text, keep >= 2 ? ends[keep - 2] : 0))
        return ends.back(); // no better place near: break where it fits
    return cut;
}

void RowReader::Split(std::string_view line)
{
    // A line known to fit skips the measuring, which is the slow part when the list is read a
    // second time for printing.
    if (fitsOneRow_[line_] || writer_.Measure(line) <= width_) {
        fitsOneRow_[line_] = true;
        rows_[0].assign(line);
        return;
    }
    std::size_t used = 0;
    for (std::size_t row = 0; used < line.size() || row == 0; ++row) {
        // Continuation rows give up the width of their indent: with 530 points and an indent of
        // 12, they have 518 for text.
        const float room = row == 0 ? width_ : width_ - indentWidth_;
        const std::size_t take = Cut(line.substr(used), room);
        if (rows_.size() <= row)
            rows_.emplace_back();
        rows_[row] = row == 0 ? std::string() : indent_;
        rows_[row].append(line.substr(used, take));
        used += take;
        rows_.resize(row + 1);
        if (used >= line.size())
            break;
    }
}

std::vector<PageStart> PageStarts(RowReader& reader, std::size_t linesPerPage)
{
    std::vector<PageStart> starts{{0, 0}};
    reader.Seek(0, 0);
    std::string row;
    for (std::size_t rows = 0;; ++rows) {
        const PageStart here{reader.Line(), reader.RowInLine()};
        if (!reader.Next(row))
            break;
        // Noted only once a row has been read, so a list that exactly fills its pages gets no
        // empty page at the end.
        if (rows > 0 && rows % linesPerPage == 0)
            starts.push_back(here);
    }
    return starts;
}

} // namespace quillrow::exporter
