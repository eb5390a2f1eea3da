// Points in time as days since 1899-12-30 with the time of day as the fraction, the form file
// formats and settings exchange; their parts, ISO 8601 text and coarse day keys.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Before 1899-12-30 the value is negative and the fraction still counts forward from midnight:
// -1.25 is 1899-12-29 06:00.
using TDateTime = double;

constexpr int64_t kMSecsPerDay = 86400000;

bool IsLeapYear(int year);
// Years 1 to 9999; false for an impossible date or time.
bool TryEncodeDate(int year, int month, int day, TDateTime& date);
bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& time);
bool TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec, TDateTime& t);
// Throw EConvertError for an impossible date or time.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int msec);
// A value outside years 1 to 9999 (or not a number) decodes as all zeros.
void DecodeDate(TDateTime t, int& year, int& month, int& day);
void DecodeTime(TDateTime t, int& hour, int& minute, int& second, int& msec);
// The local date and time.
TDateTime Now();

// "2012-03-04T05:06:07Z": the value as it is, not converted to UTC.
std::string FormatISODateTime(TDateTime t);
// YYYY-MM-DDTHH:MM:SS with optional fraction and "Z"; false for malformed or impossible text,
// leaving t as it was.
bool ParseISODateTime(std::string_view text, TDateTime& t);
// year * 365 + month * 31 + day: ordered like the dates, for coarse comparisons only.
int32_t DateToDayKey(TDateTime t);
