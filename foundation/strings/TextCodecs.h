// Small text codecs: line breaks in one settings line, hexadecimal text, Base64, accent folding
// for comparisons and the locale's decimal separator.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/strings/CompareLocale.h"
#include "foundation/Seam.h"

std::string ReplaceChar(std::string s, char from, char to);

// CR LF as "||", so a multi-line value fits one settings line; and back.
std::string EncodeLineBreaks(const std::string& s);
std::string DecodeLineBreaks(const std::string& s);

// Each UTF-16 code unit as four upper-case hexadecimal digits, low byte first; and back.
std::string WideToHexBytes(std::wstring_view w);
std::wstring HexBytesToWide(std::string_view s);

// Standard Base64 decoded in place; malformed text becomes empty.
void DecodeBase64(std::string& s);

// Every "," and "." as the locale's decimal separator.
std::string UseDecimalSeparator(std::string s);

// Copy n characters, folding the accented capitals of code page 1252 to their base letters.
// src and dst may be the same buffer.
void FoldAccents(const char* src, char* dst, int n);
void FoldAccentsW(const wchar_t* src, wchar_t* dst, int n);
// Upper-cases n characters in the locale, and folds accents on capitals when the language's
// autocorrect options ask for it.
void FoldForCompare(LCID32 lcid, const char* src, char* dst, int n);
bool SameTextFolded(LCID32 lcid, const char* a, const char* b, int lenA, int lenB);
// What the comparison asks of the autocorrect options, which install it. Until then accents always count.
struct TCapitalAccentsServices {
    // The language (primary number) compares capitals without their accents.
    bool (*foldsCapitalAccents)(int primaryLanguage) = nullptr;
};

// n bytes as 2n lower-case hexadecimal digits, high nibble first.
void BytesToHex(const uint8_t* bytes, char* out, int n);
// Decodes up to n digit pairs (either case) from cursor, never reading at or past end; stops at
// the first pair that is not two digits, leaving the cursor on it. Returns the bytes written.
int HexToBytes(const char*& cursor, const char* end, uint8_t* out, int n);
