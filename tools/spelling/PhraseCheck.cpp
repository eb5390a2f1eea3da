// Phrases are looked up from the word outwards: every count of words before with every count of words after.
#include "tools/spelling/PhraseCheck.h"

#include <algorithm>
#include <cwctype>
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

namespace {

// The phrase looked up as it stands and, in English, also without the clitic its last word carries: "ad hoc's".
TSpellResult LookupPhrase(TSpellchecker& s, const std::wstring& phrase, LCID32 language) {
    const std::string typed = WideToCodePage(phrase, s.CodePage());
    const std::string bytes = NormalizeWordForSpellcheck(typed, language, false);
    if (bytes.empty()) return srMisspelt;
    if (s.LookupWord(bytes, nullptr, language) == srCorrect) return srCorrect;
    if (PrimaryLanguage(language) != kPrimaryEnglish || bytes.find('\'') == std::string::npos) return srMisspelt;
    const std::string stripped = NormalizeWordForSpellcheck(typed, language, true);
    if (stripped.empty() || stripped == bytes) return srMisspelt;
    return s.LookupWord(stripped, nullptr, language) == srCorrect ? srCorrect : srMisspelt;
}

TSpellResult CheckPhrases(TDoc& doc, const TSpellWord& word, TSpellchecker& s, int limit) {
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
                    if (LookupPhrase(s, phrase.substr(start, end - start), language) == srCorrect) return srCorrect;
                }
        }
    return srMisspelt;
}

// English "book(s)" and "box(es)": the suffix in parentheses is checked as the ending of the word before them.
// A wrong one gets the other as its only suggestion ("box(s)" offers "es" when "boxes" is a word).
TSpellResult CheckParenthesizedSuffix(TDoc& doc, const TSpellWord& word, TSpellchecker& s,
                                      std::vector<std::string>* suggestions) {
    const LCID32 language = static_cast<LCID32>(word.language);
    if (PrimaryLanguage(language) != kPrimaryEnglish) return srMisspelt;
    const int32_t par = word.word.Pos.ParIndex, first = word.word.Pos.CharIndex;
    const int32_t end = first + word.word.Length;
    std::wstring lower = word.text;
    for (wchar_t& c : lower) c = static_cast<wchar_t>(std::towlower(c));
    if ((lower != L"s" && lower != L"es") || first < 2 || doc.GetWideCharAt(par, first - 1) != L'(' ||
        end >= doc.GetParLength(par) - 1 || doc.GetWideCharAt(par, end) != L')')
        return srMisspelt;
    std::wstring before;
    for (int32_t c = first - 2; c >= 0 && IsCharAlphaW(doc.GetWideCharAt(par, c)); --c)
        before.insert(before.begin(), doc.GetWideCharAt(par, c));
    if (before.empty()) return srMisspelt;
    const auto lookup = [&](const std::wstring& suffix) {
        return s.LookupWord(NormalizeWordForSpellcheck(WideToCodePage(before + suffix, s.CodePage()), language, false),
                            nullptr, language);
    };
    const TSpellResult result = lookup(word.text);
    if (result != srMisspelt) return result;
    if (suggestions) {
        const std::wstring other = lower == L"es" ? word.text.substr(1) : word.text == L"S" ? L"ES" : L"es";
        if (lookup(other) == srCorrect) *suggestions = {WideToCodePage(other, s.CodePage())};
    }
    return srMisspelt;
}

}  // namespace

TSpellResult CheckWordInContext(TDoc& doc, const TSpellWord& word, TSpellchecker& s,
                                std::vector<std::string>* suggestions) {
    const int limit = s.MaxPhraseSpaces();
    if (limit > 0 && CheckPhrases(doc, word, s, limit) == srCorrect) return srCorrect;
    return CheckParenthesizedSuffix(doc, word, s, suggestions);
}
