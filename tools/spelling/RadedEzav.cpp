/*
 * Completes the phrase being typed before the caret from a spellchecker's vocabulary, and hands
 * typed words back to the spellchecker to be counted. UpdateRadedEzav checks the caret, gathers
 * the text and the ways to read around it, and calls FindRadedEzavCandidates, which looks the
 * phrase up and has ReRankCandidates filter, score, sort and cut the list. A second pass may
 * follow, with the other English variety or with apostrophes joining words. LearnTypedWord is the
 * separate counting path: a word found correct is counted by itself and then, through
 * CollectTypedWords, together with the words before it.
 */
#include "tools/spelling/RadedEzav.h"

#include <algorithm>
#include <chrono>

#include "document/Doc.h"
#include "foundation/Constants.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/strings/StringList.h"
#include "tools/spelling/DocumentSpelling.h"
#include "tools/spelling/RadedEzavNearby.h"
#include "tools/spelling/SpellcheckManager.h"
#include "tools/spelling/Spellchecker.h"
#include "tools/spelling/SpellingLanguages.h"

namespace {

constexpr LCID32 kCompletionUs = 1033, kCompletionUk = 2057;
// These are primary languages, compared with what PrimaryLanguage returns; the two above are full
// language ids, as GetSpellchecker takes them.
constexpr LCID32 kCompletionEnglish = 9, kCompletionFrench = 12, kCompletionItalian = 16;

// The text is already in the typed capitalisation. The frequency comes from the vocabulary entry
// and stays fixed, while the score is worked out in ReRankCandidates and decides the order.
struct TReCandidate {
    std::string text;
    int64_t frequency = 0;
    int64_t score = 0;
};
using TReCandidates = std::vector<TReCandidate>;

bool ReIsApostrophe(uint8_t c) {
    return std::find(std::begin(kApostropheChars), std::end(kApostropheChars), c) != std::end(kApostropheChars);
}

bool ReIsQuote(uint8_t c) {
    switch (c) {
        case '"': case '\'': case '`': case 0x84: case 0x91: case 0x92: case 0x93: case 0x94: case 0xAB: case 0xBB:
            return true;
        default:
            return false;
    }
}

// Apostrophes separate words in the first pass and join them in the second.
struct TReCharClasses {
    bool apostrophesJoin = false;
    bool IsSeparator(char ch) const { return RadedEzavSeparator(ch, apostrophesJoin); }
};

// The lists keep a number in the object slot of each entry. The pointer is just converted back to
// that number and is not followed.
int64_t ReObjectOf(const TStringList& list, int index) {
    return static_cast<int64_t>(reinterpret_cast<intptr_t>(list.GetObject(index)));
}

// The count of an entry equal to the text ignoring case, 0 when none.
int64_t ReCountOf(const TStringList& list, const std::string& text) {
    int at = 0;
    return list.Find(text, at) ? ReObjectOf(list, at) : 0;
}

// Entries shorter than the prefix sort before it; otherwise their first characters compare with it.
int ReComparePrefix(const std::string& entry, const std::string& prefix) {
    if (entry.size() < prefix.size()) {
        // A shorter entry is compared whole, and a tie counts as smaller: "car" against the prefix
        // "care" gives a negative result, so the binary search moves on to the right, where the
        // longer entries stand.
        const int c = CompareTextLoc(entry, prefix);
        return c == 0 ? -1 : c;
    }
    return CompareTextLoc(std::string_view(entry).substr(0, prefix.size()), prefix);
}

bool ReBeginsWithIgnoringCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && ReComparePrefix(text, prefix) == 0;
}

bool ReBeginsExactly(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool ReHasCapital(const std::string& text) {
    return !HasNoUpperCase(text);
}

// The entry in the typed capitalisation.
std::string ReAdapt(const std::string& entry, const std::string& phrase) {
    // The order of the tests matters. An entry that already begins as typed keeps its own
    // capitals; a phrase without small letters turns "new york" into "NEW YORK" for "NEW Y"; a
    // phrase with just a leading capital changes the first letter alone, so "New y" gives "New
    // york".
    if (ReBeginsExactly(entry, phrase)) return entry;
    if (HasNoLowerCase(phrase)) return LocaleUpperCase(entry);
    if (!phrase.empty() && IsUpperCaseChar(phrase[0]) && !entry.empty() && !IsUpperCaseChar(entry[0])) {
        std::string out = entry;
        out[0] = CharUpperLoc(out[0]);
        return out;
    }
    return entry;
}

// Binary search for one entry that begins with the phrase, then its neighbours both ways.
void ReFindInVocabulary(const TStringList& vocabulary, const std::string& phrase, TReCandidates& out) {
    // The search relies on the vocabulary being sorted in the order CompareTextLoc uses, so the
    // caller sets the comparison locale first. Entries sharing a prefix then stand side by side,
    // and any one hit is enough to reach the rest.
    int low = 0, high = vocabulary.Count() - 1, found = -1;
    while (low <= high) {
        const int mid = (low + high) / 2;
        const int c = ReComparePrefix(vocabulary[mid], phrase);
        if (c < 0) low = mid + 1;
        else if (c > 0) high = mid - 1;
        else {
            found = mid;
            break;
        }
    }
    if (found < 0) return;
    int first = found, last = found;
    while (first > 0 && ReBeginsWithIgnoringCase(vocabulary[first - 1], phrase)) --first;
    while (last + 1 < vocabulary.Count() && ReBeginsWithIgnoringCase(vocabulary[last + 1], phrase)) ++last;
    for (int i = first; i <= last; ++i) {
        std::string text = ReAdapt(vocabulary[i], phrase);
        // Entries that differ in capitals can become the same text once adapted: for "POL" both
        // "Polish" and "polish" give "POLISH". The first one stays with its frequency and the
        // later one is passed over.
        const auto same = std::find_if(out.begin(), out.end(), [&](const TReCandidate& c) { return c.text == text; });
        if (same != out.end()) continue;
        out.push_back({std::move(text), ReObjectOf(vocabulary, i), 0});
    }
}

bool ReKnows(TSpellchecker& s, const std::string& word) {
    return s.CheckWord(word, true, nullptr) == srCorrect;
}

// The word ending at `end` (exclusive) of the text and where it starts; end moves over separators first.
struct TReWordBefore {
    size_t start = 0, end = 0;
    bool found = false;
};
// For "the big " with end 8 the trailing space is skipped, giving start 4 and end 7. When there is
// nothing but separators before `end`, start equals end and found stays false. Callers that want
// the separators as well cut from start to their own end.
TReWordBefore ReWordBefore(const std::string& text, size_t end, const TReCharClasses& classes) {
    TReWordBefore w;
    size_t e = end;
    while (e > 0 && classes.IsSeparator(text[e - 1])) --e;
    size_t s = e;
    while (s > 0 && !classes.IsSeparator(text[s - 1])) --s;
    w.start = s;
    w.end = e;
    w.found = e > s;
    return w;
}

// The typed phrase: at most the look-back, not starting inside a word, without leading separators and quotes.
size_t RePhraseStart(const std::string& before, const TReCharClasses& classes) {
    size_t start = before.size() > static_cast<size_t>(kRadedEzavLookBack) ? before.size() - kRadedEzavLookBack : 0;
    if (start > 0 && !classes.IsSeparator(before[start - 1]))
        while (start < before.size() && !classes.IsSeparator(before[start])) ++start;
    while (start < before.size() && (classes.IsSeparator(before[start]) || ReIsQuote(static_cast<uint8_t>(before[start]))))
        ++start;
    // This equals before.size() when only separators and quotes are left, which makes the phrase
    // empty.
    return start;
}

bool ReAtSentenceStart(const std::string& before, size_t start) {
    // Spaces and quotes are stepped over, so a word after `end. "` counts as starting a sentence,
    // and so does one with nothing else before it. Any other character there, such as a comma,
    // gives false.
    size_t i = start;
    while (i > 0 && (before[i - 1] == ' ' || ReIsQuote(static_cast<uint8_t>(before[i - 1])))) --i;
    if (i == 0) return true;
    const char c = before[i - 1];
    return c == '.' || c == '!' || c == '?';
}

struct TRePassState {
    std::string phrase;
    size_t start = 0;
    bool sentenceStart = false;
    bool stopped = false;  // a full stop before the phrase: no candidates and no second source
};

// Steps 5.1 to 5.3: the phrase and its vocabulary entries.
void TReakeCandidates(TSpellchecker& source, const std::string& before, const TReCharClasses& classes, TRePassState& pass,
                    TReCandidates& out) {
    pass.start = RePhraseStart(before, classes);
    const TStringList& vocabulary = source.RadedEzavDictionaryWords();
    // The longest phrase is tried first and loses its first word after each miss, so more context
    // wins over less: "in the United Sta" is followed by "the United Sta" and then "United Sta",
    // which can find "United States". Phrases under three bytes are not looked up. If nothing
    // matches, start ends at the end of the text.
    while (pass.start < before.size()) {
        const std::string phrase = before.substr(pass.start);
        if (phrase.size() > 2) {
            ReFindInVocabulary(vocabulary, phrase, out);
            if (!out.empty()) break;
        }
        size_t next = pass.start;
        while (next < before.size() && !classes.IsSeparator(before[next])) ++next;
        while (next < before.size() && classes.IsSeparator(before[next])) ++next;
        pass.start = next;
    }
    pass.phrase = before.substr(std::min(pass.start, before.size()));
    pass.sentenceStart = ReAtSentenceStart(before, pass.start);
    // The full stop has to touch the phrase. In "end. New" the character before "New" is a space,
    // so its candidates stay.
    if (!out.empty() && pass.start > 0 && before[pass.start - 1] == '.') {
        out.clear();
        pass.stopped = true;
    }
}

// Steps 5.4 to 5.12 over the candidates of one source.
void ReRankCandidates(TSpellchecker& s, const TRadedEzavText& text, const TReCharClasses& classes, const TRePassState& pass,
                    size_t maximum, TReCandidates& list) {
    // The steps depend on their order: number endings are settled before scoring so that added
    // plurals are scored too, sorting comes before the filters that compare a candidate with those
    // ranked above or below it, and the cut to `maximum` is last so that dropped candidates take
    // no places.
    if (list.empty()) return;
    const std::string& before = text.before;
    const std::string& phrase = pass.phrase;
    const TStringList& collected = s.RadedEzavCollectedWords();

    // Multi-word candidates the user keeps typing otherwise.
    std::erase_if(list, [&](const TReCandidate& c) {
        if (c.text.find(' ') == std::string::npos || c.text.size() <= phrase.size()) return false;
        if (!pass.sentenceStart && ReHasCapital(c.text) && ReBeginsExactly(c.text, phrase)) return false;
        // A typed phrase that begins like the current one but goes on differently outweighs the
        // candidate if its count is higher than the candidate's frequency. With "as so" typed, "as
        // soon as" at frequency 5 goes if "as some" was counted 8 times, and stays if it was
        // counted 5 times.
        for (int i = 0; i < collected.Count(); ++i) {
            const std::string& typed = collected[i];
            if (ReBeginsWithIgnoringCase(typed, phrase) && !ReBeginsWithIgnoringCase(typed, c.text) &&
                ReObjectOf(collected, i) > c.frequency)
                return true;
        }
        return false;
    });

    // Determiners: the word before the phrase, or the two words before it.
    const TReWordBefore w1 = ReWordBefore(before, pass.start, classes);
    if (w1.found) {
        const std::string one = LocaleLowerCase(before.substr(w1.start, w1.end - w1.start));
        const TReWordBefore w0 = ReWordBefore(before, w1.start, classes);
        // The two words are taken with whatever stands between them, so for "one of the hou" `one`
        // is "the" and `two` is "of the". With a single word before the phrase `two` is empty and
        // is not looked up.
        const std::string two = w0.found ? LocaleLowerCase(before.substr(w0.start, w1.end - w0.start)) : std::string();
        int at = 0;
        auto isIn = [&](const TStringList& l) { return l.Find(one, at) || (!two.empty() && l.Find(two, at)); };
        auto endsInS = [](const std::string& t) { return !t.empty() && (t.back() == 's' || t.back() == 'S'); };
        // After a singular determiner "houses" becomes "house" if the spellchecker knows "house".
        // The check on the shortened form protects words whose own ending is an s: "glass" stays
        // while "glas" is unknown.
        if (isIn(s.SingularDeterminers())) {
            for (TReCandidate& c : list)
                if (endsInS(c.text) && c.text.size() > 1 && ReKnows(s, c.text.substr(0, c.text.size() - 1)))
                    c.text.pop_back();
        } else if (isIn(s.PluralDeterminers())) {
            const bool english = PrimaryLanguage(s.Language()) == kCompletionEnglish;
            TReCandidates added;
            for (TReCandidate& c : list) {
                if (endsInS(c.text)) continue;
                const std::string plural = c.text + (HasNoLowerCase(c.text) ? "S" : "s");
                if (!ReKnows(s, plural)) continue;
                // In English the plural is offered beside the singular with the same frequency; in
                // other languages it takes the singular's place.
                if (!english) {
                    c.text = plural;
                    continue;
                }
                const auto present = [&](const TReCandidates& l) {
                    return std::any_of(l.begin(), l.end(), [&](const TReCandidate& x) { return x.text == plural; });
                };
                // New plurals wait in `added` because growing `list` here would invalidate the
                // loop running over it. Both lists are searched, so a plural that is already a
                // candidate is not offered twice.
                if (!present(list) && !present(added)) added.push_back({plural, c.frequency, 0});
            }
            list.insert(list.end(), added.begin(), added.end());
        }
    }

    // Scores: the phrases typed before with the one or two words before, else the frequency.
    if (list.size() >= 2) {
        std::string w1Text, w2Text;
        if (w1.found) {
            // Both texts run up to the phrase, separators included, because the collected phrases
            // are looked up whole. CollectTypedWords passes its phrases on in the same form, with
            // the separators as typed.
            w1Text = before.substr(w1.start, pass.start - w1.start);
            const TReWordBefore w0 = ReWordBefore(before, w1.start, classes);
            w2Text = w0.found ? before.substr(w0.start, pass.start - w0.start) : w1Text;
        }
        bool any = false;
        for (TReCandidate& c : list) {
            c.score = 0;
            if (!w1.found) continue;
            // A match on two words before weighs three times one on a single word: counts of 2 and
            // 5 give 60 * 2 + 20 * 5 = 220. With just one word before the phrase the two texts are
            // equal, so the count is taken once, at 60, and the second term is left out.
            c.score = 60 * ReCountOf(collected, w2Text + c.text);
            if (w1Text.size() < w2Text.size()) c.score += 20 * ReCountOf(collected, w1Text + c.text);
            any = any || c.score > 0;
        }
        // Frequencies step in only when no candidate has a context score. Once one has, the others
        // stay at 0 and their frequency merely breaks ties in the sort, so the two scales are not
        // mixed in one list.
        if (!any)
            for (TReCandidate& c : list) c.score = c.frequency + 1;
    }

    // Use in the text around: remembered, or read for a bounded time.
    if (text.nearbyUse || text.nearby) {
        // The views point into the candidates' strings, so `list` must not grow, shrink or change
        // its texts until the added scores are applied. `added` runs parallel to it by index.
        std::vector<std::string_view> texts;
        texts.reserve(list.size());
        for (const TReCandidate& c : list) texts.push_back(c.text);
        std::vector<int64_t> added(list.size(), 0);
        if (!text.nearbyUse || !text.nearbyUse(texts, classes.apostrophesJoin, added)) {
            // A failed answer may have left some numbers behind, so they are cleared before the
            // text is read directly.
            std::fill(added.begin(), added.end(), 0);
            if (text.nearby) {
                const auto begin = std::chrono::steady_clock::now();
                const auto budget = std::chrono::milliseconds(text.nearbyBudgetMs);
                std::string paragraph;
                // The time is looked at after each paragraph, so the first one is read whatever
                // the budget. Starting at order 0 also makes the reader begin again at the caret.
                for (int32_t order = 0; text.nearby(order, paragraph); ++order) {
                    ScoreNearbyText(paragraph, classes.apostrophesJoin, texts, added);
                    if (std::chrono::steady_clock::now() - begin >= budget) break;
                }
            }
        }
        for (size_t k = 0; k < list.size(); ++k) list[k].score += added[k];
    }

    // Equal scores fall back on frequency and then on the shorter text. What is still equal keeps
    // its earlier order, since the sort is stable.
    std::stable_sort(list.begin(), list.end(), [](const TReCandidate& a, const TReCandidate& b) {
        if (a.score != b.score) return a.score > b.score;
        if (a.frequency != b.frequency) return a.frequency > b.frequency;
        return a.text.size() < b.text.size();
    });

    // Candidates that add too little to what was typed, and the weak ones after them.
    for (size_t i = list.size(); i-- > 0;) {
        if (list[i].text.size() >= phrase.size() + static_cast<size_t>(std::max(0, text.addedLength))) continue;
        // `half` holds the whole score of the short candidate, and the others are doubled for the
        // comparison. If it is 10, a later candidate with 4 goes because 8 is less than 10, while
        // one with 5 stays.
        const int64_t half = list[i].score;
        size_t j = i + 1;
        while (j < list.size()) {
            if (list[j].score * 2 < half) list.erase(list.begin() + static_cast<std::ptrdiff_t>(j));
            else ++j;
        }
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }

    // A phrase whose first word is offered already.
    for (size_t i = 0; i < list.size();) {
        const std::string& t = list[i].text;
        const size_t space = t.find(' ');
        bool drop = false;
        if (space != std::string::npos) {
            const std::string first = t.substr(0, space);
            for (size_t k = 0; k < i && !drop; ++k)
                if (SameTextLoc(list[k].text, first))
                    drop = pass.sentenceStart || (!ReHasCapital(list[k].text) && !ReBeginsExactly(t, phrase));
        }
        if (drop) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        else ++i;
    }
    if (list.size() > maximum) list.resize(maximum);
}

// Several parts (split at spaces and hyphens) that the spellchecker knows.
bool ReKnowsParts(TSpellchecker& s, const std::string& text) {
    // "well-known" passes when both parts are known. Empty parts, as between two hyphens, are
    // skipped. A single word answers false even if known, so callers test the whole text
    // separately.
    size_t parts = 0, from = 0;
    while (from <= text.size()) {
        size_t to = text.find_first_of(" -", from);
        if (to == std::string::npos) to = text.size();
        if (to > from) {
            if (!ReKnows(s, text.substr(from, to - from))) return false;
            ++parts;
        }
        from = to + 1;
    }
    return parts > 1;
}

}  // namespace

// One byte replaces one byte, so the length and all positions in the text stay valid.
std::string NormalizeApostrophes(std::string text) {
    for (char& c : text)
        if (ReIsApostrophe(static_cast<uint8_t>(c))) c = '\'';
    return text;
}

void FindRadedEzavCandidates(TSpellchecker& s, const TRadedEzavText& text, TRadedEzavResult& result) {
    result.candidates.clear();
    result.phraseStart = 0;
    // The vocabulary search and the comparisons ignoring case depend on this locale, so it is set
    // before the first lookup.
    TCompareLocaleScope locale(s.Language());
    const LCID32 primary = PrimaryLanguage(s.Language());
    const size_t maximum = primary == kCompletionFrench ? 10 : 6;

    TReCharClasses classes;
    TRePassState pass;
    TReCandidates first;
    TReakeCandidates(s, text.before, classes, pass, first);
    ReRankCandidates(s, text, classes, pass, maximum, first);
    result.phraseStart = static_cast<int32_t>(pass.start);

    TSpellchecker* second = text.second;
    // The other English variety is asked even when the first pass found something. The pass with
    // joined apostrophes is a fallback for French and Italian after an empty first pass. A stopped
    // first pass rules out both.
    if (!pass.stopped && (second || (first.empty() && (primary == kCompletionFrench || primary == kCompletionItalian)))) {
        TReCharClasses joined{true};
        TRePassState pass2;
        TReCandidates more;
        if (second) {
            TCompareLocaleScope secondLocale(second->Language());
            // The other dictionary is searched for the phrase the first pass settled on, so both
            // lists complete the same text and one phraseStart serves them.
            pass2 = pass;
            ReFindInVocabulary(second->RadedEzavDictionaryWords(), pass.phrase, more);
        } else {
            TReakeCandidates(s, text.before, joined, pass2, more);
        }
        ReRankCandidates(second ? *second : s, text, joined, pass2, maximum, more);
        if (!second) {
            first = std::move(more);
            // This pass chose its own phrase, so the start has to be replaced together with the
            // candidates, or the completion would cover the wrong stretch of text.
            result.phraseStart = static_cast<int32_t>(pass2.start);
        } else {
            for (TReCandidate& c : more) {
                const auto present = std::find_if(first.begin(), first.end(),
                                                  [&](const TReCandidate& x) { return x.text == c.text; });
                // When both dictionaries offer the same text, a higher score in the first list
                // keeps its entry; otherwise that entry makes way for the other one.
                if (present != first.end()) {
                    if (present->score > c.score) continue;
                    first.erase(present);
                }
                if (!ReKnows(s, c.text) && !ReKnowsParts(s, c.text)) continue;
                // Inserting before the first lower score keeps the list in descending order, with
                // equal scores after those already there: 5 goes behind the 5 in 9, 5, 3. The cut
                // below relies on this order to drop the weakest.
                const auto lower = std::find_if(first.begin(), first.end(),
                                                [&](const TReCandidate& x) { return x.score < c.score; });
                first.insert(lower, c);
            }
            if (first.size() > maximum) first.resize(maximum);
        }
    }
    for (TReCandidate& c : first) result.candidates.push_back(std::move(c.text));
}

bool UpdateRadedEzav(TDoc& doc, std::vector<std::string>& candidates, int32_t& wordStart) {
    candidates.clear();
    wordStart = 0;
    if (!(Options().optionFlags & kRadedEzavEnabled) || doc.HasSelection()) return false;
    const TDocPosRec caret = doc.CaretPos;
    // At least three characters must stand before the caret, in line with the shortest phrase that
    // is looked up.
    if (caret.ParIndex < 0 || caret.ParIndex >= doc.GetParCount() || caret.CharIndex <= 2) return false;
    // The language is taken from the character before the caret, the end of what was typed, and
    // not from the one after it.
    const int32_t language = doc.GetLanguageAt(caret.ParIndex, caret.CharIndex - 1);
    if (language <= 0) return false;
    TSpellchecker* s = SpellcheckManager().GetSpellchecker(static_cast<LCID32>(language), true);
    if (!s || s->RadedEzavLoading() || s->RadedEzavDictionaryWords().Count() == 0) return false;

    const std::string paragraph = RadedEzavParagraphText(doc, caret.ParIndex, s->CodePage());
    // The caret's position is used as a byte offset into the paragraph's text from here on, so a
    // text that does not reach it ends the attempt.
    if (caret.CharIndex > static_cast<int32_t>(paragraph.size())) return false;
    const TReCharClasses classes;
    const char last = paragraph[caret.CharIndex - 1];
    if (classes.IsSeparator(last)) return false;
    if (caret.CharIndex < static_cast<int32_t>(paragraph.size()) && !classes.IsSeparator(paragraph[caret.CharIndex])) {
        // Inside a word: only a word the spellchecker or the vocabulary knows is completed.
        size_t from = caret.CharIndex, to = caret.CharIndex;
        while (from > 0 && !classes.IsSeparator(paragraph[from - 1])) --from;
        while (to < paragraph.size() && !classes.IsSeparator(paragraph[to])) ++to;
        const std::string word = paragraph.substr(from, to - from);
        int at = 0;
        if (!ReKnows(*s, word) && !s->RadedEzavDictionaryWords().Find(word, at)) return false;
    }

    TRadedEzavText text;
    text.before = paragraph.substr(0, caret.CharIndex);
    text.addedLength = Options().edit.suggAddedLength;
    if (PrimaryLanguage(static_cast<LCID32>(language)) == kCompletionEnglish) {
        TSpellchecker* other =
            SpellcheckManager().GetSpellchecker(static_cast<LCID32>(language) == kCompletionUs ? kCompletionUk : kCompletionUs, true);
        if (other && other != s && !other->RadedEzavLoading() && other->RadedEzavDictionaryWords().Count() > 0)
            text.second = other;
    }
    const uint32_t codePage = s->CodePage();
    const int32_t parCount = doc.GetParCount();
    // Upwards from the caret's paragraph (the typed phrase left out), alternately downwards from the next.
    int32_t up = caret.ParIndex, down = caret.ParIndex + 1;
    // The space keeps the text before the phrase and the text after the caret from running
    // together into a word that is not in the document. Leaving the phrase out keeps it from
    // counting as a use of its own completion.
    const std::string caretText =
        text.before.substr(0, RePhraseStart(text.before, classes)) + " " + paragraph.substr(caret.CharIndex);
    // With the caret in paragraph 5 the orders 0 to 4 read paragraphs 5, 4, 6, 3 and 7. When one
    // side runs out the other is read on alone, and false means both are done. The positions are
    // kept between calls, so orders must be asked in sequence from 0.
    text.nearby = [&](int32_t order, std::string& out) {
        if (order == 0) {
            // Each pass reads from the caret again.
            up = caret.ParIndex - 1;
            down = caret.ParIndex + 1;
            out = caretText;
            return true;
        }
        const bool upward = (order % 2 == 1 && up >= 0) || down >= parCount;
        if (upward && up >= 0) {
            out = RadedEzavParagraphText(doc, up--, codePage);
            return true;
        }
        if (down < parCount) {
            out = RadedEzavParagraphText(doc, down++, codePage);
            return true;
        }
        return false;
    };
    TNearbyQuestion question;
    question.doc = &doc;
    question.caretPar = caret.ParIndex;
    question.caretText = caretText;
    question.codePage = codePage;
    question.budgetMs = text.nearbyBudgetMs;
    text.nearbyUse = [&](const std::vector<std::string_view>& texts, bool apostrophesJoin, std::vector<int64_t>& add) {
        // The two passes split words differently, so the shared question is updated on each call.
        // A false answer makes ReRankCandidates read the paragraphs through `nearby` instead.
        question.apostrophesJoin = apostrophesJoin;
        return RadedEzavNearbyUse().Score(question, texts, add);
    };
    TRadedEzavResult result;
    FindRadedEzavCandidates(*s, text, result);
    candidates = std::move(result.candidates);
    // `before` begins at the paragraph's start, so the phrase's start is also its position in the
    // paragraph.
    wordStart = result.phraseStart;
    return !candidates.empty();
}

void CollectTypedWords(TDoc& doc, const TWordRec& word, TSpellchecker& s) {
    if (!s.CollectsWords() || word.Length < 3) return;
    if (doc.FormatId == ffEncrypted && (Options().optionFlags & kRadedEzavSkipEncrypted)) return;
    const int32_t par = word.Pos.ParIndex;
    if (par < 0 || par >= doc.GetParCount()) return;
    const std::string paragraph = RadedEzavParagraphText(doc, par, s.CodePage());
    const size_t end = static_cast<size_t>(word.Pos.CharIndex + word.Length);
    if (end > paragraph.size()) return;
    TCompareLocaleScope locale(s.Language());
    const TReCharClasses classes;
    size_t start = static_cast<size_t>(word.Pos.CharIndex);
    // The word with the separators and the word before it, then once more.
    for (int round = 0; round < 2; ++round) {
        // For "the" in "one of the" the rounds count "of the" and then "one of the". The word
        // alone is counted here just when nothing stands before it. A start below 2 ends the loop,
        // as a further word and its separator would not fit.
        const TReWordBefore before = ReWordBefore(paragraph, start, classes);
        if (!before.found) {
            if (round == 0) s.CountTypedWord(paragraph.substr(start, end - start));
            return;
        }
        start = before.start;
        s.CountTypedWord(paragraph.substr(start, end - start));
        if (start < 2) return;
    }
}

void LearnTypedWord(TDoc& doc, const TWordRec& word) {
    if (word.Length <= 0) return;
    TSpellWord w;
    if (!FindWordAt(doc, word.Pos, w)) return;
    TSpellchecker* used = nullptr;
    if (CheckSpellWord(doc, w, &used, nullptr) != svCorrect || !used || !used->CollectsWords()) return;
    // CollectTypedWords makes the same test, but the dictionary count below comes before that
    // call, so encrypted documents must be turned away here as well.
    if (doc.FormatId == ffEncrypted && (Options().optionFlags & kRadedEzavSkipEncrypted)) return;
    const std::string bytes = WideToCodePage(w.text, used->CodePage());
    used->CountDictionaryWord(used->GetDictionaryCase(bytes));
    // The word as FindWordAt delimited it is passed on, so the phrases end where the checked word
    // ends, whatever length the caller gave.
    CollectTypedWords(doc, w.word, *used);
}
