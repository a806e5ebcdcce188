#pragma once

// The main window's text view: shows and edits the list document, built for
// very large lists (millions of lines), with the find bar under the text.
// The editor component is the view's own: only the document, the find bar
// and the view's few commands are reached from outside.

#include "app/document/ListDocument.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <memory>

class QAction;
class QMenu;
class QMimeData;

namespace quillrow::app {

class FindBar;

class PlainTextView : public QWidget {
    Q_OBJECT
public:
    explicit PlainTextView(QWidget* parent = nullptr);
    ~PlainTextView() override;

    ListDocument& Document() { return *document_; }
    const ListDocument& Document() const { return *document_; }

    // The whole text as the view shows it; setting it clears the modified
    // mark and the undo history.
    QString PlainText() const;
    void SetPlainText(const QString& text);

    FindBar& Finder() { return *findBar_; }

    // Keys that belong to these actions reach the window before the editor's
    // own keys, as the window's menu shows them; the editing keys (copy,
    // select all, cut, paste, undo, redo) stay with the text.
    void PassShortcutsOf(QList<QAction*> actions) { windowShortcuts_ = std::move(actions); }

    // The edit menu offered on a right click, in the desktop's language.
    QMenu* MakeContextMenu();

Q_SIGNALS:
    // Local files or folders dropped on the text; other drops edit the text.
    void FilesDropped(const QStringList& paths);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class Editor;
    class EditorBuffer;

    Editor* editor_;
    std::unique_ptr<EditorBuffer> buffer_;
    std::unique_ptr<ListDocument> document_;
    FindBar* findBar_;
    QList<QAction*> windowShortcuts_;
};

// The local paths of dropped URLs, in order.
QStringList LocalPaths(const QMimeData& data);

} // namespace quillrow::app
