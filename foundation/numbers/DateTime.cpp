// Dates and times as day counts.
//
// Day numbers go through the proleptic Gregorian day count (days since 1970-01-01) of
// H. Hinnant's civil-date algorithms; 1899-12-30, day 0 here, is day -25569 there.
#include "foundation/numbers/DateTime.h"

#include <windows.h>

#include <cmath>

#include "foundation/runtime/Errors.h"
#include "foundation/numbers/Format.h"

namespace {

constexpr int64_t kDay0FromUnix = -25569;

// Counts in years that begin in March, so the leap day comes last and no month start depends on
// it; January and February belong to the year before. For 1970-01-01 y becomes 1969, era 4, yoe
// 369, doy 306 and doe 135080, and 4 * 146097 + 135080 - 719468 is 0.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    y -= m <= 2;
    // Integer division cuts toward zero, so a negative year is shifted first to get the floor; yoe
    // then stays within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil, through the same eras of 146097 days and years from March; the
// last line puts January and February into the next calendar year.
void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // The divisions take out the leap days gathered so far, so that the last day of a leap year
    // does not count as a year more.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(era * 400 + yoe + (month <= 2));
}

int DaysInMonth(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The day number and the milliseconds of the day. Milliseconds are rounded, and a time that
// rounds to midnight moves to the next day rather than reading 24:00.
bool Split(TDateTime t, int64_t& dayNumber, int64_t& msec) {
    static const double kFirst = -693593;  // 0001-01-01
    static const double kLast = 2958466;   // 10000-01-01
    // Written as a negated test so that NaN, which fails the comparisons, is refused. The lower
    // bound lies a day early because times on the first day are below its number: -693593.75 is
    // 0001-01-01 18:00.
    if (!(t > kFirst - 1 && t < kLast)) return false;
    // Cutting toward zero, not down, keeps the day of a negative value: -1.25 gives day -1 and the
    // fraction 0.25, which is 21600000 ms.
    const double whole = std::trunc(t);
    dayNumber = static_cast<int64_t>(whole);
    msec = std::llround(std::fabs(t - whole) * kMSecsPerDay);
    if (msec >= kMSecsPerDay) {
        msec = 0;
        dayNumber += dayNumber < 0 ? -1 : 1;
    }
    return true;
}

bool AllDigits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Expects digits only, and few enough for an int; ParseISODateTime passes at most four, after
// AllDigits.
int DigitsValue(std::string_view s) {
    int v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    return v;
}

}  // namespace

bool IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

bool TryEncodeDate(int year, int month, int day, TDateTime& date) {
    // The month is tested before DaysInMonth uses it as an index.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
    date = static_cast<double>(DaysFromCivil(year, month, day) - kDay0FromUnix);
    return true;
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& time) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
        return false;
    // The sum is at most 86399999, which fits an int and keeps the fraction below 1; 06:00 gives
    // 21600000 / 86400000 = 0.25.
    time = static_cast<double>(((hour * 60 + minute) * 60 + second) * 1000 + msec) / kMSecsPerDay;
    return true;
}

// Before day 0 the time is subtracted, since the fraction of a negative value counts forward too.
bool TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec, TDateTime& t) {
    TDateTime date, time;
    if (!TryEncodeDate(year, month, day, date) || !TryEncodeTime(hour, minute, second, msec, time)) return false;
    t = date < 0 ? date - time : date + time;
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime date;
    if (!TryEncodeDate(year, month, day, date)) throw EConvertError("Invalid argument to date encode");
    return date;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec) {
    TDateTime time;
    if (!TryEncodeTime(hour, minute, second, msec, time)) throw EConvertError("Invalid argument to time encode");
    return time;
}

void DecodeDate(TDateTime t, int& year, int& month, int& day) {
    int64_t dayNumber, msec;
    if (!Split(t, dayNumber, msec)) {
        year = month = day = 0;
        return;
    }
    CivilFromDays(dayNumber + kDay0FromUnix, year, month, day);
}

void DecodeTime(TDateTime t, int& hour, int& minute, int& second, int& msec) {
    int64_t dayNumber, ms;
    if (!Split(t, dayNumber, ms)) {
        hour = minute = second = msec = 0;
        return;
    }
    msec = static_cast<int>(ms % 1000);
    second = static_cast<int>(ms / 1000 % 60);
    minute = static_cast<int>(ms / 60000 % 60);
    hour = static_cast<int>(ms / 3600000);
}

TDateTime Now() {
    SYSTEMTIME st;
    GetLocalTime(&st);
    // Stays 0 if the encoding fails, since TryEncodeDateTime writes t only on success.
    TDateTime t = 0;
    TryEncodeDateTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds, t);
    return t;
}

std::string FormatISODateTime(TDateTime t) {
    int year, month, day, hour, minute, second, msec;
    DecodeDate(t, year, month, day);
    DecodeTime(t, hour, minute, second, msec);
    return Format("%d-%.2d-%.2dT%.2d:%.2d:%.2dZ", {year, month, day, hour, minute, second});
}

// Dates come from files, so an impossible one (month 13) is malformed text like any other, not an error.
bool ParseISODateTime(std::string_view text, TDateTime& t) {
    std::string s;
    // Separators are dropped wherever they stand, so the compact form 20120304T050607 is read too.
    for (char c : text)
        if (c != ':' && c != '-') s.push_back(c);
    if (s.empty()) return false;
    if (s.back() == 'Z') s.pop_back();
    const size_t tPos = s.find('T');
    if (tPos == std::string::npos) return false;
    const std::string_view datePart = std::string_view(s).substr(0, tPos);
    std::string_view timePart = std::string_view(s).substr(tPos + 1);
    // Without a point find gives npos, and substr then keeps the whole time.
    timePart = timePart.substr(0, timePart.find('.'));
    // The exact lengths make the cuts below valid and refuse a zone offset: 05:06:07+01:00 leaves
    // 11 characters.
    if (datePart.size() != 8 || timePart.size() != 6 || !AllDigits(datePart) || !AllDigits(timePart)) return false;
    TDateTime value;
    if (!TryEncodeDateTime(DigitsValue(datePart.substr(0, 4)), DigitsValue(datePart.substr(4, 2)),
                           DigitsValue(datePart.substr(6, 2)), DigitsValue(timePart.substr(0, 2)),
                           DigitsValue(timePart.substr(2, 2)), DigitsValue(timePart.substr(4, 2)), 0, value))
        return false;
    // Midnight of 1899-12-30 is refused as well, so a successful parse never yields 0.
    if (value == 0) return false;
    t = value;
    return true;
}

int32_t DateToDayKey(TDateTime t) {
    int year, month, day;
    DecodeDate(t, year, month, day);
    return year * 365 + month * 31 + day;
}
