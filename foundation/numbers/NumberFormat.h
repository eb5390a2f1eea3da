// Numbers as the texts that fields and automatic lists show: grouped with spaces, as letters,
// Roman numerals, ordinals, and spelled out in words.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// No decimals, thousands grouped with a space.
std::string FormatNumberSpaced(double x);
// A ... Z, AA ... ZZ, AAA ...; empty for n <= 0.
std::string IntToLetterNumber(int n);
// Upper-case Roman numeral; empty for n <= 0.
std::string IntToRoman(int n);
// The value of an upper-case Roman numeral; defaultValue for any other character; 0 for "".
int RomanToInt(std::string_view s, int defaultValue);
// The value of hexadecimal digits; 0x80000000 for "", a non-digit, or a value above 31 bits.
int32_t HexStrToInt(std::string_view s);
// The value of at most nine decimal digits; 0 for "", any other character, or more digits.
int64_t DecimalDigitsValue(std::string_view s);

// The language is a primary language number (7 German, 9 English, 10 Spanish, 12 French, ...)
// or a language identifier, of which only the primary language counts.
// n in digits with the ending of an ordinal in the language ("1st", "1er", "1.").
std::string FormatOrdinalNumber(int n, int language);
// n spelled out in German, English, Spanish or French (English for any other language), with
// its first letter upper case; empty for negative n.
std::string CardinalText(int n, int language);
std::string OrdinalText(int n, int language);
