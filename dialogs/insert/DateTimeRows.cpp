// The rows are rendered through FormatDateTimeLocale, the path Insert Date writes text with, so that the row the
// user picks reads as what goes into the document.
#include "dialogs/insert/DateTimeRows.h"

#include <windows.h>

#include <iterator>

#include "document/fields/DateTimeLocale.h"
#include "foundation/Constants.h"
#include "foundation/numbers/DateTimeFormatInfo.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/CompareLocale.h"

namespace {

// Codes below 256 go by the program's own table; above that, whatever Windows does not class as a
// letter or digit separates. The Cyrillic letter U+0416, for instance, does not.
bool SeparatesWords(wchar_t c) {
    if (c < 256) return WordSeparators[c] != 0;
    return IsCharAlphaNumericW(c) == 0;
}

// One legend element with its description already split into display lines, so that the second
// line can be given its own indent.
struct TLegendEntry {
    const char* element;
    const char* first;
    const char* second;  // nil: one line
};

const TLegendEntry kDateElements[] = {
    {"d", "Day of month as digits with no leading zero for", "single-digit days (e.g. \"2\", or \"27\")."},
    {"dd", "Day of month as digits with leading zero for", "single-digit days (e.g. \"02\", or \"27\")."},
    {"ddd", "Day of week as a three-letter abbreviation (e.g.", "\"Tue\", or \"Sat\")."},
    {"dddd", "Day of week as its full name (e.g. \"Tuesday\", or", "\"Saturday\")."},
    {"M", "Month as digits with no leading zero for single-", "digit months (e.g. \"2\", or \"11\")."},
    {"MM", "Month as digits with leading zero for single-digit", "months (e.g. \"02\", or \"11\")."},
    {"MMM", "Month as a three-letter abbreviation (e.g. \"Feb\",", "or \"Nov\")."},
    {"MMMM", "Month as its full name (e.g. \"February\", or", "\"November\")."},
    {"y", "Year as last two digits, but with no leading zero", "for years less than 10 (e.g. \"4\", or \"17\")."},
    {"yy", "Year as last two digits, but with leading zero for", "years less than 10 (e.g. \"04\", or \"17\")."},
    {"yyyy", "Year represented by full four digits (e.g. \"2008\",", "or \"2017\")."},
};

// Case tells elements apart: "m" is minutes here, while "M" in the date table is the month.
const TLegendEntry kTimeElements[] = {
    {"h", "Hours with no leading zero for single-digit hours;", "12-hour clock (e.g. \"2\", or \"11\")."},
    {"hh", "Hours with leading zero for single-digit hours;", "12-hour clock (e.g. \"02\", or \"11\")."},
    {"H", "Hours with no leading zero for single-digit hours;", "24-hour clock (e.g. \"2\", or \"23\")."},
    {"HH", "Hours with leading zero for single-digit hours;", "24-hour clock (e.g. \"02\", or \"23\")."},
    {"m", "Minutes with no leading zero for single-digit", "minutes (e.g. \"7\", or \"42\")."},
    {"mm", "Minutes with leading zero for single-digit minutes", "(e.g. \"07\", or \"42\")."},
    {"s", "Seconds with no leading zero for single-digit", "seconds (e.g. \"5\", or \"35\")."},
    {"ss", "Seconds with leading zero for single-digit seconds", "(e.g. \"05\", or \"35\")."},
    {"t", "One character time marker, such as A or P.", nullptr},
    {"tt", "Multicharacter time marker, such as AM or PM.", nullptr},
};

// Writes an entry as element, tab, first line, then a return and a tab before the second, which
// aligns both lines. Two returns leave one empty line between entries, with none before the first
// or after the last.
void AppendGroup(std::string& text, const TLegendEntry* entries, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (i) text += "\r\r";
        text += std::string(entries[i].element) + "\t" + entries[i].first;
        if (entries[i].second) text += std::string("\r\t") + entries[i].second;
    }
}

}  // namespace

std::vector<TDateTimeRow> DateTimeRowsOf(const TLangDateTimeFormatInfo& info, TDateTime sample, int caseRow) {
    std::vector<TDateTimeRow> rows;
    // For another language the loop starts at format 2, so row 0 is then format 2. This is why
    // callers use the row's Index and not its position.
    const int first = info.language == UserDateLanguage() ? 0 : 2;
    for (int i = first; i < info.FormatCount(); ++i) {
        std::wstring picture = CodePageToWide(info.Pattern(i), DefaultCodePage());
        // The case is applied to the finished rendering, never to the picture, where it would
        // change the meaning of the elements: "MM" is the month, "mm" the minutes.
        std::wstring text = ApplyDateCaseRow(FormatDateTimeLocale(picture, info.language, sample), caseRow);
        rows.push_back({i, std::move(picture), std::move(text)});
    }
    return rows;
}

// Counts by format number, so it holds with or without the two system formats. With 10 date
// formats, the user's own language gives 10 and any other gives 8.
int DateRowCount(const std::vector<TDateTimeRow>& rows, const TLangDateTimeFormatInfo& info) {
    int count = 0;
    for (const TDateTimeRow& row : rows) count += row.Index < info.DateFormatCount() ? 1 : 0;
    return count;
}

std::wstring ApplyDateCaseRow(const std::wstring& text, int caseRow) {
    // An empty rendering has no first character to change, so it leaves before the cases below.
    if (text.empty()) return text;
    switch (caseRow) {
        case dcUpper: return LocaleUpperCaseW(text);
        case dcLower: return LocaleLowerCaseW(text);
        // Only the first character changes: "tuesday, 2 march" becomes "Tuesday, 2 march".
        case dcFirstCapital: {
            std::wstring result = text;
            result[0] = CharUpperLocW(result[0]);
            return result;
        }
        // Lowers everything first, then raises each character that follows a separator or starts
        // the text. With comma and space as separators, "TUESDAY, 2 MARCH" becomes "Tuesday, 2
        // March".
        case dcTitle: {
            std::wstring result = LocaleLowerCaseW(text);
            bool inWord = false;
            for (wchar_t& c : result) {
                const bool separator = SeparatesWords(c);
                if (!separator && !inWord) c = CharUpperLocW(c);
                inWord = !separator;
            }
            return result;
        }
        // A row outside the list, including -1 for no selection, leaves the text as it is.
        default: return text;
    }
}

bool HasUserPictures(const TLangDateTimeFormatInfo& info) {
    for (const std::string& picture : info.overrides)
        if (!picture.empty()) return true;
    return false;
}

std::string DateFormatLegend(bool timeOnly) {
    std::string text;
    if (!timeOnly) {
        AppendGroup(text, kDateElements, std::size(kDateElements));
        // Three returns leave two empty lines, which sets the date and time groups further apart
        // than single entries.
        text += "\r\r\r";
    }
    AppendGroup(text, kTimeElements, std::size(kTimeElements));
    text += "\r\r\rNote that the elements must be in uppercase or lowercase as shown.\r\r"
            "Characters that are enclosed in single quotation marks will appear in the same location and unchanged "
            "in the final date/time string.";
    return text;
}
