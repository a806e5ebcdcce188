#pragma once

// Temporary files that must not outlive the program when a signal ends it:
// a half-written output beside its target is registered while it exists, and
// a signal handler removes whatever is registered before the program exits.

#include <string>

namespace quillrow::platform {

// Creates a file from a mkostemp pattern (ending in "XXXXXX", replaced by the
// name made) and registers it, with the ending signals held back meanwhile,
// so that no signal finds the file made but not yet registered. Returns the
// descriptor, or -1 with errno set.
int CreateTemporaryFile(std::string& pattern, int flags);

// Registers the path of a temporary file. Holds a few paths at once; a path
// beyond that, or one longer than PATH_MAX, is not registered.
void RegisterTemporaryFile(const std::string& path);

// Forgets a path registered before (after the file was renamed or removed).
void UnregisterTemporaryFile(const std::string& path);

// Removes every registered file. Async-signal-safe.
void RemoveTemporaryFiles() noexcept;

} // namespace quillrow::platform
