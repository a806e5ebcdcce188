#pragma once

// The main window's list document and count labels as the listing run
// reaches them. Lines are in the document's encoding.

#include "listing/Hosts.h"

#include <cstddef>
#include <string_view>

class QLabel;

namespace quillrow::app {

class ListDocument;

class ListingTextView : public listing::TextView {
public:
    ListingTextView(ListDocument& document, QLabel& fileCount, QLabel& folderCount);

    void Clear() override;
    void AppendLine(std::string_view line) override;
    void AppendLines(const listing::LineList& lines) override;
    std::size_t LineCount() const override;
    void ClearModified() override;
    void SetFileCountText(std::string_view text) override;
    void SetFolderCountText(std::string_view text) override;

private:
    ListDocument& document_;
    QLabel& fileCount_;
    QLabel& folderCount_;
};

} // namespace quillrow::app
