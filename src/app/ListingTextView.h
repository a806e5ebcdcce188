#pragma once

// The main window's text view and count labels as the listing run reaches
// them. Lines are code page 932 bytes.

#include "listing/Hosts.h"

#include <cstddef>
#include <string_view>

class QLabel;

namespace quillrow::app {

class PlainTextView;

class ListingTextView : public listing::TextView {
public:
    ListingTextView(PlainTextView& view, QLabel& fileCount, QLabel& folderCount);

    void Clear() override;
    void AppendLine(std::string_view line) override;
    void AppendLines(const listing::LineList& lines) override;
    std::size_t LineCount() const override;
    void ClearModified() override;
    void SetFileCountText(std::string_view text) override;
    void SetFolderCountText(std::string_view text) override;

private:
    PlainTextView& view_;
    QLabel& fileCount_;
    QLabel& folderCount_;
};

} // namespace quillrow::app
