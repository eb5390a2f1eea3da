// Numbers as text. Words are spelled in code page 1252 (these literals are compiled for it).
//
// The spelled-out numbers follow each language's written form: English groups of three digits
// with "thousand", "million" and "billion"; German written together below a million
// ("einundzwanzig", "eintausendeinhundert") with the "ein" form of one before "und", "hundert"
// and "tausend"; Spanish and French with their irregular hundreds, tens and plurals. All four
// cover the whole range of int.
#include "foundation/numbers/NumberFormat.h"

#include <initializer_list>

#include "foundation/strings/CompareLocale.h"
#include "foundation/Constants.h"
#include "foundation/numbers/Format.h"

namespace {

// Compared with the result of PrimaryLanguage, not with a full language identifier.
constexpr int kGerman = 7, kSpanish = 10, kFrench = 12;

// Indexed directly by the number, 0 to 19. The compounds need "ein" in place of "eins", so
// GermanBelowHundred swaps it there.
const char* const kGermanUnits[20] = {"null",     "eins",     "zwei",     "drei",     "vier",
                                      "fünf",     "sechs",    "sieben",   "acht",     "neun",
                                      "zehn",     "elf",      "zwölf",    "dreizehn", "vierzehn",
                                      "fünfzehn", "sechzehn", "siebzehn", "achtzehn", "neunzehn"};
// Starts at twenty, hence the index r / 10 - 2.
const char* const kGermanTens[8] = {"zwanzig", "dreißig", "vierzig", "fünfzig",
                                    "sechzig", "siebzig", "achtzig", "neunzig"};
const char* const kEnglishUnits[20] = {"zero",    "one",     "two",       "three",    "four",
                                       "five",    "six",     "seven",     "eight",    "nine",
                                       "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                       "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
const char* const kEnglishTens[8] = {"twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
// Goes up to 29 because those numbers are single words; the tens table therefore starts at thirty
// and is indexed with r / 10 - 3.
const char* const kSpanishUnits[30] = {
    "cero",       "uno",        "dos",         "tres",         "cuatro",      "cinco",
    "seis",       "siete",      "ocho",        "nueve",        "diez",        "once",
    "doce",       "trece",      "catorce",     "quince",       "dieciséis",   "diecisiete",
    "dieciocho",  "diecinueve", "veinte",      "veintiuno",    "veintidós",   "veintitrés",
    "veinticuatro", "veinticinco", "veintiséis", "veintisiete", "veintiocho", "veintinueve"};
const char* const kSpanishTens[7] = {"treinta", "cuarenta", "cincuenta", "sesenta", "setenta", "ochenta", "noventa"};
// 100 alone is "cien"; 500, 700 and 900 are irregular.
const char* const kSpanishHundreds[10] = {"",           "ciento",    "doscientos", "trescientos", "cuatrocientos",
                                          "quinientos", "seiscientos", "setecientos", "ochocientos", "novecientos"};
const char* const kFrenchUnits[20] = {"zéro",   "un",     "deux",    "trois",    "quatre",
                                      "cinq",   "six",    "sept",    "huit",     "neuf",
                                      "dix",    "onze",   "douze",   "treize",   "quatorze",
                                      "quinze", "seize",  "dix-sept", "dix-huit", "dix-neuf"};
// Stops at fifty, since FrenchBelowHundred builds everything from sixty up from "soixante" and
// "quatre-vingt".
const char* const kFrenchTens[4] = {"vingt", "trente", "quarante", "cinquante"};

// A word or ending to look for and the text that takes its place.
struct TWordPair {
    const char* word;
    const char* replacement;
};

// Tried in this order; the first whose word ends the cardinal replaces it.
const TWordPair kGermanOrdinalEndings[] = {
    {"null", "nullste"}, {"eins", "erste"},         {"drei", "dritte"},       {"acht", "achte"},
    {"ig", "igste"},     {"hundert", "hundertste"}, {"tausend", "tausendste"},
};
// A number that ends in millions or billions makes one ordinal word of its last count and noun
// ("zwei Millionen" gives "zweimillionste", "eine Million" "einmillionste").
const TWordPair kGermanBigOrdinals[] = {
    {" Millionen", "millionste"},
    {" Million", "millionste"},
    {" Milliarden", "milliardste"},
    {" Milliarde", "milliardste"},
};

// Holds just the words that do not simply add "th". EnglishOrdinal compares them with the whole
// last word, so their order does not matter.
const TWordPair kEnglishOrdinalWords[] = {
    {"one", "first"},       {"two", "second"},      {"three", "third"},     {"five", "fifth"},
    {"eight", "eighth"},    {"nine", "ninth"},      {"twelve", "twelfth"},  {"twenty", "twentieth"},
    {"thirty", "thirtieth"}, {"forty", "fortieth"}, {"fifty", "fiftieth"},  {"sixty", "sixtieth"},
    {"seventy", "seventieth"}, {"eighty", "eightieth"}, {"ninety", "ninetieth"},
};

// The size test comes first because the subtraction after it is unsigned and would wrap for a tail
// longer than s.
bool EndsWith(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Joins the non-empty parts with single spaces.
std::string Join(std::initializer_list<std::string> parts) {
    std::string out;
    for (const std::string& p : parts) {
        if (p.empty()) continue;
        if (!out.empty()) out += ' ';
        out += p;
    }
    return out;
}

// The low ten bits hold the primary language and the bits above them the regional variant, so
// 0x0407 and 0x0C07 both give 7.
int PrimaryLanguage(int language) {
    return language & 0x3FF;
}

// English

std::string EnglishGroup(int g) {
    // Takes 0 to 999 and gives an empty text for 0, which Join then leaves out. 342 becomes "three
    // hundred" and "forty-two".
    std::string s;
    if (g >= 100) s = std::string(kEnglishUnits[g / 100]) + " hundred";
    const int r = g % 100;
    // Without this return an even hundred would go on to the units table and end in "zero".
    if (r == 0) return s;
    std::string rest;
    if (r <= 19)
        rest = kEnglishUnits[r];
    else {
        rest = kEnglishTens[r / 10 - 2];
        if (r % 10 > 0) rest += std::string("-") + kEnglishUnits[r % 10];
    }
    return Join({s, rest});
}

std::string EnglishCardinal(int n) {
    // Zero needs its own answer, because every group would be empty.
    if (n == 0) return "zero";
    auto group = [](int g, const char* scale) { return g ? Join({EnglishGroup(g), scale}) : std::string(); };
    // An int holds at most two billions, so the top group needs no % 1000. Empty groups vanish:
    // 1,002,003 gives "one million two thousand three".
    return Join({group(n / 1000000000, "billion"), group(n / 1000000 % 1000, "million"),
                 group(n / 1000 % 1000, "thousand"), group(n % 1000, "")});
}

// German

// 1 to 99; `one` is the form of a final one ("eins" alone, "ein" before "tausend").
std::string GermanBelowHundred(int r, const char* one) {
    if (r == 0) return {};
    // Tested before the units table, which knows only "eins" and would ignore the form the caller
    // asked for.
    if (r == 1) return one;
    if (r <= 19) return kGermanUnits[r];
    std::string s;
    // The unit comes before the ten, and a one is "ein" here whatever the caller passed: 21 is
    // "ein", "und", "zwanzig".
    if (r % 10 > 0) s = std::string(r % 10 == 1 ? "ein" : kGermanUnits[r % 10]) + "und";
    return s + kGermanTens[r / 10 - 2];
}

// A group of three digits; a hundreds digit of 1 is a bare "hundert" when nothing comes before.
std::string GermanGroup(int g, bool bareHundred, const char* one) {
    std::string s;
    const int h = g / 100;
    // 100 is "hundert" but 1100 is "eintausendeinhundert", since callers pass bareHundred
    // according to whether anything precedes the group.
    if (h > 0) s = std::string(h == 1 ? (bareHundred ? "" : "ein") : kGermanUnits[h]) + "hundert";
    return s + GermanBelowHundred(g % 100, one);
}

std::string GermanCardinal(int n) {
    if (n == 0) return "null";
    // Three-digit groups from the top. Thousands and the rest form one word in below, while
    // millions and billions stay separate words with their own singular and plural.
    const int billions = n / 1000000000, millions = n / 1000000 % 1000, thousands = n / 1000 % 1000;
    std::string below;
    // The flag is true only below a million, so 100,000 is "hunderttausend" but 1,100,000 is "eine
    // Million einhunderttausend".
    if (thousands > 0) below = GermanGroup(thousands, n < 1000000, "ein") + "tausend";
    below += GermanGroup(n % 1000, n < 1000, "eins");
    // Both nouns are feminine, so a final one before them is "eine": 101 million gives
    // "hunderteine Millionen". In 21 million the one stands before "und" and remains "ein".
    std::string m, b;
    if (millions == 1)
        m = "eine Million";
    else if (millions > 1)
        m = GermanGroup(millions, true, "eine") + " Millionen";
    if (billions == 1)
        b = "eine Milliarde";
    else if (billions > 1)
        b = GermanGroup(billions, true, "eine") + " Milliarden";
    return Join({b, m, below});
}

std::string GermanOrdinal(int n) {
    std::string s = GermanCardinal(n);
    s[0] = CharLowerLoc(s[0]);
    for (const TWordPair& p : kGermanBigOrdinals)
        if (EndsWith(s, p.word)) {
            // The table words begin with a space, so cutting them off also removes the gap and the
            // count joins the noun.
            s.resize(s.size() - std::string_view(p.word).size());
            // Turns "eine" into "ein": "eine Million" is cut to "eine", then "ein", and ends as
            // "einmillionste".
            if (EndsWith(s, "eine")) s.pop_back();
            return s + p.replacement;
        }
    for (const TWordPair& p : kGermanOrdinalEndings)
        if (EndsWith(s, p.word)) return s.substr(0, s.size() - std::string_view(p.word).size()) + p.replacement;
    // What remains takes the plain ending, as in "vierte" or "zwölfte".
    return s + "te";
}

// Spanish

// 1 to 999; before "mil", "millón" and "millones" a final one is "un" ("veintiún mil").
std::string SpanishGroup(int g, bool beforeNoun) {
    const int r = g % 100, h = g / 100;
    std::string s;
    if (r > 0 && r <= 29)
        s = kSpanishUnits[r];
    else if (r > 29) {
        // Compounds from thirty on are three words, so 32 is "treinta y dos".
        s = kSpanishTens[r / 10 - 3];
        if (r % 10 > 0) s += std::string(" y ") + kSpanishUnits[r % 10];
    }
    // 21 is replaced whole because the short form gains an accent; other numbers just drop the
    // final "o", so "treinta y uno" becomes "treinta y un".
    if (beforeNoun) {
        if (r == 21)
            s = "veintiún";
        else if (EndsWith(s, "uno"))
            s.resize(s.size() - 1);
    }
    if (h == 0) return s;
    // "cien" is used only for an exact hundred: 100,000 is "cien mil", but 101 is "ciento uno".
    return Join({h == 1 && r == 0 ? "cien" : kSpanishHundreds[h], s});
}

// 1 to 999,999.
std::string SpanishBelowMillion(int n, bool beforeNoun) {
    // One thousand is a bare "mil" without a count. The thousands always stand before a noun and
    // get the short form, while beforeNoun governs the last three digits only.
    const int t = n / 1000;
    std::string thousands;
    if (t == 1)
        thousands = "mil";
    else if (t > 1)
        thousands = SpanishGroup(t, true) + " mil";
    return Join({thousands, n % 1000 ? SpanishGroup(n % 1000, beforeNoun) : std::string()});
}

std::string SpanishCardinal(int n) {
    if (n == 0) return "cero";
    // May exceed 999, as there is no separate word for a billion here: 2,147,000,000 has m = 2147
    // and gives "dos mil ciento cuarenta y siete millones". That is why the count goes through
    // SpanishBelowMillion.
    const int m = n / 1000000;
    std::string millions;
    if (m == 1)
        millions = "un millón";
    else if (m > 1)
        millions = SpanishBelowMillion(m, true) + " millones";
    return Join({millions, n % 1000000 ? SpanishBelowMillion(n % 1000000, false) : std::string()});
}

// French

std::string FrenchBelowHundred(int r) {
    // Sixty to 79 count on from sixty, so a runs from 0 to 19: 75 gives a = 15 and
    // "soixante-quinze". From 81 on the count starts at eighty in the same way, and 91 takes
    // "onze".
    if (r <= 19) return kFrenchUnits[r];
    std::string s;
    int a;
    if (r < 60) {
        s = kFrenchTens[r / 10 - 2];
        a = r % 10;
    } else if (r < 80) {
        s = "soixante";
        a = r - 60;
    } else if (r == 80) {
        s = "quatre-vingts";
        a = 0;
    } else {
        s = std::string("quatre-vingt-") + kFrenchUnits[r - 80];
        a = 0;
    }
    // "et" joins 21, 31, 41, 51 and 61 through a = 1, and 71 through a = 11. 81 and 91 were
    // finished above with a hyphen and have a = 0.
    if (a > 0) s += std::string(a == 1 || a == 11 ? " et " : "-") + kFrenchUnits[a];
    return s;
}

// 1 to 999. "cents" and "quatre-vingts" lose their plural before "mille", which never varies.
std::string FrenchGroup(int g, bool beforeMille) {
    const int h = g / 100, r = g % 100;
    std::string s;
    if (h == 1)
        s = "cent";
    else if (h > 1) {
        s = std::string(kFrenchUnits[h]) + " cent";
        // The plural needs an even hundred: 200 is "deux cents", 201 is "deux cent un", and
        // 200,000 is "deux cent mille".
        if (r == 0 && !beforeMille) s += 's';
    }
    // A zero rest must not reach FrenchBelowHundred, which would answer "zéro".
    if (r > 0) {
        std::string rest = FrenchBelowHundred(r);
        // Removes the final "s" of "quatre-vingts", so 80,000 is "quatre-vingt mille".
        if (r == 80 && beforeMille) rest.pop_back();
        s = Join({s, rest});
    }
    return s;
}

std::string FrenchCardinal(int n) {
    if (n == 0) return "zéro";
    // Passes false because "million" and "milliard" are nouns, before which the plurals stay:
    // "deux cents millions". The many texts bring their own leading space.
    auto big = [](int g, const char* one, const char* many) {
        if (g == 0) return std::string();
        return g == 1 ? std::string(one) : FrenchGroup(g, false) + many;
    };
    const int thousands = n / 1000 % 1000;
    std::string t;
    // A single thousand is "mille" alone, never with "un" before it.
    if (thousands == 1)
        t = "mille";
    else if (thousands > 1)
        t = FrenchGroup(thousands, true) + " mille";
    return Join({big(n / 1000000000, "un milliard", " milliards"), big(n / 1000000 % 1000, "un million", " millions"),
                 t, n % 1000 ? FrenchGroup(n % 1000, false) : std::string()});
}

// The ordinal ending goes on the singular form: "deux centième", "quatre-vingtième".
std::string FrenchOrdinal(int n) {
    if (n == 0) return "zéro";
    // Holds for 1 itself only; 21 takes the regular path and becomes "vingt et unième".
    if (n == 1) return "premier";
    std::string s = FrenchCardinal(n);
    // Only these four plurals are cut. A general test for a final "s" would also damage "trois",
    // which must give "troisième".
    for (std::string_view plural : {"cents", "vingts", "millions", "milliards"})
        if (EndsWith(s, plural)) s.pop_back();
    // Spelling changes before the ending: "quatre" gives "quatrième", "neuf" gives "neuvième" and
    // "cinq" gives "cinquième".
    const char last = s.back();
    if (last == 'e')
        s.pop_back();
    else if (last == 'f')
        s.back() = 'v';
    else if (last == 'q')
        s += 'u';
    return s + "ième";
}

std::string EnglishOrdinal(int n) {
    std::string s = EnglishCardinal(n);
    // Only the last word changes, and it may follow a space or a hyphen: in "twenty-one" it starts
    // at 7, so "one" becomes "first" and the rest stays. A single word starts at 0.
    const size_t start = s.find_last_of(" -") == std::string::npos ? 0 : s.find_last_of(" -") + 1;
    std::string last = s.substr(start);
    last[0] = CharLowerLoc(last[0]);
    for (const TWordPair& p : kEnglishOrdinalWords)
        if (last == p.word) return s.substr(0, start) + p.replacement;
    return s + "th";
}

// Applied last, since the language functions look for endings and join their parts in small
// letters.
std::string Capitalized(std::string s) {
    if (!s.empty()) s[0] = CharUpperLoc(s[0]);
    return s;
}

}  // namespace

std::string FormatNumberSpaced(double x) {
    // Lasts until the return, after Format has built its text, so the previous separator is back
    // for the caller. 1234567.5 gives "1 234 568".
    TThousandSeparatorScope spaced(' ');
    return Format("%.0n", {x});
}

std::string IntToLetterNumber(int n) {
    if (n <= 0) return {};
    // The letter is repeated rather than counted in base 26: 26 is "Z", 27 is "AA", 28 is "BB" and
    // 53 is "AAA".
    return std::string((n - 1) / 26 + 1, static_cast<char>('A' + (n - 1) % 26));
}

std::string IntToRoman(int n) {
    if (n <= 0) return {};
    static const char* const kHundreds[10] = {"", "C", "CC", "CCC", "CD", "D", "DC", "DCC", "DCCC", "CM"};
    static const char* const kTens[10] = {"", "X", "XX", "XXX", "XL", "L", "LX", "LXX", "LXXX", "XC"};
    static const char* const kUnits[10] = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
    // Thousands are repeated without a limit, so 4000 is "MMMM". The other places come from the
    // tables: 1994 is "M", "CM", "XC", "IV".
    std::string s(n / 1000, 'M');
    return s + kHundreds[n / 100 % 10] + kTens[n / 10 % 10] + kUnits[n % 10];
}

// A letter before one of higher value is subtracted from it ("IV", and also "IM" for 999).
int RomanToInt(std::string_view s, int defaultValue) {
    // 0 marks a character that is no Roman digit, small letters included.
    auto value = [](char c) {
        switch (c) {
            case 'C': return 100;
            case 'D': return 500;
            case 'I': return 1;
            case 'L': return 50;
            case 'M': return 1000;
            case 'V': return 5;
            case 'X': return 10;
            default: return 0;
        }
    };
    // Kept in 64 bits so that a sum beyond int can be noticed below before it is narrowed. An
    // empty string skips the loop and gives 0, not defaultValue.
    int64_t total = 0;
    for (size_t i = 0; i < s.size();) {
        const int v = value(s[i]);
        if (v == 0) return defaultValue;
        const int next = i + 1 < s.size() ? value(s[i + 1]) : 0;
        // A subtracted pair is consumed as a whole: MCMXCIV adds 1000, 900, 90 and 4 to give 1994.
        if (next > v) {
            total += next - v;
            i += 2;
        } else {
            total += v;
            ++i;
        }
        if (total > INT32_MAX) return defaultValue;
    }
    return static_cast<int>(total);
}

// Digits beyond the eighth from the right add nothing, but must still be digits.
int32_t HexStrToInt(std::string_view s) {
    // The smallest int32_t marks failure. Values above 0x7FFFFFFF are refused as well, so no other
    // negative result occurs.
    constexpr int32_t kBad = static_cast<int32_t>(0x80000000);
    if (s.empty()) return kBad;
    uint32_t value = 0;
    // Runs from the right, so k is the place of the digit and 4 * k its shift: in "1A" the A adds
    // 10 and the 1 adds 16.
    for (size_t k = 0; k < s.size(); ++k) {
        const uint8_t d = HexDigitValues[static_cast<uint8_t>(s[s.size() - 1 - k])];
        if (d == 255) return kBad;
        // A shift of 32 bits or more would be undefined for a uint32_t.
        if (k < 8) value |= static_cast<uint32_t>(d) << (4 * k);
    }
    return value > 0x7FFFFFFF ? kBad : static_cast<int32_t>(value);
}

// Nine digits cannot overflow, so a long run of digits is as invalid as a letter rather than half read.
int64_t DecimalDigitsValue(std::string_view s) {
    // 0 stands for invalid input too, so a caller cannot tell it from a real "0".
    if (s.empty() || s.size() > 9) return 0;
    int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return 0;
        v = v * 10 + (c - '0');
    }
    return v;
}

std::string FormatOrdinalNumber(int n, int language) {
    const std::string digits = std::to_string(n);
    switch (PrimaryLanguage(language)) {
        case 3:  // Catalan
            switch (n) {
                case 1: return digits + ".";
                case 2: return digits + "n";
                case 3: return digits + "r";
                case 4: return digits + "t";
                case 14: return digits + "\350h";
                default: return digits + "\350";
            }
        case 5:  // Czech
        case 7:  // German
        case 11:  // Finnish
        case 20:  // Norwegian
            return digits + ".";
        case 6:  // Danish
            // The last two digits choose the ending, so 102 is written like 2, while 21 falls to
            // the general "nde".
            switch (n % 100) {
                case 0: return digits + "ende";
                case 1: return digits + "ste";
                case 2: return digits + "nden";
                case 3: return digits + "dje";
                case 4: return digits + "rde";
                case 5:
                case 6:
                case 11:
                case 12:
                case 30: return digits + "te";
                default: return digits + "nde";
            }
        case 10:  // Spanish
        case 16:  // Italian
        case 22:  // Portuguese
            return digits + "\272";
        case 12:  // French
            return digits + (n == 1 ? "er" : "e");
        case 19:  // Dutch
            return digits + "e";
        case 29:  // Swedish
            // Endings follow the last digit except for 11 and 12: 21 gives "21:a", but 11 and 111
            // take ":e".
            return digits + (n % 100 != 11 && n % 100 != 12 && (n % 10 == 1 || n % 10 == 2) ? ":a" : ":e");
        default:
            // Any language not listed gets the English endings. The teens are tested first, so 111
            // is "111th" while 121 is "121st".
            if (n % 100 >= 11 && n % 100 <= 13) return digits + "th";
            switch (n % 10) {
                case 1: return digits + "st";
                case 2: return digits + "nd";
                case 3: return digits + "rd";
                default: return digits + "th";
            }
    }
}

std::string CardinalText(int n, int language) {
    // The language functions use the digits of n as table indexes, so a negative number must not
    // reach them.
    if (n < 0) return {};
    switch (PrimaryLanguage(language)) {
        case kGerman: return Capitalized(GermanCardinal(n));
        case kSpanish: return Capitalized(SpanishCardinal(n));
        case kFrench: return Capitalized(FrenchCardinal(n));
        default: return Capitalized(EnglishCardinal(n));
    }
}

std::string OrdinalText(int n, int language) {
    if (n < 0) return {};
    // Languages without their own wording fall back to English, and zero is accepted: German gives
    // "Nullste" and English "Zeroth".
    switch (PrimaryLanguage(language)) {
        case kGerman: return Capitalized(GermanOrdinal(n));
        case kSpanish: return Capitalized(SpanishCardinal(n));
        case kFrench: return Capitalized(FrenchOrdinal(n));
        default: return Capitalized(EnglishOrdinal(n));
    }
}
