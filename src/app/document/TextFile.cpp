/*
 * Writes a list to disk, either as plain lines or through a format writer, and turns output file
 * errors into a message for the user. Both save functions open an OutputFile, write everything and
 * call Commit last, so a failure on the way leaves before Commit. Only OutputFileError becomes
 * text; other exceptions pass to the caller.
 */
#include "app/document/TextFile.h"

#include "app/UiTexts.h"
#include "app/document/DocumentLineSource.h"
#include "app/document/ListDocument.h"
#include "platform/OutputFile.h"

#include <QFile>

namespace quillrow::app {

namespace {

QString ErrorText(const QString& path, const platform::OutputFileError& error)
{
    // Only a failure in the Create stage gets the first text; every other stage counts as a write
    // error.
    const QString& head = error.During() == platform::OutputFileError::Stage::Create
                              ? texts::kCannotCreateFile
                              : texts::kCannotWriteFile;
    return head.arg(path) + QStringLiteral("\n(") + QString::fromLocal8Bit(error.Cause()) +
           QLatin1Char(')');
}

// Passes a format writer's bytes on to an OutputFile; it holds only a reference, so the file must
// outlive it.
class FileBytes : public listing::ByteOutput {
public:
    explicit FileBytes(platform::OutputFile& file) : file_(file) {}
    void Write(std::string_view bytes) override { file_.Write(bytes); }

private:
    platform::OutputFile& file_;
};

} // namespace

QString SaveEntriesFile(const QString& path, const listing::EntryStore& entries,
                        const listing::FormatOptions& format)
{
    try {
        platform::OutputFile file(QFile::encodeName(path).toStdString());
        FileBytes bytes(file);
        entries.Replay(*listing::MakeFormatWriter(format, bytes));
        file.Commit();
    } catch (const platform::OutputFileError& error) {
        return ErrorText(path, error);
    }
    return QString();
}

QString SaveTextFile(const QString& path, const ListDocument& document)
{
    const DocumentLineSource lines(document);
    const listing::ListEncoding encoding = document.Encoding();
    try {
        platform::OutputFile file(QFile::encodeName(path).toStdString());
        const std::string_view lineEnd = encoding == listing::ListEncoding::Utf8 ? "\n" : "\r\n";
        for (std::size_t i = 0; i < lines.Count(); ++i) {
            file.Write(lines.Line(i));
            file.Write(lineEnd);
        }
        file.Commit();
    } catch (const platform::OutputFileError& error) {
        return ErrorText(path, error);
    }
    return QString();
}

} // namespace quillrow::app
