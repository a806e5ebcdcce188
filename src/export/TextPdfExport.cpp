/*
 * Wraps the lines in the matching LineSource and runs a temporary code page 932 exporter with the
 * default setup; the count of boxes that Export returns is dropped.
 */
#include "export/TextPdfExport.h"

#include "export/TextExporter.h"

namespace quillrow::exporter {

void ExportTextToPdf(std::span<const std::string> lines, const std::string& fileName,
                     ExportProgress& progress)
{
    TextExporter(listing::ListEncoding::ShiftJis).Export(VectorLines(lines), fileName, progress);
}

void ExportTextToPdf(const TextFileLines& lines, const std::string& fileName,
                     ExportProgress& progress)
{
    TextExporter(listing::ListEncoding::ShiftJis).Export(FileLines(lines), fileName, progress);
}

} // namespace quillrow::exporter
