#pragma once

// The text view as a list of lines. A line is a block of the document; a
// document whose text ends in a line break has no empty line after it, so
// "a\nb\n" holds two lines and an empty view none. Lines given and taken
// here are code page 932 bytes.

#include "listing/Hosts.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QString;

namespace quillrow::app {

std::size_t MemoLineCount(const QPlainTextEdit& memo);
std::vector<std::string> MemoLines(const QPlainTextEdit& memo);

// Replaces the whole text in one operation; the modified mark is cleared and
// the undo history dropped.
void SetMemoLines(QPlainTextEdit& memo, const std::vector<std::string>& lines);

// Appends lines at the end without touching the modified mark. text holds
// whole lines, each ending in '\n'.
void AppendMemoText(QPlainTextEdit& memo, const QString& text);

// The main window's text view and count labels as the listing run reaches them.
class MemoTextView : public listing::TextView {
public:
    MemoTextView(QPlainTextEdit& memo, QLabel& fileCount, QLabel& folderCount);

    void Clear() override;
    void AppendLine(std::string_view line) override;
    void AppendLines(const listing::LineList& lines) override;
    std::size_t LineCount() const override;
    void ClearModified() override;
    void SetFileCountText(std::string_view text) override;
    void SetFolderCountText(std::string_view text) override;

private:
    QPlainTextEdit& memo_;
    QLabel& fileCount_;
    QLabel& folderCount_;
};

} // namespace quillrow::app
