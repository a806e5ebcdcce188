/*
 * Reads a document's lines through a cache of two blocks, so going forward loads each block once;
 * the count is fixed at construction.
 */
#include "app/document/DocumentLineSource.h"

#include "app/document/ListDocument.h"

#include <utility>

namespace quillrow::app {

DocumentLineSource::DocumentLineSource(const ListDocument& document)
    : document_(document),
      count_(document.LineCount())
{
}

std::string_view DocumentLineSource::Line(std::size_t index) const
{
    if (current_.Holds(index))
        return current_.Lines[index - current_.First];
    if (previous_.Holds(index))
        return previous_.Lines[index - previous_.First];
    previous_ = std::move(current_);
    current_.First = index / kBlockLines * kBlockLines;
    current_.Lines = document_.LinesAt(current_.First, kBlockLines);
    return current_.Lines[index - current_.First];
}

} // namespace quillrow::app
