#pragma once

// The command line of quillrow-cli: one parser for both commands.

#include "compare/ComparisonReport.h"
#include "export/PageSetup.h"
#include "listing/ListFormat.h"
#include "listing/ListingOptions.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quillrow::cli {

// A command line that cannot be run; exit status 2. The message names the
// argument at fault.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Command { Help, List, Pdf, Verify, Compare };

struct CompareRequest {
    std::string Old, New; // lists or folders as given
    bool Moves = false;
    compare::ReportFormat Format = compare::ReportFormat::Text;
    bool EncodingGiven = false; // --encoding chose the report file's encoding
};

struct CliOptions {
    Command Action = Command::Help;
    std::string Folder;                // list: DIR as given (native bytes)
    std::string Input;                 // pdf: TEXTFILE as given; verify: LIST
    listing::ListingOptions Listing;   // texts converted to code page 932
    std::vector<std::string> Excluded; // native folder names
    std::optional<std::string> OutputPath;
    std::optional<std::string> PdfPath;
    bool Progress = false;
    // list: the format written (--format) and its settings; its encoding is
    // Listing.Encoding's.
    listing::FormatOptions Format;
    bool ExtensionGiven = false; // --ext seen: a second one adds an extension
    exporter::PageSetup Page;    // the PDF's pages: pdf, and list with --pdf
    CompareRequest Compare;
    bool EncodingGiven = false;
};

// args: the arguments after the program name. Throws UsageError.
CliOptions ParseCommandLine(const std::vector<std::string>& args);

const char* HelpText();

} // namespace quillrow::cli
