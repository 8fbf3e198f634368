/*
 * Answers today's date, from the fixed date if one is set and otherwise from the local clock, and
 * reads dates from text. Parse checks the layout first, then year, month and day in that order,
 * and reports the first check that fails.
 */
#include "host/Calendar.h"

#include <ctime>

namespace host {

namespace {

// Refuses signs and spaces as well as letters. An empty text would pass as 0; Parse rules that out
// by checking the length first.
bool Digits(std::string_view text, int& out) {
    out = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    return true;
}

void SetError(std::string* error, std::string_view text, std::string_view why) {
    if (error) *error = "\"" + std::string(text) + "\" is not a date YYYY-MM-DD: " + std::string(why);
}

}  // namespace

Date Calendar::Today() const {
    if (fixed_) return *fixed_;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return Date{};
    // The C library counts years from 1900 and months from 0.
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

bool Calendar::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int Calendar::DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::optional<Date> Calendar::Parse(std::string_view text, std::string* error) {
    Date d;
    // The length test comes first because the indexing and the substr calls after it rely on ten
    // characters.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !Digits(text.substr(0, 4), d.year) ||
        !Digits(text.substr(5, 2), d.month) || !Digits(text.substr(8, 2), d.day)) {
        SetError(error, text, "expected four digits, '-', two digits, '-', two digits");
        return std::nullopt;
    }
    if (d.year < 1) {
        SetError(error, text, "the year must be 1 or later");
        return std::nullopt;
    }
    if (d.month < 1 || d.month > 12) {
        SetError(error, text, "the month must be 01 to 12");
        return std::nullopt;
    }
    // Needs a month already known to be valid, as DaysInMonth gives 0 otherwise. 2023-02-29 fails
    // here with "that month has 28 days".
    if (d.day < 1 || d.day > DaysInMonth(d.year, d.month)) {
        SetError(error, text, "that month has " + std::to_string(DaysInMonth(d.year, d.month)) + " days");
        return std::nullopt;
    }
    return d;
}

}  // namespace host
