// The language facts of spellchecking: primary language ids the rules name, each language's word characters,
// built-in lexicon sets and determiner lists, apostrophes and the normalisation of words for dictionary use.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

using LCID32 = uint32_t;

constexpr LCID32 kPrimaryGerman = 7;
constexpr LCID32 kPrimaryEnglish = 9;
constexpr LCID32 kPrimaryFrench = 12;
constexpr LCID32 kPrimaryItalian = 16;
constexpr LCID32 kPrimaryDutch = 19;
constexpr LCID32 kPrimaryNorwegian = 20;
constexpr LCID32 kPrimarySerboCroatian = 26;
constexpr LCID32 kLanguageEnglishUS = 1033;
constexpr LCID32 kLanguageEnglishUK = 2057;
constexpr LCID32 kLanguageFrench = 1036;
constexpr LCID32 kLanguageFrenchUnaccentedCapitals = 3084;  // French looked up with unaccented capitals allowed
constexpr LCID32 kLanguageGermanSwiss = 2055;
constexpr LCID32 kLanguageCroatian = 1050;
constexpr LCID32 kLanguageSerbianCyrillic = 3098;

inline LCID32 PrimaryLanguage(LCID32 language) { return language & 0x3FF; }
inline LCID32 SubLanguage(LCID32 language) { return language >> 10; }

// The bytes of the language's word characters (32..255) by its code page.
std::vector<uint8_t> WordCharacterSet(LCID32 language, uint32_t codePage);
// The program's own lexicon files that replace a description's fixed lexicons when all exist; empty for none.
std::vector<std::string> BuiltInLexiconSet(LCID32 language);
std::vector<const char*> SingularDeterminerList(LCID32 language);
std::vector<const char*> PluralDeterminerList(LCID32 language);

// The document's apostrophes (IsApostropheChar: 39, 96, 145, 146) and 180 (the acute accent) where the
// language's code page gives byte 180 the system code page's character. Elision: IsElisionLanguage.
bool IsSpellingApostrophe(char c, LCID32 language);
bool IsAcuteApostrophe(LCID32 language);
// The clitic endings a word may carry, in the order they are tried: "'", "'d", "'ll", "'re", "'s", "'ve"; Dutch only "'s".
std::vector<std::string> CliticEndings(LCID32 language);
// The dictionaries hold "oe" and "ae" where English and French text may carry the ligature: spelt out through
// AutoCorrect's ligature rules (nothing while there is no AutoCorrect); true when the word changed.
bool SpellOutLigatures(std::string& word, LCID32 language);
// Suggestions for a word whose ligatures were spelt out get them back as AutoCorrect would set them.
void PutBackLigatures(std::vector<std::string>& words, LCID32 language);
// A word the language's AutoCorrect replaces (the pair's replaced text equal ignoring case, and agreeing in case
// with it when `caseMatters`): its replacement in the code page with straight quotation marks and apostrophes, in
// the word's capitalisation; false when AutoCorrect replaces nothing for it (or does not exist).
bool AutocorrectReplacement(const std::string& word, LCID32 language, uint32_t codePage, bool caseMatters,
                            std::string& replacement);
// The typographic quotation marks AutoCorrect sets for the language (its "Quotes" style, in code page 1252 bytes);
// false when it leaves straight marks alone (or does not exist).
bool AutocorrectQuoteMarks(LCID32 language, char& opening, char& closing);
// For dictionary use: the internal hyphen becomes "-", apostrophes "'", English and French ligatures are spelt
// out; with `strip`, English and Dutch words longer than two characters lose a final "'" or their first clitic
// ending ("'s" only in Dutch).
std::string NormalizeWordForSpellcheck(const std::string& word, LCID32 language, bool strip);
