// Exports a UTF-8 text file to PDF in the UTF-8 mode, with embedded font
// subsets, as the export command does for a UTF-8 list.

#include "export/TextLines.h"
#include "export/Utf8TextPdfExport.h"

#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: export_utf8 IN.txt OUT.pdf\n";
        return 2;
    }
    try {
        const auto lines = quillrow::exporter::LoadTextFileUtf8(argv[1]);
        quillrow::exporter::NullExportProgress progress;
        quillrow::exporter::ExportUtf8TextToPdf(lines, argv[2], progress);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
