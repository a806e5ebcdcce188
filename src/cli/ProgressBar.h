#pragma once

// Progress views of the command line: the listing's silent one, and one
// bar, redrawn on standard error at most ten times a second, for the listing
// and the export.

#include "export/ExportProgress.h"
#include "listing/Hosts.h"

#include <chrono>
#include <string>

namespace quillrow::cli {

using listing::SilentProgress;

class ProgressBar : public listing::ProgressView, public exporter::ExportProgress {
public:
    explicit ProgressBar(int fd);

    // The export's gauge.
    void Begin() override;
    void SetMaximum(int maximum) override { SetProgressMaximum(maximum); }
    void SetPosition(int position) override { position_ = position; }
    void Refresh() override { MaybeDraw(); }
    void End() override;

    void SetStatusText(std::string_view text) override;
    void SetPanelCaption(std::string_view text) override;
    void SetPanelFont(listing::FontStyle) override {}
    // The finished run sets its button caption last: the final state is drawn then.
    void SetButtonCaption(std::string_view text) override;
    void SetButtonFont(listing::FontStyle) override {}
    void SetLabelsVisible(bool visible) override { labelsVisible_ = visible; }
    void SetFolderText(std::string_view text) override;
    void SetFileText(std::string_view) override {}
    void SetProgressMaximum(std::int64_t maximum) override;
    void SetProgressPosition(std::int64_t position) override;

    // The line as it would be drawn now (UTF-8, without control bytes).
    std::string Line() const;

private:
    void MaybeDraw();
    void Draw(bool final);

    int fd_;
    std::string status_, panel_, folder_;
    bool labelsVisible_ = true;
    std::int64_t maximum_ = 100;
    std::int64_t position_ = 0;
    std::chrono::steady_clock::time_point lastDraw_{};
    bool shown_ = false;
};

} // namespace quillrow::cli
