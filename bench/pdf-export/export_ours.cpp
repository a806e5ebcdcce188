// Exports a text file to PDF with the system's own writer, as the export
// command does.

#include "export/TextLines.h"
#include "export/TextPdfExport.h"

#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: export_ours IN.txt OUT.pdf\n";
        return 2;
    }
    try {
        const auto lines = quillrow::exporter::LoadTextFile(argv[1]);
        quillrow::exporter::NullExportProgress progress;
        quillrow::exporter::ExportTextToPdf(lines, argv[2], progress);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
