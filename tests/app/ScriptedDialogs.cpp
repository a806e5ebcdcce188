/*
 * Stands in for the application's dialogs in tests: each request is recorded in `calls` and
 * answered from what the test prepared, so no user is needed. Questions and file requests return
 * at once with the front of `answers` or `files`, while a modal window really runs and is driven
 * by the script stored under its object name. Tests fill these before they trigger an action and
 * look at `calls` afterwards.
 */
#include "ScriptedDialogs.h"

#include "app/windows/FolderSelectionDialog.h"
#include "app/windows/ListingProgressDialog.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace quillrow::testing {
namespace {

void Press(QPushButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

ScriptedDialogs::ScriptedDialogs()
{
    scripts[QStringLiteral("Form2")] = CloseWhenFinished;
    scripts[QStringLiteral("Form3")] = [](QDialog& window) {
        Press(Child<QPushButton>(window, "Button1"));
    };
}

// The window must be a ListingProgressDialog, since the cast is unchecked. Finished() is asked
// first because a job that is already done would not send the signal again.
void ScriptedDialogs::CloseWhenFinished(QDialog& window)
{
    auto& form = static_cast<app::ListingProgressDialog&>(window);
    auto press = [&form] {
        // The press waits for the event loop, so it does not happen inside the signal that reports
        // the end of the job. It is dropped if the form is gone by then.
        QTimer::singleShot(0, &form, [&form] { Press(Child<QPushButton>(form, "Button1")); });
    };
    if (form.Finished())
        press();
    else
        QObject::connect(&form, &app::ListingProgressDialog::JobFinished, &form, press);
}

void ScriptedDialogs::StopThenClose(QDialog& window)
{
    Press(Child<QPushButton>(window, "Button1"));
    CloseWhenFinished(window);
}

void ScriptedDialogs::ShowMessage(QWidget*, const QString& text)
{
    calls.push_back({DialogCall::Kind::Message, text, QMessageBox::NoIcon, QMessageBox::Ok, {}});
}

QMessageBox::StandardButton ScriptedDialogs::MessageDlg(QWidget*, const QString& text,
                                                        QMessageBox::Icon icon,
                                                        QMessageBox::StandardButtons buttons)
{
    calls.push_back({DialogCall::Kind::Question, text, icon, buttons, {}});
    // Called before an answer is taken, so the callback can still queue one for this very
    // question.
    if (onQuestion)
        onQuestion(text);
    if (!answers.empty()) {
        const auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // With no answer queued the question is agreed to: Ok if it is offered, otherwise Yes.
    return buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::Yes;
}

void ScriptedDialogs::ShowError(QWidget*, const QString& text)
{
    calls.push_back({DialogCall::Kind::Error, text, QMessageBox::Critical, QMessageBox::Ok, {}});
}

std::optional<QString> ScriptedDialogs::NextFile(DialogCall::Kind kind,
                                                 const app::FileDialogSpec& spec)
{
    calls.push_back({kind, spec.InitialName, QMessageBox::NoIcon, {}, spec});
    if (files.empty())
        return std::nullopt;
    const QString name = files.front();
    files.pop_front();
    // An empty name cancels this one dialog and leaves the later names in the queue, just as an
    // empty queue cancels every request.
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<QString> ScriptedDialogs::SaveFileName(QWidget*, const app::FileDialogSpec& spec)
{
    return NextFile(DialogCall::Kind::Save, spec);
}

std::optional<QString> ScriptedDialogs::OpenFileName(QWidget*, const app::FileDialogSpec& spec)
{
    return NextFile(DialogCall::Kind::Open, spec);
}

std::optional<QFont> ScriptedDialogs::ChooseFont(QWidget*, const QFont& initial)
{
    calls.push_back({DialogCall::Kind::Font, initial.family(), QMessageBox::NoIcon, {}, {}});
    return font;
}

void ScriptedDialogs::ExecModal(QDialog& window)
{
    calls.push_back({DialogCall::Kind::Modal, window.objectName(), QMessageBox::NoIcon, {}, {}});
    const auto script = scripts.find(window.objectName());
    // Queued before exec() because that call blocks; the script then runs inside the window's own
    // event loop. A window without a script is simply closed.
    QTimer::singleShot(0, &window,
                       [&window, script = script == scripts.end() ? Script() : script->second] {
                           if (script)
                               script(window);
                           else
                               window.close();
                       });
    window.exec();
}

void ScriptedDialogs::OpenUrl(const QUrl& url)
{
    calls.push_back({DialogCall::Kind::Url, url.toString(), QMessageBox::NoIcon, {}, {}});
}

QStringList ScriptedDialogs::Texts(DialogCall::Kind kind) const
{
    QStringList texts;
    for (const auto& call : calls)
        if (call.kind == kind)
            texts << call.text;
    return texts;
}

} // namespace quillrow::testing
