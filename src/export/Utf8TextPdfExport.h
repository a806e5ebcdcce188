#pragma once

// The default export of UTF-8 lines in one call: the same pages as the code
// page 932 export, drawn in subsets of installed fonts embedded in the file,
// so that every character an installed font has is shown and can be copied
// out (see TextExporter).

#include "export/ExportProgress.h"
#include "export/LineSource.h"
#include "export/TextLines.h"

#include <cstddef>
#include <span>
#include <string>

namespace quillrow::exporter {

// Gives the number of characters drawn as a box because no installed font
// has them.
std::size_t ExportUtf8TextToPdf(std::span<const std::string> lines, const std::string& fileName,
                                ExportProgress& progress);
std::size_t ExportUtf8TextToPdf(const TextFileLines& lines, const std::string& fileName,
                                ExportProgress& progress);

// The notice after an export that drew boxes (code page 932): "N 文字は
// インストールされているフォントにないため □ で表示しました。"
std::string MissingCharactersNotice(std::size_t count);

} // namespace quillrow::exporter
