// The repetition search walks the main text word by word and compares each word with the next minDistance
// words: equal ignoring case, forms of one word, or one homophone group. A found pair grows into matching
// phrases as long as the words before (and after) both occurrences match and only spaces, hyphens or quotation
// marks lie between; a phrase never begins or ends with an ignored pair or a number, so such an extension is
// undone.
#include "tools/words/RepetitionSearch.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <optional>

#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/words/Words.h"
#include "foundation/Seam.h"
#include "foundation/strings/OverusedWordsData.h"
#include "tools/words/OverusedWordsServices.h"
#include "tools/words/WordForms.h"

const char* const kNoRepetitionsMessage = "No word repetitions.";

namespace {

constexpr int32_t kNoTextLanguage = 1024;
constexpr int kMaxPhraseWords = 64;

// A word or a phrase of the document with its prepared text.
struct TTextSpan {
    TWordRec word{};
    std::string text;
    int32_t language = 0;

    int32_t Par() const { return word.Pos.ParIndex; }
    int32_t Start() const { return word.Pos.CharIndex; }
    int32_t End() const { return word.Pos.CharIndex + word.Length; }
};

struct TShownPair {
    const TDoc* doc = nullptr;
    TDocRangeRec first{}, second{};
};
TShownPair gShown;

bool IsApostropheByte(char c) {
    return c == '\'' || c == '`' || c == '\x91' || c == '\x92';
}

bool DigitsOnly(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool HasWordCharacter(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return IsCharAlphaNumericA(c) != 0; });
}

// The word's text with typographic quotation marks made plain and its apostrophes at either end left out (the
// word shrinks with them); false when nothing of a word is left.
bool Prepare(TDoc& doc, const TWordRec& word, TTextSpan& span) {
    span.word = word;
    span.text.clear();
    if (word.Length <= 0) return false;
    doc.GetPlainText(word, span.text);
    for (char& c : span.text) {
        if (c == '\x91' || c == '\x92') c = '\'';
        if (c == '\x93' || c == '\x94') c = '"';
    }
    while (!span.text.empty() && IsApostropheByte(span.text.front())) {
        span.text.erase(0, 1);
        ++span.word.Pos.CharIndex;
        --span.word.Length;
    }
    while (!span.text.empty() && IsApostropheByte(span.text.back())) {
        span.text.pop_back();
        --span.word.Length;
    }
    span.language = doc.GetLanguageAt(word.Pos.ParIndex, span.word.Pos.CharIndex + 1);
    return !span.text.empty() && HasWordCharacter(span.text);
}

bool WordsMatch(const std::string& a, const std::string& b, int32_t language, const TRepetitionOptions& options) {
    const TOverusedWords_LangData& data = OverusedLanguageData(language);
    if (data.WordsEqual(a, b)) return true;
    if (options.inflected && AreWordForms(a, b, language, data)) return true;
    return options.homophones &&
           (data.InSameGroup(a, b, data.homophoneIndex) || data.InSameGroup(a, b, data.secondListIndex));
}

bool IsIgnoredPair(const std::string& a, const std::string& b, int32_t language) {
    const TOverusedWords_LangData& data = OverusedLanguageData(language);
    const std::string ab = a + "," + b, ba = b + "," + a;
    return std::any_of(data.wordPairs.begin(), data.wordPairs.end(),
                       [&](const std::string& p) { return data.WordsEqual(p, ab) || data.WordsEqual(p, ba); });
}

bool IsPhraseGlue(const std::string& between) {
    if (between.empty()) return false;
    for (char c : between)
        if (std::string_view(" -\"'`\x84\x91\x92\x93\x94\xAB\xBB").find(c) == std::string_view::npos) return false;
    return true;
}

// The word next to the span inside its paragraph, joined to it only by glue; the joined span in `joined`.
bool PhraseNeighbour(TDoc& doc, const TTextSpan& span, bool before, TTextSpan& neighbour, TTextSpan& joined) {
    TDocPosRec from{}, at{};
    if (before) {
        SetDocPos(span.Par(), span.Start(), from);
        doc.FindPrevWordStart(from, at);
        if (at.ParIndex != span.Par() || at.CharIndex > span.Start() - 2) return false;
    } else {
        SetDocPos(span.Par(), span.End(), from);
        doc.FindNextWordStart(from, at);
        if (at.ParIndex != span.Par() || at.CharIndex < span.End()) return false;
    }
    if (doc.GetLanguageAt(at.ParIndex, at.CharIndex + 1) == kNoTextLanguage) return false;
    TWordRec word{};
    doc.GetWordAt(at, word);
    if (!Prepare(doc, word, neighbour)) return false;
    TDocRangeRec gap{};
    if (before)
        SetDocRange(span.Par(), neighbour.End(), span.Par(), span.Start(), gap);
    else
        SetDocRange(span.Par(), span.End(), span.Par(), neighbour.Start(), gap);
    if (gap.StartPos.CharIndex >= gap.EndPos.CharIndex) return false;
    std::string between;
    doc.GetRangeTextInPar(gap, between);
    if (!IsPhraseGlue(between)) return false;
    joined = span;
    if (before) {
        joined.word.Pos.CharIndex = neighbour.Start();
        joined.text = neighbour.text + between + span.text;
    } else {
        joined.text = span.text + between + neighbour.text;
    }
    joined.word.Length = (before ? span.End() : neighbour.End()) - joined.word.Pos.CharIndex;
    return true;
}

// Grows both spans one matching word at a time; returns whether they grew.
bool ExtendToPhrase(TDoc& doc, TTextSpan& w1, TTextSpan& w2, const TRepetitionOptions& options) {
    const TWordRec original = w1.word;
    for (const bool before : {true, false}) {
        std::optional<std::pair<TTextSpan, TTextSpan>> saved;
        for (int step = 0; step < kMaxPhraseWords; ++step) {
            TTextSpan p1, p2, j1, j2;
            if (!PhraseNeighbour(doc, w1, before, p1, j1) || !PhraseNeighbour(doc, w2, before, p2, j2)) break;
            if (before && w1.Par() == w2.Par() && p2.Start() < w1.End()) break;
            if (!before && w1.Par() == w2.Par() && p1.End() > w2.Start()) break;
            if (!WordsMatch(p1.text, p2.text, w1.language, options)) break;
            if (DigitsOnly(p1.text) || IsIgnoredPair(p1.text, p2.text, w1.language)) {
                if (!saved) saved.emplace(w1, w2);
            } else {
                saved.reset();
            }
            w1 = j1;
            w2 = j2;
        }
        if (saved) std::tie(w1, w2) = *saved;
    }
    return w1.Start() != original.Pos.CharIndex || w1.word.Length != original.Length;
}

void ShowPair(TDoc& doc, const TTextSpan& w1, const TTextSpan& w2) {
    TDocRangeRec first{}, second{};
    WordToDocRange(w1.word, first);
    WordToDocRange(w2.word, second);
    doc.Select(first.StartPos.ParIndex, first.StartPos.CharIndex, first.EndPos.ParIndex, first.EndPos.CharIndex);
    doc.Selection->Add(second);
    doc.CaretPos = first.EndPos;  // the caret belongs to the first occurrence
    doc.SelectionChanged();
    doc.RepaintRanges(&second, nullptr);  // Select painted only the first occurrence
    gShown = {&doc, first, second};
}

// The repeated word within minDistance words after w1, grown into a phrase; false when none.
bool PairAfter(TDoc& doc, const TTextSpan& first, const TDocRangeRec& range, const TRepetitionOptions& options,
               TTextSpan& w1, TTextSpan& w2) {
    TDocPosRec at{};
    SetDocPos(first.Par(), first.End(), at);
    for (int32_t seen = 0; seen < options.minDistance;) {
        TDocPosRec next{};
        doc.FindNextWordStart(at, next);
        if (CompareDocPos(next, at) <= 0 || CompareDocPos(next, range.EndPos) >= 0) return false;
        at = next;
        TWordRec word{};
        doc.GetWordAt(at, word);
        TTextSpan other;
        if (!Prepare(doc, word, other)) continue;
        ++seen;
        if (!WordsMatch(first.text, other.text, first.language, options) ||
            IsIgnoredPair(first.text, other.text, first.language))
            continue;
        w1 = first;
        w2 = other;
        const bool grown = ExtendToPhrase(doc, w1, w2, options);
        if (!grown || !IsIgnoredPair(w1.text, w2.text, w1.language)) return true;
    }
    return false;
}

}  // namespace

TOverusedWords_LangData& OverusedLanguageData(int32_t language) {
    if (Answers<TOverusedWordsServices>().languageData) return Answers<TOverusedWordsServices>().languageData(language);
    static std::map<int32_t, TOverusedWords_LangData> builtIn;
    const int32_t primary = language & 0x3FF;
    return builtIn.try_emplace(primary, primary).first->second;
}

bool ShowsRepetition(TDoc& doc) {
    auto same = [](const TDocRangeRec& a, const TDocRangeRec& b) {
        return CompareDocPos(a.StartPos, b.StartPos) == 0 && CompareDocPos(a.EndPos, b.EndPos) == 0;
    };
    return gShown.doc == &doc && doc.Selection && doc.Selection->GetCount() == 2 &&
           same(*doc.Selection->GetRange(0), gShown.first) && same(*doc.Selection->GetRange(1), gShown.second);
}

bool FindRepetition(TDoc& doc, bool next, const TRepetitionOptions& options) {
    TDocRangeRec range{};
    doc.GetEditableTextRange(range);
    TDocPosRec pos = doc.CaretPos;
    if (ShowsRepetition(doc)) {
        // The caret of a shown pair belongs to its first occurrence: Next goes on after it (one past its end, where
        // the word at the position is no longer the same word).
        pos = next ? gShown.first.EndPos : gShown.first.StartPos;
        if (next) ++pos.CharIndex;
    } else {
        TWordRec word{};
        doc.GetWordAt(pos, word);
        if (word.Length > 0) {
            const bool atStart = word.Pos.CharIndex == pos.CharIndex;
            pos.CharIndex = next && !atStart ? word.Pos.CharIndex + word.Length + 1 : word.Pos.CharIndex;
        }
    }
    if (CompareDocPos(pos, range.StartPos) < 0) pos = range.StartPos;
    for (;;) {
        if (!next) {
            if (CompareDocPos(pos, range.StartPos) <= 0) break;
            TDocPosRec back{};
            doc.FindPrevWordStart(pos, back);
            if (CompareDocPos(back, pos) >= 0) break;
            pos = back;
        }
        TWordRec word{};
        doc.GetWordAt(pos, word);
        TTextSpan first, w1, w2;
        if (Prepare(doc, word, first) && first.language != kNoTextLanguage && !DigitsOnly(first.text) &&
            PairAfter(doc, first, range, options, w1, w2)) {
            ShowPair(doc, w1, w2);
            return true;
        }
        if (next) {
            TDocPosRec forward{};
            doc.FindNextWordStart(pos, forward);
            if (CompareDocPos(forward, pos) <= 0 || CompareDocPos(forward, range.EndPos) >= 0) break;
            pos = forward;
        }
    }
    return false;
}

bool IgnoreShownRepetition(TDoc& doc) {
    if (!ShowsRepetition(doc)) return false;
    std::string a, b;
    doc.GetRangeTextInPar(gShown.first, a);
    doc.GetRangeTextInPar(gShown.second, b);
    TOverusedWords_LangData& data =
        OverusedLanguageData(doc.GetLanguageAt(gShown.first.StartPos.ParIndex, gShown.first.StartPos.CharIndex + 1));
    const std::string pair = a + "," + b;
    data.wordPairs.insert(std::lower_bound(data.wordPairs.begin(), data.wordPairs.end(), pair), pair);
    doc.Select(gShown.first.StartPos.ParIndex, gShown.first.StartPos.CharIndex, gShown.first.StartPos.ParIndex,
               gShown.first.StartPos.CharIndex);
    doc.CaretPos = gShown.first.StartPos;
    doc.SelectionChanged();
    gShown = {};
    return true;
}
