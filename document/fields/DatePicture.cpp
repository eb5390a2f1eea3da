// Date pictures: the letters of a picture replaced by the parts of a date and time.
#include "document/fields/DatePicture.h"

#include <windows.h>

#include <cmath>

namespace {

// GetLocaleInfoW counts the terminating null in its result, so the text is n - 1 characters long.
// A failed call (0), which includes a value too long for the buffer, and an empty value (1) both
// come back as an empty string.
std::wstring LocaleText(LCID lcid, LCTYPE type) {
    wchar_t buffer[96];
    const int n = GetLocaleInfoW(lcid, type, buffer, 96);
    return n > 1 ? std::wstring(buffer, n - 1) : std::wstring();
}

// Pads but never cuts: 7 gives "07", 0 gives "00", 123 stays "123".
std::wstring TwoDigits(int v) {
    std::wstring s = std::to_wstring(v);
    return s.size() < 2 ? L"0" + s : s;
}

// The language's own short or long date, as the system writes it.
std::wstring SystemDate(LCID lcid, DWORD flags, int year, int month, int day) {
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(day);
    wchar_t buffer[128];
    // The weekday in st can stay zero because the system works it out from the date. Windows
    // formats no dates before 1601, so for those the call returns 0 and the text is empty.
    const int n = GetDateFormatW(lcid, flags, &st, nullptr, buffer, 128);
    return n > 1 ? std::wstring(buffer, n - 1) : std::wstring();
}

}  // namespace

// Runs of one letter are read whole ("MMMM" is one token), so a picture means the same whatever
// follows it. Dates outside years 1 to 9999 decode as zeros and give zeros, not a system error.
std::wstring FormatDateTimePicture(const std::wstring& picture, TDateTime value, int32_t language) {
    const LCID lcid = language > 0 ? MAKELCID(static_cast<WORD>(language), SORT_DEFAULT) : LOCALE_USER_DEFAULT;
    int year, month, day, hour, minute, second, msec;
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, minute, second, msec);
    // Guards the month names and system dates below: month - 1 is added to a locale constant, so
    // month 0 would ask for a different item.
    const bool validDate = year > 0 && month >= 1 && month <= 12;
    // 1899-12-30, day 0, was a Saturday: index 5 from Monday, as the system's day names count.
    const int weekday = static_cast<int>(((static_cast<int64_t>(std::floor(value)) % 7) + 7 + 5) % 7);
    const bool pm = hour >= 12;
    // Some languages define no designators; the fallback also ensures there is a first character
    // to take for the short form.
    auto designator = [&](bool full) {
        std::wstring d = LocaleText(lcid, pm ? LOCALE_S2359 : LOCALE_S1159);
        if (d.empty()) d = pm ? L"PM" : L"AM";
        return full ? d : d.substr(0, 1);
    };

    std::wstring out;
    const size_t n = picture.size();
    // The loop has no step of its own: each branch must move i past what it consumed.
    for (size_t i = 0; i < n;) {
        const wchar_t c = picture[i];
        // A quoted literal: 'o''clock' gives o'clock. Without a closing quote the literal runs to
        // the end of the picture, j stops at n, and i = n + 1 ends the loop.
        if (c == L'\'') {
            size_t j = i + 1;
            for (; j < n; ++j) {
                if (picture[j] != L'\'') {
                    out += picture[j];
                } else if (j + 1 < n && picture[j + 1] == L'\'') {
                    out += L'\'';
                    ++j;
                } else {
                    break;
                }
            }
            if (j == i + 1 && j < n) out += L'\'';  // '' outside a literal: one quote
            i = j + 1;
            continue;
        }
        // Must come before the run reading, which would copy the "a" and replace the "m" with
        // minutes. The case must match exactly, and near the end of the picture compare sees a
        // shorter piece, which is simply unequal.
        if ((c == L'a' || c == L'A') && picture.compare(i, 5, c == L'a' ? L"am/pm" : L"AM/PM") == 0) {
            out += c == L'a' ? (pm ? L"pm" : L"am") : (pm ? L"PM" : L"AM");
            i += 5;
            continue;
        }
        size_t run = 1;
        while (i + run < n && picture[i + run] == c) ++run;
        switch (c) {
            // The day-name constants are consecutive from Monday, matching weekday's 0 to 6. Runs
            // longer than six also give the long date.
            case L'd':
                if (run == 1) out += std::to_wstring(day);
                else if (run == 2) out += TwoDigits(day);
                else if (run == 3) out += LocaleText(lcid, LOCALE_SABBREVDAYNAME1 + weekday);
                else if (run == 4) out += LocaleText(lcid, LOCALE_SDAYNAME1 + weekday);
                else if (validDate)
                    out += SystemDate(lcid, run == 5 ? DATE_SHORTDATE : DATE_LONGDATE, year, month, day);
                break;
            case L'M':
                if (run == 1) out += std::to_wstring(month);
                else if (run == 2) out += TwoDigits(month);
                else if (validDate)
                    out += LocaleText(lcid, (run == 3 ? LOCALE_SABBREVMONTHNAME1 : LOCALE_SMONTHNAME1) + month - 1);
                break;
            // For 2005, "y" gives 5, "yy" gives 05, and three or more letters give 2005.
            case L'y':
                if (run <= 2) out += run == 1 ? std::to_wstring(year % 100) : TwoDigits(year % 100);
                else out += std::to_wstring(year);
                break;
            case L'h': {
                // Hours 0 and 12 both show as 12; 13 shows as 1.
                const int h12 = hour % 12 == 0 ? 12 : hour % 12;
                out += run == 1 ? std::to_wstring(h12) : TwoDigits(h12);
                break;
            }
            case L'H':
                out += run == 1 ? std::to_wstring(hour) : TwoDigits(hour);
                break;
            case L'm':
                out += run == 1 ? std::to_wstring(minute) : TwoDigits(minute);
                break;
            case L's':
                out += run == 1 ? std::to_wstring(second) : TwoDigits(second);
                break;
            case L't':
                out += designator(run > 1);
                break;
            default:
                // Copies "/" and ":" unchanged too; only ExpandDateTimePicture turns them into the
                // locale's separators.
                out.append(run, c);
        }
        i += run;
    }
    return out;
}

// A field keeps the expanded picture, so it shows the same however the user's locale changes later.
std::wstring ExpandDateTimePicture(const std::wstring& picture) {
    auto named = [](LCTYPE type) {
        std::wstring text = LocaleText(LOCALE_USER_DEFAULT, type);
        // "h:mm tt" becomes "h:mm am/pm"; stepping 5 characters resumes the search after the
        // inserted text.
        for (size_t at = 0; (at = text.find(L"tt", at)) != std::wstring::npos; at += 5) text.replace(at, 2, L"am/pm");
        return text;
    };
    std::wstring out;
    const size_t n = picture.size();
    for (size_t i = 0; i < n;) {
        const wchar_t c = picture[i];
        // The quotes are copied along with the text because FormatDateTimePicture still has to
        // read them. A doubled quote passes as the end of one literal and the start of the next,
        // which leaves the characters the same.
        if (c == L'\'') {
            const size_t close = picture.find(L'\'', i + 1);
            const size_t end = close == std::wstring::npos ? n : close + 1;
            out.append(picture, i, end - i);
            i = end;
        } else if (IsCharAlphaW(c)) {
            // A run here is any stretch of letters, not one repeated letter, so "dddddMMM" is not
            // taken for the short date and stays as it is.
            size_t j = i;
            while (j < n && IsCharAlphaW(picture[j])) ++j;
            const std::wstring run = picture.substr(i, j - i);
            if (run == L"ddddd")
                out += named(LOCALE_SSHORTDATE);
            else if (run == L"dddddd")
                out += named(LOCALE_SLONGDATE);
            else if (run == L"ttttt")
                out += named(LOCALE_STIMEFORMAT);
            else
                out += run;
            i = j;
        } else {
            if (c == L'/')
                out += LocaleText(LOCALE_USER_DEFAULT, LOCALE_SDATE);
            else if (c == L':')
                out += LocaleText(LOCALE_USER_DEFAULT, LOCALE_STIME);
            else
                out += c;
            ++i;
        }
    }
    return out;
}
