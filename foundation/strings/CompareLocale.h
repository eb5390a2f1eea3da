// The comparison locale (pushed and popped around an operation), locale-aware
// comparison and case mapping, and the case tests on words.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

using LCID32 = uint32_t;

LCID32 CompareLocale();
// The comparison locale with the user's or the system's default named as the locale it stands for: two locales
// that resolve alike map texts alike.
LCID32 ResolvedCompareLocale();
void PushCompareLocale(LCID32 lcid);
void PopCompareLocale();

// Pushes a locale for the length of a scope.
class TCompareLocaleScope {
public:
    explicit TCompareLocaleScope(LCID32 lcid) { PushCompareLocale(lcid); }
    ~TCompareLocaleScope() { PopCompareLocale(); }
    TCompareLocaleScope(const TCompareLocaleScope&) = delete;
    TCompareLocaleScope& operator=(const TCompareLocaleScope&) = delete;
};

// All comparisons return -1, 0 or 1, and -2 when the system call fails.
int CompareStrLoc(std::string_view a, std::string_view b);
int CompareTextLoc(std::string_view a, std::string_view b);
int CompareTextLocWordSort(std::string_view a, std::string_view b);
int StrCompareLoc(const char* a, const char* b);
int StrCompareTextLoc(const char* a, const char* b);
int StrLCompareLoc(const char* a, const char* b, int n);
int StrLCompareTextLoc(const char* a, const char* b, int n);
int CompareStrLocW(const wchar_t* a, const wchar_t* b);
int CompareTextLocW(const wchar_t* a, const wchar_t* b);
int StrLCompareLocW(const wchar_t* a, const wchar_t* b, int n);
int StrLCompareTextLocW(const wchar_t* a, const wchar_t* b, int n);
inline bool SameTextLoc(std::string_view a, std::string_view b) { return CompareTextLoc(a, b) == 0; }
// The sort key of CompareTextLoc: keys compare byte by byte as their texts compare, so a long sort makes one
// key per text instead of a locale comparison per step.
std::string TextSortKeyLoc(std::string_view text);

// The UTF-16 comparison in a given locale; used by lists that carry their own locale.
int CompareStringInLocaleW(LCID32 lcid, bool ignoreCase, const wchar_t* a, int lenA, const wchar_t* b, int lenB);

char CharLowerLoc(char c);
char CharUpperLoc(char c);
char CharLowerInLocale(LCID32 lcid, char c);
char CharUpperInLocale(LCID32 lcid, char c);
wchar_t CharLowerLocW(wchar_t c);
wchar_t CharUpperLocW(wchar_t c);
std::string LocaleLowerCase(std::string_view s);
// LocaleLowerCase of every byte alone, when that is how the locale maps a text: its code page (and the system's)
// has one byte per character. False, and table untouched, otherwise.
bool LocaleLowerCaseByteTable(uint8_t table[256]);
std::string LocaleUpperCase(std::string_view s);
std::wstring LocaleLowerCaseW(std::wstring_view s);
std::wstring LocaleUpperCaseW(std::wstring_view s);
char CharMatchCase(char model, char c);

bool IsLowerCaseChar(char c);
bool IsUpperCaseChar(char c);
bool IsCasedChar(char c);
bool IsLowerCaseCharW(wchar_t c);
bool IsUpperCaseCharW(wchar_t c);
bool IsCasedCharW(wchar_t c);

bool HasNoUpperCase(std::string_view s);
bool HasNoLowerCase(std::string_view s);
bool HasNoUpperCaseW(std::wstring_view s);
bool HasNoLowerCaseW(std::wstring_view s);
bool IsCapitalizedWord(std::string_view w);
bool IsCapitalizedWordW(std::wstring_view w);
bool HasCapitalizedWord(std::string_view text);
bool HasCapitalizedWordW(std::wstring_view text);
bool IsMixedCaseWord(std::string_view w);
bool IsMixedCaseWordW(std::wstring_view w);
bool HasMixedCaseWord(std::string_view text);
bool HasMixedCaseWordW(std::wstring_view text);
