/*
 * Searches the text of a Scintilla view from a small bar that stays hidden until Open is called.
 * The buttons, Enter and Shift+Enter all lead to Find, which starts from the view's current
 * selection and keeps no position of its own. A match becomes the new selection, and so the
 * starting point of the next search. The outcome of a search also shows as the colour of the text
 * box.
 */
#include "app/FindBar.h"

#include "app/PlainTextView.h"
#include "app/UiTexts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace quillrow::app {

FindBar::FindBar(QsciScintilla& view, QWidget* parent) : QWidget(parent), view_(view)
{
    setObjectName(QStringLiteral("findBar"));
    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("findText"));
    text_->setClearButtonEnabled(true);
    auto* next = new QPushButton(texts::kFindNext, this);
    next->setObjectName(QStringLiteral("findNext"));
    auto* previous = new QPushButton(texts::kFindPrevious, this);
    previous->setObjectName(QStringLiteral("findPrevious"));
    matchCase_ = new QCheckBox(texts::kFindMatchCase, this);
    matchCase_->setObjectName(QStringLiteral("findMatchCase"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(text_, 1);
    layout->addWidget(next);
    layout->addWidget(previous);
    layout->addWidget(matchCase_);

    connect(next, &QPushButton::clicked, this, &FindBar::FindNext);
    connect(previous, &QPushButton::clicked, this, &FindBar::FindPrevious);
    // Typing does not search; it clears the tint left by an earlier failed search, since that
    // result was for another text.
    connect(text_, &QLineEdit::textEdited, this, [this] { ShowFound(true); });
    hide();
}

void FindBar::Open()
{
    show();
    text_->setFocus(Qt::ShortcutFocusReason);
    // With the old text selected, typing replaces it, while Enter searches for it again.
    text_->selectAll();
}

bool FindBar::FindNext()
{
    return Find(true);
}

bool FindBar::FindPrevious()
{
    return Find(false);
}

void FindBar::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        hide();
        view_.setFocus(Qt::OtherFocusReason);
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Find(!(event->modifiers() & Qt::ShiftModifier));
    } else {
        QWidget::keyPressEvent(event);
    }
}

// Scintilla searches its own buffer: no copy of a list of millions of lines.
bool FindBar::Find(bool forward)
{
    const QString wanted = text_->text();
    const QByteArray text = wanted.toUtf8();
    // Nothing to look for: the selection, the search flags and the tint stay as they were.
    if (text.isEmpty())
        return false;
    // A text without letters that have a case (kana, kanji, digits) matches
    // the same either way, and the exact search is three times faster.
    const bool exact = matchCase_->isChecked() || wanted.toLower() == wanted.toUpper();
    view_.SendScintilla(QsciScintilla::SCI_SETSEARCHFLAGS,
                        exact ? QsciScintilla::SCFIND_MATCHCASE : 0);
    const long length = view_.SendScintilla(QsciScintilla::SCI_GETLENGTH);
    const long selectionStart = view_.SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART);
    const long selectionEnd = view_.SendScintilla(QsciScintilla::SCI_GETSELECTIONEND);
    // Forward starts after the selection and backward before it, so the current match is not found
    // again at once. With 10 to 13 selected in 100 bytes, forward searches 13 to 100 and backward
    // 10 down to 0.
    long found = forward ? SearchBetween(text, selectionEnd, length)
                         : SearchBetween(text, selectionStart, 0);
    // The second range covers the rest and the selection too: 0 to 13 forward, 100 down to 10
    // backward. A match that is the only one in the text is therefore found again rather than
    // reported missing.
    if (found < 0) // go round
        found = forward ? SearchBetween(text, 0, selectionEnd)
                        : SearchBetween(text, length, selectionStart);
    if (found >= 0) {
        // A successful search moves the target onto the match, so its end is read from there
        // rather than computed.
        const long end = view_.SendScintilla(QsciScintilla::SCI_GETTARGETEND);
        view_.SendScintilla(QsciScintilla::SCI_SETSEL, found, end);
        view_.SendScintilla(QsciScintilla::SCI_SCROLLCARET);
    }
    ShowFound(found >= 0);
    return found >= 0;
}

// Returns the byte position of the match, or a negative number when there is none. A start greater
// than the end makes Scintilla search backward, which is how Find asks for the previous match.
long FindBar::SearchBetween(const QByteArray& text, long start, long end)
{
    view_.SendScintilla(QsciScintilla::SCI_SETTARGETSTART, start);
    view_.SendScintilla(QsciScintilla::SCI_SETTARGETEND, end);
    return view_.SendScintilla(QsciScintilla::SCI_SEARCHINTARGET,
                               static_cast<unsigned long>(text.size()), text.constData());
}

// A text that is not there tints the box, as browsers do.
void FindBar::ShowFound(bool found)
{
    text_->setStyleSheet(found ? QString() : QStringLiteral("background: #ffd0d0;"));
}

} // namespace quillrow::app
