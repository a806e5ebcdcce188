/*
 * Supplies the local time for date texts from one replaceable clock shared by the whole program,
 * with the system clock as fallback.
 */
#include "pdf/PdfClock.h"

#include <ctime>

namespace quillrow::pdf {
namespace {

PdfLocalTime SystemNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0: 100 and 0 become 2000 and 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

PdfClock& InstalledClock()
{
    static PdfClock clock;
    return clock;
}

} // namespace

PdfLocalTime PdfLocalNow()
{
    const PdfClock& clock = InstalledClock();
    return clock ? clock() : SystemNow();
}

PdfClock SetPdfClock(PdfClock clock)
{
    PdfClock previous = std::move(InstalledClock());
    InstalledClock() = std::move(clock);
    return previous;
}

} // namespace quillrow::pdf
