// Suggestions for a misspelt word: the dictionaries' own forms, language rules for English and French, and edit
// candidates tried against every lexicon; the finished list keeps at most six.
#include <algorithm>
#include <functional>

#include "foundation/numbers/NumberFormat.h"
#include "foundation/strings/CompareLocale.h"
#include "tools/spelling/HunspellEngine.h"
#include "tools/spelling/SpellcheckLexicon.h"
#include "tools/spelling/Spellchecker.h"
#include "tools/spelling/SpellingLanguages.h"

namespace {

constexpr size_t kMaxSuggestions = 6;
constexpr size_t kMaxEditLength = 63;

const char* const kNegativePrefixes[] = {"AB", "DIS", "IL", "IM", "IN", "IR", "NON", "UN"};

bool IsSuggestionSplitChar(char c) {
    switch (static_cast<uint8_t>(c)) {
        case '!': case '"': case '(': case ')': case ',': case ':': case ';': case '?':
        case 132: case 147: case 148: case 171: case 187:
            return true;
        default:
            return false;
    }
}

bool IsSuggestionLetter(char c) { return IsCasedChar(c); }

// English prefixes a misspelt compound may start with, in the order they are tried: whether the prefix and the
// rest are also offered as two words, and when the hyphenated form is offered (0 only on a vowel clash, 1 outside
// US English or for a name or capitals after the prefix, 2 always).
struct TEnglishPrefix {
    const char* prefix;
    bool spaced;
    uint8_t hyphen;
};
const TEnglishPrefix kEnglishPrefixTable[] = {
    {"AGRO", false, 1},  {"ALL", true, 2},     {"ANTI", false, 1},    {"AUTO", false, 2},   {"BACK", true, 2},
    {"BIO", false, 1},   {"CON", false, 0},    {"COUNTER", true, 1},  {"CO", false, 2},     {"DE", false, 1},
    {"ECO", false, 2},   {"EX", false, 2},     {"FORE", false, 0},    {"HALF", true, 2},    {"INTER", false, 1},
    {"KILO", false, 0},  {"MICRO", false, 1},  {"MID", false, 1},     {"MINI", false, 1},   {"MONO", false, 1},
    {"MULTI", false, 1}, {"NEO", false, 1},    {"NEURO", false, 1},   {"NON", false, 1},    {"OFF", true, 2},
    {"OUT", true, 2},    {"OVER", true, 1},    {"PRE", false, 1},     {"PROTO", false, 2},  {"PRO", false, 1},
    {"PSEUDO", false, 1}, {"QUARTER", true, 2}, {"QUASI", false, 2},  {"RE", false, 1},     {"SELF", true, 2},
    {"SEMI", false, 1},  {"SUB", false, 1},    {"SUPER", false, 1},   {"TRANS", false, 1},  {"ULTRA", false, 1},
    {"UN", false, 0},
};

bool IsPlainVowel(char c) { return std::char_traits<char>::find("AEIOUaeiou", 10, c) != nullptr; }

std::string UpperFirstLetter(std::string s) {
    if (!s.empty()) s[0] = CharUpperLoc(s[0]);
    return s;
}

}  // namespace

void TSpellchecker::FrenchAccentVariants(std::string& w, size_t from, int varied, TCollected& out) {
    static const char* const kGroups[] = {"a\xE0\xE2", "e\xE8\xE9\xEA\xEB", "i\xEE\xEF", "o\xF4", "u\xF9\xFB\xFC"};
    for (size_t i = from; i < w.size(); ++i) {
        const char* group = nullptr;
        for (const char* g : kGroups)
            if (w[i] == g[0]) group = g;
        if (!group || varied >= 7) continue;
        // From the group's last accented form down to the plain vowel.
        for (size_t k = std::char_traits<char>::length(group); k-- > 0;) {
            w[i] = group[k];
            FrenchAccentVariants(w, i + 1, varied + 1, out);
        }
        w[i] = group[0];
        return;
    }
    CollectForms(w, out);
}

size_t TSpellchecker::TrySplitWithPrefix(const std::string& w, const std::function<bool(const std::string&)>& add) {
    if (w.empty()) return 0;
    const std::string upper = LocaleUpperCase(w);
    for (const TEnglishPrefix& row : kEnglishPrefixTable) {
        if (row.prefix[0] > upper[0]) break;
        const size_t len = std::char_traits<char>::length(row.prefix);
        if (upper.compare(0, len, row.prefix) != 0 || w.size() <= len + 2) continue;
        std::string rest = w.substr(len);
        if (SearchAll(rest, false)) {
            TCollected forms;
            CollectForms(rest, forms);
            if (!forms.head.empty() && !CaseCompatible(rest, forms.head[0])) rest = forms.head[0];
            const std::string typed = w.substr(0, len);
            bool hyphen = row.hyphen == 2 || (row.hyphen == 1 && language_ != kLanguageEnglishUS);
            if (!hyphen && row.hyphen == 1)
                hyphen = HasCapitalizedWord(rest) || (HasNoLowerCase(rest) && !SearchAll(LocaleLowerCase(rest)));
            if (!hyphen) {
                const std::string p = row.prefix;
                hyphen = IsPlainVowel(rest[0]) && CharUpperLoc(rest[0]) == p.back() && p != "CO" && p != "DE" &&
                         p != "PRE" && p != "PRO" && p != "RE";
            }
            if (hyphen) add(typed + "-" + rest);
            if (row.spaced) add(typed + " " + rest);
        }
        // The plain split after the prefix is this rule's to offer, not the two-word step's.
        return len;
    }
    return 0;
}

void TSpellchecker::GenerateSuggestions(const std::string& word, std::vector<std::string>& list, LCID32 language,
                                        bool rejected) {
    TCompareLocaleScope scope(language_);
    const std::string& w = word;
    // An AutoCorrect replacement the lookup put first counts among the head suggestions.
    size_t headCount = list.size(), knownCount = 0;
    auto add = [&](const std::string& candidate) {
        if (std::find(list.begin(), list.end(), candidate) != list.end()) return false;
        list.push_back(candidate);
        return true;
    };
    auto tryWord = [&](const std::string& candidate, bool caseMatters = true) {
        if (candidate != w && SearchAll(candidate, caseMatters)) add(candidate);
    };

    // 1. The engine's own suggestions, in its order.
    if (engine_) engine_->Suggest(w, list);

    // 2. The part edits work on: the word without a final stop, at most 63 characters.
    const size_t n = std::min(kMaxEditLength, !w.empty() && w.back() == '.' ? w.size() - 1 : w.size());
    const std::string head = w.substr(0, n);
    const std::string tail = w.substr(n);
    const bool firstUpper = !w.empty() && IsUpperCaseChar(w[0]);
    const bool noLower = HasNoLowerCase(w);

    // 3. The dictionaries' own forms of the word.
    TCollected forms;
    CollectForms(w, forms);
    for (std::string& f : forms.head) {
        if (firstUpper && HasNoUpperCase(f)) f = UpperFirstLetter(f);
        headCount += add(f);
    }
    for (const std::string& f : forms.known) knownCount += add(f);
    if (queryOnly_) return;

    // 4. French accents.
    if (PrimaryLanguage(language) == kPrimaryFrench) {
        TCollected accents;
        std::string lower = LocaleLowerCase(w);
        FrenchAccentVariants(lower, 0, 0, accents);
        for (std::string f : accents.head) {
            if (noLower) f = LocaleUpperCase(f);
            else if (firstUpper && HasNoUpperCase(f)) f = UpperFirstLetter(f);
            headCount += add(f);
        }
    }

    // 5. English prefixes and endings.
    if (PrimaryLanguage(language) == kPrimaryEnglish && n >= 6) {
        const std::string upper = LocaleUpperCase(head);
        for (const char* prefix : kNegativePrefixes) {
            const size_t len = std::char_traits<char>::length(prefix);
            if (upper.compare(0, len, prefix) != 0 || len + 4 > n) continue;
            for (const char* other : kNegativePrefixes) {
                if (other == prefix) continue;
                std::string p = IsUpperCaseChar(w[1]) ? std::string(other) : LocaleLowerCase(other);
                p[0] = firstUpper ? CharUpperLoc(p[0]) : CharLowerLoc(p[0]);
                tryWord(p + head.substr(len) + tail);
            }
            break;
        }
        const std::string al = noLower ? "AL" : "al";
        if (LocaleUpperCase(head.substr(n - 3)) == "CLY") {
            tryWord(head.substr(0, n - 2) + al + head.substr(n - 2) + tail);
        } else if (head[n - 1] == 'y' || head[n - 1] == 'Y') {
            tryWord(head.substr(0, n - 1) + (noLower ? "ICS" : "ics") + tail);
        } else if (LocaleUpperCase(head.substr(n - 2)) == "YS") {
            tryWord(head.substr(0, n - 2) + (noLower ? "IES" : "ies") + tail);
        }
    }

    // 6. Transpositions: each moved character takes the case of the place it moves to.
    for (size_t i = 0; i + 1 < n; ++i) {
        std::string c = w;
        c[i] = CharMatchCase(w[i], w[i + 1]);
        c[i + 1] = CharMatchCase(w[i + 1], w[i]);
        tryWord(c);
    }

    // 7. Deletions, with the case of a letter after a removed hyphen or apostrophe following the one before it.
    if (n > 2) {
        for (size_t j = 0; j < n; ++j) {
            std::string c = w;
            c.erase(j, 1);
            if (SearchAll(c)) {
                if (c != w) add(c);
                continue;
            }
            const char removed = w[j];
            if (j >= 1 && (removed == '\'' || removed == '-') && j + 1 < n && IsSuggestionLetter(c[j - 1]) && IsSuggestionLetter(c[j])) {
                c[j] = CharMatchCase(c[j - 1], c[j]);
                tryWord(c);
            }
        }
    }

    // 8. Insertions and substitutions: every entry that differs by one character, found by the wildcard search.
    std::vector<std::string> edits;
    for (size_t j = 0; j <= n; ++j) SearchWildcard(w.substr(0, j) + kWildcardByte + w.substr(j), edits);
    if (n > 1)
        for (size_t j = 0; j < n; ++j) SearchWildcard(w.substr(0, j) + kWildcardByte + w.substr(j + 1), edits);
    for (const std::string& e : edits)
        if (e != w) add(e);

    // 9. "ph" for "f".
    for (size_t j = 0; j < n; ++j)
        if (w[j] == 'f' || w[j] == 'F') {
            std::string c = w;
            c.replace(j, 1, std::string(1, w[j] == 'f' ? 'p' : 'P') + (noLower ? "H" : "h"));
            tryWord(c, false);
        }

    // 10. English "y" and "ie" endings.
    if (PrimaryLanguage(language_) == kPrimaryEnglish && n >= 4) {
        const std::string lower = LocaleLowerCase(head);
        for (const auto& [ending, other] : {std::pair<std::string, std::string>{"y", "ie"}, {"ie", "y"}}) {
            if (ending.size() + 3 < n && lower.compare(n - ending.size(), ending.size(), ending) == 0)
                tryWord(head.substr(0, n - ending.size()) + other + tail, false);
        }
    }

    // 11. Three-character permutations.
    for (size_t k = 0; k + 2 < n; ++k) {
        const char a = w[k], b = w[k + 1], c = w[k + 2];
        for (const std::string& order : {std::string{c, b, a}, std::string{b, c, a}, std::string{c, a, b}}) {
            std::string cand = w;
            for (int i = 0; i < 3; ++i) cand[k + i] = CharMatchCase(w[k + i], order[i]);
            tryWord(cand);
        }
    }

    // 12. Two words.
    if (knownCount == 0 && head.find_first_of("'-") == std::string::npos) {
        const size_t skip = PrimaryLanguage(language) == kPrimaryEnglish ? TrySplitWithPrefix(w, add) : 0;
        for (size_t k = 1; k < n; ++k) {
            if (k == skip) continue;
            const std::string first = w.substr(0, k), second = w.substr(k);
            int at = 0;
            if (noSplitSuffixes_.Count() > 0 && noSplitSuffixes_.Find(LocaleLowerCase(second), at)) continue;
            if (SearchAll(first) && SearchAll(second)) add(first + " " + second);
        }
    }

    // 13. A full stop between two words.
    if (n >= 5 && std::count(head.begin(), head.end(), '.') == 1) {
        const size_t p = head.find('.');
        if (p > 1 && p + 2 < n) {
            std::string second = w.substr(p + 1);
            if (SearchAll(w.substr(0, p)) && SearchAll(second)) {
                if (HasNoUpperCase(second)) second = UpperFirstLetter(second);
                add(w.substr(0, p + 1) + " " + second);
            }
        }
    }

    // 14. A punctuation mark between two words.
    if (n >= 3 && std::count_if(head.begin(), head.end(), IsSuggestionSplitChar) == 1) {
        const size_t p = static_cast<size_t>(std::find_if(head.begin(), head.end(), IsSuggestionSplitChar) - head.begin());
        std::string first = w.substr(0, p), second = w.substr(p + 1);
        const char mark = w[p];
        if (p > 0 && SearchAll(first) && SearchAll(second)) {
            const uint8_t m = static_cast<uint8_t>(mark);
            if (mark == '!' || mark == '?') {
                add(first + mark + " " + (HasNoUpperCase(second) ? UpperFirstLetter(second) : second));
            } else if (mark == '(' || m == 132 || m == 147 || m == 171) {
                add(first + " " + mark + second);
            } else if (mark == '"') {
                // The straight mark as the opening one before the second word, then as the closing one after the
                // first; typographic when AutoCorrect would set them (no document context: no straight mark near).
                char opening = '"', closing = '"';
                if (!AutocorrectQuoteMarks(language, opening, closing)) opening = closing = '"';
                add(first + " " + opening + second);
                add(first + closing + " " + second);
            } else {
                add(first + mark + " " + second);
            }
        }
    }

    // 15. A Roman numeral typed in lower case.
    if (!HasNoLowerCase(w)) {
        const std::string upper = LocaleUpperCase(w);
        if (IsAcceptedNumeral(upper) && upper != "&") add(upper);
    }

    // Finishing: the edit group's odd capitalisations go last, then its capitalisation follows the word's.
    list.erase(std::remove(list.begin(), list.end(), std::string()), list.end());
    const size_t editStart = std::min(list.size(), headCount + knownCount);
    for (size_t i = list.size() >= 2 ? list.size() - 2 : 0; list.size() >= 2 && i + 1 > editStart && i < list.size(); --i) {
        const std::string& e = list[i];
        if (!SameTextLoc(e, w) && ((HasCapitalizedWord(e) && HasNoUpperCase(w)) || (HasNoLowerCase(e) && !noLower))) {
            std::string moved = e;
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            list.push_back(moved);
        }
        if (i == 0) break;
    }
    // The candidates the user writes most come first: within the edit group, and within the known replacements.
    if (list.size() > headCount + 1) {
        std::vector<std::pair<std::string, int32_t>> weighted;
        const TStringList& typed = RadedEzavDictionaryWords();
        const TStringList& collected = RadedEzavCollectedWords();
        auto countIn = [](const TStringList& counts, const std::string& e) {
            int at = 0;
            return counts.Find(e, at) ? static_cast<int32_t>(reinterpret_cast<intptr_t>(counts.GetObject(at))) : 0;
        };
        for (const std::string& e : list) weighted.emplace_back(e, countIn(typed, e) + countIn(collected, e));
        auto sortByWeight = [&](size_t from, size_t to) {
            std::stable_sort(weighted.begin() + static_cast<std::ptrdiff_t>(from),
                             weighted.begin() + static_cast<std::ptrdiff_t>(to),
                             [](const auto& a, const auto& b) { return a.second > b.second; });
        };
        const size_t knownEnd = std::min(list.size(), headCount + knownCount);
        sortByWeight(knownEnd, list.size());
        if (knownCount >= 2) sortByWeight(std::min(headCount, knownEnd), knownEnd);
        for (size_t i = 0; i < list.size(); ++i) list[i] = std::move(weighted[i].first);
    }
    for (size_t i = headCount; i < list.size(); ++i) {
        if (noLower) list[i] = LocaleUpperCase(list[i]);
        else if (firstUpper && HasNoUpperCase(list[i])) list[i] = UpperFirstLetter(list[i]);
    }
    if (language == kLanguageFrenchUnaccentedCapitals) {
        static const char kFrom[] = "\xC0\xC1\xC2\xC8\xC9\xCA\xCC\xCD\xCE\xD2\xD3\xD4\xD9\xDA\xDB";
        static const char kTo[] = "AAAEEEIIIOOOUUU";
        for (size_t i = list.size(); i-- > 0;) {
            std::string plain = list[i];
            for (char& ch : plain)
                if (const char* at = std::char_traits<char>::find(kFrom, 15, ch)) ch = kTo[at - kFrom];
            if (std::find(list.begin(), list.end(), plain) == list.end())
                list.insert(list.begin() + static_cast<std::ptrdiff_t>(i) + 1, plain);
        }
    }
    std::vector<std::string> unique;
    for (const std::string& e : list)
        if (std::find(unique.begin(), unique.end(), e) == unique.end()) unique.push_back(e);
    list = std::move(unique);
    if (list.size() > kMaxSuggestions) list.resize(kMaxSuggestions);
    // A word a user dictionary rejects is never offered back.
    if (rejected)
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const std::string& e) { return SameTextLoc(e, w) || SameTextLoc(e, "-" + w); }),
                   list.end());
}
