#include "pdf/PdfClock.h"

#include <ctime>

namespace quillrow::pdf {
namespace {

TPdfLocalTime SystemNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

TPdfClock& InstalledClock()
{
    static TPdfClock clock;
    return clock;
}

} // namespace

TPdfLocalTime PdfLocalNow()
{
    const TPdfClock& clock = InstalledClock();
    return clock ? clock() : SystemNow();
}

TPdfClock SetPdfClock(TPdfClock clock)
{
    TPdfClock previous = std::move(InstalledClock());
    InstalledClock() = std::move(clock);
    return previous;
}

} // namespace quillrow::pdf
