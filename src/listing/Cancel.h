#pragma once

#include <atomic>

namespace quillrow::listing {

class Prompter;

// The stop flag of the listing run, shared by the run, its stop button and the
// command that starts it. Atomic so that a signal handler may set it.
extern std::atomic<bool> CancelRequested;

// The check point of a run: when a stop was requested, asks whether to stop.
// True means stop now (the flag stays set); on "Cancel" the flag is cleared
// and the run goes on.
bool CheckCancel(Prompter& prompter);

} // namespace quillrow::listing
