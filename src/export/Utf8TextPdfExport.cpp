/*
 * Runs a temporary UTF-8 exporter with the default setup over either kind of lines and hands back
 * its count of boxes, which MissingCharactersNotice can turn into a message.
 */
#include "export/Utf8TextPdfExport.h"

#include "export/TextExporter.h"
#include "platform/CodePage.h"

namespace quillrow::exporter {

std::size_t ExportUtf8TextToPdf(std::span<const std::string> lines, const std::string& fileName,
                                ExportProgress& progress)
{
    return TextExporter(listing::ListEncoding::Utf8).Export(VectorLines(lines), fileName, progress);
}

std::size_t ExportUtf8TextToPdf(const TextFileLines& lines, const std::string& fileName,
                                ExportProgress& progress)
{
    return TextExporter(listing::ListEncoding::Utf8).Export(FileLines(lines), fileName, progress);
}

std::string MissingCharactersNotice(std::size_t count)
{
    // The sentence is put together in UTF-8 and converted as a whole, number included.
    return platform::Utf8ToCp932(std::to_string(count) +
                                 " 文字はインストールされているフォントにないため □ "
                                 "で表示しました。");
}

} // namespace quillrow::exporter
