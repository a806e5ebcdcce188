#pragma once

// The PDF side of quillrow-cli: the `pdf` subcommand, the `--pdf` option of
// `list`, and the progress bar both draw on standard error.

#include "export/ExportProgress.h"
#include "listing/Hosts.h"

#include <iosfwd>
#include <span>
#include <string>
#include <vector>

namespace quillrow::cli {

// `quillrow-cli pdf TEXTFILE -o OUT.pdf [--progress]`: the text file, loaded
// as the text view loads it, exported to PDF. Returns the exit status: 0 on
// success, 1 when a file cannot be read or written (one line on err naming the
// file and the cause), 2 on a usage error.
int RunPdfCommand(std::span<const std::string> args, std::ostream& err);

// Exports lines to fileName, drawing a progress bar on err when asked to.
// Returns 0, or 1 after one line on err naming the file and the cause.
int ExportLinesToPdf(std::span<const std::string> lines, const std::string& fileName, bool progress,
                     std::ostream& err);

// A text progress bar that redraws one line whenever the percentage changes.
class TTextPdfProgress : public exporter::ExportProgress {
public:
    explicit TTextPdfProgress(std::ostream& out) : out_(out) {}
    void Begin() override;
    void SetMaximum(int maximum) override { maximum_ = maximum; }
    void SetPosition(int position) override { position_ = position; }
    void Refresh() override;
    void End() override;

private:
    void Draw(int percent);

    std::ostream& out_;
    int maximum_ = 0;
    int position_ = 0;
    int drawn_ = -1;
    bool shown_ = false;
};

// The list's text view for `list --pdf`: passes everything on to the view
// that writes the list and keeps a copy of the lines for the export.
class TPdfLineCollector : public listing::TextView {
public:
    explicit TPdfLineCollector(listing::TextView& target) : target_(target) {}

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

} // namespace quillrow::cli
