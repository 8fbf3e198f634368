#pragma once
// The host's calendar: today's date on the host's clock. By default the local date, read afresh
// at every query; a fixed date (tests, or a player checking a day change with `--today`) replaces
// it until the local date is asked for again.

#include <optional>
#include <string>
#include <string_view>

namespace host {

struct Date {
    int year = 1970;
    int month = 1;  ///< 1..12
    int day = 1;    ///< 1..31, within the month
    bool operator==(const Date&) const = default;
};

class Calendar {
public:
    /// Today: the fixed date when one is set, otherwise the local date.
    Date Today() const;
    /// Today's day of the month, 1 to 31.
    int DayOfMonth() const { return Today().day; }

    /// From now on every query answers `date` (which must be a real calendar date).
    void Fix(const Date& date) { fixed_ = date; }
    /// Back to the local date.
    void UseLocalDate() { fixed_.reset(); }
    bool fixed() const { return fixed_.has_value(); }

    /// Reads "YYYY-MM-DD" (four-digit year 1..9999, two-digit month and day) as a real calendar
    /// date, leap years included. Otherwise nothing, with `error` saying what is wrong.
    static std::optional<Date> Parse(std::string_view text, std::string* error = nullptr);
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

private:
    std::optional<Date> fixed_;
};

}  // namespace host
