#include "app/widgets/PlainTextView.h"

#include "app/widgets/FindBar.h"

// The editor's headers use Qt's keywords, which this program leaves off.
#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qsciscintilla.h>
#undef slots
#undef signals

#include <QAccessibleWidget>
#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QVBoxLayout>

namespace quillrow::app {
namespace {

// A big load leaves this much room for typing after it.
constexpr unsigned long kTypingRoomBytes = 1 << 20;

// The caption of an edit command as the desktop's own text views show it.
QString EditCaption(const char* source, QKeySequence::StandardKey key)
{
    QString caption = QCoreApplication::translate("QWidgetTextControl", source);
    const QString keys = QKeySequence(key).toString(QKeySequence::NativeText);
    if (!keys.isEmpty())
        caption += QLatin1Char('\t') + keys;
    return caption;
}

// The editor's own accessibility counts the characters from the start of the
// text on every caret move, which takes seconds on a list of millions of
// lines. The text is announced as a plain editable text instead; the program
// has no other editor.
QAccessibleInterface* PlainAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("QsciScintilla") && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::EditableText);
    return nullptr;
}

bool IsEditingKey(const QKeyEvent& key)
{
    for (const auto standard : {QKeySequence::Copy, QKeySequence::SelectAll, QKeySequence::Cut,
                                QKeySequence::Paste, QKeySequence::Undo, QKeySequence::Redo}) {
        if (key.matches(standard))
            return true;
    }
    return false;
}

} // namespace

QStringList LocalPaths(const QMimeData& data)
{
    QStringList paths;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    return paths;
}

class PlainTextView::Editor : public QsciScintilla {
public:
    explicit Editor(PlainTextView& view);

    std::string_view Bytes() const
    {
        const auto* bytes =
            static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
        const auto length = static_cast<std::size_t>(SendScintilla(SCI_GETLENGTH));
        return bytes == nullptr ? std::string_view() : std::string_view(bytes, length);
    }

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        QMenu* menu = view_.MakeContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }

private:
    PlainTextView& view_;
};

PlainTextView::Editor::Editor(PlainTextView& view) : QsciScintilla(&view), view_(view)
{
    setObjectName(QStringLiteral("textEditor"));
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

// The input method asks for the text around the caret; the editor answers
// with the whole paragraph, which in a list is the whole text. The line is
// enough.
QVariant PlainTextView::Editor::inputMethodQuery(Qt::InputMethodQuery query) const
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

// The document's text is the editor's own buffer.
class PlainTextView::EditorBuffer : public TextBuffer {
public:
    explicit EditorBuffer(Editor& editor) : editor_(editor) {}

    std::string_view Bytes() const override { return editor_.Bytes(); }
    std::size_t StoredLineCount() const override
    {
        return static_cast<std::size_t>(editor_.SendScintilla(QsciScintilla::SCI_GETLINECOUNT));
    }
    std::size_t LineStart(std::size_t line) const override
    {
        return static_cast<std::size_t>(
            editor_.SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line));
    }
    std::size_t LineEnd(std::size_t line) const override
    {
        return static_cast<std::size_t>(
            editor_.SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, line));
    }
    void BeginChange() override
    {
        editor_.SendScintilla(QsciScintilla::SCI_SETUNDOCOLLECTION, 0UL);
    }
    void EndChange(bool leaveRoomForTyping) override
    {
        if (leaveRoomForTyping) {
            const auto length =
                static_cast<unsigned long>(editor_.SendScintilla(QsciScintilla::SCI_GETLENGTH));
            editor_.SendScintilla(QsciScintilla::SCI_ALLOCATE, length + kTypingRoomBytes);
        }
        editor_.SendScintilla(QsciScintilla::SCI_SETUNDOCOLLECTION, 1UL);
        editor_.SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
    }
    // The scroll width only ever grows with the lines painted: a new text
    // starts it anew, or a list of short lines would keep the horizontal
    // scroll bar of the long ones before it.
    void RemoveAll() override
    {
        editor_.SendScintilla(QsciScintilla::SCI_CLEARALL);
        editor_.SendScintilla(QsciScintilla::SCI_SETSCROLLWIDTH, 1UL);
    }
    void Append(std::string_view utf8) override
    {
        editor_.SendScintilla(QsciScintilla::SCI_APPENDTEXT,
                              static_cast<unsigned long>(utf8.size()), utf8.data());
    }
    bool Edited() const override
    {
        return editor_.SendScintilla(QsciScintilla::SCI_GETMODIFY) != 0;
    }
    void MarkUnedited() override { editor_.SendScintilla(QsciScintilla::SCI_SETSAVEPOINT); }

private:
    Editor& editor_;
};

PlainTextView::PlainTextView(QWidget* parent)
    : QWidget(parent),
      editor_(new Editor(*this)),
      buffer_(std::make_unique<EditorBuffer>(*editor_)),
      document_(std::make_unique<ListDocument>(*buffer_))
{
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(PlainAccessible);
        return true;
    }();
    (void)accessibleInstalled;
    findBar_ = new FindBar(*editor_, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(editor_, 1);
    layout->addWidget(findBar_);
    setFocusProxy(editor_);
    editor_->setFont(font());
    editor_->installEventFilter(this);
    editor_->viewport()->installEventFilter(this);
}

PlainTextView::~PlainTextView() = default;

QString PlainTextView::PlainText() const
{
    return editor_->text();
}

void PlainTextView::SetPlainText(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    document_->SetUtf8Text(
        std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

// The view's font is the text's.
void PlainTextView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        editor_->setFont(font());
    QWidget::changeEvent(event);
}

bool PlainTextView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editor_ && event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (IsEditingKey(*key))
            return false;
        const QKeySequence pressed(key->keyCombination());
        for (const QAction* item : windowShortcuts_) {
            if (item->shortcut() == pressed) {
                event->ignore();
                return true;
            }
        }
    }
    if (watched == editor_->viewport()) {
        const auto type = event->type();
        if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            const QStringList paths = LocalPaths(*drop->mimeData());
            if (!paths.isEmpty()) {
                drop->acceptProposedAction();
                if (type == QEvent::Drop)
                    Q_EMIT FilesDropped(paths);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

QMenu* PlainTextView::MakeContextMenu()
{
    auto* menu = new QMenu(this);
    Editor& editor = *editor_;
    const bool writable = !editor.isReadOnly();
    const bool selected = editor.hasSelectedText();
    auto add = [menu](const char* source, QKeySequence::StandardKey key, bool enabled,
                      auto command) {
        QAction* action = menu->addAction(EditCaption(source, key), command);
        action->setEnabled(enabled);
    };
    add("&Undo", QKeySequence::Undo, writable && editor.isUndoAvailable(),
        [&editor] { editor.undo(); });
    add("&Redo", QKeySequence::Redo, writable && editor.isRedoAvailable(),
        [&editor] { editor.redo(); });
    menu->addSeparator();
    add("Cu&t", QKeySequence::Cut, writable && selected, [&editor] { editor.cut(); });
    add("&Copy", QKeySequence::Copy, selected, [&editor] { editor.copy(); });
    add("&Paste", QKeySequence::Paste, writable, [&editor] { editor.paste(); });
    add("Delete", QKeySequence::UnknownKey, writable && selected,
        [&editor] { editor.removeSelectedText(); });
    menu->addSeparator();
    add("Select All", QKeySequence::SelectAll, editor.length() > 0,
        [&editor] { editor.selectAll(); });
    return menu;
}

} // namespace quillrow::app
