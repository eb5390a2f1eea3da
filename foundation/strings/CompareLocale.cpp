// Comparison locale, locale-aware comparison and case mapping through the system's
// CompareString and LCMapString.
#include "foundation/strings/CompareLocale.h"

#include "foundation/strings/CodePages.h"

#include <windows.h>

#include <cstring>
#include <vector>

namespace {

// Keeps one current locale for the program and runs string comparison, case mapping and case tests
// through the system with it. Callers push a locale, work, and pop it again; the functions that
// take a locale as an argument leave the shared one alone. The case tests rest on the mappings: a
// character has a case when mapping it to the other case changes it, and the word tests build on
// that. The locale and its stack are shared globals, so a push affects each later call that uses
// the current locale until the matching pop.
LCID32 gLocale = 0x400;
// The locales to return to, innermost last; the current one is in gLocale and not on the stack.
std::vector<LCID32> gLocaleStack;

// The system answers 1, 2 or 3 for less, equal and greater, and 0 for failure, so 3 becomes 1 and
// 0 becomes -2. A caller that must tell failure from "less" has to test for -2, not just for a
// negative result.
int ToResult(int r) {
    return r == 0 ? -2 : r - 2;
}

// A length of -1 makes the system measure the text up to its terminating zero; the callers with
// string views pass exact sizes instead.
int Compare8(DWORD flags, const char* a, int la, const char* b, int lb) {
    return ToResult(CompareStringA(gLocale, flags, a, la, b, lb));
}

int Compare16(DWORD flags, const wchar_t* a, int la, const wchar_t* b, int lb) {
    return ToResult(CompareStringW(gLocale, flags, a, la, b, lb));
}

// The length is tested before the character is read, so a buffer of n characters needs no
// terminator. "abc" with n = 5 gives 3, with n = 2 gives 2, and n = 0 reads nothing.
int BoundedLen(const char* s, int n) {
    int len = 0;
    while (len < n && s[len]) ++len;
    return len;
}

int BoundedLenW(const wchar_t* s, int n) {
    int len = 0;
    while (len < n && s[len]) ++len;
    return len;
}

// Anything but exactly one mapped byte gives c back unchanged, so the case tests see such a
// character as having no case.
char MapChar(LCID32 lcid, DWORD how, char c) {
    char out = c;
    if (LCMapStringA(lcid, how, &c, 1, &out, 1) != 1) return c;
    return out;
}

wchar_t MapCharW(LCID32 lcid, DWORD how, wchar_t c) {
    wchar_t out = c;
    if (LCMapStringW(lcid, how, &c, 1, &out, 1) != 1) return c;
    return out;
}

// Splits at space, apostrophe and hyphen and hands each piece to the test: "O'Neil" is tested as
// "O" and "Neil". The loop runs one step past the last character so that the final word, which no
// separator closes, is tested too.
template <class Str, class Test>
bool AnyWord(Str text, Test test) {
    bool any = false;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        bool atEnd = i == text.size();
        if (atEnd || text[i] == ' ' || text[i] == '\'' || text[i] == '-') {
            auto word = text.substr(start, i - start);
            // A separator tests the word before it even when empty; the end only a non-empty one.
            if (!atEnd || !word.empty()) any = test(word) || any;
            start = i + 1;
        }
    }
    return any;
}

}  // namespace

LCID32 CompareLocale() {
    return gLocale;
}

LCID32 ResolvedCompareLocale() {
    return ConvertDefaultLocale(gLocale);
}

void PushCompareLocale(LCID32 lcid) {
    gLocaleStack.push_back(gLocale);
    LCID32 primary = lcid & 0x3FF;
    // The low ten bits are the primary language. This test comes first, so 0x93 becomes 0x409,
    // while 0x07 passes it and is raised to 0x400 by the next line; 0x407 passes both and is kept.
    if (primary == 0x76 || primary > 0x92) lcid = 0x409;
    if (lcid < 0x400) lcid = 0x400;
    gLocale = lcid;
}

// Needs an earlier push that has not been popped yet, because the stack is read without a check
// for empty. TCompareLocaleScope keeps the two paired.
void PopCompareLocale() {
    gLocale = gLocaleStack.back();
    gLocaleStack.pop_back();
}

int CompareStrLoc(std::string_view a, std::string_view b) {
    return Compare8(SORT_STRINGSORT, a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()));
}

int CompareTextLoc(std::string_view a, std::string_view b) {
    return Compare8(SORT_STRINGSORT | NORM_IGNORECASE, a.data(), static_cast<int>(a.size()), b.data(),
                    static_cast<int>(b.size()));
}

std::string TextSortKeyLoc(std::string_view text) {
    // The sorting flags must stay the same as in CompareTextLoc, or the keys would order texts
    // differently from the comparison.
    const DWORD how = LCMAP_SORTKEY | SORT_STRINGSORT | NORM_IGNORECASE;
    const int len = static_cast<int>(text.size());
    // A key is rarely longer than four bytes a character: one call mostly does, a list's keys are made by the
    // hundred thousand.
    std::string key(text.size() * 4 + 16, '\0');
    int size = LCMapStringA(gLocale, how, text.data(), len, key.data(), static_cast<int>(key.size()));
    if (size <= 0) {
        // A text of 10 bytes gets 56 bytes at first; when a key needs more, this call with no
        // target only asks for its size. Empty text also comes here, since the system rejects a
        // zero length, and ends up with an empty key that sorts first.
        size = LCMapStringA(gLocale, how, text.data(), len, nullptr, 0);
        if (size <= 0) return std::string(text);
        key.assign(static_cast<size_t>(size), '\0');
        LCMapStringA(gLocale, how, text.data(), len, key.data(), size);
    }
    key.resize(static_cast<size_t>(size));
    return key;
}

// Without SORT_STRINGSORT the system gives hyphen and apostrophe little weight, so "co-op" sorts
// next to "coop"; CompareTextLoc ranks them as ordinary symbols.
int CompareTextLocWordSort(std::string_view a, std::string_view b) {
    return Compare8(NORM_IGNORECASE, a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()));
}

int StrCompareLoc(const char* a, const char* b) {
    return Compare8(SORT_STRINGSORT, a, -1, b, -1);
}

int StrCompareTextLoc(const char* a, const char* b) {
    return Compare8(SORT_STRINGSORT | NORM_IGNORECASE, a, -1, b, -1);
}

// Compares at most n characters of each text, stopping earlier at a terminator, so neither buffer
// has to be terminated within n.
int StrLCompareLoc(const char* a, const char* b, int n) {
    return Compare8(SORT_STRINGSORT, a, BoundedLen(a, n), b, BoundedLen(b, n));
}

int StrLCompareTextLoc(const char* a, const char* b, int n) {
    return Compare8(SORT_STRINGSORT | NORM_IGNORECASE, a, BoundedLen(a, n), b, BoundedLen(b, n));
}

int CompareStrLocW(const wchar_t* a, const wchar_t* b) {
    return Compare16(SORT_STRINGSORT, a, -1, b, -1);
}

int CompareTextLocW(const wchar_t* a, const wchar_t* b) {
    return Compare16(SORT_STRINGSORT | NORM_IGNORECASE, a, -1, b, -1);
}

int StrLCompareLocW(const wchar_t* a, const wchar_t* b, int n) {
    return Compare16(SORT_STRINGSORT, a, BoundedLenW(a, n), b, BoundedLenW(b, n));
}

int StrLCompareTextLocW(const wchar_t* a, const wchar_t* b, int n) {
    return Compare16(SORT_STRINGSORT | NORM_IGNORECASE, a, BoundedLenW(a, n), b, BoundedLenW(b, n));
}

// Uses the given locale and ignores the pushed one; either length may be -1 for terminated text.
int CompareStringInLocaleW(LCID32 lcid, bool ignoreCase, const wchar_t* a, int lenA, const wchar_t* b, int lenB) {
    DWORD flags = SORT_STRINGSORT | (ignoreCase ? NORM_IGNORECASE : 0);
    return ToResult(CompareStringW(lcid, flags, a, lenA, b, lenB));
}

char CharLowerLoc(char c) {
    return MapChar(gLocale, LCMAP_LOWERCASE, c);
}
char CharUpperLoc(char c) {
    return MapChar(gLocale, LCMAP_UPPERCASE, c);
}
char CharLowerInLocale(LCID32 lcid, char c) {
    return MapChar(lcid, LCMAP_LOWERCASE, c);
}
char CharUpperInLocale(LCID32 lcid, char c) {
    return MapChar(lcid, LCMAP_UPPERCASE, c);
}
wchar_t CharLowerLocW(wchar_t c) {
    return MapCharW(gLocale, LCMAP_LOWERCASE, c);
}
wchar_t CharUpperLocW(wchar_t c) {
    return MapCharW(gLocale, LCMAP_UPPERCASE, c);
}

// The result has the same number of bytes as the input, as the buffer is never resized. Empty text
// skips the call because the system refuses a zero length.
std::string LocaleLowerCase(std::string_view s) {
    std::string out(s);
    if (!out.empty()) LCMapStringA(gLocale, LCMAP_LOWERCASE, s.data(), static_cast<int>(s.size()), out.data(), static_cast<int>(out.size()));
    return out;
}

// LCMapStringA goes through the locale's code page (or the system's); on a single-byte one each byte is one
// character, mapped alone, so the table gives what LocaleLowerCase gives for any text.
bool LocaleLowerCaseByteTable(uint8_t table[256]) {
    DWORD codePage = 0;
    // LOCALE_RETURN_NUMBER makes the system store a binary number in the buffer instead of digits,
    // hence the cast and the size of a DWORD.
    GetLocaleInfoA(gLocale, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER, reinterpret_cast<LPSTR>(&codePage),
                   sizeof codePage);
    if (!IsSingleByteCodePage(codePage) || !IsSingleByteCodePage(CP_ACP)) return false;
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        char out = c;
        // A byte the system does not map stands for itself, so all 256 entries are filled once the
        // code page test is passed.
        if (LCMapStringA(gLocale, LCMAP_LOWERCASE, &c, 1, &out, 1) != 1) out = c;
        table[b] = static_cast<uint8_t>(out);
    }
    return true;
}

std::string LocaleUpperCase(std::string_view s) {
    std::string out(s);
    if (!out.empty()) LCMapStringA(gLocale, LCMAP_UPPERCASE, s.data(), static_cast<int>(s.size()), out.data(), static_cast<int>(out.size()));
    return out;
}

std::wstring LocaleLowerCaseW(std::wstring_view s) {
    std::wstring out(s);
    if (!out.empty()) LCMapStringW(gLocale, LCMAP_LOWERCASE, s.data(), static_cast<int>(s.size()), out.data(), static_cast<int>(out.size()));
    return out;
}

std::wstring LocaleUpperCaseW(std::wstring_view s) {
    std::wstring out(s);
    if (!out.empty()) LCMapStringW(gLocale, LCMAP_UPPERCASE, s.data(), static_cast<int>(s.size()), out.data(), static_cast<int>(out.size()));
    return out;
}

// A model without case, such as a digit, counts as not upper case: model '1' turns 'A' into 'a'.
char CharMatchCase(char model, char c) {
    return IsUpperCaseChar(model) ? CharUpperLoc(c) : CharLowerLoc(c);
}

bool IsLowerCaseChar(char c) {
    return CharUpperLoc(c) != c;
}
bool IsUpperCaseChar(char c) {
    return CharLowerLoc(c) != c;
}
bool IsCasedChar(char c) {
    return IsLowerCaseChar(c) || IsUpperCaseChar(c);
}
bool IsLowerCaseCharW(wchar_t c) {
    return CharUpperLocW(c) != c;
}
bool IsUpperCaseCharW(wchar_t c) {
    return CharLowerLocW(c) != c;
}
bool IsCasedCharW(wchar_t c) {
    return IsLowerCaseCharW(c) || IsUpperCaseCharW(c);
}

// Text with no cased characters passes, so "123" and empty text satisfy both this test and
// HasNoLowerCase.
bool HasNoUpperCase(std::string_view s) {
    for (char c : s)
        if (IsUpperCaseChar(c)) return false;
    return true;
}

bool HasNoLowerCase(std::string_view s) {
    for (char c : s)
        if (IsLowerCaseChar(c)) return false;
    return true;
}

bool HasNoUpperCaseW(std::wstring_view s) {
    for (wchar_t c : s)
        if (IsUpperCaseCharW(c)) return false;
    return true;
}

bool HasNoLowerCaseW(std::wstring_view s) {
    for (wchar_t c : s)
        if (IsLowerCaseCharW(c)) return false;
    return true;
}

// One capital alone is enough, as the empty rest has no upper case: "A" and "Anna" pass, "ANNA"
// does not.
bool IsCapitalizedWord(std::string_view w) {
    return !w.empty() && IsUpperCaseChar(w[0]) && HasNoUpperCase(w.substr(1));
}

bool IsCapitalizedWordW(std::wstring_view w) {
    return !w.empty() && IsUpperCaseCharW(w[0]) && HasNoUpperCaseW(w.substr(1));
}

bool HasCapitalizedWord(std::string_view text) {
    return AnyWord(text, [](std::string_view w) { return IsCapitalizedWord(w); });
}

bool HasCapitalizedWordW(std::wstring_view text) {
    return AnyWord(text, [](std::wstring_view w) { return IsCapitalizedWordW(w); });
}

bool IsMixedCaseWord(std::string_view w) {
    if (w.empty()) return false;
    int upper = 0, lower = 0;
    for (char c : w) {
        if (IsUpperCaseChar(c))
            ++upper;
        else if (IsLowerCaseChar(c))
            ++lower;
    }
    if (upper == 0 || lower == 0) return false;
    // "eMail" passes by its small first letter and "HeLlo" by its second capital, while "Hello"
    // has just the one capital at the start. A word that opens with a caseless character, such as
    // "1Ab", fails both halves.
    return IsLowerCaseChar(w[0]) || (IsUpperCaseChar(w[0]) && upper > 1);
}

bool IsMixedCaseWordW(std::wstring_view w) {
    if (w.empty()) return false;
    int upper = 0, lower = 0;
    for (wchar_t c : w) {
        if (IsUpperCaseCharW(c))
            ++upper;
        else if (IsLowerCaseCharW(c))
            ++lower;
    }
    if (upper == 0 || lower == 0) return false;
    return IsLowerCaseCharW(w[0]) || (IsUpperCaseCharW(w[0]) && upper > 1);
}

// Words are judged apart: "Anna-Lena" gives false, though as one word its two capitals would make
// it mixed.
bool HasMixedCaseWord(std::string_view text) {
    return AnyWord(text, [](std::string_view w) { return IsMixedCaseWord(w); });
}

bool HasMixedCaseWordW(std::wstring_view text) {
    return AnyWord(text, [](std::wstring_view w) { return IsMixedCaseWordW(w); });
}
