// The word a spellchecker takes at a position. The engine's word is taken with hyphens and full stops inside it,
// then cut down: edge punctuation, abbreviations and initialisms keep their stops, a compound the dictionary
// treats as one stays whole, elided articles and the parts of other compounds are words of their own.
#include "tools/spelling/WordBoundaries.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <map>
#include <vector>

#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/fields/FieldIndex.h"
#include "document/words/WritingToolsQueries.h"
#include "foundation/Constants.h"
#include "foundation/numbers/NumberFormat.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/CompareLocale.h"
#include "tools/spelling/DocumentSpelling.h"
#include "tools/spelling/SpellcheckManager.h"
#include "tools/spelling/Spellchecker.h"
#include "tools/spelling/SpellingLanguages.h"

namespace {

constexpr wchar_t kNoBreakHyphen = scNoBreakHyphen;
constexpr wchar_t kSoftHyphen = scOptionalHyphen;
constexpr uint16_t kSkipAddresses = 0x10;        // Spellcheck "Flags2": addresses and paths are not checked
constexpr uint16_t kAcceptanceFlags = 0x0F;      // capitals, no lower case, digits, mixed case accepted
constexpr uint16_t kCaseMustAgree = 0x20;

bool IsHyphen(wchar_t c) { return c == L'-' || c == kNoBreakHyphen; }
// The test for 0 comes first because wcschr also finds the terminating NUL, which would make
// character 0 a quotation mark.
bool IsQuote(wchar_t c) { return c != 0 && std::wcschr(L"\"'`\u201E\u2018\u2019\u201C\u201D\u00AB\u00BB", c); }
// Quotation marks and ! ( ) , . : ; ? join words into one ("and/or" does not).
bool IsJoiner(wchar_t c) { return IsQuote(c) || (c != 0 && std::wcschr(L"!(),.:;?", c)); }
bool IsApostrophe(wchar_t c) { return c == L'\'' || c == L'`' || c == L'\u2018' || c == L'\u2019'; }
// The full stop counts as an edge in front only. IsTrailingEdge leaves it out, so «"-U.S.A."»
// between quotes is cut to "U.S.A." with its last stop in place.
bool IsEdge(wchar_t c) { return IsHyphen(c) || c == L'.' || IsQuote(c); }
bool IsTrailingEdge(wchar_t c) { return IsHyphen(c) || IsQuote(c); }

// The engine's separator table with some characters made word characters (or separators) for a scope.
class TSeparatorScope {
public:
    // In both tables 0 makes a character part of words and 1 makes it a separator. The tables are
    // global, so other lookups in the scope's lifetime see the change as well.
    TSeparatorScope(std::initializer_list<uint8_t> chars, uint8_t value) {
        for (uint8_t c : chars) {
            saved_.push_back({c, WordSeparators[c], SeparatorsNoSpace[c]});
            WordSeparators[c] = SeparatorsNoSpace[c] = value;
        }
    }
    ~TSeparatorScope() {
        // Going backwards lets a character listed twice end with the value saved first, its
        // original one.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            WordSeparators[it->c] = it->word;
            SeparatorsNoSpace[it->c] = it->noSpace;
        }
    }
    TSeparatorScope(const TSeparatorScope&) = delete;
    TSeparatorScope& operator=(const TSeparatorScope&) = delete;

private:
    struct TSaved {
        uint8_t c, word, noSpace;
    };
    std::vector<TSaved> saved_;
};

// Web addresses are not words while the spellchecker looks: their parts are checked, or the whole is skipped.
class TUrlsNotWordsScope {
public:
    // The whole option word is saved and put back, so a change to another option within the scope
    // does not outlast it.
    TUrlsNotWordsScope() : saved_(Options().optionFlags) { Options().optionFlags &= ~static_cast<uint32_t>(ofTreatUrlsAsWords); }
    ~TUrlsNotWordsScope() { Options().optionFlags = saved_; }
    TUrlsNotWordsScope(const TUrlsNotWordsScope&) = delete;
    TUrlsNotWordsScope& operator=(const TUrlsNotWordsScope&) = delete;

private:
    uint32_t saved_;
};

class TSpellFlagsScope {
public:
    explicit TSpellFlagsScope(uint16_t cleared) : saved_(Options().misc.spellFlags) { Options().misc.spellFlags &= ~cleared; }
    ~TSpellFlagsScope() { Options().misc.spellFlags = saved_; }
    // Only bits that were set at the start come back, so an option the user has off is not
    // switched on here.
    void Restore(uint16_t bits) { Options().misc.spellFlags |= saved_ & bits; }
    TSpellFlagsScope(const TSpellFlagsScope&) = delete;
    TSpellFlagsScope& operator=(const TSpellFlagsScope&) = delete;

private:
    uint16_t saved_;
};

// Compounds judged once per dictionary state: true = checked whole.
struct TCompoundAnswers {
    // IsCompoundWord empties the map when this differs from the manager's change counter.
    int32_t stamp = -1;
    std::map<std::pair<int32_t, std::wstring>, bool> answers;
};
TCompoundAnswers& CompoundAnswers() {
    static TCompoundAnswers answers;
    return answers;
}

// There is at least one part, and hyphens at an edge or in a row give empty ones: "a--b" becomes
// "a", "" and "b". IsWordCorrect refuses an empty part, so such a compound does not count as
// having correct parts.
std::vector<std::wstring> SplitAtHyphens(const std::wstring& text) {
    std::vector<std::wstring> parts(1);
    for (wchar_t c : text) {
        if (IsHyphen(c)) parts.emplace_back();
        else parts.back() += c;
    }
    return parts;
}

// One taking of the word at a position: the working range [first, end) of the paragraph and its text.
class TWordTaker {
public:
    TWordTaker(TDoc& doc, const TDocPosRec& pos, int32_t language)
        : doc_(doc), par_(pos.ParIndex), x_(pos.CharIndex), language_(language) {
        s_ = SpellcheckManager().GetSpellchecker(static_cast<LCID32>(language), true);
    }

    // The word, or length 0.
    TWordRec Take() {
        // Without a spellchecker for the language there is nothing to judge by, and the engine's
        // word is returned uncut.
        if (!s_) {
            TWordRec word{};
            doc_.GetWordAt(Pos(x_), word);
            return word;
        }
        {
            // The scope closes right after the lookup, so the later lookups in Extended see the
            // usual separators again.
            TSeparatorScope joined({'-', static_cast<uint8_t>(scNoBreakHyphen), '.'}, 0);
            Engine();
        }
        std::wstring text = Text();
        // all_of is also true for an empty text, so an empty engine word ends here.
        if (std::all_of(text.begin(), text.end(), [](wchar_t c) { return IsHyphen(c) || c == L'.'; })) return None();
        if (text.empty() || IsWordCorrect(text)) return Extended();
        // "O'" is a word of its own in English.
        if (IsEnglish() && text.size() > 1 && std::wcschr(L"\"'`\u2018\u2019", text.back()) &&
            text.size() == 2 && (text[0] == L'O' || text[0] == L'o'))
            return Extended();
        StripLeading(IsEdge);
        StripTrailing(IsTrailingEdge);
        const std::wstring stripped = Text();
        // Stripping can move the range away from the position, as when it stands before an opening
        // quote. The cut range is returned even so, and FindWordAt refuses it if it still does not
        // reach the position.
        if (stripped.empty() || !Contains()) return Extended();
        // Trying the word with a stop added finds abbreviations that the dictionary holds only
        // with their stop.
        if ((stripped != text && IsWordCorrect(stripped)) || IsWordCorrect(stripped + L".")) return Extended();
        text = stripped;

        // The counts belong to the stripped text and are not renewed when a split narrows the
        // range. They choose the steps to run and serve as upper limits for SplitAtSeparator.
        const auto count = [&](auto pred) { return std::count_if(text.begin(), text.end(), pred); };
        const int apostrophes = static_cast<int>(count(IsApostrophe));
        const int hyphens = static_cast<int>(count(IsHyphen));
        const int stops = static_cast<int>(count([](wchar_t c) { return c == L'.'; }));
        const bool endsWithStop = text.back() == L'.';

        if (apostrophes > 0 && IsElisionLanguage(language_)) {
            bool tried = false;
            // The closing stop may only end the sentence, so the word is first tried without it.
            // If that fails the old range is put back, because the steps below judge the stop
            // again.
            if (stops > 0 && endsWithStop) {
                tried = true;
                const int32_t first = first_, end = end_;
                StripTrailing(IsEdge);
                const std::wstring t = Text();
                const bool accepted = t.find_first_of(L"-\x0C") == std::wstring::npos ? IsWordCorrect(t) : IsCompoundWord(t);
                if (accepted) return Extended();
                first_ = first, end_ = end;
            }
            // The compound is tried whole before the apostrophe split, as afterwards only one part
            // of it would be left to look up.
            if (!tried && hyphens > 0 && IsCompoundWord(text)) return Extended();
            // In "l'arbre" at 0 to 7, position 3 lies behind the apostrophe at 1, so the range
            // becomes 2 to 7, "arbre". Position 1 gives 0 to 1, "l".
            SplitAtSeparator(IsApostrophe, apostrophes);
        }
        if (hyphens > 0) {
            if (stops > 0 && endsWithStop) {
                const int32_t first = first_, end = end_;
                StripTrailing(IsEdge);
                const std::wstring t = Text();
                if (t.find_first_of(L"-\x0C") != std::wstring::npos && IsCompoundWord(t)) return Extended();
                first_ = first, end_ = end;
            } else if (IsCompoundWord(Text())) {
                return Extended();
            }
            SplitAtSeparator(IsHyphen, hyphens);
        }
        if (stops > 0) {
            const std::wstring now = Text();
            const auto nowStops = std::count(now.begin(), now.end(), L'.');
            // A single closing stop stays if the dictionary knows the word with it, and otherwise
            // counts as the end of the sentence. One stop inside the word, as in "foo.bar",
            // matches neither branch and the word stays whole.
            if (nowStops == 1 && !now.empty() && now.back() == L'.' && !IsWordCorrect(now)) {
                StripTrailing(IsEdge);
            } else if (nowStops > 1 && !IsWordCorrect(now)) {
                if (nowStops >= 3 && now.find(L"...") != std::wstring::npos) return Ellipsis();
                const int32_t first = first_, end = end_;
                StripTrailing(IsEdge);
                const std::wstring t = Text();
                // "U.S.A." is tried as "U.S.A" first. If that is unknown, the initialism gets its
                // stops back. Other words lose theirs, known or not.
                if (t.empty() || (!IsWordCorrect(t) && IsInitialism(now))) first_ = first, end_ = end;
                else return Extended();
            }
        }
        // A split can leave a part that opens with a quote, stop or hyphen, which the first
        // stripping could not reach.
        if (hyphens > 0 || stops > 0) StripLeading(IsEdge);
        return Extended();
    }

private:
    TDocPosRec Pos(int32_t c) const {
        TDocPosRec p{};
        SetDocPos(par_, c, p);
        return p;
    }
    wchar_t At(int32_t c) const {
        wchar_t w = doc_.GetWideCharAt(par_, c);
        // The acute accent stands for an apostrophe where the language's code page agrees with the system's.
        if (w == L'\u00B4' && IsAcuteApostrophe(static_cast<LCID32>(language_))) w = L'\'';
        return w;
    }
    // A length of 0 or less becomes an empty range, so the loops over first_ and end_ do nothing.
    void Engine() {
        TWordRec word{};
        doc_.GetWordAt(Pos(x_), word);
        first_ = word.Pos.CharIndex;
        end_ = word.Length > 0 ? first_ + word.Length : first_;
    }
    // Soft hyphens are dropped here but still take up positions in the paragraph. An index into
    // this text is therefore no paragraph position, and the range has to be moved by means of At.
    std::wstring Text() const {
        std::wstring text;
        for (int32_t c = first_; c < end_; ++c)
            if (const wchar_t w = At(c); w != kSoftHyphen) text += w;
        return text;
    }
    // The end counts as inside, so a caret just behind the last letter still belongs to the word.
    bool Contains() const { return first_ <= x_ && x_ <= end_; }
    TWordRec None() {
        first_ = end_ = x_;
        return TWordRec{Pos(x_), 0};
    }
    // Soft hyphens go along with the edge characters; one standing between two quotes would
    // otherwise stop the walk.
    template <class Pred>
    void StripLeading(Pred pred) {
        while (first_ < end_ && (At(first_) == kSoftHyphen || pred(At(first_)))) ++first_;
    }
    template <class Pred>
    void StripTrailing(Pred pred) {
        while (end_ > first_ && (At(end_ - 1) == kSoftHyphen || pred(At(end_ - 1)))) --end_;
    }
    // Only the part between separators that holds the position stays.
    template <class Pred>
    void SplitAtSeparator(Pred isSeparator, int count) {
        for (int32_t c = first_; c < end_ && count > 0; ++c) {
            if (!isSeparator(At(c))) continue;
            --count;
            // A position right at a separator belongs to the part before it. The walk stops at the
            // first separator at or after the position, and earlier ones move the start up.
            if (c >= x_) {
                end_ = c;
                break;
            }
            first_ = c + 1;
        }
    }
    // Three stops in a row part two words: "wait...what".
    TWordRec Ellipsis() {
        {
            // The lookup is repeated from the position with the stops as separators, so it yields
            // the word on one side of them. Extended is not called, since stops are joiners to it
            // and it could put the two words together again.
            TSeparatorScope hyphens({'-', static_cast<uint8_t>(scNoBreakHyphen)}, 0);
            TSeparatorScope stops({'.'}, 1);
            Engine();
        }
        const std::wstring text = Text();
        if (text.size() == 1 && IsQuote(text[0])) return None();
        return TWordRec{Pos(first_), end_ - first_};
    }

    bool IsEnglish() const { return PrimaryLanguage(static_cast<LCID32>(language_)) == kPrimaryEnglish; }
    bool IsFrench() const { return PrimaryLanguage(static_cast<LCID32>(language_)) == kPrimaryFrench; }
    std::string Bytes(const std::wstring& text) const { return WideToCodePage(text, s_->CodePage()); }
    bool IsWordCorrect(const std::wstring& text) const {
        if (text.empty()) return false;
        const std::string bytes = Bytes(text);
        // The trip to the code page and back must give the same text. A character the code page
        // lacks would otherwise be replaced, and the checker would judge a different word.
        return CodePageToWide(bytes, s_->CodePage()) == text && s_->CheckWord(bytes, true, nullptr) == srCorrect;
    }

    // Whether the compound is checked as one word rather than part by part.
    bool IsCompoundWord(const std::wstring& text) {
        if (text.size() < 3) return IsWordCorrect(text);
        TWordRec here{Pos(first_), end_ - first_};
        // This answer depends on the place in the document and not on the text alone, so it is
        // returned before the memo is used.
        if (IsTypingWord(doc_, here)) return true;
        TCompoundAnswers& memo = CompoundAnswers();
        if (memo.stamp != SpellcheckManager().ChangeCounter()) {
            memo.answers.clear();
            memo.stamp = SpellcheckManager().ChangeCounter();
        }
        const auto key = std::make_pair(language_, text);
        if (const auto found = memo.answers.find(key); found != memo.answers.end()) return found->second;
        bool kept = false;
        {
            // The acceptance bits are off so that capitals or digits alone do not get the compound
            // accepted. The case bit is off for this one lookup and comes back before the parts
            // are checked; the rest return when the scope ends.
            TSpellFlagsScope flags(kAcceptanceFlags | kCaseMustAgree);
            std::vector<std::string> suggestions;
            const TSpellResult result = s_->CheckWord(Bytes(text), false, &suggestions);
            flags.Restore(kCaseMustAgree);
            if (result == srCorrect) {
                kept = true;
            } else {
                const std::vector<std::wstring> parts = SplitAtHyphens(text);
                const auto partsCorrect = [&] {
                    return std::all_of(parts.begin(), parts.end(), [&](const std::wstring& p) { return IsWordCorrect(p); });
                };
                const std::wstring upper = LocaleUpperCaseW(text);
                // Six characters are the five of "-like" and at least one before them.
                const bool like = IsEnglish() && text.size() >= 6 && upper.ends_with(L"-LIKE");
                if (like || (IsFrench() && partsCorrect())) {
                    suggestions.clear();
                } else {
                    // A suggestion that only spells the compound apart (or together) is no correction of it.
                    bool removed = false;
                    if (IsEnglish()) {
                        std::wstring joined;
                        for (const std::wstring& p : parts) joined += p;
                        const std::string joinedBytes = Bytes(joined);
                        const auto found = std::find(suggestions.begin(), suggestions.end(), joinedBytes);
                        // If "no" and "body" are both correct, the suggestion "nobody" for
                        // "no-body" is dropped, as it only closes the compound up.
                        if (found != suggestions.end() && partsCorrect()) {
                            suggestions.erase(found);
                            removed = true;
                        }
                    }
                    if (!removed && partsCorrect()) {
                        // For "well-known" the suggestion "well known" has the same 10 characters.
                        // Index 4 is overwritten with the hyphen, the two then agree apart from
                        // case, and the suggestion goes. The length test also keeps the indexing
                        // within both strings.
                        std::erase_if(suggestions, [&](const std::string& suggestion) {
                            std::wstring w = CodePageToWide(suggestion, s_->CodePage());
                            if (w.size() != text.size()) return false;
                            for (size_t i = 0; i < w.size(); ++i)
                                if (IsHyphen(text[i])) w[i] = text[i];
                            return LocaleUpperCaseW(w) == upper;
                        });
                    }
                }
                // A suggestion that is left offers a real change to the compound, so it is checked
                // whole. With none left, the parts are checked one by one.
                kept = !suggestions.empty();
            }
        }
        // Two misspelt parts also keep the compound whole: if the dictionary knows neither "helo"
        // nor "wrld", "helo-wrld" is one word, while "helo-world" with a single bad part is split.
        // Empty parts do not count.
        if (!kept && text.back() != L'.') {
            int misspelt = 0;
            for (const std::wstring& p : SplitAtHyphens(text))
                if (!p.empty() && !IsWordCorrect(p)) ++misspelt;
            kept = misspelt >= 2;
        }
        memo.answers[key] = kept;
        return kept;
    }

    // An engine word at the position as a joiner sees it: its text, or empty for none, a number or an elided part.
    std::wstring JoinableWordAt(int32_t c, TWordRec& word, bool forwards) const {
        word = {};
        doc_.GetWordAt(Pos(c), word);
        if (word.Length <= 0) return {};
        // The engine's word must begin exactly at c going forwards, or end exactly there going
        // backwards. Otherwise something besides joiners lies between the two words.
        if (forwards ? word.Pos.CharIndex != c : word.Pos.CharIndex + word.Length != c) return {};
        std::wstring text;
        for (int32_t i = word.Pos.CharIndex; i < word.Pos.CharIndex + word.Length; ++i) text += At(i);
        if (text.empty() || (text[0] >= L'0' && text[0] <= L'9') || IsApostrophe(text[0])) return {};
        // Backwards, an elided article such as "l'" must not be taken in again, or the split made
        // in Take would be undone.
        if (!forwards && IsElisionLanguage(language_) && IsApostrophe(text.back())) return {};
        return text;
    }
    // "s" or "es" (English), "e" or "s" (French) between "(" and ")".
    bool IsParenthesizedSuffix(int32_t first, int32_t end) const {
        if (first <= 0 || At(first - 1) != L'(' || At(end) != L')') return false;
        std::wstring text;
        for (int32_t c = first; c < end; ++c) text += static_cast<wchar_t>(std::towlower(At(c)));
        if (IsEnglish()) return text == L"s" || text == L"es";
        if (IsFrench()) return text == L"e" || text == L"s";
        return false;
    }

    // Words joined by punctuation without spaces ("a.m.", "(s)") are one word.
    TWordRec Extended() {
        if (end_ <= first_) return None();
        const wchar_t lead = At(first_);
        // A word that starts with a digit is returned as it stands, so numbers do not grow across
        // stops or commas.
        if (lead >= L'0' && lead <= L'9') return TWordRec{Pos(first_), end_ - first_};
        const int32_t count = doc_.GetParLength(par_);
        const bool suffix = IsParenthesizedSuffix(first_, end_);
        if (!suffix && !(IsElisionLanguage(language_) && IsApostrophe(At(end_)))) {
            // For "yes,no" in a paragraph of length 6, the comma at 3 leads to c = 4, where "no"
            // begins, and the end moves from 3 to 6. The end moves only when a word follows, so
            // several joiners can be crossed but closing punctuation stays out.
            for (int32_t c = end_; c < count - 2 && IsJoiner(At(c));) {
                ++c;
                TWordRec word{};
                if (JoinableWordAt(c, word, true).empty()) continue;
                // In "word(s)" the walk reaches "s" at 5 with "(" before it and ")" behind it, and
                // stops with the end still at 4.
                if (IsParenthesizedSuffix(word.Pos.CharIndex, word.Pos.CharIndex + word.Length)) break;
                end_ = c = word.Pos.CharIndex + word.Length;
            }
        }
        // A suffix in parentheses stays a word of its own: its word before it does not take it in.
        if (!suffix) {
            // The same walk to the left: c is the position just behind the candidate word, and the
            // start moves only when a word ends there.
            for (int32_t c = first_; c > 1 && IsJoiner(At(c - 1));) {
                --c;
                TWordRec word{};
                if (JoinableWordAt(c, word, false).empty()) continue;
                if (IsParenthesizedSuffix(word.Pos.CharIndex, word.Pos.CharIndex + word.Length)) break;
                first_ = c = word.Pos.CharIndex;
            }
        }
        return TWordRec{Pos(first_), end_ - first_};
    }

    TDoc& doc_;
    int32_t par_, x_, language_;
    // Null when there is no spellchecker. Take returns before the members that use it are reached.
    TSpellchecker* s_ = nullptr;
    int32_t first_ = 0, end_ = 0;
};

int32_t LanguageAt(TDoc& doc, int32_t par, int32_t c) { return doc.GetLanguageAt(par, c); }

}  // namespace

bool IsInitialism(std::wstring_view text) {
    while (!text.empty() && IsEdge(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsTrailingEdge(text.back())) text.remove_suffix(1);
    // The closing stop is required, so "U.S.A" does not pass while "A." does.
    if (text.size() < 2 || text.back() != L'.') return false;
    // Single characters and separators must alternate, and a run of separators counts as one.
    // "a.b.c." passes; "etc." fails at "t", where a separator is due.
    bool wantLetter = true;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool separator = IsHyphen(text[i]) || text[i] == L'.';
        if (wantLetter) {
            if (separator) return false;
            wantLetter = false;
        } else {
            if (!separator) return false;
            while (i + 1 < text.size() && (IsHyphen(text[i + 1]) || text[i + 1] == L'.')) ++i;
            wantLetter = true;
        }
    }
    return true;
}

void ForgetCompoundAnswers() { CompoundAnswers() = {}; }

bool FindWordAt(TDoc& doc, const TDocPosRec& pos, TSpellWord& out) {
    out = TSpellWord{};
    const int32_t par = pos.ParIndex, x = pos.CharIndex;
    if (par < 0 || par >= doc.GetParCount()) return false;
    // Addresses are looked up before the scope below changes the URL option. The language stays 0
    // on this path, and the address flag tells the caller not to check the text.
    if (Options().misc.spellFlags & kSkipAddresses) {
        TWordRec link{};
        doc.GetUrlAt(pos, link);
        if (link.Length <= 0) doc.GetFilePathAt(pos, link);
        if (link.Length > 0) {
            out.word = link;
            out.address = true;
            out.scanEnd = link.Pos.CharIndex + link.Length;
            doc.GetTextW(link, tfPlain, out.text);
            return true;
        }
    }
    TUrlsNotWordsScope urls;
    // The engine's word may run into a field while this holds; the cut is made further down, once
    // the word is known.
    TStateFlagScope fieldBounds(doc, sfIgnoreFieldBounds, true);
    int32_t language = LanguageAt(doc, par, x);
    TWordRec word = TWordTaker(doc, pos, language).Take();
    if (word.Length > 1) {
        // The word's own language decides, as its second character carries it.
        const int32_t own = LanguageAt(doc, par, word.Pos.CharIndex + 1);
        if (own != language) {
            // The language picks the dictionary as well as the elision, English and French rules,
            // so the range has to be taken afresh. This happens once, even if the new word's
            // second character differs again.
            language = own;
            word = TWordTaker(doc, pos, language).Take();
        }
    }
    if (word.Length <= 0 || x < word.Pos.CharIndex || x > word.Pos.CharIndex + word.Length) return false;
    std::wstring text;
    for (int32_t c = word.Pos.CharIndex; c < word.Pos.CharIndex + word.Length; ++c) {
        const wchar_t w = doc.GetWideCharAt(par, c);
        if (w != kSoftHyphen) text += w;
    }
    // A Roman numeral inside a field is a number the field made ("Chapter IV").
    TDocPosRec first = word.Pos;
    // The comparison with the upper-case text spares ordinary words: "mix" in capitals is the
    // numeral 1009, but in lower case it stays a word.
    if (RomanToInt(LocaleUpperCase(WideToCodePage(text, DefaultCodePage())), -1) > 0 &&
        text == LocaleUpperCaseW(text) && doc.GetFieldAt(first, nullptr, nullptr, kAnyFieldType, kAnyFieldKind))
        return false;
    // A field cuts the word where it starts; a word inside one is none.
    TDocPosRec last{};
    // The last character is the one tested, as a field that begins within the word and runs to its
    // end covers it.
    SetDocPos(par, word.Pos.CharIndex + word.Length - 1, last);
    const TStory story = doc.GetStoryOfPar(par);
    const uint8_t noteKind = story == stFootnotes || story == stEndnotes ? fkNoteNumber : fkNoteReference;
    TDocRangeRec range{};
    if (doc.GetFieldAt(last, &range, nullptr, kAnyFieldType, noteKind) ||
        doc.GetFieldAt(last, &range, nullptr, kAnyFieldType, fkField)) {
        // A field that starts at or before the word, or in an earlier paragraph, holds the word
        // itself. For a word at 10 with length 8 and a field from 14, the length becomes 4 and the
        // text is gathered again.
        if (range.StartPos.ParIndex != par || range.StartPos.CharIndex <= word.Pos.CharIndex) return false;
        word.Length = range.StartPos.CharIndex - word.Pos.CharIndex;
        text.clear();
        for (int32_t c = word.Pos.CharIndex; c < word.Pos.CharIndex + word.Length; ++c)
            if (const wchar_t w = doc.GetWideCharAt(par, c); w != kSoftHyphen) text += w;
        // The position may have been in the part that was cut off, and then no word contains it.
        if (x > word.Pos.CharIndex + word.Length) return false;
    }
    out.word = word;
    out.text = std::move(text);
    out.language = language;
    out.scanEnd = word.Pos.CharIndex + word.Length;
    return true;
}
