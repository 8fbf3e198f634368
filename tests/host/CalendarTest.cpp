// The calendar: real dates only, and a fixed date in place of the local one.
#include <gtest/gtest.h>

#include <string>

#include "host/Calendar.h"

namespace {

// Error text is matched by substring, so a case pins only the reason and the quoted input, not the
// whole message.
TEST(CalendarTest, OnlyRealDatesInTheOneFormatAreRead) {
    struct Case {
        const char* text;
        bool ok;
        host::Date date;
        // Must appear somewhere in the error; left empty and unread when ok is true.
        const char* why;
    };
    // The leap-year cases cover the century rule: 2000 divides by 400 and has 29 February, while
    // 1900 divides by 100 but not by 400 and stops at 28. Day 00 is refused with the same message
    // as a day past the month's end.
    const Case cases[] = {
        {"2026-03-05", true, {2026, 3, 5}, ""},
        {"2024-02-29", true, {2024, 2, 29}, ""},
        {"2000-02-29", true, {2000, 2, 29}, ""},
        {"2026-12-31", true, {2026, 12, 31}, ""},
        {"2026-10-31", true, {2026, 10, 31}, ""},
        {"2026-08-31", true, {2026, 8, 31}, ""},
        {"2026-02-29", false, {}, "that month has 28 days"},
        {"1900-02-29", false, {}, "that month has 28 days"},
        {"2026-04-31", false, {}, "that month has 30 days"},
        {"2026-13-01", false, {}, "the month must be 01 to 12"},
        {"2026-00-10", false, {}, "the month must be 01 to 12"},
        {"2026-01-00", false, {}, "that month has 31 days"},
        {"0000-01-01", false, {}, "the year must be 1 or later"},
        {"2026-1-5", false, {}, "expected four digits"},
        {"2026/01/05", false, {}, "expected four digits"},
        {"2026-01-05x", false, {}, "expected four digits"},
        {"+026-01-05", false, {}, "expected four digits"},
        {"", false, {}, "expected four digits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto d = host::Calendar::Parse(c.text, &error);
        EXPECT_EQ(d.has_value(), c.ok);
        if (c.ok) {
            EXPECT_EQ(*d, c.date);
            EXPECT_TRUE(error.empty());
        } else {
            EXPECT_NE(error.find(c.why), std::string::npos) << error;
            // For the empty text this looks for a bare pair of quotes, so even nothing at all is
            // shown to the reader.
            EXPECT_NE(error.find(std::string("\"") + c.text + "\""), std::string::npos) << "names the text";
        }
    }
}

TEST(CalendarTest, EveryMonthHasItsLength) {
    // 2026 is not a leap year, so February is 28 here. Months count from 1 and the array from 0,
    // hence days[m - 1].
    const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(host::Calendar::DaysInMonth(2026, m), days[m - 1]) << m;
    EXPECT_EQ(host::Calendar::DaysInMonth(2028, 2), 29);
    // A month outside 1 to 12 has length 0, so no day can be valid in it.
    EXPECT_EQ(host::Calendar::DaysInMonth(2026, 0), 0);
    EXPECT_EQ(host::Calendar::DaysInMonth(2026, 13), 0);
}

TEST(CalendarTest, AFixedDateStandsUntilTheLocalDateIsAskedForAgain) {
    host::Calendar c;
    EXPECT_FALSE(c.fixed());
    // The real day depends on when the test runs, so only its range can be checked.
    const int local = c.DayOfMonth();
    EXPECT_GE(local, 1);
    EXPECT_LE(local, 31);
    c.Fix({2026, 7, 19});
    EXPECT_TRUE(c.fixed());
    EXPECT_EQ(c.DayOfMonth(), 19);
    EXPECT_EQ(c.Today(), (host::Date{2026, 7, 19}));
    c.UseLocalDate();
    // Only the flag is checked, because the local day may happen to be the 19th as well.
    EXPECT_FALSE(c.fixed());
}

}  // namespace
