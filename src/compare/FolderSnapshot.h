#pragma once

// A folder listed on the spot, as a saved list of it would read back: the
// same walk, options, filters and exclusions as the list command.

#include "compare/ListSnapshot.h"
#include "listing/Hosts.h"
#include "listing/ListingOptions.h"
#include "listing/RunControl.h"

#include <string>
#include <vector>

namespace quillrow::compare {

struct FolderListing {
    listing::ListingOptions Options;
    std::vector<std::string> Excluded; // native folder names left out
};

// folder: a native absolute path. Progress and events as the listing job
// shows them; control: the run's (Ctrl+C or the stop button stop it).
// Throws ListReadError when the folder cannot be read or the listing was
// stopped.
ListSnapshot ListFolder(const std::string& folder, const FolderListing& listing,
                        listing::ProgressView& progress, listing::EventPump& events,
                        listing::RunControl& control);

} // namespace quillrow::compare
