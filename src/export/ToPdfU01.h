#pragma once

// The text export: lines printed 50 to a page of 596 by 771 points in the
// 12-point Gothic face, written as one PDF file. The report components carry
// the settings of the export window; the save dialog and the windows belong
// to the desktop program, which hands in the chosen file name and its
// progress window.

#include "export/PdfPrgBar.h"
#include "export/TextLines.h"
#include "report/PReport.h"

#include <span>
#include <string>
#include <string_view>

namespace quillrow::exporter {

// The lines to export, by index (code page 932, without line ends).
class LineSource {
public:
    virtual ~LineSource() = default;
    virtual std::size_t Count() const = 0;
    virtual std::string_view Line(std::size_t index) const = 0;
};

class TfmPrePDF {
public:
    static constexpr int kLinesPerPage = 50;

    TfmPrePDF();

    // Writes the lines (code page 932, without line ends) to fileName. The
    // progress display is shown first and closed at the end, also when the
    // export fails; errors propagate, and a file that stood at fileName before
    // is then left as it was.
    void Export(const LineSource& lines, const std::string& fileName, IPdfProgress& progress);
    void Export(std::span<const std::string> lines, const std::string& fileName,
                IPdfProgress& progress);

    report::TPRPage PRPage1;
    report::TPRLayoutPanel* PrLayoutPanel1;
    report::TPRText* PRText1;
    report::TPReport PReport1;

private:
    void Print(const LineSource& lines, const std::string& fileName, IPdfProgress& progress);
};

// The export with fresh components, as every export starts.
void ExportTextToPdf(std::span<const std::string> lines, const std::string& fileName,
                     IPdfProgress& progress);
void ExportTextToPdf(const TextFileLines& lines, const std::string& fileName,
                     IPdfProgress& progress);

} // namespace quillrow::exporter
