#pragma once

// The bar under the text view that finds a text in it: Enter or "次を検索"
// goes to the next match, Shift+Enter or "前を検索" to the previous one, both
// going round at the ends; Escape hides the bar and gives the view the focus.

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QsciScintilla;

namespace quillrow::app {

class FindBar : public QWidget {
    Q_OBJECT
public:
    explicit FindBar(QsciScintilla& view, QWidget* parent = nullptr);

    // Shows the bar with the text to find selected, ready to type over.
    void Open();
    // Selects the next (or previous) match from the selection, going round at
    // the end; false, with the selection left alone, when there is none.
    bool FindNext();
    bool FindPrevious();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool Find(bool forward);
    // The first match between start and end (end < start searches backwards), or -1.
    long SearchBetween(const QByteArray& text, long start, long end);
    // The same on the editor's buffer, byte for byte or with ASCII letters
    // compared without case.
    long SearchBuffer(const QByteArray& text, long start, long end, bool foldAscii);
    void ShowFound(bool found);

    QsciScintilla& view_;
    QLineEdit* text_;
    QCheckBox* matchCase_;
};

} // namespace quillrow::app
