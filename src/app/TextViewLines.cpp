/*
 * Converts between a QPlainTextEdit's document and lines of encoded bytes. Text goes in by two
 * routes: ReplaceDocument swaps in a whole new document, while a cursor insert extends one that
 * already holds text; AppendTextViewText picks between them, and ListingTextView sends the lines
 * of a run through it. Counting and appending share EndsWithEmptyBlock, so they agree on what a
 * trailing line break means.
 */
#include "app/TextViewLines.h"

#include "app/CodeText.h"
#include "listing/LineList.h"
#include "platform/CodePage.h"

#include <QLabel>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace quillrow::app {
namespace {

// A block's length includes its separator, so an empty block has length 1. The text "a\nb\n" makes
// three blocks, the last of them empty.
bool EndsWithEmptyBlock(const QTextDocument& document)
{
    return document.lastBlock().length() <= 1;
}

// Builds the new document without a layout and gives it one afterwards:
// laying out a few hundred thousand lines once is far cheaper than keeping
// the layout up to date through every inserted line.
void ReplaceDocument(QPlainTextEdit& view, const QString& text)
{
    QTextDocument* old = view.document();
    auto* document = new QTextDocument(&view);
    document->setDefaultFont(old->defaultFont());
    document->setDefaultTextOption(old->defaultTextOption());
    document->setDocumentMargin(old->documentMargin());
    // With undo off the fill is not recorded, so the new document starts without undo steps.
    document->setUndoRedoEnabled(false);
    document->setPlainText(text);
    document->setUndoRedoEnabled(true);
    document->setModified(false);
    // QPlainTextEdit accepts only a document with this layout class, so it must be set before
    // setDocument().
    document->setDocumentLayout(new QPlainTextDocumentLayout(document));
    // The text view deletes the document it made itself; one made here is ours.
    const bool ours = old->parent() == &view;
    // The view has to let go of the old document before that one is deleted.
    view.setDocument(document);
    if (ours)
        delete old;
}

QString JoinLines(const std::vector<std::string>& lines, listing::ListEncoding encoding)
{
    std::string joined;
    std::size_t bytes = 0;
    for (const auto& line : lines)
        bytes += line.size() + 1;
    joined.reserve(bytes);
    for (const auto& line : lines) {
        joined.append(line);
        joined.push_back('\n');
    }
    return FromListText(joined, encoding);
}

} // namespace

std::size_t TextViewLineCount(const QPlainTextEdit& view)
{
    const QTextDocument& document = *view.document();
    const int blocks = document.blockCount();
    // An empty view still has one block, which gives 0; "a\nb" has two and its last is not empty,
    // which gives 2.
    return static_cast<std::size_t>(EndsWithEmptyBlock(document) ? blocks - 1 : blocks);
}

std::vector<std::string> TextViewLines(const QPlainTextEdit& view, listing::ListEncoding encoding)
{
    const std::string text = ToListText(view.toPlainText(), encoding);
    std::vector<std::string> lines;
    lines.reserve(TextViewLineCount(view));
    std::size_t start = 0;
    while (start < text.size()) {
        // Searching bytes is sound in both encodings, as 0x0A is never part of a multi-byte
        // character. Empty lines are kept and a last line needs no '\n': "a\n\nb" gives "a", ""
        // and "b".
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.emplace_back(text, start, end - start);
        start = end + 1;
    }
    return lines;
}

void SetTextViewLines(QPlainTextEdit& view, const std::vector<std::string>& lines,
                      listing::ListEncoding encoding)
{
    ReplaceDocument(view, JoinLines(lines, encoding));
}

void AppendTextViewText(QPlainTextEdit& view, const QString& text)
{
    QTextDocument& document = *view.document();
    // Read first, because ReplaceDocument clears the mark and insertText sets it.
    const bool modified = document.isModified();
    if (document.isEmpty()) {
        ReplaceDocument(view, text);
    } else {
        // Programmatic lines are no step the user could undo.
        document.setUndoRedoEnabled(false);
        QTextCursor cursor(&document);
        cursor.movePosition(QTextCursor::End);
        // An unfinished last line is closed first: "a" followed by "b\n" becomes "a\nb\n", not
        // "ab\n".
        cursor.insertText(EndsWithEmptyBlock(document) ? text : QLatin1Char('\n') + text);
        document.setUndoRedoEnabled(true);
    }
    // Asks the view again, since ReplaceDocument may have deleted the document that the reference
    // above names.
    view.document()->setModified(modified);
}

ListingTextView::ListingTextView(QPlainTextEdit& view, QLabel& fileCount, QLabel& folderCount)
    : view_(view),
      fileCount_(fileCount),
      folderCount_(folderCount)
{
}

// A new run starts from an empty, unmodified view.
void ListingTextView::Clear()
{
    view_.clear();
    view_.document()->setModified(false);
}

void ListingTextView::AppendLine(std::string_view line)
{
    AppendTextViewText(view_, FromListText(line, encoding_) + QLatin1Char('\n'));
}

// Joins the batch so that it is decoded and inserted once instead of line by line.
void ListingTextView::AppendLines(const listing::LineList& lines)
{
    std::string joined;
    joined.reserve(lines.ByteCount() + lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        joined.append(lines[i]);
        joined.push_back('\n');
    }
    AppendTextViewText(view_, FromListText(joined, encoding_));
}

std::size_t ListingTextView::LineCount() const
{
    return TextViewLineCount(view_);
}

void ListingTextView::ClearModified()
{
    view_.document()->setModified(false);
}

void ListingTextView::SetFileCountText(std::string_view text)
{
    fileCount_.setText(FromCp932(text));
}

void ListingTextView::SetFolderCountText(std::string_view text)
{
    folderCount_.setText(FromCp932(text));
}

} // namespace quillrow::app
