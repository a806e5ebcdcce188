#pragma once

// Failures that come from a shortage of the program's own resources (open
// file descriptors, memory) rather than from the file system's answer. The
// walk skips what it cannot open either way, but only an unreadable folder is
// the tree's own business: a shortage is noted here so that the program can
// say that the list is incomplete.

namespace quillrow::platform {

// Notes error (an errno value) when it is EMFILE, ENFILE or ENOMEM; the first
// one noted is kept. Thread-safe.
void NoteResourceFailure(int error) noexcept;

// The first shortage noted since the last call, or 0; starts over.
int TakeResourceFailure() noexcept;

} // namespace quillrow::platform
