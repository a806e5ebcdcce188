/*
 * Checks the text FormatFileTime gives for a time stamp, with the time zone set first because the
 * result is in local time. The zone belongs to the whole process, so each test sets its own.
 */
#include "platform/FileDate.h"

#include "support/TempTree.h"

#include <gtest/gtest.h>

using namespace quillrow::platform;
using quillrow::testing::Utc;

TEST(FileDate, TwoSecondResolutionAndMidnight)
{
    quillrow::testing::UseUtc();
    struct Case {
        std::time_t Time;
        const char* Text;
    };
    // Rounding comes before the midnight check: 0:00:01 becomes 0:00:00 and loses its time, while
    // 0:00:02 keeps it.
    const Case cases[] = {
        {Utc(2024, 1, 2, 3, 4, 5), "2024/01/02 3:04:04"}, // odd seconds round down
        {Utc(2024, 1, 2, 3, 4, 4), "2024/01/02 3:04:04"},
        {Utc(2024, 12, 31, 23, 59, 59), "2024/12/31 23:59:58"},
        {Utc(2024, 1, 2), "2024/01/02"}, // midnight: the date alone
        {Utc(2024, 1, 2, 0, 0, 1), "2024/01/02"},
        {Utc(2024, 1, 2, 0, 0, 2), "2024/01/02 0:00:02"},
        {Utc(2024, 1, 2, 0, 30, 0), "2024/01/02 0:30:00"}, // only 0:00:00 is midnight
        {Utc(2024, 1, 2, 5, 0, 0), "2024/01/02 5:00:00"},
        {Utc(1975, 6, 1, 12, 0, 0), "1975/06/01 12:00:00"}, // before 1980: still a date
        {Utc(2200, 3, 4, 5, 6, 7), "2200/03/04 5:06:06"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFileTime(c.Time).value_or("?"), c.Text);
}

TEST(FileDate, LocalTimeZone)
{
    ::setenv("TZ", "JST-9", 1);
    ::tzset();
    // JST-9 is nine hours ahead of UTC, so 15:00 on 1 January is local midnight on the 2nd and
    // only the date appears.
    EXPECT_EQ(FormatFileTime(Utc(2024, 1, 1, 15, 0, 0)).value_or("?"), "2024/01/02");
    // Puts UTC back so that the zone does not leak into tests that run later in this process.
    quillrow::testing::UseUtc();
}
