#include "app/PlainTextView.h"

#include "export/TextLines.h"
#include "listing/LineList.h"
#include "platform/CodePage.h"

#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <algorithm>

namespace quillrow::app {
namespace {

// Texts go to the editor and come back in pieces of about this size, so that
// no second copy of a whole list is ever made.
constexpr std::size_t kChunkBytes = 1 << 20;

// The caption of an edit command as the desktop's own text views show it.
QString EditCaption(const char* source, QKeySequence::StandardKey key)
{
    QString caption = QCoreApplication::translate("QWidgetTextControl", source);
    const QString keys = QKeySequence(key).toString(QKeySequence::NativeText);
    if (!keys.isEmpty())
        caption += QLatin1Char('\t') + keys;
    return caption;
}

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
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
}

// The editor's own accessibility counts the characters from the start of the
// text on every caret move, which takes seconds on a list of millions of
// lines. The view is announced as a plain editable text instead.
QAccessibleInterface* PlainAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("quillrow::app::PlainTextView") && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::EditableText);
    return nullptr;
}

} // namespace

PlainTextView::PlainTextView(QWidget* parent) : QsciScintilla(parent)
{
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(PlainAccessible);
        return true;
    }();
    (void)accessibleInstalled;
    // Change notifications feed only the editor's accessibility, which
    // counts characters from the start of the text for each one.
    SendScintilla(SCI_SETMODEVENTMASK, 0UL);

    // A document without style bytes: a plain text needs none, and they
    // would double the memory of a big list.
    const long document = SendScintilla(SCI_CREATEDOCUMENT, 0UL, SC_DOCUMENTOPTION_STYLES_NONE);
    SendScintilla(SCI_SETDOCPOINTER, 0UL, reinterpret_cast<void*>(document));
    SendScintilla(SCI_RELEASEDOCUMENT, 0UL, reinterpret_cast<void*>(document));

    setUtf8(true);
    setEolMode(EolUnix);
    setWrapMode(WrapNone);
    for (int margin = 0; margin < 5; ++margin)
        setMarginWidth(margin, 0);
    setTabWidth(8);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1UL);
    SendScintilla(SCI_SETSCROLLWIDTH, 1UL);
    SendScintilla(SCI_SETLAYOUTCACHE, static_cast<unsigned long>(SC_CACHE_PAGE));
    SendScintilla(SCI_SETHSCROLLBAR, 1UL);
    SendScintilla(SCI_SETVSCROLLBAR, 1UL);
}

std::string_view PlainTextView::Bytes() const
{
    const auto* bytes = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    const auto length = static_cast<std::size_t>(SendScintilla(SCI_GETLENGTH));
    return bytes == nullptr ? std::string_view() : std::string_view(bytes, length);
}

std::size_t PlainTextView::LineCount() const
{
    const long lines = SendScintilla(SCI_GETLINECOUNT);
    const bool lastEmpty =
        SendScintilla(SCI_LINELENGTH, static_cast<unsigned long>(lines - 1)) == 0;
    return static_cast<std::size_t>(lastEmpty ? lines - 1 : lines);
}

std::vector<std::string> PlainTextView::Lines() const
{
    std::vector<std::string> lines;
    lines.reserve(LineCount());
    const std::string_view text = Bytes();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = std::min(text.size(), start + kChunkBytes);
        if (end < text.size()) {
            const std::size_t lineEnd = text.find('\n', end);
            end = lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
        }
        SplitInto(FromViewText(text.substr(start, end - start)), lines);
        start = end;
    }
    return lines;
}

std::vector<std::string> PlainTextView::LinesAt(std::size_t first, std::size_t count) const
{
    std::vector<std::string> lines;
    const std::size_t total = LineCount();
    if (first >= total)
        return lines;
    const std::size_t last = std::min(total, first + count);
    const std::string_view text = Bytes();
    const auto from = static_cast<std::size_t>(
        SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(first)));
    const auto to = static_cast<std::size_t>(
        SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(last - 1)));
    lines.reserve(last - first);
    SplitInto(FromViewText(text.substr(from, to - from)), lines);
    // Empty lines at the end of the range leave no piece to split off.
    lines.resize(last - first);
    return lines;
}

std::string PlainTextView::ToViewText(std::string_view lines) const
{
    if (encoding_ == listing::ListEncoding::Utf8)
        return std::string(lines);
    return platform::Cp932ToUtf8(lines);
}

std::string PlainTextView::FromViewText(std::string_view utf8) const
{
    if (encoding_ == listing::ListEncoding::Utf8)
        return std::string(utf8);
    return platform::Utf8ToCp932(utf8);
}

void PlainTextView::AppendUtf8(std::string_view utf8)
{
    SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(utf8.size()), utf8.data());
}

// Room for typing after a big load: the editor would otherwise copy the whole
// text to grow its buffer at the first typed character.
void PlainTextView::LeaveRoomForTyping()
{
    const auto length = static_cast<unsigned long>(SendScintilla(SCI_GETLENGTH));
    SendScintilla(SCI_ALLOCATE, length + kChunkBytes);
}

// The input method asks for the text around the caret; the editor answers
// with the whole paragraph, which in a list is the whole text. The line is
// enough.
QVariant PlainTextView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImSurroundingText:
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition:
    case Qt::ImTextBeforeCursor:
    case Qt::ImTextAfterCursor: break;
    default: return QsciScintilla::inputMethodQuery(query);
    }
    const auto caret = static_cast<unsigned long>(SendScintilla(SCI_GETCURRENTPOS));
    const auto line = static_cast<unsigned long>(SendScintilla(SCI_LINEFROMPOSITION, caret));
    const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, line);
    const std::string_view bytes =
        Bytes().substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
    const QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    const auto before = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(caret - start));
    switch (query) {
    case Qt::ImSurroundingText: return text;
    case Qt::ImTextBeforeCursor: return before;
    case Qt::ImTextAfterCursor: return text.mid(before.size());
    default: return static_cast<int>(before.size());
    }
}

// Appended lines start on a line of their own, also after typed text that
// has no line end.
void PlainTextView::EndLastLine()
{
    const std::string_view text = Bytes();
    if (!text.empty() && text.back() != '\n' && text.back() != '\r')
        AppendUtf8("\n");
}

void PlainTextView::SetLines(const std::vector<std::string>& lines)
{
    SetLinesFrom(lines.size(), [&lines](std::size_t i) { return std::string_view(lines[i]); });
}

void PlainTextView::SetLines(const exporter::TextFileLines& lines)
{
    exporter::TextFileLines::Reader reader(lines);
    SetLinesFrom(lines.size(), [&reader](std::size_t i) { return reader.Line(i); });
}

void PlainTextView::SetLinesFrom(std::size_t count,
                                 const std::function<std::string_view(std::size_t)>& line)
{
    Clear();
    SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);
    std::string chunk;
    for (std::size_t i = 0; i < count; ++i) {
        chunk.append(line(i));
        chunk.push_back('\n');
        if (chunk.size() >= kChunkBytes) {
            AppendUtf8(ToViewText(chunk));
            chunk.clear();
        }
    }
    AppendUtf8(ToViewText(chunk));
    LeaveRoomForTyping();
    SendScintilla(SCI_SETUNDOCOLLECTION, 1UL);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SetModified(false);
}

void PlainTextView::SetPlainText(const QString& text)
{
    Clear();
    const QByteArray utf8 = text.toUtf8();
    SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);
    AppendUtf8(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    LeaveRoomForTyping();
    SendScintilla(SCI_SETUNDOCOLLECTION, 1UL);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SetModified(false);
}

void PlainTextView::Clear()
{
    SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);
    SendScintilla(SCI_CLEARALL);
    SendScintilla(SCI_SETUNDOCOLLECTION, 1UL);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SetModified(false);
}

void PlainTextView::AppendLine(std::string_view line)
{
    const bool wasModified = IsModified();
    std::string utf8 = ToViewText(line);
    utf8.push_back('\n');
    SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);
    EndLastLine();
    AppendUtf8(utf8);
    SendScintilla(SCI_SETUNDOCOLLECTION, 1UL);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SetModified(wasModified);
}

void PlainTextView::AppendLines(const listing::LineList& lines)
{
    const bool wasModified = IsModified();
    SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);
    EndLastLine();
    std::string chunk;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        chunk.append(lines[i]);
        chunk.push_back('\n');
        if (chunk.size() >= kChunkBytes || i + 1 == lines.size()) {
            AppendUtf8(ToViewText(chunk));
            chunk.clear();
        }
    }
    LeaveRoomForTyping();
    SendScintilla(SCI_SETUNDOCOLLECTION, 1UL);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SetModified(wasModified);
}

bool PlainTextView::IsModified() const
{
    return markedModified_ || SendScintilla(SCI_GETMODIFY) != 0;
}

void PlainTextView::SetModified(bool modified)
{
    markedModified_ = modified;
    if (!modified)
        SendScintilla(SCI_SETSAVEPOINT);
}

QMenu* PlainTextView::MakeContextMenu()
{
    auto* menu = new QMenu(this);
    const bool writable = !isReadOnly();
    const bool selected = hasSelectedText();
    auto add = [menu](const char* source, QKeySequence::StandardKey key, bool enabled,
                      auto command) {
        QAction* action = menu->addAction(EditCaption(source, key), command);
        action->setEnabled(enabled);
    };
    add("&Undo", QKeySequence::Undo, writable && isUndoAvailable(), [this] { undo(); });
    add("&Redo", QKeySequence::Redo, writable && isRedoAvailable(), [this] { redo(); });
    menu->addSeparator();
    add("Cu&t", QKeySequence::Cut, writable && selected, [this] { cut(); });
    add("&Copy", QKeySequence::Copy, selected, [this] { copy(); });
    add("&Paste", QKeySequence::Paste, writable, [this] { paste(); });
    add("Delete", QKeySequence::UnknownKey, writable && selected, [this] { removeSelectedText(); });
    menu->addSeparator();
    add("Select All", QKeySequence::SelectAll, length() > 0, [this] { selectAll(); });
    return menu;
}

void PlainTextView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = MakeContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

} // namespace quillrow::app
