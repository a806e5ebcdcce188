/*
 * Shows message boxes, file dialogs, the font dialog and modal windows with Qt's widgets, and
 * turns filters and file names into the form they need. Message methods meet in RunBox, which
 * prepares the text; both file methods meet in RunFileDialog, which builds a new dialog from the
 * spec on each call. A cancelled file or font dialog comes back as an empty optional. The modal
 * calls return when the window closes, but events go on being handled meanwhile, so other code can
 * run before they return.
 */
#include "app/Dialogs.h"

#include "app/UiTexts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QHeaderView>
#include <QStyle>
#include <QTreeView>
#include <QUrl>
#include <algorithm>

namespace quillrow::app {
namespace {

QString TitleOf(QMessageBox::Icon icon)
{
    switch (icon) {
    case QMessageBox::Information: return texts::kCaptionInformation;
    case QMessageBox::Warning: return texts::kCaptionWarning;
    case QMessageBox::Question: return texts::kCaptionQuestion;
    case QMessageBox::Critical: return texts::kCaptionError;
    default: return texts::kAppTitle;
    }
}

QMessageBox::StandardButton RunBox(QWidget* parent, const QString& title, const QString& text,
                                   QMessageBox::Icon icon, QMessageBox::StandardButtons buttons)
{
    // The replacement changes a string in place, so it works on a copy of the caller's text.
    // "Saved.\rOpen it?" is shown on two lines.
    QMessageBox box(icon, title, QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')),
                    buttons, parent);
    // Paths and file contents appear in these texts: never read them as markup.
    box.setTextFormat(Qt::PlainText);
    // With standard buttons alone in the box, the number exec returns is the value of one of them,
    // so the cast holds.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

std::optional<QString> RunFileDialog(QWidget* parent, const FileDialogSpec& spec,
                                     QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent);
    PlainFileIconProvider icons;
    ConfigureFileDialog(dialog, icons);
    dialog.setAcceptMode(mode);
    // Saving must accept a name that does not exist yet; opening takes one existing file.
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                       : QFileDialog::ExistingFile);
    dialog.setNameFilters(QtNameFilters(spec.Filter));
    dialog.setDefaultSuffix(spec.DefaultExtension);
    if (!spec.ConfirmOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!spec.InitialName.isEmpty())
        dialog.selectFile(spec.InitialName);
    // Cancelling and accepting without a file both give nothing, so front() is not reached on an
    // empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

// The style's own icons: the desktop may have no icon theme, and the dialog
// scales whatever it gets (a null icon makes it warn for every row).
QIcon StyleIcon(QAbstractFileIconProvider::IconType type)
{
    using Provider = QAbstractFileIconProvider;
    QStyle* style = QApplication::style();
    switch (type) {
    case Provider::Folder: return style->standardIcon(QStyle::SP_DirIcon);
    case Provider::Drive: return style->standardIcon(QStyle::SP_DriveHDIcon);
    case Provider::Computer: return style->standardIcon(QStyle::SP_ComputerIcon);
    case Provider::Desktop: return style->standardIcon(QStyle::SP_DesktopIcon);
    case Provider::Trashcan: return style->standardIcon(QStyle::SP_TrashIcon);
    case Provider::Network: return style->standardIcon(QStyle::SP_DriveNetIcon);
    case Provider::File: break;
    }
    return style->standardIcon(QStyle::SP_FileIcon);
}

} // namespace

PlainFileIconProvider::PlainFileIconProvider()
{
    // Fills the array by kind, one slot for each of the seven values from Computer to File, so
    // that icon() later just reads it and does not call the style from the dialog's thread.
    for (const IconType type : {Computer, Desktop, Trashcan, Network, Drive, Folder, File})
        icons_[type] = StyleIcon(type);
}

QIcon PlainFileIconProvider::icon(IconType type) const
{
    return icons_[type];
}

QIcon PlainFileIconProvider::icon(const QFileInfo& info) const
{
    // isDir follows links, so a link to a folder gets the folder icon; whatever is not a folder,
    // devices and pipes included, gets the file icon.
    return icon(info.isDir() ? Folder : File);
}

// Qt's own dialog, not the desktop's, so that the icon provider is ours; it
// never reads a file's contents on the window thread, where a special file
// (a FIFO, /proc/kmsg) would block the program for good.
void ConfigureFileDialog(QFileDialog& dialog, PlainFileIconProvider& icons)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontUseCustomDirectoryIcons);
    // The dialog does not take ownership of the provider; it stays the caller's.
    dialog.setIconProvider(&icons);
    // Wide enough for the detail view's dates (Japanese dates with the time).
    dialog.resize(std::max(dialog.width(), 760), std::max(dialog.height(), 460));
    // The detail view is found by the object name Qt gives it inside its own dialog. Should no
    // such child exist, the columns keep their default widths.
    if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        // This sets every column, so the exception for column 0, the file name, must come after
        // it; the other way round the name would lose its stretch.
        details->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        details->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    }
}

void QtDialogs::ShowMessage(QWidget* parent, const QString& text)
{
    RunBox(parent, texts::kAppTitle, text, QMessageBox::NoIcon, QMessageBox::Ok);
}

QMessageBox::StandardButton QtDialogs::MessageDlg(QWidget* parent, const QString& text,
                                                  QMessageBox::Icon icon,
                                                  QMessageBox::StandardButtons buttons)
{
    return RunBox(parent, TitleOf(icon), text, icon, buttons);
}

void QtDialogs::ShowError(QWidget* parent, const QString& text)
{
    // The title is the program's name here, while MessageDlg with the same icon takes the error
    // caption.
    RunBox(parent, texts::kAppTitle, text, QMessageBox::Critical, QMessageBox::Ok);
}

std::optional<QString> QtDialogs::SaveFileName(QWidget* parent, const FileDialogSpec& spec)
{
    return RunFileDialog(parent, spec, QFileDialog::AcceptSave);
}

std::optional<QString> QtDialogs::OpenFileName(QWidget* parent, const FileDialogSpec& spec)
{
    return RunFileDialog(parent, spec, QFileDialog::AcceptOpen);
}

void QtDialogs::ExecModal(QDialog& window)
{
    window.exec();
}

void QtDialogs::OpenUrl(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}

// Looks for the first style of the family whose slant and weight equal the font's and names it in
// a copy, which keeps the size and other settings. A font that already names its style, or for
// which no style matches, comes back unchanged.
QFont FontDialogStart(const QFont& font)
{
    if (!font.styleName().isEmpty())
        return font;
    // The family may be an alias such as "Monospace"; the styles are listed under the family it
    // resolves to.
    const QString family = QFontInfo(font).family();
    // Oblique faces do not count as italic in QFontDatabase::italic: their
    // slant is read from the face itself.
    for (const QString& style : QFontDatabase::styles(family)) {
        // The size 10 has no effect on the result: this face is used for its slant alone.
        const QFont face = QFontDatabase::font(family, style, 10);
        if (face.style() == font.style() && QFontDatabase::weight(family, style) == font.weight()) {
            QFont start = font;
            start.setFamily(family);
            start.setStyleName(style);
            return start;
        }
    }
    return font;
}

std::optional<QFont> QtDialogs::ChooseFont(QWidget* parent, const QFont& initial)
{
    bool chosen = false;
    // On cancel getFont still returns a font, the initial one, so the flag is what tells a choice
    // from a cancel.
    const QFont font = QFontDialog::getFont(&chosen, FontDialogStart(initial), parent);
    if (!chosen)
        return std::nullopt;
    return font;
}

QStringList QtNameFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Takes caption and pattern two at a time; a last caption without a pattern is dropped.
    // "Text(*.txt)|*.txt|All|*.*" has four parts and gives "Text(*.txt)" and "All (*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        // Qt separates the patterns of one choice by spaces: "*.c;*.h" becomes "*.c *.h".
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // To Qt "*.*" asks for a dot in the name, which would hide files such as "Makefile".
        if (patterns == QLatin1String("*.*"))
            patterns = QStringLiteral("*");
        const QString& caption = parts[i];
        // The test uses the pattern as it was written, before the changes above, so a caption that
        // already shows it does not get it twice.
        if (caption.endsWith(QLatin1Char('(') + parts[i + 1] + QLatin1Char(')')))
            filters << caption;
        else
            filters << caption + QLatin1String(" (") + patterns + QLatin1Char(')');
    }
    return filters;
}

// With "txt", "list" becomes "list.txt", "list." also becomes "list.txt", and "list.dat" stays.
// The suffix is that of the last path component, so a dot in a folder name does not count:
// "/a.b/list" becomes "/a.b/list.txt".
QString WithDefaultExtension(const QString& path, const QString& extension)
{
    if (extension.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    if (path.endsWith(QLatin1Char('.')))
        return path + extension;
    return path + QLatin1Char('.') + extension;
}

} // namespace quillrow::app
