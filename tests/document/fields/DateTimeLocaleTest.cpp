// Dates written in a language through the real locale functions: the day and month names of English, French,
// German and Hebrew (right to left), the short date for an empty picture, and an unknown locale written in the
// user's own.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "document/fields/DatePicture.h"
#include "document/fields/DateTimeLocale.h"
#include "foundation/numbers/DateTime.h"

namespace {

// The system's own rendering of a date picture, to compare names against.
std::wstring SystemDate(LCID lcid, const wchar_t* picture) {
    SYSTEMTIME st{};
    st.wYear = 2026;
    st.wMonth = 12;
    st.wDay = 14;
    wchar_t buffer[128] = {};
    const int n = GetDateFormatW(lcid, 0, &st, picture, buffer, 128);
    return n > 1 ? std::wstring(buffer, n - 1) : std::wstring();
}

}  // namespace

TEST(DateTimeLocale, NamesComeFromTheLanguagesLocale) {
    const TDateTime moment = EncodeDate(2026, 12, 14) + EncodeTime(15, 7, 5, 0);
    const struct {
        int32_t locale;
        const wchar_t* expected;  // nil: as the system writes "dddd d MMMM yyyy"
    } cases[] = {
        {1033, L"Monday 14 December 2026, 15:07:05"},
        {1036, L"lundi 14 d\u00e9cembre 2026, 15:07:05"},
        {1031, L"Montag 14 Dezember 2026, 15:07:05"},
        {1037, nullptr},
    };
    for (const auto& c : cases) {
        const std::wstring expected =
            c.expected ? std::wstring(c.expected)
                       : SystemDate(MAKELCID(c.locale, SORT_DEFAULT), L"dddd d MMMM yyyy") + L", 15:07:05";
        EXPECT_EQ(expected, FormatDateTimeLocale(L"dddd d MMMM yyyy, HH:mm:ss", c.locale, moment)) << c.locale;
    }
    // The Hebrew names are not the English ones: the right-to-left locale really wrote them.
    EXPECT_NE(std::wstring::npos, SystemDate(MAKELCID(1037, SORT_DEFAULT), L"MMMM").find_first_not_of(
                                      L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"));
}

TEST(DateTimeLocale, AnEmptyPictureIsTheShortDateAndAnUnknownLocaleTheUsersOwn) {
    const TDateTime moment = EncodeDate(2026, 3, 2);
    EXPECT_EQ(FormatDateTimeLocale(L"ddddd", 1033, moment), FormatDateTimeLocale(L"", 1033, moment));
    EXPECT_FALSE(FormatDateTimeLocale(L"", 1033, moment).empty());
    for (int32_t unknown : {0, 0x7FFF, 0x10000, -5})
        EXPECT_EQ(FormatDateTimePicture(ExpandDateTimePicture(L"dddd MMMM"), moment, 0),
                  FormatDateTimeLocale(L"dddd MMMM", unknown, moment))
            << unknown;
}

TEST(DateTimeLocale, QuotedTextStaysAndTheSeparatorsAreTheUsers) {
    const TDateTime moment = EncodeDate(2026, 12, 14) + EncodeTime(9, 5, 0, 0);
    const std::wstring separator = ExpandDateTimePicture(L"/");
    EXPECT_EQ(L"14" + separator + L"12 at 9h/", FormatDateTimeLocale(L"dd/MM 'at' H'h/'", 1033, moment));
}

TEST(DateTimeLocale, TheCurrentMomentIsNow) {
    const TDateTime before = Now();
    const TDateTime now = CurrentDateTime();
    EXPECT_GE(now, before);
    EXPECT_LT(now - before, 1.0 / 24 / 60);  // within a minute
}
