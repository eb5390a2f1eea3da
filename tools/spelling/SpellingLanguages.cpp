/*
 * Answers the language-dependent questions of spellchecking: which bytes make up a word, which
 * lexicons and determiners a language has, what counts as an apostrophe, and how a word is turned
 * into its dictionary form. Words are byte strings in an ANSI code page, so the numbers and
 * escapes are byte values. On the way to a dictionary NormalizeWordForSpellcheck unifies hyphens
 * and apostrophes, may strip an ending and spells out ligatures; on the way back PutBackLigatures
 * restores them in the suggestions. Nothing is stored here: ligatures, replacements and quotation
 * marks come from the AutoCorrect options of the language, and while there is no AutoCorrect
 * manager those functions change nothing.
 */
#include "tools/spelling/SpellingLanguages.h"

#include "foundation/strings/CodePages.h"
#include "foundation/strings/CompareLocale.h"
#include "document/words/WritingToolsQueries.h"
#include "editing/autocorrect/AutocorrectLangOptions.h"
#include "editing/autocorrect/AutocorrectManager.h"
#include "tools/spelling/Spellchecker.h"

std::vector<uint8_t> WordCharacterSet(LCID32 language, uint32_t codePage) {
    // Space, apostrophe, hyphen and full stop; digits, the unaccented letters and the underscore
    // follow for every code page.
    std::vector<uint8_t> set = {32, 39, 45, 46};
    auto range = [&](int from, int to) {
        // The counter is an int because a byte counter could never pass 255, and range(128, 255)
        // would not end.
        for (int c = from; c <= to; ++c) set.push_back(static_cast<uint8_t>(c));
    };
    range(48, 57);
    range(65, 90);
    set.push_back(95);
    range(97, 122);
    // The gaps are deliberate: 247 is the division sign, 222 and 254 are the Icelandic thorn, and
    // 223, the sharp s, counts only for German.
    if (codePage == 1252) {
        range(192, 221);
        if (PrimaryLanguage(language) == kPrimaryGerman) set.push_back(223);
        range(224, 246);
        range(248, 253);
        set.push_back(255);
    } else if (codePage == 1250 || codePage == 1257) {
        // Here 223 is left out for every language, and so are 247, the division sign, and 255,
        // which is a spacing accent in both pages.
        range(192, 222);
        range(224, 246);
        range(248, 254);
    } else {
        // Any other code page gets its whole upper half, letters or not, so no accented or
        // non-Latin letter splits a word.
        range(128, 255);
    }
    return set;
}

// Chosen by the full language id, unlike the determiner lists: Canadian French (3084) shares its
// primary language with 1036 but gets an empty set.
std::vector<std::string> BuiltInLexiconSet(LCID32 language) {
    switch (language) {
        case kLanguageEnglishUS: return {"english.zlx", "us.zlx"};
        case kLanguageEnglishUK: return {"english.zlx", "uk.zlx"};
        // The literal is split because a hex escape takes in every hex digit that follows, and the
        // "a" of "ais" is one.
        case kLanguageFrench: return {"fran\xE7" "ais.zlx"};
        default: return {};
    }
}

// The pointers refer to string literals, so they stay valid after the vector is gone. Accented
// letters are code page 1252 bytes, and some entries span two words ("there is", "de la"), so
// comparing single words alone would miss them.
std::vector<const char*> SingularDeterminerList(LCID32 language) {
    switch (PrimaryLanguage(language)) {
        case kPrimaryEnglish:
            return {"a", "an", "eighth", "every", "everybody", "everyone", "fifth", "first", "fourth", "little", "much",
                    "ninth", "one", "second", "seventh", "sixth", "tenth", "that", "there is", "third", "this"};
        case kPrimaryFrench:
            return {"au", "aucun", "aucune", "autre", "beau", "bel", "belle", "bon", "bonne", "bref", "br\xE8ve", "ce",
                    "centi\xE8me", "certain", "certaine", "cette", "chaque", "cinqui\xE8me", "court", "courte", "de la",
                    "dernier", "derni\xE8re", "deuxi\xE8me", "dixi\xE8me", "douzi\xE8me", "du", "\xE9ni\xE8me", "gentil",
                    "gentille", "grand", "grande", "haut", "haute", "huiti\xE8me", "jeune", "joli", "jolie", "laquelle",
                    "l", "lequel", "leur", "long", "longue", "ma", "maint", "mainte", "mauvaise", "m\xE9" "chant",
                    "m\xE9" "chante", "meilleur", "meilleure", "m\xEAme", "milli\xE8me", "mon", "neuvi\xE8me", "notre",
                    "nouveau", "nouvel", "nouvelle", "nul", "nulle", "onzi\xE8me", "petit", "petite", "premier",
                    "premi\xE8re", "quatorzi\xE8me", "quatri\xE8me", "quel", "quelconque", "quelle", "quinzi\xE8me", "sa",
                    "seizi\xE8me", "septi\xE8me", "seul", "seule", "sixi\xE8me", "son", "ta", "tel", "telle", "ton",
                    "treizi\xE8me", "troisi\xE8me", "un", "une", "unique", "vieil", "vieille", "vingti\xE8me", "votre",
                    "vrai", "vraie"};
        default: return {};
    }
}

std::vector<const char*> PluralDeterminerList(LCID32 language) {
    switch (PrimaryLanguage(language)) {
        case kPrimaryEnglish:
            return {"eight", "few", "fewer", "five", "four", "many", "nine", "one of the", "seven", "six", "ten",
                    "there are", "these", "those", "three", "twenty", "two"};
        case kPrimaryFrench:
            // Six pairs that ran together without their separator are given as the two determiners they are.
            return {"autres", "aux", "billion de", "billions de", "centaine de", "centaines de", "cents", "cent-un",
                    "cent-une", "mille", "ces", "cinq", "cinquantaine de", "cinquantaines de", "cinquante", "des",
                    "\xE8s", "deux", "dix", "dix-huit", "dix-neuf", "dix-sept", "dizaines de", "douzaine de",
                    "douzaines de", "douze", "huit", "les", "leurs", "maintes", "maints", "m\xEAmes", "mes", "milles",
                    "milliard de", "milliards de", "millier de", "milliers de", "million de", "millions de", "neuf",
                    "nos", "onze", "plusieurs", "quarantaine de", "quarantaines de", "quarante", "quatorze", "quatre",
                    "quelles", "quelques", "quels", "quinze", "seize", "sept", "ses", "six", "soixante", "cent",
                    "soixantaine de", "soixantaines de", "telles", "tels", "tes", "tous", "toutes", "un", "treize",
                    "trentaine de", "trentaines de", "trillion de", "trillions de", "dizaine de", "trois", "vingt",
                    "vingt-et-un", "vingt-et-une", "trente", "vos"};
        default: return {};
    }
}

// Decodes byte 180 in both code pages and compares the characters. In 1252 it is the acute accent,
// but in 1251 it is a Cyrillic letter, so for a Russian text on a 1252 system this is false and
// the letter is not mistaken for an apostrophe.
bool IsAcuteApostrophe(LCID32 language) {
    const std::string acute(1, '\xB4');
    return CodePageToWide(acute, GetLocaleAnsiCodePage(language)) == CodePageToWide(acute, DefaultCodePage());
}

bool IsSpellingApostrophe(char c, LCID32 language) {
    // Where char is signed, byte 180 is negative and would never equal 0xB4 without this cast.
    const uint8_t b = static_cast<uint8_t>(c);
    return IsApostropheChar(b, static_cast<int32_t>(language)) || (b == 0xB4 && IsAcuteApostrophe(language));
}

// Every language but Dutch gets the English list, so callers decide for which languages stripping
// makes sense; NormalizeWordForSpellcheck asks only for English and Dutch.
std::vector<std::string> CliticEndings(LCID32 language) {
    if (PrimaryLanguage(language) == kPrimaryDutch) return {"'s"};
    return {"'", "'d", "'ll", "'re", "'s", "'ve"};
}

bool SpellOutLigatures(std::string& word, LCID32 language) {
    const LCID32 p = PrimaryLanguage(language);
    if ((p != kPrimaryEnglish && p != kPrimaryFrench) || !AutocorrectManager()) return false;
    return RemoveLigatures(AutocorrectManager()->GetLangOptions(static_cast<int32_t>(language)), word);
}

// Has no language test of its own and treats every word in the list; the result of
// SpellOutLigatures tells a caller whether the looked-up word had ligatures at all.
void PutBackLigatures(std::vector<std::string>& words, LCID32 language) {
    if (!AutocorrectManager()) return;
    const TAutocorrectLangOptions& options = AutocorrectManager()->GetLangOptions(static_cast<int32_t>(language));
    for (std::string& w : words) w = ApplyLigatures(options, w);
}

// Looks the word up, rejects pairs that are no use as a suggestion, then converts, straightens and
// recapitalises the result. `replacement` is written only on success, so after false it still
// holds what the caller put there.
bool AutocorrectReplacement(const std::string& word, LCID32 language, uint32_t codePage, bool caseMatters,
                            std::string& replacement) {
    if (!AutocorrectManager() || word.empty()) return false;
    const TAutocorrectLangOptions& options = AutocorrectManager()->GetLangOptions(static_cast<int32_t>(language));
    const int32_t index = options.FindReplacement(word);
    if (index < 0) return false;
    const TReplaceText_Pair pair = options.GetReplacePair(index);
    // Pairs that only expand a marker ("^") or delete text are not words to offer.
    if (pair.withW.empty() || pair.withW.find(L'^') != std::wstring::npos) return false;
    if (caseMatters && !CaseCompatible(word, pair.replace)) return false;
    std::string with = WideToCodePage(pair.withW, codePage);
    for (char& c : with) {
        const uint8_t b = static_cast<uint8_t>(c);
        // In the Windows Latin code pages 145 and 146 are the curly single marks, 147, 148 and 132
        // the curly and low double ones, 171 and 187 the guillemets.
        if (b == 145 || b == 146) c = '\'';
        else if (b == 147 || b == 148 || b == 171 || b == 187 || b == 132) c = '"';
    }
    // With a pair "teh" to "the", "TEH" gives "THE" and "Teh" gives "The". A word that equals the
    // pair exactly keeps the replacement as written, and so does a pair that only changes case:
    // with "phd" to "PhD", recapitalising for "PHD" would undo the correction.
    if (pair.replace != word && !SameTextLoc(with, pair.replace)) {
        if (HasNoLowerCase(word)) with = LocaleUpperCase(with);
        else if (IsUpperCaseChar(word[0]) && !with.empty()) with[0] = CharUpperLoc(with[0]);
    }
    replacement = with;
    return true;
}

bool AutocorrectQuoteMarks(LCID32 language, char& opening, char& closing) {
    if (!AutocorrectManager()) return false;
    const TAutocorrectLangOptions& options = AutocorrectManager()->GetLangOptions(static_cast<int32_t>(language));
    if (!options.AllowQuotes) return false;
    static const char kStyles[4][2] = {{'\x93', '\x94'}, {'\xAB', '\xBB'}, {'\x84', '\x93'}, {'\xBB', '\xAB'}};
    // A style outside the table falls back to the first row, the curly pair; style 2, for example,
    // opens with the low double mark and closes with byte 147.
    const int style = options.Quotes < 4 ? options.Quotes : 0;
    opening = kStyles[style][0];
    closing = kStyles[style][1];
    return true;
}

std::string NormalizeWordForSpellcheck(const std::string& word, LCID32 language, bool strip) {
    std::string w = word;
    // Must come before stripping, because the endings are spelt with the straight apostrophe and
    // would not match a curly one.
    for (char& c : w) {
        if (c == 12) c = '-';
        else if (IsSpellingApostrophe(c, language)) c = '\'';
    }
    const LCID32 p = PrimaryLanguage(language);
    // English "dogs'" becomes "dogs" and "they'll" becomes "they", while a two-character "'s" is
    // left alone.
    if (strip && (p == kPrimaryEnglish || p == kPrimaryDutch) && w.size() > 2) {
        if (w.back() == '\'') {
            w.pop_back();
        } else {
            for (const std::string& e : CliticEndings(language)) {
                // The word must be longer than the ending, so "'ll" on its own is not emptied. The
                // loop stops at the first match, so only one ending goes: "he'd've" becomes
                // "he'd".
                if (w.size() > e.size() && CompareTextLoc(std::string_view(w).substr(w.size() - e.size()), e) == 0) {
                    w.resize(w.size() - e.size());
                    break;
                }
            }
        }
    }
    SpellOutLigatures(w, language);
    return w;
}
