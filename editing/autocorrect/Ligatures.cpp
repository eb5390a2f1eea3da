// "ae" and "oe" set as the ligatures æ and œ (French typography), and taken apart again for the spellcheckers.
#include <windows.h>

#include <cstring>

#include "editing/autocorrect/AutocorrectLangOptions.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/strings/TextCodecs.h"

namespace {

// French words whose "ae" or "oe" are two vowels, not a ligature.
constexpr const char* kFrenchLigatureExceptions[] = {
    "autoextinguibilité", "autoextinguibilités", "autoextinguible", "autoextinguibles", "boer", "boers", "caen",
    "coempereur", "coempereurs", "coemption", "coemptions", "coentreprise", "coentreprises", "coenzyme", "coenzymes",
    "coercibilité", "coercibilités", "coercible", "coercibles", "coercitif", "coercitifs", "coercition", "coercitions",
    "coercitive", "coercitives", "coexista", "coexistai", "coexistaient", "coexistais", "coexistait", "coexistâmes",
    "coexistant", "coexistante", "coexistantes", "coexistants", "coexistas", "coexistasse", "coexistassent",
    "coexistasses", "coexistassiez", "coexistassions", "coexistât", "coexistâtes", "coexiste", "coexisté",
    "coexistence", "coexistences", "coexistent", "coexister", "coexistera", "coexisterai", "coexisteraient",
    "coexisterais", "coexisterait", "coexisteras", "coexistèrent", "coexisterez", "coexisteriez", "coexisterions",
    "coexisterons", "coexisteront", "coexistes", "coexistez", "coexistiez", "coexistions", "coexistons", "defoe",
    "électroencéphalogramme", "électroencéphalogrammes", "électroencéphalographie", "électroencéphalographies",
    "foehn", "foehns", "gastroentérite", "gastroentérites", "gastroentéropathie", "gastroentéropathies", "goethe",
    "groenland", "groenlandais", "groenlandaise", "groenlandaises", "hypoesthésie", "hypoesthésies",
    "hypoeutectique", "hypoeutectiques", "incoercibilité", "incoercibilités", "incoercible", "incoercibles",
    "incoercitif", "incoercitifs", "incoercition", "incoercitions", "incoercitive", "incoercitives", "maelström",
    "maerl", "maestoso", "maestria", "maestro", "maestros", "minoens", "neuroendocrinologie", "neuroendocrinologies",
    "paella", "paellas", "paléoethnologiste", "paléoethnologistes", "reggae", "roentgen", "roentgens",
};
// Words where "oe" before a doubled consonant still is a ligature.
constexpr const char* kFrenchDoubledLetterExceptions[] = {"loess", "loessique"};

// Single bytes as in Windows-1252, so setting a ligature shortens the text by one byte and
// removing one lengthens it by one.
constexpr char kOELigature = '\x8C';
constexpr char kOeLigature = '\x9C';
constexpr char kAELigature = '\xC6';
constexpr char kAeLigature = '\xE6';

// Both full lengths are passed, so an entry stands for one exact word form; plurals and verb forms
// need their own rows.
bool SameWordIn(LCID32 lcid, const std::string& run, const char* word) {
    return SameTextFolded(lcid, run.data(), word, static_cast<int>(run.size()), static_cast<int>(std::strlen(word)));
}

// "oe" before a doubled l, f, t, s, n or m is two vowels (coefficient, poesse).
bool DoubledConsonantFollows(const std::string& run, size_t e) {
    // Here e is the index of the "e" and must lie inside the run, or the unsigned subtraction
    // wraps. Fewer than two letters after it can't be a doubled consonant.
    if (run.size() - e - 1 < 2) return false;
    // A fixed locale, 0x409, keeps the test independent of the language being corrected.
    const char a = CharLowerInLocale(0x409, run[e + 1]);
    const char b = CharLowerInLocale(0x409, run[e + 2]);
    // strchr would also find a NUL, but ApplyLigatures passes no byte below 32 in a run.
    return a == b && std::strchr("lftsnm", a) != nullptr;
}

// Whether an "ae" or "oe" (any case) is in the run: most words have none, and need no exception lookup.
bool HasLigaturePair(const std::string& run) {
    for (size_t p = 1; p < run.size(); ++p) {
        const char before = run[p - 1];
        if ((run[p] == 'e' || run[p] == 'E') && (before == 'a' || before == 'A' || before == 'o' || before == 'O'))
            return true;
    }
    return false;
}

std::string LigaturesOfRun(const TAutocorrectLangOptions& options, std::string run) {
    if (!HasLigaturePair(run)) return run;
    const LCID32 lcid = options.ListLocale();
    const bool french = options.Language == kPrimaryLangFrench;
    // The doubled-consonant test applies to every language; only the French words of the second
    // list switch it off. Without that, "loess" would keep its "oe" because of the "ss".
    bool doubledTest = true;
    if (french) {
        for (const char* w : kFrenchLigatureExceptions) {
            if (SameWordIn(lcid, run, w)) return run;
        }
        for (const char* w : kFrenchDoubledLetterExceptions) {
            if (SameWordIn(lcid, run, w)) doubledTest = false;
        }
    }
    // Going backwards, an erase moves only letters already visited. The loop stops at index 1, so
    // there is always a letter before p. In "coeur" the "e" at 2 is erased and the "o" at 1
    // becomes the ligature, leaving four bytes.
    for (size_t p = run.size(); p-- > 1;) {
        if (run[p] != 'e' && run[p] != 'E') continue;
        const char before = run[p - 1];
        if (before == 'a' || before == 'A') {
            // The case of the first vowel decides, so "Ae" and "AE" both give the capital
            // ligature.
            run[p - 1] = before == 'A' ? kAELigature : kAeLigature;
            run.erase(p, 1);
        } else if (before == 'o' || before == 'O') {
            // Applies to "oe" only: in "coefficient" the "e" at 2 is followed by "ff" and the pair
            // stays.
            if (doubledTest && DoubledConsonantFollows(run, p)) continue;
            run[p - 1] = before == 'O' ? kOELigature : kOeLigature;
            run.erase(p, 1);
        }
    }
    return run;
}

}  // namespace

// The flag governs French alone; text of any other language is converted whatever its Flags say.
std::string ApplyLigatures(const TAutocorrectLangOptions& options, std::string_view text) {
    if (options.Language == kPrimaryLangFrench && !(options.Flags & kLigaturesApplied)) return std::string(text);
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        // Control bytes are copied as they are and end a run, so a pair is never joined across one
        // and the exception lists see the text between them.
        if (static_cast<uint8_t>(text[i]) < 32) {
            out += text[i++];
            continue;
        }
        // Moves at least one byte on, since the byte at i is already known to be 32 or more, so
        // the outer loop can't stall.
        size_t end = i;
        while (end < text.size() && static_cast<uint8_t>(text[end]) >= 32) ++end;
        out += LigaturesOfRun(options, std::string(text.substr(i, end - i)));
        i = end;
    }
    return out;
}

bool RemoveLigatures(const TAutocorrectLangOptions& options, std::string& word) {
    const size_t before = word.size();
    TCompareLocaleScope locale(options.ListLocale());
    // Taken before the word changes. It tells a capitalized word from one in capitals: a leading
    // capital ligature becomes "Oe" when the rest is lower case and "OE" otherwise, also when it
    // is the whole word.
    const bool restLower = word.size() > 1 && LocaleLowerCase(std::string_view(word).substr(1)) == word.substr(1);
    // Backwards again, so the byte each replacement adds doesn't shift the positions still to
    // visit.
    for (size_t p = word.size(); p-- > 0;) {
        const char c = word[p];
        const char* pair = nullptr;
        if (c == kOELigature) pair = p == 0 && restLower ? "Oe" : "OE";
        else if (c == kOeLigature) pair = "oe";
        else if (c == kAELigature) pair = p == 0 && restLower ? "Ae" : "AE";
        else if (c == kAeLigature) pair = "ae";
        if (pair) word.replace(p, 1, pair);
    }
    // Each replacement adds one byte and nothing removes any, so a changed length means at least
    // one ligature was found.
    return word.size() != before;
}
