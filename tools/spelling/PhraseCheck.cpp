// Phrases are looked up from the word outwards: every count of words before with every count of words after.
#include "tools/spelling/PhraseCheck.h"

#include <algorithm>
#include <string>
#include <vector>

#include "document/Doc.h"
#include "foundation/strings/CodePages.h"
#include "tools/spelling/SpellingLanguages.h"
#include "tools/spelling/WordBoundaries.h"

namespace {

bool IsPhraseSpace(wchar_t c) { return c == 11 || c == 18 || c == 19 || c == 20 || c == 32; }

// Quotation marks and apostrophes stand as words of their own.
bool IsQuoteWord(wchar_t c) {
    switch (c) {
        case 34: case 39: case 96: case 0x201E: case 0x2018: case 0x2019: case 0x201C: case 0x201D: case 0xAB:
        case 0xBB: return true;
        default: return false;
    }
}

// Inside a phrase the hyphen and code 12 join parts of a word.
bool IsPhraseWordChar(wchar_t c) { return IsCharAlphaNumericW(c) || c == L'-' || c == 12 || c == 0xAD; }

struct TContextWord {
    std::wstring text;
    bool spaced = false;  // spaces stand between it and the word nearer to the checked one
};

// Up to `limit` words from the position away from the word (backwards or forwards), nearest first; stops at
// a separator, at the paragraph's edge and at an empty word.
std::vector<TContextWord> ContextWords(TDoc& doc, int32_t par, int32_t from, bool forwards, int limit) {
    std::vector<TContextWord> words;
    const int32_t length = doc.GetParLength(par) - 1;  // not the paragraph mark
    const int32_t step = forwards ? 1 : -1;
    int32_t c = from;
    const auto inside = [&](int32_t at) { return at >= 0 && at < length; };
    int counted = 0;  // quotation marks add no space to a phrase and do not count
    while (counted < limit) {
        const int32_t start = c;
        while (inside(c) && IsPhraseSpace(doc.GetWideCharAt(par, c))) c += step;
        if (!inside(c)) break;
        const bool spaced = c != start;
        std::wstring w;
        const wchar_t first = doc.GetWideCharAt(par, c);
        if (IsQuoteWord(first)) {
            w.assign(1, first);
            c += step;
        } else {
            while (inside(c) && IsPhraseWordChar(doc.GetWideCharAt(par, c))) {
                const wchar_t ch = doc.GetWideCharAt(par, c);
                if (ch != 0xAD) w.insert(forwards ? w.end() : w.begin(), ch);  // an optional hyphen is invisible
                c += step;
            }
        }
        if (w.empty()) break;
        words.push_back({w, spaced});
        if (!(w.size() == 1 && IsQuoteWord(w[0]))) ++counted;
    }
    return words;
}

int Hyphens(const std::vector<TContextWord>& words, size_t count) {
    int n = 0;
    for (size_t i = 0; i < count; ++i)
        for (wchar_t c : words[i].text) n += c == L'-' || c == 12;
    return n;
}

}  // namespace

TSpellResult CheckWordInContext(TDoc& doc, const TSpellWord& word, TSpellchecker& s) {
    const int limit = s.MaxPhraseSpaces();
    if (limit <= 0) return srMisspelt;
    const int32_t par = word.word.Pos.ParIndex;
    const std::vector<TContextWord> before = ContextWords(doc, par, word.word.Pos.CharIndex - 1, false, limit);
    const std::vector<TContextWord> after =
        ContextWords(doc, par, word.word.Pos.CharIndex + word.word.Length, true, limit);
    const LCID32 language = static_cast<LCID32>(word.language);
    // The words keep the spacing they have in the text, runs of spaces counting as one: "rock 'n' roll".
    const auto join = [](std::wstring& phrase, const TContextWord& next, bool atEnd) {
        const wchar_t* gap = next.spaced ? L" " : L"";
        phrase = atEnd ? phrase + gap + next.text : next.text + gap + phrase;
    };
    for (size_t b = 0; b <= before.size(); ++b)
        for (size_t a = 0; a <= after.size(); ++a) {
            if (a == 0 && b == 0) continue;
            std::wstring phrase = word.text;
            for (size_t i = 0; i < b; ++i) join(phrase, before[i], false);
            for (size_t i = 0; i < a; ++i) join(phrase, after[i], true);
            // No entry holds more spaces than the spellchecker noted.
            if (std::count(phrase.begin(), phrase.end(), L' ') > limit) continue;
            // A hyphenated word at either end may belong to the phrase with only its inner part.
            const int hb = Hyphens(before, b), ha = Hyphens(after, a);
            for (int k = 0; k <= hb; ++k)
                for (int l = 0; l <= ha; ++l) {
                    size_t start = 0, end = phrase.size();
                    for (int i = 0; i < k; ++i) start = phrase.find_first_of(L"-\x0C", start) + 1;
                    for (int i = 0; i < l; ++i) end = phrase.find_last_of(L"-\x0C", end - 1);
                    if (start >= end) continue;
                    const std::string bytes = NormalizeWordForSpellcheck(
                        WideToCodePage(phrase.substr(start, end - start), s.CodePage()), language, false);
                    if (!bytes.empty() && s.LookupWord(bytes, nullptr, language) == srCorrect) return srCorrect;
                }
        }
    return srMisspelt;
}
