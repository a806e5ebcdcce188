#pragma once

// The main window's text view: an editable plain text built for very large
// lists (millions of lines). The text is held once, as UTF-8 bytes in the
// editor component's own buffer; lines given and taken here are in the list's
// encoding: code page 932 bytes unless told otherwise. A line is the text between line ends; a text
// that ends in a line end has no empty line after it, so "a\nb\n" holds two lines and an empty view
// none.

// The editor's headers use Qt's keywords, which this program leaves off.
#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qsciscintilla.h>
#undef slots
#undef signals

#include "listing/ListingOptions.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quillrow::listing {
class LineList;
}
namespace quillrow::exporter {
class TextFileLines;
}

namespace quillrow::app {

class PlainTextView : public QsciScintilla {
    Q_OBJECT
public:
    explicit PlainTextView(QWidget* parent = nullptr);

    std::size_t LineCount() const;
    std::vector<std::string> Lines() const;
    // Up to count lines from line first (counted from 0).
    std::vector<std::string> LinesAt(std::size_t first, std::size_t count) const;

    // The encoding of the lines given and taken from now on.
    void SetListEncoding(listing::ListEncoding encoding) { encoding_ = encoding; }
    listing::ListEncoding Encoding() const { return encoding_; }

    // Replaces the whole text in one operation; the modified mark is cleared
    // and the undo history dropped.
    void SetLines(const std::vector<std::string>& lines);
    void SetLines(const exporter::TextFileLines& lines);
    void SetPlainText(const QString& text);
    // Empties the view; the modified mark is cleared and the undo history dropped.
    void Clear();

    // Appends lines at the end without touching the modified mark; no step
    // the user could undo.
    void AppendLine(std::string_view line);
    void AppendLines(const listing::LineList& lines);

    // The mark that decides whether closing asks to save: set by every edit
    // of the user and by SetModified(true), cleared by SetModified(false).
    bool IsModified() const;
    void SetModified(bool modified);

    QString PlainText() const { return text(); }

    // The edit menu offered on a right click, in the desktop's language.
    QMenu* MakeContextMenu();

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // SetLines of count lines, the one at index i given by line(i) in turn.
    void SetLinesFrom(std::size_t count, const std::function<std::string_view(std::size_t)>& line);
    // Appends UTF-8 bytes as a programmatic step: no undo, mark unchanged.
    void AppendUtf8(std::string_view utf8);
    void EndLastLine();
    void LeaveRoomForTyping();
    std::string_view Bytes() const;
    std::string ToViewText(std::string_view lines) const;
    std::string FromViewText(std::string_view utf8) const;

    bool markedModified_ = false;
    listing::ListEncoding encoding_ = listing::ListEncoding::ShiftJis;
};

} // namespace quillrow::app
