#pragma once

// Dialogs answered by script: every call is recorded; questions take their
// answers from a queue, file dialogs their names from another, and modal
// windows run a script (found by the window's object name) inside their own
// modal loop, as a person would click in them.

#include "app/Dialogs.h"

#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <QUrl>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace quillrow::testing {

// A window's widget found by its object name; a missing one ends the test
// program, naming the widget.
template <typename T> T* Child(const QObject& window, const char* name)
{
    T* child = window.findChild<T*>(QString::fromLatin1(name));
    if (child == nullptr)
        qFatal("%s has no child %s", qPrintable(window.objectName()), name);
    return child;
}

struct DialogCall {
    enum class Kind { Message, Question, Error, Save, Open, Modal, Url, Font };
    Kind kind;
    QString text; // message text, window object name or address
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    app::FileDialogSpec spec;
};

class ScriptedDialogs : public app::Dialogs {
public:
    using Script = std::function<void(QDialog&)>;

    ScriptedDialogs();

    std::vector<DialogCall> calls;
    // Answers to MessageDlg, in order; when none is left the first of OK and
    // Yes that the box offers.
    std::deque<QMessageBox::StandardButton> answers;
    // Names the file dialogs return, in order; an empty name (or none left)
    // cancels the dialog.
    std::deque<QString> files;
    // Called with the text of every MessageDlg before it is answered.
    std::function<void(const QString&)> onQuestion;
    // Scripts for modal windows by object name; they run once the window's
    // modal loop runs and must close the window.
    std::map<QString, Script> scripts;
    // The font dialog's answer; nothing cancels it.
    std::optional<QFont> font;

    void ShowMessage(QWidget* parent, const QString& text) override;
    QMessageBox::StandardButton MessageDlg(QWidget* parent, const QString& text,
                                           QMessageBox::Icon icon,
                                           QMessageBox::StandardButtons buttons) override;
    void ShowError(QWidget* parent, const QString& text) override;
    std::optional<QString> SaveFileName(QWidget* parent, const app::FileDialogSpec& spec) override;
    std::optional<QString> OpenFileName(QWidget* parent, const app::FileDialogSpec& spec) override;
    void ExecModal(QDialog& window) override;
    void OpenUrl(const QUrl& url) override;
    std::optional<QFont> ChooseFont(QWidget* parent, const QFont& initial) override;

    // The texts of the calls of one kind, in order.
    QStringList Texts(DialogCall::Kind kind) const;
    void Clear() { calls.clear(); }

    // The progress window's script that waits for the end of the run and
    // then presses the button ("完了(&E)").
    static void CloseWhenFinished(QDialog& window);
    // Presses the stop button at once, then closes when the run has ended.
    static void StopThenClose(QDialog& window);

private:
    std::optional<QString> NextFile(DialogCall::Kind kind, const app::FileDialogSpec& spec);
};

} // namespace quillrow::testing
