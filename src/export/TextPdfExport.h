#pragma once

// The default text export in one call: lines printed 50 to a page of 596 by
// 771 points, in the registry's 12-point Gothic face for code page 932 lines
// or in embedded fonts for UTF-8 lines (see TextExporter).

#include "export/ExportProgress.h"
#include "export/LineSource.h"
#include "export/TextLines.h"
#include "report/ReportErrors.h" // what a failed export throws

#include <span>
#include <string>

namespace quillrow::exporter {

inline constexpr int kDefaultLinesPerPage = 50;

// Code page 932 lines.
void ExportTextToPdf(std::span<const std::string> lines, const std::string& fileName,
                     ExportProgress& progress);
void ExportTextToPdf(const TextFileLines& lines, const std::string& fileName,
                     ExportProgress& progress);

} // namespace quillrow::exporter
