/*
 * Keeps a list's text in a TextBuffer as UTF-8 and converts it to the list's encoding on the way
 * in and out. Reading takes a range of stored bytes, converts it and splits it into lines; writing
 * joins lines into chunks, converts them and appends them. Each change of the text runs between
 * BeginChange and EndChange and then sets the modified mark, to clear it or to restore what it
 * was.
 */
#include "app/document/ListDocument.h"

#include "export/TextLines.h"
#include "listing/LineList.h"
#include "platform/CodePage.h"

#include <algorithm>

namespace quillrow::app {
namespace {

// Texts go to the store and come back in pieces of about this size, so that
// no second copy of a whole list is ever made.
constexpr std::size_t kChunkBytes = 1 << 20;

// Cuts text at CR LF, CR or LF into lines, appended to lines. The text ends
// at a line end or is the last piece.
void SplitInto(std::string_view text, std::vector<std::string>& lines)
{
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            return;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        // A CR LF pair is one line end; without this step its LF would add an empty line.
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
}

} // namespace

std::size_t ListDocument::LineCount() const
{
    // "a\nb\n" is three stored lines and the last starts at 4, the text's size, so the count is 2.
    // An empty text has one stored line starting at 0, which gives 0.
    const std::size_t lines = buffer_.StoredLineCount();
    const bool lastEmpty = buffer_.LineStart(lines - 1) == buffer_.Bytes().size();
    return lastEmpty ? lines - 1 : lines;
}

std::vector<std::string> ListDocument::Lines() const
{
    std::vector<std::string> lines;
    lines.reserve(LineCount());
    const std::string_view text = buffer_.Bytes();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = std::min(text.size(), start + kChunkBytes);
        // The piece is stretched to just past the next LF, so neither a line nor a multi-byte
        // character is cut in two before conversion.
        if (end < text.size()) {
            const std::size_t lineEnd = text.find('\n', end);
            end = lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
        }
        SplitInto(FromStored(text.substr(start, end - start)), lines);
        start = end;
    }
    return lines;
}

std::vector<std::string> ListDocument::LinesAt(std::size_t first, std::size_t count) const
{
    std::vector<std::string> lines;
    const std::size_t total = LineCount();
    if (first >= total)
        return lines;
    const std::size_t last = std::min(total, first + count);
    // For "a\nb\n\n", LinesAt(1, 2) takes bytes 2 to 4, "b\n". The split yields only "b", and the
    // resize below adds the empty third line.
    const std::size_t from = buffer_.LineStart(first);
    const std::size_t to = buffer_.LineEnd(last - 1);
    lines.reserve(last - first);
    SplitInto(FromStored(buffer_.Bytes().substr(from, to - from)), lines);
    // Empty lines at the end of the range leave no piece to split off.
    lines.resize(last - first);
    return lines;
}

std::string ListDocument::ToStored(std::string_view lines) const
{
    if (encoding_ == listing::ListEncoding::Utf8)
        return std::string(lines);
    return platform::Cp932ToUtf8(lines);
}

std::string ListDocument::FromStored(std::string_view utf8) const
{
    if (encoding_ == listing::ListEncoding::Utf8)
        return std::string(utf8);
    return platform::Utf8ToCp932(utf8);
}

void ListDocument::EndLastLine()
{
    // Inside a change this adds at most one LF, and none to an empty text, which would otherwise
    // gain an empty first line.
    const std::string_view text = buffer_.Bytes();
    if (!text.empty() && text.back() != '\n' && text.back() != '\r')
        buffer_.Append("\n");
}

void ListDocument::SetLines(const std::vector<std::string>& lines)
{
    SetLinesFrom(lines.size(), [&lines](std::size_t i) { return std::string_view(lines[i]); });
}

void ListDocument::SetLines(const exporter::TextFileLines& lines)
{
    exporter::TextFileLines::Reader reader(lines);
    SetLinesFrom(lines.size(), [&reader](std::size_t i) { return reader.Line(i); });
}

// The view that line returns is copied into the chunk before the next call, so a reader may reuse
// its memory. Chunks are cut only after a whole line, which keeps two-byte characters together for
// ToStored.
void ListDocument::SetLinesFrom(std::size_t count,
                                const std::function<std::string_view(std::size_t)>& line)
{
    buffer_.BeginChange();
    buffer_.RemoveAll();
    std::string chunk;
    for (std::size_t i = 0; i < count; ++i) {
        chunk.append(line(i));
        chunk.push_back('\n');
        if (chunk.size() >= kChunkBytes) {
            buffer_.Append(ToStored(chunk));
            chunk.clear();
        }
    }
    // Writes the lines left after the last full chunk.
    buffer_.Append(ToStored(chunk));
    buffer_.EndChange(true);
    SetModified(false);
}

// The bytes go in unconverted, whatever the document's encoding is.
void ListDocument::SetUtf8Text(std::string_view utf8)
{
    buffer_.BeginChange();
    buffer_.RemoveAll();
    buffer_.Append(utf8);
    buffer_.EndChange(true);
    SetModified(false);
}

void ListDocument::Clear()
{
    buffer_.BeginChange();
    buffer_.RemoveAll();
    buffer_.EndChange(false);
    SetModified(false);
}

void ListDocument::AppendLine(std::string_view line)
{
    // Read before the change, as the buffer's own edit mark may be affected by the append; the old
    // state is put back at the end.
    const bool wasModified = IsModified();
    std::string stored = ToStored(line);
    stored.push_back('\n');
    buffer_.BeginChange();
    EndLastLine();
    buffer_.Append(stored);
    buffer_.EndChange(false);
    SetModified(wasModified);
}

void ListDocument::AppendLines(const listing::LineList& lines)
{
    const bool wasModified = IsModified();
    buffer_.BeginChange();
    EndLastLine();
    std::string chunk;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        chunk.append(lines[i]);
        chunk.push_back('\n');
        // The last line also flushes the chunk, so nothing remains after the loop. An empty list
        // appends no lines but still drops the undo history.
        if (chunk.size() >= kChunkBytes || i + 1 == lines.size()) {
            buffer_.Append(ToStored(chunk));
            chunk.clear();
        }
    }
    buffer_.EndChange(true);
    SetModified(wasModified);
}

bool ListDocument::IsModified() const
{
    // Two marks count: one set by the program and one the buffer keeps for typing.
    return markedModified_ || buffer_.Edited();
}

void ListDocument::SetModified(bool modified)
{
    markedModified_ = modified;
    // Setting the mark leaves the buffer alone; clearing it must reset both, or an earlier edit
    // would still report the document as modified.
    if (!modified)
        buffer_.MarkUnedited();
}

} // namespace quillrow::app
