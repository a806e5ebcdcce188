/*
 * Passes the listing run's output on to the text view and the two count labels. Lines go through
 * as the bytes they are, while count texts are decoded from code page 932 first. The view and
 * labels are only referenced, so they must outlive this object.
 */
#include "app/ListingTextView.h"

#include "app/CodeText.h"
#include "app/PlainTextView.h"

#include <QLabel>

namespace quillrow::app {

ListingTextView::ListingTextView(PlainTextView& view, QLabel& fileCount, QLabel& folderCount)
    : view_(view),
      fileCount_(fileCount),
      folderCount_(folderCount)
{
}

// A new run starts from an empty, unmodified view.
void ListingTextView::Clear()
{
    view_.Clear();
}

void ListingTextView::AppendLine(std::string_view line)
{
    view_.AppendLine(line);
}

void ListingTextView::AppendLines(const listing::LineList& lines)
{
    view_.AppendLines(lines);
}

std::size_t ListingTextView::LineCount() const
{
    return view_.LineCount();
}

void ListingTextView::ClearModified()
{
    view_.SetModified(false);
}

void ListingTextView::SetFileCountText(std::string_view text)
{
    fileCount_.setText(FromCp932(text));
}

void ListingTextView::SetFolderCountText(std::string_view text)
{
    folderCount_.setText(FromCp932(text));
}

} // namespace quillrow::app
