/*
 * Joins the lines in memory, each followed by a line end, and writes them through QSaveFile; the
 * bytes go out unconverted, so lines must already be in the given encoding.
 */
#include "app/TextFile.h"

#include "app/UiTexts.h"

#include <QSaveFile>

namespace quillrow::app {

QString SaveTextFile(const QString& path, const std::vector<std::string>& lines,
                     listing::ListEncoding encoding)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return texts::kCannotCreateFile.arg(path) + QStringLiteral("\n(") + file.errorString() +
               QLatin1Char(')');
    // The lines "a" and "b" make 4 bytes with LF, 6 with CR LF.
    const std::string_view lineEnd = encoding == listing::ListEncoding::Utf8 ? "\n" : "\r\n";
    std::string bytes;
    for (const auto& line : lines) {
        bytes.append(line);
        bytes.append(lineEnd);
    }
    const auto size = static_cast<qint64>(bytes.size());
    // A short write skips commit(), and the existing file stays.
    if (file.write(bytes.data(), size) != size || !file.commit())
        return texts::kCannotWriteFile.arg(path) + QStringLiteral("\n(") + file.errorString() +
               QLatin1Char(')');
    return QString();
}

} // namespace quillrow::app
