// Dates and times written with a date picture, as date fields and the date and time formats use them.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/numbers/DateTime.h"

// The picture letters: d dd (day), ddd dddd (day name), ddddd dddddd (the language's short and long date),
// M MM (month), MMM MMMM (month name), y yy yyyy (year), h hh (12-hour), H HH (24-hour), m mm (minutes),
// s ss (seconds), t tt (the language's AM/PM designator), am/pm and AM/PM; text in single quotes is copied
// ('' is one quote), as is every other character. Names are those of the language (0: the user's).
std::wstring FormatDateTimePicture(const std::wstring& picture, TDateTime value, int32_t language);
// The named pictures spelled out in the user's locale: outside single quotes a letter run that is exactly "ddddd",
// "dddddd" or "ttttt" becomes the short date, long date or time picture ("tt" in them as "am/pm"), and each "/" and
// ":" the date and time separator. Everything else stays.
std::wstring ExpandDateTimePicture(const std::wstring& picture);
