// Small 8-bit and UTF-16 string helpers.
#pragma once
#include <string>
#include <string_view>

std::string FormatStr(std::string_view fmt, std::string_view s);
std::string FormatInt(std::string_view fmt, int n);

inline char LastChar(const std::string& s) { return s.back(); }
inline wchar_t LastCharW(const std::wstring& s) { return s.back(); }
inline void DeleteFirstChar(std::string& s) { if (!s.empty()) s.erase(0, 1); }
inline void DeleteFirstCharW(std::wstring& s) { if (!s.empty()) s.erase(0, 1); }
inline void DeleteLastChar(std::string& s) { s.pop_back(); }
inline void DeleteLastCharW(std::wstring& s) { s.pop_back(); }

// Removes leading, then trailing spaces (code 32 only).
void TrimSpaces(std::string& s);
void TrimSpacesW(std::wstring& s);

// The part of s from the 1-based index i to the end.
std::string CopyTail(const std::string& s, int i);

// Replaces every occurrence, searching again from the start after each replacement, so
// replaced text takes part in later passes. The replacement must not contain the pattern.
std::string ReplaceAll(std::string s, std::string_view pattern, std::string_view replacement);
std::wstring ReplaceAllW(std::wstring s, std::wstring_view pattern, std::wstring_view replacement);

// The general number format with the float precision (5 significant digits).
std::string FloatToStrG(double x);
// The general format with n significant digits beyond those of the integer part.
std::string FloatToStrDecimals(int n, double x);
