#pragma once

// The text view as a list of lines. A line is a block of the document; a
// document whose text ends in a line break has no empty line after it, so
// "a\nb\n" holds two lines and an empty view none. Lines given and taken
// here are in the list's encoding, code page 932 unless told otherwise.

#include "listing/Hosts.h"
#include "listing/ListingOptions.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QString;

namespace quillrow::app {

std::size_t TextViewLineCount(const QPlainTextEdit& view);
std::vector<std::string>
TextViewLines(const QPlainTextEdit& view,
              listing::ListEncoding encoding = listing::ListEncoding::ShiftJis);

// Replaces the whole text in one operation; the modified mark is cleared and
// the undo history dropped.
void SetTextViewLines(QPlainTextEdit& view, const std::vector<std::string>& lines,
                      listing::ListEncoding encoding = listing::ListEncoding::ShiftJis);

// Appends lines at the end without touching the modified mark. text holds
// whole lines, each ending in '\n'.
void AppendTextViewText(QPlainTextEdit& view, const QString& text);

// The main window's text view and count labels as the listing run reaches them.
class ListingTextView : public listing::TextView {
public:
    ListingTextView(QPlainTextEdit& view, QLabel& fileCount, QLabel& folderCount);

    // The encoding of the lines of the next run.
    void SetEncoding(listing::ListEncoding encoding) { encoding_ = encoding; }

    void Clear() override;
    void AppendLine(std::string_view line) override;
    void AppendLines(const listing::LineList& lines) override;
    std::size_t LineCount() const override;
    void ClearModified() override;
    void SetFileCountText(std::string_view text) override;
    void SetFolderCountText(std::string_view text) override;

private:
    QPlainTextEdit& view_;
    QLabel& fileCount_;
    QLabel& folderCount_;
    listing::ListEncoding encoding_ = listing::ListEncoding::ShiftJis;
};

} // namespace quillrow::app
