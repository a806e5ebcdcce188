#pragma once

// The clock behind the date texts of a PDF file. It can be replaced, so that
// tests and reproducible builds write the same bytes twice.

#include <functional>

namespace quillrow::pdf {

// A local date and time, as written into date texts.
struct PdfLocalTime {
    int Year = 0;
    int Month = 0; // 1 to 12
    int Day = 0;   // 1 to 31
    int Hour = 0;  // 0 to 23
    int Minute = 0;
    int Second = 0;
};

using PdfClock = std::function<PdfLocalTime()>;

// The current local date and time from the installed clock.
PdfLocalTime PdfLocalNow();

// Installs a clock and returns the one it replaces; an empty function brings
// back the system clock.
PdfClock SetPdfClock(PdfClock clock);

// Installs a clock for the lifetime of the guard (tests).
class PdfClockOverride {
public:
    explicit PdfClockOverride(PdfClock clock) : previous_(SetPdfClock(std::move(clock))) {}
    ~PdfClockOverride() { SetPdfClock(std::move(previous_)); }
    PdfClockOverride(const PdfClockOverride&) = delete;
    PdfClockOverride& operator=(const PdfClockOverride&) = delete;

private:
    PdfClock previous_;
};

} // namespace quillrow::pdf
