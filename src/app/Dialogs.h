#pragma once

// Every message box, file dialog and modal showing of a window goes through
// this interface: the program shows QMessageBox and QFileDialog, the tests
// answer by script.

#include <QAbstractFileIconProvider>
#include <QFont>
#include <QMessageBox>
#include <QString>
#include <optional>

class QDialog;
class QFileDialog;
class QUrl;
class QWidget;

namespace quillrow::app {

// A file dialog's settings. Filter is written as pairs of caption and
// pattern joined by '|' ("ﾃｷｽﾄﾌｧｲﾙ(*.txt)|*.txt|すべてのﾌｧｲﾙ|*.*").
struct FileDialogSpec {
    QString Filter;
    QString DefaultExtension; // without the dot
    QString InitialName;      // full path, or empty
    bool ConfirmOverwrite = true;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A plain notice with an OK button.
    virtual void ShowMessage(QWidget* parent, const QString& text) = 0;
    // A question with an icon and buttons; gives the button pressed. A "\r"
    // in the text breaks the line.
    virtual QMessageBox::StandardButton MessageDlg(QWidget* parent, const QString& text,
                                                   QMessageBox::Icon icon,
                                                   QMessageBox::StandardButtons buttons) = 0;
    // The report of an error that ended a command.
    virtual void ShowError(QWidget* parent, const QString& text) = 0;

    // The chosen file's path, or nothing when the user cancelled.
    virtual std::optional<QString> SaveFileName(QWidget* parent, const FileDialogSpec& spec) = 0;
    virtual std::optional<QString> OpenFileName(QWidget* parent, const FileDialogSpec& spec) = 0;

    // Shows the window modally; returns when it has been closed.
    virtual void ExecModal(QDialog& window) = 0;
    // Asks the desktop to open a web address.
    virtual void OpenUrl(const QUrl& url) = 0;
    // The font the user chose, starting from initial; nothing when cancelled.
    virtual std::optional<QFont> ChooseFont(QWidget* parent, const QFont& initial) = 0;
};

// The font the font dialog starts from: the font with the name of its own
// style ("Book", "Regular"), which the dialog otherwise guesses as the
// family's first style ("Oblique" for DejaVu Sans Mono).
QFont FontDialogStart(const QFont& font);

// The real dialogs.
class QtDialogs : public Dialogs {
public:
    void ShowMessage(QWidget* parent, const QString& text) override;
    QMessageBox::StandardButton MessageDlg(QWidget* parent, const QString& text,
                                           QMessageBox::Icon icon,
                                           QMessageBox::StandardButtons buttons) override;
    void ShowError(QWidget* parent, const QString& text) override;
    std::optional<QString> SaveFileName(QWidget* parent, const FileDialogSpec& spec) override;
    std::optional<QString> OpenFileName(QWidget* parent, const FileDialogSpec& spec) override;
    void ExecModal(QDialog& window) override;
    void OpenUrl(const QUrl& url) override;
    std::optional<QFont> ChooseFont(QWidget* parent, const QFont& initial) override;
};

// File icons by kind alone (folder or file): never from a file's contents.
class PlainFileIconProvider : public QAbstractFileIconProvider {
public:
    // Made on the window thread: the dialog asks for icons from its own
    // thread that reads the folder.
    PlainFileIconProvider();

    QIcon icon(IconType type) const override;
    QIcon icon(const QFileInfo& info) const override;

private:
    QIcon icons_[File + 1];
};

// The settings every file dialog of the program gets.
void ConfigureFileDialog(QFileDialog& dialog, PlainFileIconProvider& icons);

// The filter as QFileDialog takes it: "caption (pattern)" per choice; "*.*"
// matches every name.
QStringList QtNameFilters(const QString& filter);

// The path with "." and the extension appended when its name has none.
QString WithDefaultExtension(const QString& path, const QString& extension);

} // namespace quillrow::app
