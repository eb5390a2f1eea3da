// The wildcard search of the edit suggestions: every lexicon entry that equals a pattern with some character in
// one place. The sorted entries and the sorted alphabet are halved together, so only the pairs that can still
// match are visited instead of one dictionary search per character.
#include <algorithm>

#include "foundation/strings/CompareLocale.h"
#include "tools/spelling/SpellcheckLexicon.h"
#include "tools/spelling/Spellchecker.h"

namespace {

// The patterns with the characters of an alphabet in one place are ordered as the characters are, unless a
// character weighs nothing in a comparison (a byte the locale ignores) or as several letters (æ as "ae", ß as
// "ss"): those are not halved but looked up one by one.
bool WeighsAsOneLetter(const std::vector<char>& sorted, size_t k) {
    const std::string c(1, sorted[k]);
    if (CompareTextLoc(c, "a") < 0 && CompareTextLoc(c + "b", "ac") > 0) return false;
    for (size_t p = k; p-- > 0;) {
        const std::string before(1, sorted[p]);
        if (CompareTextLoc(before, c) >= 0) continue;
        return CompareTextLoc(before + "z", c + "a") < 0;
    }
    return true;
}

// Entries [lo, hi] against the alphabet [alo, ahi]: E(i) is entry i's word, P(k) the pattern with character k.
// Both are sorted, so an entry smaller than P(k) can only match characters below k; the bounds keep the
// character where an entry equals a pattern on both sides, so entries equal to each other are all found.
class THalving {
public:
    THalving(const std::function<std::string_view(int32_t)>& entry, const std::vector<char>& alphabet,
             std::string pattern, size_t at, const std::function<void(int32_t)>& found)
        : entry_(entry), alphabet_(alphabet), pattern_(std::move(pattern)), at_(at), found_(found) {}

    void Search(int32_t lo, int32_t hi, int32_t alo, int32_t ahi) {
        if (lo > hi || alo > ahi) return;
        if (lo == hi) {
            const int32_t k = First(alo, ahi, [&](int32_t j) { return Compare(lo, j) <= 0; });
            if (k <= ahi && Compare(lo, k) == 0) found_(lo);
            return;
        }
        const int32_t m = lo + (hi - lo) / 2, c = alo + (ahi - alo) / 2;
        const int r = Compare(m, c);
        if (r == 0) {
            found_(m);
            Search(lo, m - 1, alo, c);
            Search(m + 1, hi, c, ahi);
        } else if (r < 0) {
            const int32_t s = First(alo, c, [&](int32_t k) { return Compare(m, k) < 0; });
            Search(lo, m, alo, s - 1);
            Search(m + 1, hi, std::max(alo, s - 1), ahi);
        } else {
            const int32_t s = First(c + 1, ahi, [&](int32_t k) { return Compare(m, k) <= 0; });
            Search(lo, m - 1, alo, std::min(s, ahi));
            Search(m, hi, s, ahi);
        }
    }

private:
    int Compare(int32_t i, int32_t k) {
        pattern_[at_] = alphabet_[static_cast<size_t>(k)];
        return CompareTextLoc(entry_(i), pattern_);
    }
    // The first k of [from, to] for which the (monotone) test holds; to + 1 when none does.
    template <class F>
    static int32_t First(int32_t from, int32_t to, F holds) {
        int32_t lo = from, hi = to + 1;
        while (lo < hi) {
            const int32_t mid = lo + (hi - lo) / 2;
            if (holds(mid)) hi = mid;
            else lo = mid + 1;
        }
        return lo;
    }

    const std::function<std::string_view(int32_t)>& entry_;
    const std::vector<char>& alphabet_;
    std::string pattern_;
    size_t at_;
    const std::function<void(int32_t)>& found_;
};

}  // namespace

const TSpellchecker::TWildcardAlphabet& TSpellchecker::WildcardAlphabet(const TStringList& characters, LCID32 locale) {
    for (const TWildcardAlphabet& a : wildcardAlphabets_)
        if (a.source == &characters && a.locale == locale) return a;
    TWildcardAlphabet made;
    made.source = &characters;
    made.locale = locale;
    TCompareLocaleScope scope(locale);
    std::vector<char> sorted;
    for (int i = 0; i < characters.Count(); ++i)
        if (characters[i].size() == 1 && characters[i][0] != kWildcardByte) sorted.push_back(characters[i][0]);
    std::stable_sort(sorted.begin(), sorted.end(), [](char a, char b) {
        return CompareTextLoc(std::string_view(&a, 1), std::string_view(&b, 1)) < 0;
    });
    for (size_t k = 0; k < sorted.size(); ++k)
        (WeighsAsOneLetter(sorted, k) ? made.ordered : made.single).push_back(sorted[k]);
    wildcardAlphabets_.push_back(std::move(made));
    return wildcardAlphabets_.back();
}

void TSpellchecker::SearchWildcard(const std::string& pattern, std::vector<std::string>& found) {
    const size_t at = pattern.find(kWildcardByte);
    if (at == std::string::npos) return;
    auto add = [&](std::string_view word) {
        if (std::find(found.begin(), found.end(), word) == found.end()) found.emplace_back(word);
    };
    for (TSpellcheckLexicon* lexicon : searchLexicons_) {
        std::function<std::string_view(int32_t)> entry;
        std::function<void(int32_t)> take;
        int32_t lo = 0, hi = -1;
        const TStringList* characters = nullptr;
        LCID32 locale = 0;
        if (lexicon->Kind == lkWordList) {
            // A list sorted otherwise than by its locale ignoring case cannot be halved; none of the search
            // lexicons is.
            const TStringList& words = lexicon->Words;
            if (words.CaseSensitive() || words.Ordinal() || !words.Sorted()) continue;
            entry = [lexicon](int32_t i) { return std::string_view(lexicon->Words[i]); };
            take = [&add, lexicon](int32_t i) { add(lexicon->Words[i]); };
            hi = words.Count() - 1;
            characters = &wordCharacters_;
            locale = words.Locale() ? words.Locale() : language_;
        } else {
            // The Hunspell engine's placeholder holds no entries; the engine makes its own suggestions.
            if (usesHunspell_ || lexicon->WordCount == 0) continue;
            if (at == 0) {
                hi = lexicon->WordCount - 1;
            } else {
                const uint8_t first = static_cast<uint8_t>(pattern[0]);
                if (lexicon->FirstIndex[first] == kNoLexiconEntry) continue;
                lo = lexicon->FirstIndex[first];
                hi = lexicon->LastIndex[first];
            }
            entry = [lexicon](int32_t i) { return lexicon->EntryWord(i); };
            // A known misspelling matches as a word but is never offered.
            take = [&add, lexicon](int32_t i) {
                if (lexicon->Entry(i).size() == lexicon->EntryWord(i).size()) add(lexicon->EntryWord(i));
            };
            characters = &lexicon->Alphabet;
            locale = lexicon->Locale;
        }
        const TWildcardAlphabet& alphabet = WildcardAlphabet(*characters, locale);
        TCompareLocaleScope scope(locale);
        THalving(entry, alphabet.ordered, pattern, at, take)
            .Search(lo, hi, 0, static_cast<int32_t>(alphabet.ordered.size()) - 1);
        // The characters that cannot be halved: one search each.
        for (const char c : alphabet.single) {
            std::string word = pattern;
            word[at] = c;
            if (lexicon->Kind == lkWordList) {
                int index = 0;
                if (!lexicon->Words.Find(word, index)) continue;
                for (int i = index; i < lexicon->Words.Count() && CompareTextLoc(lexicon->Words[i], word) == 0; ++i)
                    take(i);
            } else {
                int32_t index = 0;
                if (!lexicon->FindEntry(word, index)) continue;
                int32_t first = index;
                while (first > lo && CompareTextLoc(lexicon->EntryWord(first - 1), word) == 0) --first;
                for (int32_t i = first; i <= hi && CompareTextLoc(lexicon->EntryWord(i), word) == 0; ++i) take(i);
            }
        }
    }
}
