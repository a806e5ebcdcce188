#pragma once

// Text files loaded for export: the whole file as the text view loads it
// (UTF-8 converted to code page 932, anything else taken as code page 932
// bytes), cut into lines at CR LF, CR or LF.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quillrow::exporter {

// The lines of a text; a line end at the very end adds no empty line, so an
// empty text has no lines. Every other byte, NUL included, is kept.
std::vector<std::string> SplitTextLines(std::string_view text);

// A text file that could not be read: the file name and the cause.
class ETextFileError : public std::runtime_error {
public:
    ETextFileError(const std::string& fileName, int errorNumber);
    int ErrorNumber() const { return errorNumber_; }

private:
    int errorNumber_;
};

// Reads the file named by fileName (native bytes) and returns its lines.
std::vector<std::string> LoadTextFileLines(const std::string& fileName);

// As LoadTextFileLines, for a UTF-8 list: UTF-8 kept as it is (a BOM
// dropped), any other file converted from code page 932.
std::vector<std::string> LoadTextFileLinesUtf8(const std::string& fileName);

} // namespace quillrow::exporter
