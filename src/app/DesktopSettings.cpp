/*
 * Keeps the list font, the window geometry and the last folder in the user's QSettings store, one
 * key for each. Every read or write opens the store anew through the same helper, so nothing is
 * held in memory here between calls. A value that was never saved reads back as empty, or as no
 * font.
 */
#include "app/DesktopSettings.h"

#include <QFontDatabase>
#include <QSettings>

namespace quillrow::app {
namespace {

const QString kFontKey = QStringLiteral("view/font");
const QString kGeometryKey = QStringLiteral("window/geometry");
const QString kFolderKey = QStringLiteral("window/folder");

// QSettings can be neither copied nor moved: the object is built directly in the caller's
// expression and lives until that statement ends.
QSettings Store()
{
    return QSettings(QStringLiteral("Quillrow"), QStringLiteral("Quillrow"));
}

} // namespace

QFont DefaultListFont()
{
    if (!QFontDatabase::families().contains(QStringLiteral("IPAGothic")))
        return QFontDatabase::systemFont(QFontDatabase::FixedFont);
    QFont font(QStringLiteral("IPAGothic"));
    // In points: the editor component sizes its styles by points only.
    font.setPointSize(11);
    font.setFixedPitch(true);
    return font;
}

std::optional<QFont> RememberedListFont()
{
    QFont font;
    const QString text = Store().value(kFontKey).toString();
    // An empty string means no font was saved; text that QFont cannot parse counts the same, so a
    // damaged entry gives no font.
    if (text.isEmpty() || !font.fromString(text))
        return std::nullopt;
    return font;
}

void RememberListFont(const QFont& font)
{
    Store().setValue(kFontKey, font.toString());
}

QByteArray RememberedGeometry()
{
    return Store().value(kGeometryKey).toByteArray();
}

void RememberGeometry(const QByteArray& geometry)
{
    Store().setValue(kGeometryKey, geometry);
}

// Folders are kept as their bytes: a name need not be valid UTF-8.
std::string RememberedFolder()
{
    return Store().value(kFolderKey).toByteArray().toStdString();
}

void RememberFolder(const std::string& folder)
{
    Store().setValue(kFolderKey, QByteArray::fromStdString(folder));
}

} // namespace quillrow::app
