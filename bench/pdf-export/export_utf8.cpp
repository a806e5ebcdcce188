// Exports a UTF-8 text file to PDF in the UTF-8 mode, with embedded font
// subsets, as the export command does for a UTF-8 list.

#include "export/Utf8TextPdfExport.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The file's lines, split at LF with a CR before it dropped.
std::vector<std::string> ReadLines(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(std::string("cannot read ") + path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: export_utf8 IN.txt OUT.pdf\n";
        return 2;
    }
    try {
        const auto lines = ReadLines(argv[1]);
        quillrow::exporter::NullExportProgress progress;
        quillrow::exporter::ExportUtf8TextToPdf(lines, argv[2], progress);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
