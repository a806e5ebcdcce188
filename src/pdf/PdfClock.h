#pragma once

// The clock behind the date texts of a PDF file. It can be replaced, so that
// tests and reproducible builds write the same bytes twice.

#include <functional>

namespace quillrow::pdf {

// A local date and time, as written into date texts.
struct TPdfLocalTime {
    int Year = 0;
    int Month = 0; // 1 to 12
    int Day = 0;   // 1 to 31
    int Hour = 0;  // 0 to 23
    int Minute = 0;
    int Second = 0;
};

using TPdfClock = std::function<TPdfLocalTime()>;

// The current local date and time from the installed clock.
TPdfLocalTime PdfLocalNow();

// Installs a clock and returns the one it replaces; an empty function brings
// back the system clock.
TPdfClock SetPdfClock(TPdfClock clock);

// Installs a clock for the lifetime of the guard (tests).
class TPdfClockOverride {
public:
    explicit TPdfClockOverride(TPdfClock clock) : previous_(SetPdfClock(std::move(clock))) {}
    ~TPdfClockOverride() { SetPdfClock(std::move(previous_)); }
    TPdfClockOverride(const TPdfClockOverride&) = delete;
    TPdfClockOverride& operator=(const TPdfClockOverride&) = delete;

private:
    TPdfClock previous_;
};

} // namespace quillrow::pdf
