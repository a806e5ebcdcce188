#pragma once

// The command line of quillrow-cli.

#include "listing/ListingOptions.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quillrow::cli {

// A command line that cannot be run; exit status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Command { Help, List, Pdf };

struct CliOptions {
    Command Action = Command::Help;
    std::string Folder;                // DIR as given (native bytes)
    listing::ListingOptions Listing;   // texts converted to code page 932
    std::vector<std::string> Excluded; // native folder names
    std::optional<std::string> OutputPath;
    std::optional<std::string> PdfPath;
    bool Progress = false;
};

// Throws UsageError.
CliOptions ParseCommandLine(const std::vector<std::string>& args);

const char* HelpText();

} // namespace quillrow::cli
