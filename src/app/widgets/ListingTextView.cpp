/*
 * Passes a listing run's output on to the window: lines go to the list document with their bytes
 * unconverted, while the two count texts are decoded from code page 932 for their labels.
 */
#include "app/widgets/ListingTextView.h"

#include "app/document/CodeText.h"
#include "app/document/ListDocument.h"

#include <QLabel>

namespace quillrow::app {

// Only references are kept, so the document and both labels must outlive this view.
ListingTextView::ListingTextView(ListDocument& document, QLabel& fileCount, QLabel& folderCount)
    : document_(document),
      fileCount_(fileCount),
      folderCount_(folderCount)
{
}

// A new run starts from an empty, unmodified view.
void ListingTextView::Clear()
{
    document_.Clear();
}

void ListingTextView::AppendLine(std::string_view line)
{
    document_.AppendLine(line);
}

void ListingTextView::AppendLines(const listing::LineList& lines)
{
    document_.AppendLines(lines);
}

std::size_t ListingTextView::LineCount() const
{
    // Asked of the document on each call; the appends above keep no tally.
    return document_.LineCount();
}

void ListingTextView::ClearModified()
{
    document_.SetModified(false);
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
