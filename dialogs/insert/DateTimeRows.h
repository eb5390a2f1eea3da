// The Date & Time dialog's rows apart from its window: a language's formats, dates then times, each rendered for
// the sample moment in the chosen case, and the legend of the picture editor.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/numbers/DateTime.h"

class TLangDateTimeFormatInfo;

// Rows of the case list: "Original case", "Uppercase", "Lowercase", "First capital", "Title case".
enum TDateCaseRow : int { dcOriginal, dcUpper, dcLower, dcFirstCapital, dcTitle };

struct TDateTimeRow {
    int Index;              // the format's number in the language, which never changes
    std::wstring Picture;   // the user's picture when set, else the built-in one
    std::wstring Text;      // the picture rendered
};

// Every format of the language, dates first, repeats kept (a row stands for its format number); the system's
// short and long date (formats 0 and 1) only for the user's own language.
std::vector<TDateTimeRow> DateTimeRowsOf(const TLangDateTimeFormatInfo& info, TDateTime sample, int caseRow);
// How many of the rows are date formats: a row at or past this position is a time format.
int DateRowCount(const std::vector<TDateTimeRow>& rows, const TLangDateTimeFormatInfo& info);
// The case of the list applied to a rendering: upper or lower case throughout; the first character only; or
// every word's first letter after the whole was lowered.
std::wstring ApplyDateCaseRow(const std::wstring& text, int caseRow);
// Whether the language has pictures of the user's own (Restore is offered then).
bool HasUserPictures(const TLangDateTimeFormatInfo& info);
// The picture editor's legend: every element for a date format, only the time elements for a time format.
std::string DateFormatLegend(bool timeOnly);
