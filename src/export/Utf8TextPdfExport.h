#pragma once

// The text export for UTF-8 lines: the same pages as the code page 932 export
// (596 by 771 points, 32-point margins, 50 lines a page at 12 points with a
// 14-point leading, each page's text trimmed at both ends, lines cut at the
// right edge), drawn in subsets of installed fonts embedded in the file, so
// that every character an installed font has is shown and can be copied out.

#include "export/ExportProgress.h"
#include "export/TextLines.h"
#include "export/TextPdfExport.h"
#include "report/PReport.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace quillrow::exporter {

class Utf8TextPdfExporter {
public:
    static constexpr int kLinesPerPage = 50;
    static constexpr float kFontSize = 12;
    static constexpr float kLeading = 14;

    Utf8TextPdfExporter();

    // Writes the lines (UTF-8, without line ends) to fileName, as the code
    // page 932 export does. Gives the number of characters drawn as a box
    // because no installed font has them. Errors propagate; the progress
    // display is closed in any case.
    std::size_t Export(const LineSource& lines, const std::string& fileName,
                       ExportProgress& progress);

    report::TPRPage Page;
    report::TPReport Report;

private:
    std::size_t Print(const LineSource& lines, const std::string& fileName,
                      ExportProgress& progress);
    void PrintLines(report::TPRCanvas& canvas);

    std::vector<std::string_view> pageLines_;
    class PageText;
    PageText* text_ = nullptr; // set while a document is open
};

// The export with a fresh exporter.
std::size_t ExportUtf8TextToPdf(std::span<const std::string> lines, const std::string& fileName,
                                ExportProgress& progress);
std::size_t ExportUtf8TextToPdf(const TextFileLines& lines, const std::string& fileName,
                                ExportProgress& progress);

// The notice after an export that drew boxes (code page 932): "N 文字は
// インストールされているフォントにないため □ で表示しました。"
std::string MissingCharactersNotice(std::size_t count);

} // namespace quillrow::exporter
