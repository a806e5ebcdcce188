#pragma once

// The text export: lines printed 50 to a page of 596 by 771 points in the
// 12-point Gothic face, written as one PDF file. The report components carry
// the settings of the export; the save dialog and the windows belong to the
// desktop program, which hands in the chosen file name and its progress
// window.

#include "export/ExportProgress.h"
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

// The lines of a list held in memory.
class VectorLines : public LineSource {
public:
    explicit VectorLines(std::span<const std::string> lines) : lines_(lines) {}
    std::size_t Count() const override { return lines_.size(); }
    std::string_view Line(std::size_t index) const override { return lines_[index]; }

private:
    std::span<const std::string> lines_;
};

// The lines of a loaded text file, fastest when read in order (as the
// exports read them).
class FileLines : public LineSource {
public:
    explicit FileLines(const TextFileLines& lines) : lines_(lines), reader_(lines) {}
    std::size_t Count() const override { return lines_.size(); }
    std::string_view Line(std::size_t index) const override { return reader_.Line(index); }

private:
    const TextFileLines& lines_;
    mutable TextFileLines::Reader reader_; // where the reading in order has got to
};

class TextPdfExporter {
public:
    static constexpr int kLinesPerPage = 50;

    TextPdfExporter();

    // Writes the lines (code page 932, without line ends) to fileName. The
    // progress display is begun first and ended at the end, also when the
    // export fails; errors propagate, and a file that stood at fileName before
    // is then left as it was.
    void Export(const LineSource& lines, const std::string& fileName, ExportProgress& progress);
    void Export(std::span<const std::string> lines, const std::string& fileName,
                ExportProgress& progress);

    // The page the export prints and its text item, for a preview that lays
    // out the export's pages one at a time.
    report::TPRPage& Page() { return page_; }
    report::TPRText& PageText() { return *text_; }

private:
    void Print(const LineSource& lines, const std::string& fileName, ExportProgress& progress);

    report::TPRPage page_;
    report::TPRText* text_;
    report::TPReport report_;
};

// The export with fresh components, as every export starts.
void ExportTextToPdf(std::span<const std::string> lines, const std::string& fileName,
                     ExportProgress& progress);
void ExportTextToPdf(const TextFileLines& lines, const std::string& fileName,
                     ExportProgress& progress);

} // namespace quillrow::exporter
