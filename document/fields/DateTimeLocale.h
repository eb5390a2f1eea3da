// Dates and times as a language writes them: the one path that Insert Date, date fields typed as text and the date
// dialogs' previews share, so what a dialog shows is what goes into the document.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/numbers/DateTime.h"

// The picture applied to the value in the locale: an empty picture is the short date ("ddddd"); the named pictures
// and the separators are spelled out first (ExpandDateTimePicture). A locale the system does not support writes in
// the user's default locale instead.
std::wstring FormatDateTimeLocale(const std::wstring& picture, int32_t locale, TDateTime value);
// The local date and time now: days since 1899-12-30 with the time of day as the fraction.
TDateTime CurrentDateTime();
