#pragma once

// A saved list read from its file, its format found by its content: the
// text list (by its header), JSON Lines, or CSV (by its column names).

#include "compare/ListSnapshot.h"
#include "listing/ListingOptions.h"

#include <string>

namespace quillrow::compare {

// layout: how a text list was made (order, fields, separator). Throws
// ListReadError naming the file and the cause.
ListSnapshot ReadListFile(const std::string& path, const listing::ListingOptions& layout);

// Two saved lists read at the same time, the new one on a thread of its
// own: with two cores, the time of the longer read instead of both. Throws as
// ReadListFile, the old list's error first.
struct ListPair {
    ListSnapshot Old, New;
};
ListPair ReadListFiles(const std::string& oldPath, const std::string& newPath,
                       const listing::ListingOptions& layout);

// Which reader the bytes call for; throws ListReadError when none fits.
ListSnapshot ReadListBytes(std::string_view bytes, const std::string& source,
                           const listing::ListingOptions& layout);

// As above; a text list's names stay in bytes, which the snapshot holds.
ListSnapshot ReadListBytes(const HeldBytes& bytes, const std::string& source,
                           const listing::ListingOptions& layout);

} // namespace quillrow::compare
