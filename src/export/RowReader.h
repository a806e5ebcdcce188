#pragma once

// The rows a list prints as, in order: one row a line, or with wrapping a
// line that is too wide for the page goes on in continuation rows that start
// with an ideographic space. A row never ends before a character that may
// not start a line (closing brackets, 。、 and small kana) nor after one that
// may not end it (opening brackets), unless that character stands alone.

#include "export/LineSource.h"
#include "export/PageWriter.h"

#include <string>
#include <vector>

namespace quillrow::exporter {

class RowReader {
public:
    // toUtf8: the lines are code page 932 and the writer draws UTF-8.
    // width: the room for a row; with wrapping only.
    RowReader(const LineSource& lines, PageWriter& writer, bool toUtf8, bool wrap, float width);

    // Starts again at row `row` of line `line`; what was learnt about the
    // lines read so far is kept.
    void Seek(std::size_t line, std::size_t row);
    // The next row; false after the last.
    bool Next(std::string& row);
    // The line the next row comes from, and its row within that line.
    std::size_t Line() const { return line_; }
    std::size_t RowInLine() const { return next_; }

private:
    void Load();
    void Split(std::string_view line);
    std::size_t Cut(std::string_view text, float room) const;
    bool NoStart(std::string_view text, std::size_t pos) const;
    bool NoEnd(std::string_view text, std::size_t pos) const;

    const LineSource& lines_;
    PageWriter& writer_;
    bool toUtf8_;
    bool wrap_;
    float width_;
    std::string indent_;
    float indentWidth_ = 0;
    std::vector<std::string> noStart_, noEnd_; // in the writer's encoding
    // Lines measured once and found to fit in one row: read again (after
    // the pages were counted) they are not measured a second time.
    std::vector<bool> fitsOneRow_;
    std::size_t line_ = 0;
    std::vector<std::string> rows_; // of the current line
    std::size_t next_ = 0;          // into rows_
    bool loaded_ = false;
};

// Where each page starts: the line and the row within it.
struct PageStart {
    std::size_t Line = 0;
    std::size_t Row = 0;
};

// Reads every row once and notes where each page of linesPerPage rows
// starts; an empty list still has one page.
std::vector<PageStart> PageStarts(RowReader& reader, std::size_t linesPerPage);

} // namespace quillrow::exporter
