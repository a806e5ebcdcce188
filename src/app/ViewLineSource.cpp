/*
 * Serves a text view's lines by index from two cached blocks, loading the block around an index
 * that neither holds; the line count is taken once, at construction.
 */
#include "app/ViewLineSource.h"

#include "app/PlainTextView.h"

#include <utility>

namespace quillrow::app {

ViewLineSource::ViewLineSource(const PlainTextView& view) : view_(view), count_(view.LineCount()) {}

std::string_view ViewLineSource::Line(std::size_t index) const
{
    if (current_.Holds(index))
        return current_.Lines[index - current_.First];
    if (previous_.Holds(index))
        return previous_.Lines[index - previous_.First];
    previous_ = std::move(current_);
    // Integer division rounds the index down to its block's first line.
    current_.First = index / kBlockLines * kBlockLines;
    current_.Lines = view_.LinesAt(current_.First, kBlockLines);
    return current_.Lines[index - current_.First];
}

} // namespace quillrow::app
