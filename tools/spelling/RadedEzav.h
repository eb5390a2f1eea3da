// Raded Ezav, word and phrase completion while typing: the candidates for the text typed before the caret, found
// in the spellchecker's vocabulary (the dictionary words the user typed, with their counts) and ranked by the
// phrases the user typed before, by their use in the text around and by their frequency; and the learning of
// what the user types.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "document/words/Words.h"

class TDoc;
class TSpellchecker;

// The Edit flags (the options' flags word) of Raded Ezav: switched on, and encrypted documents kept out of the
// collection.
constexpr uint32_t kRadedEzavEnabled = 0x1000;
constexpr uint32_t kRadedEzavSkipEncrypted = 0x4000;
// The longest look-back from the caret, and the longest phrase joined from the text around.
constexpr int32_t kRadedEzavLookBack = 63;
constexpr int32_t kRadedEzavNearbyPhrase = 62;

// What the candidate search reads of the text, in the spellchecker's code page.
struct TRadedEzavText {
    std::string before;  // the caret's paragraph up to the caret
    // The texts around for the nearby-use scan, in the order read (upwards from the caret's paragraph, whose
    // typed phrase is left out, alternately with downwards from the next one); false when none is left.
    std::function<bool(int32_t order, std::string& text)> nearby;
    // When set, answers the nearby-use scan from what it remembers of the text instead (the candidates' texts,
    // whether apostrophes join words, the score each adds); false sends the scan to `nearby`.
    std::function<bool(const std::vector<std::string_view>&, bool, std::vector<int64_t>&)> nearbyUse;
    int32_t addedLength = 2;             // "RadedEzav_SuggAddedLength"
    uint32_t nearbyBudgetMs = 49;
    TSpellchecker* second = nullptr;     // the other English variant, nil when none
};

struct TRadedEzavResult {
    std::vector<std::string> candidates;  // best first
    int32_t phraseStart = 0;              // where in `before` the text a candidate replaces begins
};

// The candidates for the typed text (steps of the search: phrase, vocabulary, determiners, scores, nearby use,
// order, length and phrase filters, the maximum, the second source).
void FindRadedEzavCandidates(TSpellchecker& spellchecker, const TRadedEzavText& text, TRadedEzavResult& result);

// The document's caret: the candidates and the offset in the caret's paragraph where the replaced text begins;
// false (and none) when Raded Ezav is off, a selection is made, the caret is not after a word worth completing,
// or no spellchecker with a vocabulary serves the language.
bool UpdateRadedEzav(TDoc& doc, std::vector<std::string>& candidates, int32_t& wordStart);

// The typed word of the range with the one and the two words before it counted as collected phrases; nothing
// when the spellchecker does not collect, the word is shorter than 3 characters or the document is encrypted
// while the option keeps such documents out.
void CollectTypedWords(TDoc& doc, const TWordRec& word, TSpellchecker& spellchecker);

// A typed word the check passed: its dictionary form counted in the vocabulary and its phrases collected.
void LearnTypedWord(TDoc& doc, const TWordRec& word);

// Apostrophe variants (` and the typographic single quotes of code page 1252) as the straight apostrophe.
std::string NormalizeApostrophes(std::string text);
