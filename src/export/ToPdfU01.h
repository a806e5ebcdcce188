#pragma once

// The text export: lines printed 50 to a page of 596 by 771 points in the
// 12-point Gothic face, written as one PDF file. The report components carry
// the settings of the export window; the save dialog and the windows belong
// to the desktop program, which hands in the chosen file name and its
// progress window.

#include "export/PdfPrgBar.h"
#include "report/PReport.h"

#include <span>
#include <string>

namespace quillrow::exporter {

class TfmPrePDF {
public:
    static constexpr int kLinesPerPage = 50;

    TfmPrePDF();

    // Writes the lines (code page 932, without line ends) to fileName. The
    // progress display is shown first and closed at the end, also when the
    // export fails; errors propagate, and a file that stood at fileName before
    // is then left as it was.
    void Export(std::span<const std::string> lines, const std::string& fileName,
                IPdfProgress& progress);

    report::TPRPage PRPage1;
    report::TPRLayoutPanel* PrLayoutPanel1;
    report::TPRText* PRText1;
    report::TPReport PReport1;

private:
    void Print(std::span<const std::string> lines, const std::string& fileName,
               IPdfProgress& progress);
};

// The export with fresh components, as every export starts.
void ExportTextToPdf(std::span<const std::string> lines, const std::string& fileName,
                     IPdfProgress& progress);

} // namespace quillrow::exporter
