#pragma once

// The signals that end quillrow-cli (Ctrl+C, kill, a closed terminal, Ctrl+\,
// a reader that went away): whichever arrives, no temporary output file is
// left behind, since every one that platform::OutputFile registered is
// removed before the program ends by the signal.

namespace quillrow::listing {
class RunControl;
}

namespace quillrow::cli {

// Installs the handler for the whole run of the program.
void HandleEndingSignals();

// While one exists (the listing), a first Ctrl+C is the run's stop button
// with the stop question answered OK; a second one ends the program at once,
// as Ctrl+C does at any other time. The run must outlive this object.
class StopOnInterrupt {
public:
    explicit StopOnInterrupt(listing::RunControl& run);
    ~StopOnInterrupt();
    StopOnInterrupt(const StopOnInterrupt&) = delete;
    StopOnInterrupt& operator=(const StopOnInterrupt&) = delete;
};

} // namespace quillrow::cli
