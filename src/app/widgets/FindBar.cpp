#include "app/widgets/FindBar.h"

#include "app/UiTexts.h"

// The editor's headers use Qt's keywords, which this program leaves off.
#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qsciscintilla.h>
#undef slots
#undef signals

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <functional>
#include <iterator>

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
    connect(text_, &QLineEdit::textEdited, this, [this] { ShowFound(true); });
    hide();
}

void FindBar::Open()
{
    show();
    text_->setFocus(Qt::ShortcutFocusReason);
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

namespace {

// Whether only ASCII letters in the text have a case, so that folding ASCII
// alone compares it as folding every letter would.
bool OnlyAsciiHasCase(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() < 0x80 || (c.toLower() == c && c.toUpper() == c);
    });
}

char FoldAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The first match of a text in bytes [begin, end) with ASCII letters compared
// without case; end when there is none.
template <typename Iterator>
Iterator SearchBytes(Iterator begin, Iterator end, Iterator wantedBegin, Iterator wantedEnd,
                     bool foldAscii)
{
    if (!foldAscii)
        return std::search(begin, end, std::boyer_moore_horspool_searcher(wantedBegin, wantedEnd));
    const auto hash = [](char c) { return std::hash<char>()(FoldAscii(c)); };
    const auto same = [](char a, char b) { return FoldAscii(a) == FoldAscii(b); };
    return std::search(begin, end,
                       std::boyer_moore_horspool_searcher(wantedBegin, wantedEnd, hash, same));
}

} // namespace

// Scintilla searches its own buffer: no copy of a list of millions of lines.
bool FindBar::Find(bool forward)
{
    const QString wanted = text_->text();
    const QByteArray text = wanted.toUtf8();
    if (text.isEmpty())
        return false;
    // A text without letters that have a case (kana, kanji, digits) matches
    // the same either way, and is compared byte for byte.
    const bool exact = matchCase_->isChecked() || wanted.toLower() == wanted.toUpper();
    const long length = view_.SendScintilla(QsciScintilla::SCI_GETLENGTH);
    const long selectionStart = view_.SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART);
    const long selectionEnd = view_.SendScintilla(QsciScintilla::SCI_GETSELECTIONEND);
    // Scintilla folds case character by character, which takes seconds on a
    // list of millions of lines: exact texts and texts whose only letters with
    // a case are ASCII are found here on the buffer itself.
    const bool own = exact || OnlyAsciiHasCase(wanted);
    const auto search = [&](long start, long end) {
        return own ? SearchBuffer(text, start, end, !exact) : SearchBetween(text, start, end);
    };
    if (!own)
        view_.SendScintilla(QsciScintilla::SCI_SETSEARCHFLAGS, 0);
    long found = forward ? search(selectionEnd, length) : search(selectionStart, 0);
    if (found < 0) // go round
        found = forward ? search(0, selectionEnd) : search(length, selectionStart);
    if (found >= 0) {
        const long end =
            own ? found + text.size() : view_.SendScintilla(QsciScintilla::SCI_GETTARGETEND);
        view_.SendScintilla(QsciScintilla::SCI_SETSEL, found, end);
        view_.SendScintilla(QsciScintilla::SCI_SCROLLCARET);
    }
    ShowFound(found >= 0);
    return found >= 0;
}

long FindBar::SearchBetween(const QByteArray& text, long start, long end)
{
    view_.SendScintilla(QsciScintilla::SCI_SETTARGETSTART, start);
    view_.SendScintilla(QsciScintilla::SCI_SETTARGETEND, end);
    return view_.SendScintilla(QsciScintilla::SCI_SEARCHINTARGET,
                               static_cast<unsigned long>(text.size()), text.constData());
}

long FindBar::SearchBuffer(const QByteArray& text, long start, long end, bool foldAscii)
{
    const auto* buffer =
        reinterpret_cast<const char*>(view_.SendScintilla(QsciScintilla::SCI_GETCHARACTERPOINTER));
    if (start <= end) {
        const char* found =
            SearchBytes(buffer + start, buffer + end, text.cbegin(), text.cend(), foldAscii);
        return found == buffer + end ? -1 : found - buffer;
    }
    // Backwards: the last match that ends at or before start.
    using Reverse = std::reverse_iterator<const char*>;
    const Reverse from(buffer + start), to(buffer + end);
    const auto found =
        SearchBytes(from, to, Reverse(text.cend()), Reverse(text.cbegin()), foldAscii);
    return found == to ? -1 : (found.base() - buffer) - text.size();
}

// A text that is not there tints the box, as browsers do.
void FindBar::ShowFound(bool found)
{
    text_->setStyleSheet(found ? QString() : QStringLiteral("background: #ffd0d0;"));
}

} // namespace quillrow::app
