#pragma once

// The PDF side of quillrow-cli: the `pdf` command and the `--pdf` option of
// `list`.

#include "cli/CliOptions.h"
#include "cli/ExitStatus.h"
#include "export/PageSetup.h"
#include "listing/Hosts.h"
#include "listing/ListingOptions.h"
#include "platform/OutputFile.h"

#include <span>
#include <string>
#include <vector>

namespace quillrow::cli {

// `quillrow-cli pdf TEXTFILE -o OUT.pdf [--progress]`: the text file, loaded
// as the text view loads it, exported to PDF. Errors (a file that cannot be
// read or written, memory running out) are one line on standard error naming
// the file and the cause; a usage error is thrown as UsageError.
ExitStatus RunPdf(const CliOptions& options);

// Exports lines to fileName, drawing the progress bar when asked to. UTF-8
// lines are drawn in embedded fonts; characters that no installed font has
// are counted in one notice on standard error.
ExitStatus ExportLinesToPdf(std::span<const std::string> lines, const std::string& fileName,
                            bool progress,
                            listing::ListEncoding encoding = listing::ListEncoding::ShiftJis,
                            const exporter::PageSetup& setup = {},
                            const exporter::PageFields& fields = {});

// The header's and footer's fields for a listed folder: {folder} the folder,
// {file} its name, {date} now.
exporter::PageFields ListFields(const std::string& folder);

// The list's text view for `list --pdf`: passes everything on to the view
// that writes the list and keeps a copy of the lines for the export.
class PdfLineCollector : public listing::TextView {
public:
    explicit PdfLineCollector(listing::TextView& target) : target_(target) {}

    void Clear() override;
    void AppendLine(std::string_view line) override;
    void AppendLines(const listing::LineList& lines) override;
    std::size_t LineCount() const override { return target_.LineCount(); }
    void ClearModified() override { target_.ClearModified(); }
    void SetFileCountText(std::string_view text) override { target_.SetFileCountText(text); }
    void SetFolderCountText(std::string_view text) override { target_.SetFolderCountText(text); }

    const std::vector<std::string>& Lines() const { return lines_; }

private:
    listing::TextView& target_;
    std::vector<std::string> lines_;
};

// One line on standard error: "quillrow-cli: " and the text (UTF-8).
void ReportError(const std::string& text);
// A PDF target refused before the export, told as the report tells it.
void ReportPdfError(const platform::OutputFileError& error);

} // namespace quillrow::cli
