#pragma once

// The list the main window holds: its lines, the encoding they are given and
// taken in, the mark that decides whether closing asks to save, and where the
// list came from. The text itself is kept once, as UTF-8, in the text view's
// editor (a list of millions of lines would otherwise be held twice); the
// document converts lines on their way in and out and reads them a block at
// a time.
//
// A line is the text between line ends; a text that ends in a line end has no
// empty line after it, so "a\nb\n" holds two lines and an empty document none.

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

// Where a list came from: it decides the name Save proposes.
struct ListOrigin {
    enum class Kind { None, ListedFolder, LoadedFile };
    Kind From = Kind::None;
    std::string Path; // the listed folder or the loaded file, native bytes

    static ListOrigin Folder(std::string path) { return {Kind::ListedFolder, std::move(path)}; }
    static ListOrigin File(std::string path) { return {Kind::LoadedFile, std::move(path)}; }
};

// The store a document's text is kept in: UTF-8 with LF line ends. Changes
// made through it are the program's own: the user cannot undo them.
class TextBuffer {
public:
    virtual ~TextBuffer() = default;

    virtual std::string_view Bytes() const = 0;
    // Lines as the store counts them: a text ending in a line end has an
    // empty line after it, and an empty text one line.
    virtual std::size_t StoredLineCount() const = 0;
    virtual std::size_t LineStart(std::size_t line) const = 0;
    // Where the line's line end starts.
    virtual std::size_t LineEnd(std::size_t line) const = 0;

    // Between these two calls nothing is recorded for undo; the second drops
    // the undo history and, when asked, leaves room for typing after a big
    // change (the store would otherwise copy the whole text to grow at the
    // first typed character).
    virtual void BeginChange() = 0;
    virtual void EndChange(bool leaveRoomForTyping) = 0;
    virtual void RemoveAll() = 0;
    virtual void Append(std::string_view utf8) = 0;

    // Whether the user edited the text since MarkUnedited.
    virtual bool Edited() const = 0;
    virtual void MarkUnedited() = 0;
};

class ListDocument {
public:
    // The encoding starts as code page 932; the text is the buffer's.
    explicit ListDocument(TextBuffer& buffer) : buffer_(buffer) {}

    // Lines are given and taken in this encoding: code page 932 bytes, or
    // UTF-8. Changing it keeps the text as it shows.
    listing::ListEncoding Encoding() const { return encoding_; }
    void SetEncoding(listing::ListEncoding encoding) { encoding_ = encoding; }

    const ListOrigin& Origin() const { return origin_; }
    void SetOrigin(ListOrigin origin) { origin_ = std::move(origin); }

    std::size_t LineCount() const;
    std::vector<std::string> Lines() const;
    // Up to count lines from line first (counted from 0).
    std::vector<std::string> LinesAt(std::size_t first, std::size_t count) const;

    // Replaces the whole text; the modified mark is cleared and the undo
    // history dropped.
    void SetLines(const std::vector<std::string>& lines);
    void SetLines(const exporter::TextFileLines& lines);
    // The text as the view shows it (UTF-8); the same otherwise.
    void SetUtf8Text(std::string_view utf8);
    // Empties the document; the modified mark is cleared and the undo
    // history dropped.
    void Clear();

    // Appends lines at the end without touching the modified mark; no step
    // the user could undo.
    void AppendLine(std::string_view line);
    void AppendLines(const listing::LineList& lines);

    // Set by every edit of the user and by SetModified(true), cleared by
    // SetModified(false).
    bool IsModified() const;
    void SetModified(bool modified);

private:
    void SetLinesFrom(std::size_t count, const std::function<std::string_view(std::size_t)>& line);
    // Appended lines start on a line of their own, also after typed text
    // that has no line end.
    void EndLastLine();
    std::string ToStored(std::string_view lines) const;
    std::string FromStored(std::string_view utf8) const;

    TextBuffer& buffer_;
    listing::ListEncoding encoding_ = listing::ListEncoding::ShiftJis;
    ListOrigin origin_;
    bool markedModified_ = false;
};

} // namespace quillrow::app
