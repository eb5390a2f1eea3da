// AutoCorrect while typing (code 25) and one rule at a position (code 26): the rules that repair or format the
// text right before the position, each an ordinary recorded edit inside the open operation, so one undo takes
// the corrections back. Built: replacements (0), two initial capitals (1), Caps Lock (2), sentence capitals (3),
// quotes (4), spaces (5 to 7), ordinals (8), fractions (9) and the language rules (12, 13); the structures
// (10, 11, 15, 16) do nothing yet.
#include "editing/autocorrect/AutoCorrectRules.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/paragraphs/ParServices.h"
#include "document/words/Words.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditPrimitives.h"
#include "editing/EditRoutines.h"
#include "editing/autocorrect/AutocorrectManager.h"
#include "editing/commands/ChangeCase.h"
#include "editing/commands/SmartSpacing.h"
#include "editing/autocorrect/AutoCorrectWalk.h"
#include "foundation/Constants.h"
#include "foundation/runtime/Memory.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/CompareLocale.h"

namespace {

// Two entry routines, one for a typed character and one for a single requested rule, build a
// TRuleRun and pass it to RunRules, which tries the allowed rules in ascending order. A rule looks
// at the class bytes around run.pos or at the cached word before it, then edits through the
// document. Two duties follow from sharing the run: a rule that changes text calls TextChanged,
// and one that changes the length before the position moves run.pos. The final position leaves as
// the post-action caret, and rule 0 also leaves gReport for the document-wide run.
constexpr int32_t kCandidateReach = 64;  // how far back from the position rule 0 collects text
constexpr uint8_t kNoBreakSpaceByte = 160;
// A character listed here gets the kTypedRulesAtSeparator set, any other the kTypedRules set.
constexpr uint8_t kTypedTriggers[] = {9, 11, 12, 13, 15, 32, 150, 151};

// Written only when rule 0 has replaced something and kept until the next replacement, so it is
// meaningful right after such a step.
TAutoCorrectReport gReport;

struct TRuleRun {
    TDoc& doc;
    TAutocorrectLangOptions& lang;
    TDocPosRec pos;
    // True while typing, false for a requested rule; CapsLockRule consults and switches the key
    // only when it is true.
    bool typed;
    // The word before the position, looked up once for the rules that ask; forgotten when a rule changes text.
    int32_t wordFor = -1;
    bool wordFound = false;
    TWordRec word{};
    std::string wordText;
    // The cache is keyed by position alone, so after an edit that leaves the position where it was
    // the old word would be returned. No position is -1, which forces a new lookup.
    void TextChanged() { wordFor = -1; }
};

bool IsAlnumByte(uint8_t c) {
    return (c >= '0' && c <= '9') || IsCasedChar(static_cast<char>(c));
}

// A tab does not count as a space here; SpareSpacesRule adds it itself for the stretch before a
// break.
bool IsSpaceByte(uint8_t c) {
    return c == 32 || c == 11 || (c >= 18 && c <= 20);
}

bool IsDigitByte(uint8_t c) {
    return c >= '0' && c <= '9';
}

TDocRangeRec Span(int32_t par, int32_t from, int32_t to) {
    TDocRangeRec r{};
    SetDocRange(par, from, par, to, r);
    return r;
}

// All other properties stay undefined, so the applied format carries this one property only.
TCharFormatRec OnlyCharProp(int prop, int32_t value) {
    TCharFormatRec format = UndefinedCharFormat;
    format[prop] = value;
    return format;
}

// The text of the paragraph from its start (or kCandidateReach back) to the position, as class bytes; start
// receives the offset of its first byte.
std::string TextBefore(TDoc& doc, const TDocPosRec& pos, int32_t& start) {
    const TPar* par = doc.GetPar(pos.ParIndex);
    std::string text;
    start = pos.CharIndex;
    if (!par) return text;
    // One byte stands for one character, so an index into the text plus start is an offset in the
    // paragraph. Position 100 gives start 36.
    const int32_t end = std::min(pos.CharIndex, par->GetCharCount());
    start = end;
    while (start > 0 && end - start < kCandidateReach) --start;
    for (int32_t i = start; i < end; ++i) text += static_cast<char>(par->GetCharClass(i));
    return text;
}

// The word that ends at or before the position (a typed separator may stand between them); false when none.
bool FindWordBefore(TRuleRun& run, TWordRec& word, std::string& text) {
    if (run.pos.CharIndex < 1) return false;
    TDocPosRec start{};
    run.doc.FindPrevWordStart(run.pos, start);
    run.doc.GetWordAt(start, word);
    // A word that reaches past the position is refused: the position is then inside it, and it is
    // not finished.
    if (word.Length <= 0 || word.Pos.ParIndex != run.pos.ParIndex || word.Pos.CharIndex + word.Length > run.pos.CharIndex)
        return false;
    run.doc.GetPlainText(word, text);
    // The rules turn indexes in this text into paragraph offsets, so a text with more or fewer
    // bytes than the word has characters is refused.
    return static_cast<int32_t>(text.size()) == word.Length;
}

// A failed lookup is cached too, so the following rules at the same position do not search again.
bool WordBefore(TRuleRun& run, TWordRec& word, std::string& text) {
    if (run.wordFor != run.pos.CharIndex) {
        run.wordFound = FindWordBefore(run, run.word, run.wordText);
        run.wordFor = run.pos.CharIndex;
    }
    word = run.word;
    text = run.wordText;
    return run.wordFound;
}

bool InsideField(TDoc& doc, const TDocPosRec& pos) {
    return doc.GetFieldAt(pos, nullptr, nullptr, 255, 0) != nullptr;
}

bool SpellcheckerKnows(int32_t language, const std::string& word) {
    const auto accepts = Answers<TSpellcheckServices>().acceptsWord;
    return accepts && accepts(language, word);  // without a spellchecker no word is known
}

// ---- rule 0: the replacement list

struct TReplaceMatch {
    int32_t index = -1;
    size_t keyLength = 0;  // of the typed text replaced
    size_t covered = 0;    // with the character ignored after it
    bool ignoredLast = false;
    bool exactCase = false;
    std::string typed;
};

// An entry found ignoring case must still fit the typed case: a lower-case entry fits any, a capitalised one a
// capitalised or all-capital text, any other only itself.
bool CaseFits(const std::string& entry, const std::string& typed) {
    if (entry == typed) return true;
    if (HasNoUpperCase(entry)) return true;
    // The entry "Teh" takes "Teh" and "TEH" but not "teh".
    if (IsCapitalizedWord(entry)) return IsCapitalizedWord(typed) || HasNoLowerCase(typed);
    return false;
}

// Every tail is tried: for "abc" that is "abc", "bc" and "c". One match blocks the whole
// candidate.
bool EndsWithException(const TAutocorrectLangOptions& lang, const std::string& candidate) {
    for (size_t s = 0; s < candidate.size(); ++s) {
        if (lang.IsOtherException(std::string_view(candidate).substr(s))) return true;
    }
    return false;
}

void TryReplacement(const TAutocorrectLangOptions& lang, const std::string& key, bool ignoredLast,
                    TReplaceMatch& best) {
    const int32_t index = lang.FindReplacement(key);
    if (index < 0) return;
    const std::string entry = lang.GetReplacePair(index).replace;
    if (!CaseFits(entry, key)) return;
    const bool exact = entry == key;
    // The match that covers more of the text wins ("--" before a space over "- "); of equal ones the first, unless
    // a later one matches the case exactly.
    const size_t covered = key.size() + (ignoredLast ? 1 : 0);
    // After "-- " the key "--" covers 3 with its ignored space and beats "- ", which covers 2. On
    // equal cover a later match wins only if its case is exact and that of the best so far is not.
    if (covered < best.covered || (covered == best.covered && (best.exactCase || !exact))) return;
    best = {index, key.size(), covered, ignoredLast, exact, key};
}

// "TEH" makes the whole replacement upper case and "Teh" just its first letter. A single capital
// does not count as all capitals, and a text without capitals, such as "--", changes nothing.
std::wstring CaseLike(const std::wstring& text, const std::string& typed) {
    if (typed.size() > 1 && HasNoLowerCase(typed) && !HasNoUpperCase(typed)) return LocaleUpperCaseW(text);
    std::wstring out = text;
    if (!out.empty() && IsCapitalizedWord(typed)) out[0] = CharUpperLocW(out[0]);
    return out;
}

void ReplaceRule(TRuleRun& run) {
    TAutocorrectLangOptions& lang = run.lang;
    int32_t start = 0;
    const std::string text = TextBefore(run.doc, run.pos, start);
    if (text.empty() || lang.RplcTxt.empty()) return;
    // Held for the whole method, so the word lookups made while it replaces text treat apostrophes
    // as separators.
    TApostrophesSeparateScope apostrophes;
    TReplaceMatch best;
    // One more than the longest key, to leave room for the separator that may be ignored after it.
    const size_t longest = std::min<size_t>(lang.MaxReplaceLen + 1, text.size());
    size_t tried = std::string::npos;  // lengths inside one word all start the candidate at the word's start
    for (size_t len = 1; len <= longest; ++len) {
        size_t from = text.size() - len;
        const auto first = static_cast<uint8_t>(text[from]);
        // A candidate never starts inside a word. For "v12" the first try is "12", because a digit
        // reaches back over digits only; the next is "v12".
        if (IsAlnumByte(first)) {
            const bool digits = IsDigitByte(first);
            while (from > 0 && (digits ? IsDigitByte(text[from - 1]) : IsAlnumByte(text[from - 1]))) --from;
        }
        // Lengths 1 and 2 of "v12" both lead to "12", which is looked up once.
        if (from == tried) continue;
        tried = from;
        std::string candidate = text.substr(from);
        for (char& c : candidate) {
            // Curly and grave marks are read as the straight one, so a key written with ' matches
            // them. One byte replaces one, which keeps the lengths usable as offsets.
            if (c == '\x60' || c == '\x91' || c == '\x92') c = '\'';
        }
        if (EndsWithException(lang, candidate)) continue;
        TryReplacement(lang, candidate, false, best);
        // The last character may be the separator just typed, so the key is also tried without it.
        // A candidate of one character is left out, as its key would be empty.
        if (candidate.size() > 1 && !IsAlnumByte(static_cast<uint8_t>(candidate.back())))
            TryReplacement(lang, candidate.substr(0, candidate.size() - 1), true, best);
    }
    if (best.index < 0) return;
    const TReplaceText_Pair pair = lang.GetReplacePair(best.index);
    for (const auto& [key, answer] : lang.Decisions) {
        // The user has refused this entry during a document-wide run; returning before the edit
        // means no step is made and no question asked.
        if (key == pair.replace && answer != 1) return;
    }
    // "^s^" is a no-break space; "^^" starts the part set as superscript.
    std::wstring result = pair.withW;
    // Each marker shrinks from three characters to one, so the superscript offset is searched for
    // only afterwards.
    for (size_t at; (at = result.find(L"^s^")) != std::wstring::npos;) result.replace(at, 3, 1, L'\xA0');
    const size_t super = result.find(L"^^");
    if (super != std::wstring::npos) result.erase(super, 2);
    // The typed case carries over unless the key was typed as it is or the replacement only changes its case.
    const std::wstring keyW = CodePageToWide(pair.replace, GetLocaleAnsiCodePage(lang.ListLocale()));
    const bool caseOnly = LocaleLowerCaseW(result) == LocaleLowerCaseW(keyW);
    // "Teh" with the entry "teh" and the replacement "the" becomes "The". A replacement with a
    // superscript part keeps the case of the list.
    if (super == std::wstring::npos && best.typed != pair.replace && !caseOnly) result = CaseLike(result, best.typed);
    if (lang.AllowQuotes) std::replace(result.begin(), result.end(), L'\'', L'\x2019');

    // With "teh " and the position at 4 the space is the ignored character, so end is 3 and from
    // is 0.
    const int32_t end = run.pos.CharIndex - (best.ignoredLast ? 1 : 0);
    const int32_t from = end - static_cast<int32_t>(best.keyLength);
    std::wstring typedW;
    TWordRec typedWord{DocPosAt(run.pos.ParIndex, from), static_cast<int32_t>(best.keyLength)};
    run.doc.GetTextW(typedWord, 0, typedW);
    // Replacing a text by itself would still record a step, which the document-wide run would
    // present as a change.
    if (typedW == result && super == std::wstring::npos) return;
    TMemory units;
    // The buffer is counted in bytes, two for each UTF-16 unit; ifUnicode below tells ReplaceRange
    // to read it that way.
    units.AppendBuffer(reinterpret_cast<const uint8_t*>(result.data()), static_cast<int32_t>(result.size() * 2));
    run.doc.ReplaceRange(DocPosAt(run.pos.ParIndex, from), DocPosAt(run.pos.ParIndex, end), units, ifUnicode);
    run.TextChanged();
    gReport = {pair.replace, typedW, result, super != std::wstring::npos};
    const int32_t length = static_cast<int32_t>(result.size());
    // Nothing is formatted when the marker stood at the end of the replacement. For "1^^st" the
    // text is "1st" and super is 1, so the part runs from from + 1 to from + 3.
    if (super != std::wstring::npos && super < result.size()) {
        const TDocRangeRec part = Span(run.pos.ParIndex, from + static_cast<int32_t>(super), from + length);
        run.doc.ApplyCharFormat(nullptr, &part, OnlyCharProp(cpVertPos, 1), 0);
    }
    // Replacing "(c)" by one character moves the position back by 2; an ignored separator stays in
    // front of it.
    run.pos.CharIndex += length - static_cast<int32_t>(best.keyLength);
}

// ---- rule 1: TWo INitial CApitals

bool HasTwoInitialCaps(const std::string& w) {
    // "THe" passes. "THE" fails for want of a lower-case letter, "THeM" because of the later
    // capital, "TH1s" because of the digit.
    if (w.size() < 3 || !IsUpperCaseChar(w[0]) || !IsUpperCaseChar(w[1])) return false;
    bool lower = false;
    for (size_t i = 2; i < w.size(); ++i) {
        if (IsUpperCaseChar(w[i]) || IsDigitByte(static_cast<uint8_t>(w[i]))) return false;
        lower = lower || IsLowerCaseChar(w[i]);
    }
    return lower;
}

void TwoInitialCapsRule(TRuleRun& run) {
    TWordRec word{};
    std::string text;
    if (!WordBefore(run, word, text) || !HasTwoInitialCaps(text)) return;
    if (InsideField(run.doc, word.Pos) || run.lang.IsOtherException(text)) return;
    // Both tests spare words that are right as typed: a number or word with an ordinal suffix, and
    // one the spellchecker accepts.
    if (run.lang.FindOrdinalSuffix(text).length > 0 || SpellcheckerKnows(run.lang.Language, text)) return;
    // Only the second letter is inverted, "THe" to "The"; the length stays, so the position needs
    // no move.
    const TDocRangeRec second = Span(word.Pos.ParIndex, word.Pos.CharIndex + 1, word.Pos.CharIndex + 2);
    ChangeCase(run.doc, nullptr, &second, 0, 0, ckInvert);
    run.TextChanged();
}

// ---- rule 2: accidental Caps Lock

bool CapsLockOn() {
    // The low bit of GetKeyState is the toggle state, not whether the key is held down.
    return (GetKeyState(VK_CAPITAL) & 1) != 0;
}

// Simulates a press and a release, which flips the toggle. Called with Caps Lock off it would
// switch it on, so the caller tests the state first.
void SwitchCapsLockOff() {
    keybd_event(VK_CAPITAL, 0x3A, 0, 0);
    keybd_event(VK_CAPITAL, 0x3A, KEYEVENTF_KEYUP, 0);
}

// hELLO: a lower-case first letter and only capitals after it (apostrophes aside), no digit.
bool HasCapsLockPattern(const std::string& w) {
    if (w.size() < 2 || !IsLowerCaseChar(w[0])) return false;
    bool upper = false;
    for (size_t i = 1; i < w.size(); ++i) {
        if (w[i] == '\'' || w[i] == '\x92') continue;
        if (IsDigitByte(static_cast<uint8_t>(w[i])) || !IsUpperCaseChar(w[i])) return false;
        // At least one capital must follow, so a letter with nothing but apostrophes after it does
        // not match.
        upper = true;
    }
    return upper;
}

void CapsLockRule(TRuleRun& run) {
    TWordRec word{};
    std::string text;
    if (!WordBefore(run, word, text) || !HasCapsLockPattern(text)) return;
    if (run.typed && !CapsLockOn()) return;  // the key's state is asked last: it costs a trip to the system
    if (InsideField(run.doc, word.Pos) || run.lang.IsOtherException(text) || SpellcheckerKnows(run.lang.Language, text))
        return;
    const TDocRangeRec range = Span(word.Pos.ParIndex, word.Pos.CharIndex, word.Pos.CharIndex + word.Length);
    // Inverting every letter turns "hELLO" into "Hello".
    ChangeCase(run.doc, nullptr, &range, 0, 0, ckInvert);
    run.TextChanged();
    if (run.typed) SwitchCapsLockOff();
}

// ---- rule 3: the first letter of a sentence

void SentenceCapitalRule(TRuleRun& run) {
    TWordRec word{};
    std::string text;
    // A word with a capital anywhere is left as it is. text[0] exists because a word that was
    // found has at least one character.
    if (!WordBefore(run, word, text) || !IsCasedChar(text[0]) || !HasNoUpperCase(text)) return;
    // After a letter, a digit or a comma no sentence starts: spare the sentence search for most typed words.
    const TPar* par = run.doc.GetPar(word.Pos.ParIndex);
    int32_t before = word.Pos.CharIndex;
    while (before > 0 && IsSpaceByte(par->GetCharClass(before - 1))) --before;
    // At offset 0 there is nothing before the word, so the decision falls to IsSentenceStart
    // below.
    if (before > 0 && (IsAlnumByte(par->GetCharClass(before - 1)) || par->GetCharClass(before - 1) == ',')) return;
    if (InsideField(run.doc, word.Pos) || run.doc.IsNumberWord(word, text) || run.lang.IsOtherException(text)) return;
    TWordRec url{};
    run.doc.GetUrlAt(word.Pos, url);
    // A web address keeps its lower-case start even at the beginning of a sentence.
    if (url.Length > 0 || !run.doc.IsSentenceStart(word.Pos)) return;
    const TDocRangeRec first = Span(word.Pos.ParIndex, word.Pos.CharIndex, word.Pos.CharIndex + 1);
    ChangeCase(run.doc, nullptr, &first, 0, 0, ckUpper);
    run.TextChanged();
}

// ---- rules 4 to 7: quotes and spaces

constexpr uint8_t kQuoteMarks[4][4] = {
    {147, 148, 145, 146}, {171, 187, 145, 146}, {132, 147, 145, 146}, {187, 171, 145, 146}};

bool IsBreakByte(uint8_t c) {
    return c >= 2 && c <= 8;
}

bool IsSentenceEnderByte(uint8_t c) {
    return c == 33 || c == 46 || c == 63;
}

// Returns 0 outside the paragraph, so callers can look at neighbours without testing bounds; 0 is
// no space, digit, mark or break in the tests here.
uint8_t ByteAt(const TPar& par, int32_t c) {
    return c >= 0 && c < par.GetCharCount() ? par.GetCharClass(c) : 0;
}

// An empty range at the offset makes the replacement a pure insertion. run.pos is not moved; a
// caller inserting before it has to do so.
void InsertBytes(TRuleRun& run, int32_t at, const std::string& bytes) {
    TMemory text;
    text.AppendBuffer(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));
    run.doc.ReplaceRange(DocPosAt(run.pos.ParIndex, at), DocPosAt(run.pos.ParIndex, at), text, 0);
    run.TextChanged();
}

// Empty bytes delete the range. As with InsertBytes, moving the position is left to the caller.
void ReplaceBytes(TRuleRun& run, int32_t from, int32_t to, const std::string& bytes) {
    TMemory text;
    text.AppendBuffer(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));
    run.doc.ReplaceRange(DocPosAt(run.pos.ParIndex, from), DocPosAt(run.pos.ParIndex, to), text, 0);
    run.TextChanged();
}

// A straight mark at offset at closes a quotation: after a word or a closing mark, when doubled, or after an
// opening mark of its kind that nothing closed; in French an apostrophe before it makes it opening.
bool IsClosingQuotePosition(TRuleRun& run, const TPar& par, int32_t at) {
    const uint8_t mark = ByteAt(par, at);
    if (at == 0) return false;
    const uint8_t before = ByteAt(par, at - 1);
    // After an apostrophe, as in l'"mot", the mark opens although a character stands right before
    // it.
    if (run.lang.Language == kPrimaryLangFrench && (before == 39 || before == 145 || before == 146)) return false;
    if (before == mark) return true;
    TSpacingContext context;
    GetSpacingContext(run.doc, run.pos.ParIndex, at, context, nullptr);
    // Closing marks and word characters on the left both mean that the quotation ends here.
    if (context.LeftClass == scClosing || context.LeftClass == scOther) return true;
    const uint8_t* marks = kQuoteMarks[std::min<uint8_t>(run.lang.Quotes, 3)];
    const uint8_t open = mark == 34 ? marks[0] : marks[2], close = mark == 34 ? marks[1] : marks[3];
    int32_t depth = 0;
    for (int32_t i = 0; i < at; ++i) {
        const uint8_t c = par.GetCharClass(i);
        // Counts the opening marks still unclosed before the offset. After "“a (" depth is 1, so a
        // straight double mark closes even though a bracket precedes it.
        if (c == open && open != close) ++depth;
        else if (c == close && depth > 0) --depth;
    }
    return depth > 0;
}

// '99 and, in English, 'em take the closing single mark before them.
void ApostropheBeforeWord(TRuleRun& run, const TPar& par) {
    // Cheap first: a mark right before the letters and digits that end at or one before the position.
    int32_t i = std::min(run.pos.CharIndex, par.GetCharCount() - 1);
    // Steps over one separator that may just have been typed, then over the letters and digits
    // before it.
    if (i > 0 && !IsAlnumByte(par.GetCharClass(i - 1))) --i;
    while (i > 0 && IsAlnumByte(par.GetCharClass(i - 1))) --i;
    if (i < 1 || (par.GetCharClass(i - 1) != 39 && par.GetCharClass(i - 1) != 145)) return;
    TApostrophesSeparateScope apostrophes;
    TWordRec word{};
    std::string text;
    // Calls FindWordBefore and not WordBefore: the scope above changes where words are cut, and
    // such a word must not get into the shared cache.
    if (!FindWordBefore(run, word, text) || word.Pos.CharIndex < 1) return;
    const int32_t end = word.Pos.CharIndex + word.Length;
    // At most one character may stand between the word and the position, so older words are not
    // touched again.
    if (end < run.pos.CharIndex - 1) return;
    const uint8_t mark = ByteAt(par, word.Pos.CharIndex - 1), after = ByteAt(par, end);
    // A mark after the word shows a quoted word such as '99', whose first mark is a real opening
    // one.
    if ((mark != 39 && mark != 145) || after == 39 || after == 146) return;
    const bool number = std::all_of(text.begin(), text.end(), [](char c) { return IsDigitByte(static_cast<uint8_t>(c)); });
    if (!number && !(run.lang.Language == kPrimaryLangEnglish && text == "em")) return;
    ReplaceBytes(run, word.Pos.CharIndex - 1, word.Pos.CharIndex, std::string(1, '\x92'));
}

void QuoteRule(TRuleRun& run) {
    const TPar* par = run.doc.GetPar(run.pos.ParIndex);
    if (!par || run.pos.CharIndex < 1) return;
    ApostropheBeforeWord(run, *par);
    // Fetched again because the call above may have edited the paragraph.
    par = run.doc.GetPar(run.pos.ParIndex);
    const int32_t at = run.pos.CharIndex - 1;
    const uint8_t straight = ByteAt(*par, at);
    if (straight != 34 && straight != 39) return;
    const uint8_t style = std::min<uint8_t>(run.lang.Quotes, 3);
    const bool closing = IsClosingQuotePosition(run, *par, at);
    // The first pair of a row is for double marks, the second for single ones, each as opening
    // then closing. Style 1 with a closing double mark reads index 1, which is 187.
    const uint8_t mark = kQuoteMarks[style][(straight == 34 ? 0 : 2) + (closing ? 1 : 0)];
    std::string result(1, static_cast<char>(mark));
    bool spaced = false;
    if (Options().misc.autocorrectFlags & acSmartSpaces) {
        // Style 3 opens with 187 and closes with 171, the reverse of style 1, so the two are
        // exchanged before SepL and SepR are looked up.
        auto swapped = [&](uint8_t c) -> uint8_t {
            if (style == 3 && c == 171) return 187;
            if (style == 3 && c == 187) return 171;
            return c;
        };
        const char space = static_cast<char>(run.lang.NonbrSpcs ? kNoBreakSpaceByte : 32);
        if (!closing && IsOpeningQuoteOrBracket(run.lang, mark) && !run.lang.SepL[swapped(mark)]) {
            result += space;
            spaced = true;
        } else if (closing && IsClosingQuoteOrBracket(run.lang, mark)) {
            // Style 2 closes with 147, which opens in style 0, so its setting is looked up under
            // 148, the closing mark of that style.
            const uint8_t key = style == 2 && mark == 147 ? 148 : swapped(mark);
            // A space already standing before the mark is not doubled.
            if (!run.lang.SepR[key] && !IsSpaceByte(ByteAt(*par, at - 1))) {
                result.insert(result.begin(), space);
                spaced = true;
            }
        }
    }
    ReplaceBytes(run, at, at + 1, result);
    // Two bytes have taken the place of one, so the position moves on to stay after both.
    if (spaced) ++run.pos.CharIndex;
}

// Spaces and tabs before a break go; a run of spaces shrinks to what the neighbours need.
void SpareSpacesRule(TRuleRun& run) {
    const TPar* par = run.doc.GetPar(run.pos.ParIndex);
    if (!par) return;
    // Capped at the paragraph's last character, so a position at the very end still finds the
    // break there.
    const int32_t pos = std::min(run.pos.CharIndex, par->GetCharCount() - 1);
    if (IsBreakByte(ByteAt(*par, pos))) {
        int32_t from = pos;
        for (uint8_t c; from > 0 && ((c = par->GetCharClass(from - 1)) == 32 || c == 9 || c == 15 || c == 11 ||
                                     (c >= 18 && c <= 20));)
            --from;
        if (from == pos) return;
        ReplaceBytes(run, from, pos, {});
        // The removed stretch lay right before the position, which now stands directly before the
        // break.
        run.pos.CharIndex = from;
        return;
    }
    const int32_t last = par->GetCharCount() - 1;
    int32_t from = pos, to = pos;
    while (from > 0 && IsSpaceByte(par->GetCharClass(from - 1))) --from;
    while (to < last && IsSpaceByte(par->GetCharClass(to))) ++to;
    // No space on either side of the position, so there is no run to shrink.
    if (from == to) return;
    int32_t keep = 0;
    // A run that reaches a break keeps nothing.
    if (!IsBreakByte(ByteAt(*par, to))) {
        // Two spaces are kept only where at least two were typed; a single one after a sentence is
        // never widened.
        if (run.lang.TwoSentSpcs && to - from > 1 && from > 0 && IsSentenceEnderByte(par->GetCharClass(from - 1)))
            keep = 2;
        if (keep == 0) {  // one space stays between words; after a sentence end the two kept are enough
            TSpacingContext left, right;
            GetSpacingContext(run.doc, run.pos.ParIndex, from, left, nullptr);
            GetSpacingContext(run.doc, run.pos.ParIndex, to, right, nullptr);
            const bool wordBefore = from > 0 && (left.LeftClass == scClosing || left.LeftClass == scOther);
            const bool wordAfter = right.RightClass == scOther || right.RightClass == scOpening;
            // One space stays only between two words or marks that need it; beside an opening
            // bracket on the left, for example, the run goes entirely.
            if (wordBefore && wordAfter) ++keep;
        }
    }
    if (to - from <= keep) return;
    ReplaceBytes(run, from + keep, to, {});
    // Three spaces at 5..8 with one kept: 6..8 is deleted, and position 8 becomes 6. The lower
    // bound covers a position inside the deleted part.
    if (run.pos.CharIndex > from + keep) run.pos.CharIndex = std::max(from + keep, run.pos.CharIndex - (to - from - keep));
}

// Keeps "3.14", "1,000" and "10:30" together: the sign needs a digit on both sides.
bool IsDigitSeparatorDigit(const TPar& par, int32_t at) {
    const uint8_t c = ByteAt(par, at);
    return (c == ',' || c == '.' || c == ':') && at > 0 && IsDigitByte(ByteAt(par, at - 1)) &&
           IsDigitByte(ByteAt(par, at + 1));
}

// "word(s)": a parenthesis that opens a plural or gender suffix.
bool IsParenthesizedSuffix(const TPar& par, int32_t at) {
    if (ByteAt(par, at) != '(') return false;
    int32_t i = at + 1;
    while (IsCasedChar(static_cast<char>(ByteAt(par, i)))) ++i;
    // One to three letters and then the closing parenthesis: "(s)" and "(en)" pass, "(word)" does
    // not.
    return i > at + 1 && i - at <= 4 && ByteAt(par, i) == ')';
}

// The text around offset at up to the nearest spaces: the token a spacing exception names.
std::string TokenAround(const TPar& par, int32_t at) {
    int32_t from = at, to = at;
    const int32_t last = par.GetCharCount() - 1;
    while (from > 0 && !IsSpaceByte(par.GetCharClass(from - 1)) && !IsBreakByte(par.GetCharClass(from - 1))) --from;
    while (to < last && !IsSpaceByte(par.GetCharClass(to)) && !IsBreakByte(par.GetCharClass(to))) ++to;
    std::string token;
    for (int32_t i = from; i < to; ++i) token += static_cast<char>(par.GetCharClass(i));
    return token;
}

void MissingSpacesRule(TRuleRun& run) {
    const TPar* par = run.doc.GetPar(run.pos.ParIndex);
    const int32_t at = run.pos.CharIndex - 1;  // c
    // The paragraph's last character is left out, since nothing follows it that could need a
    // space.
    if (!par || at < 0 || at >= par->GetCharCount() - 1) return;
    const uint8_t c = par->GetCharClass(at);
    // Only a separator can lack a space around it; spaces, tabs, breaks and the apostrophe are no
    // candidates.
    if (c == '\'' || !WordSeparators[c] || IsSpaceByte(c) || IsBreakByte(c) || c == 9) return;
    if (IsDigitSeparatorDigit(*par, at)) return;
    const std::string token = TokenAround(*par, at);
    // The whole token is tested, so an exception containing the separator protects it from being
    // split.
    if (run.lang.IsOtherException(token) || SpellcheckerKnows(run.lang.Language, token)) return;
    TSpacingContext before, after;
    GetSpacingContext(run.doc, run.pos.ParIndex, at, before, nullptr);
    GetSpacingContext(run.doc, run.pos.ParIndex, at + 1, after, nullptr);
    const bool wordOrClosingBefore = at > 0 && (before.LeftClass == scClosing || before.LeftClass == scOther);
    const bool needBefore = wordOrClosingBefore && (before.RightClass == scOther || before.RightClass == scOpening) &&
                            !IsParenthesizedSuffix(*par, at);
    const uint8_t next = ByteAt(*par, at + 1);
    // Another separator right after c blocks the space, so a row of marks such as "?!" stays
    // together.
    const bool needAfter = at + 1 < par->GetCharCount() - 1 && !WordSeparators[next] &&
                           (after.LeftClass == scClosing || after.LeftClass == scOther) &&
                           (after.RightClass == scOther || after.RightClass == scOpening);
    const bool opening = IsOpeningQuoteOrBracket(run.lang, c);
    const char nbsp = static_cast<char>(kNoBreakSpaceByte);
    // The insertion behind c comes first, so the offset at still fits for the one before it. "a,b"
    // with the position at 2 becomes "a, b", and the position stays before the new space.
    if (needAfter) InsertBytes(run, at + 1, std::string(1, run.lang.NonbrSpcs && opening ? nbsp : ' '));
    if (needBefore) {
        const bool listed = run.lang.SepL[c] || run.lang.SepR[c];
        InsertBytes(run, at, std::string(1, run.lang.NonbrSpcs && !listed && !opening ? nbsp : ' '));
        // The space went in before c, so the position has to follow it.
        ++run.pos.CharIndex;
    }
}

void NoBreakSpaceRule(TRuleRun& run) {
    if (!run.lang.NonbrSpcs) return;
    const TPar* par = run.doc.GetPar(run.pos.ParIndex);
    const int32_t space = run.pos.CharIndex - 1;
    if (!par || space < 0 || ByteAt(*par, space) != 32) return;
    const uint8_t before = ByteAt(*par, space - 1), after = ByteAt(*par, space + 1);
    // After an opening mark, or before a closing one, the space must not let the line break.
    bool wanted = space > 0 && IsOpeningQuoteOrBracket(run.lang, before);
    wanted = wanted || IsClosingQuoteOrBracket(run.lang, after);
    // The remaining case is a separator listed in neither SepL nor SepR that follows a word and a
    // single space; the paragraph's last character is excluded.
    if (!wanted && space + 1 < par->GetCharCount() - 1 && WordSeparators[after] && !run.lang.SepL[after] &&
        !run.lang.SepR[after] && !IsOpeningQuoteOrBracket(run.lang, after) && space > 0 && !IsSpaceByte(before) &&
        !IsSpaceByte(after) && !IsBreakByte(after)) {
        // A straight mark may be opening or closing, and only a closing one binds to the word
        // before it.
        wanted = (after != 34 && after != 39) || IsClosingQuotePosition(run, *par, space + 1);
    }
    if (wanted) ReplaceBytes(run, space, space + 1, std::string(1, static_cast<char>(kNoBreakSpaceByte)));
}

// ---- rule 8: ordinal suffixes

void OrdinalRule(TRuleRun& run) {
    TWordRec word{};
    std::string text;
    if (!WordBefore(run, word, text)) return;
    const TOrdinalSuffix suffix = run.lang.FindOrdinalSuffix(text);
    if (suffix.length == 0) return;
    // The suffix offset counts from the word's start: offset 1 and length 2 in a word at 10 give
    // 11..13. Only formatting changes, so the cached word remains valid.
    const int32_t from = word.Pos.CharIndex + suffix.offset;
    const TDocRangeRec range = Span(word.Pos.ParIndex, from, from + suffix.length);
    run.doc.ApplyCharFormat(nullptr, &range, OnlyCharProp(cpVertPos, 1), 0);
}

// ---- rule 9: typed fractions

bool OpensFraction(uint8_t c) {
    // Brackets count only in their opening form here and in their closing form in ClosesFraction,
    // while quote marks are in both lists because the same mark can do either.
    return c == 32 || c == 11 || (c >= 18 && c <= 20) || c == '(' || c == '[' || c == '{' || c == 34 || c == 39 ||
           c == 96 || c == 132 || (c >= 145 && c <= 148) || c == 171 || c == 187;
}

bool ClosesFraction(uint8_t c) {
    return c == 32 || c == 11 || (c >= 18 && c <= 20) || c == ')' || c == ']' || c == '}' || c == ',' || c == 34 ||
           c == 39 || c == 96 || c == 132 || (c >= 145 && c <= 148) || c == 171 || c == 187;
}

void FractionRule(TRuleRun& run) {
    const TPar* par = run.doc.GetPar(run.pos.ParIndex);
    const int32_t after = run.pos.CharIndex - 1;  // the typed separator
    // The shortest fraction, "1/2", takes three characters before the separator.
    if (!par || after < 3 || after >= par->GetCharCount()) return;
    // The paragraph's last character ends a fraction whatever its byte is.
    if (after != par->GetCharCount() - 1 && !ClosesFraction(par->GetCharClass(after))) return;
    int32_t i = after;
    while (i > 0 && IsDigitByte(par->GetCharClass(i - 1))) --i;
    const int32_t denominator = i;
    // For "1/2 " with the position at 4, after is 3, the denominator starts at 2, the slash is at
    // 1 and the numerator at 0. Without digits after the slash there is no fraction.
    if (denominator == after || denominator < 2 || par->GetCharClass(denominator - 1) != '/') return;
    const int32_t slash = denominator - 1;
    i = slash;
    while (i > 0 && IsDigitByte(par->GetCharClass(i - 1))) --i;
    const int32_t numerator = i;
    // What stands before the numerator must open a fraction, so the tail of a longer chain such as
    // "1/2/3" is left alone.
    if (numerator == slash || (numerator > 0 && !OpensFraction(par->GetCharClass(numerator - 1)))) return;
    // Refuses the numerator "0" alone; "10/2" goes through.
    if (slash - numerator == 1 && par->GetCharClass(numerator) == '0') return;
    std::string fraction;
    for (int32_t c = numerator; c < after; ++c) fraction += static_cast<char>(par->GetCharClass(c));
    if (run.lang.IsOtherException(fraction)) return;
    const int32_t p = run.pos.ParIndex;
    const TDocRangeRec top = Span(p, numerator, slash), bar = Span(p, slash, denominator),
                       bottom = Span(p, denominator, after);
    // Formatting moves no text, so the three ranges worked out above stay right while they are
    // applied in turn.
    run.doc.ApplyCharFormat(nullptr, &top, OnlyCharProp(cpVertPos, 1), 0);
    run.doc.ApplyCharFormat(nullptr, &bar, OnlyCharProp(cpItalic, 1), 0);
    run.doc.ApplyCharFormat(nullptr, &bottom, OnlyCharProp(cpVertPos, 2), 0);
}

// ---- rules 12 and 13 of French: ligatures and thousands

void ReplaceWord(TRuleRun& run, const TWordRec& word, const std::string& text) {
    TMemory bytes;
    bytes.AppendBuffer(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()));
    run.doc.ReplaceRange(word.Pos, DocPosAt(word.Pos.ParIndex, word.Pos.CharIndex + word.Length), bytes, 0);
    run.TextChanged();
    // "1000000" grows from 7 to 9 characters, so the position moves on by 2.
    run.pos.CharIndex += static_cast<int32_t>(text.size()) - word.Length;
}

void LigatureRule(TRuleRun& run) {
    TWordRec word{};
    std::string text;
    if (!WordBefore(run, word, text) || run.lang.IsOtherException(text)) return;
    TWordRec link{};
    run.doc.GetLinkAt(word.Pos, link);
    // Changing letters inside a link would alter its target, so words in links are skipped.
    if (link.Length > 0) return;
    const std::string changed = ApplyLigatures(run.lang, text);
    if (changed != text) ReplaceWord(run, word, changed);
}

void ThousandsRule(TRuleRun& run) {
    TWordRec word{};
    std::string text;
    // Numbers of up to four digits stay ungrouped.
    if (!WordBefore(run, word, text) || text.size() <= 4 || run.lang.IsOtherException(text)) return;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return IsDigitByte(static_cast<uint8_t>(c)); })) return;
    std::string grouped;
    for (size_t i = 0; i < text.size(); ++i) {
        // A separator goes in wherever a multiple of three digits remains: in "12345" at i = 2,
        // which gives 12 and 345.
        if (i > 0 && (text.size() - i) % 3 == 0) grouped += static_cast<char>(kNoBreakSpaceByte);
        grouped += text[i];
    }
    ReplaceWord(run, word, grouped);
}

// Spanish 1a, 2o: the letter after the number becomes the ordinal indicator.
void OrdinalVowelRule(TRuleRun& run) {
    TWordRec word{};
    std::string text;
    // Two characters at least, because the digit test below would also succeed on an empty range
    // and turn a lone "a" into an ordinal.
    if (!WordBefore(run, word, text) || text.size() < 2) return;
    const char vowel = text.back();
    if (vowel != 'a' && vowel != 'o') return;
    if (!std::all_of(text.begin(), text.end() - 1, [](char c) { return IsDigitByte(static_cast<uint8_t>(c)); })) return;
    const int32_t last = word.Pos.CharIndex + word.Length - 1;
    // One byte replaces one, so the position stays right.
    ReplaceBytes(run, last, last + 1, std::string(1, vowel == 'a' ? '\xAA' : '\xBA'));
}

// option is the rule number less 12 and indexes the language's own switches, so the same rule
// number does different work in Spanish and in French.
void LanguageRule(TRuleRun& run, int32_t option) {
    if (!run.lang.ExtraOption(option)) return;
    if (run.lang.Language == kPrimaryLangSpanish && option == 0) OrdinalVowelRule(run);
    if (run.lang.Language != kPrimaryLangFrench) return;
    if (option == 0) LigatureRule(run);
    if (option == 1) ThousandsRule(run);
}

// sentenceAfter: rule 3 once more after the set, on the text the set left.
void RunRules(TRuleRun& run, uint32_t rules, bool sentenceAfter = false) {
    const uint32_t flags = Options().misc.autocorrectFlags;
    // Set for the whole run, so comparisons and case tests follow the language of the text.
    TCompareLocaleScope locale(run.lang.ListLocale());
    auto on = [&](int rule, uint32_t gate) { return (rules >> rule & 1) && (flags & gate); };
    // Replacements come first, so the capital, quote and space rules see the text they leave.
    if (on(0, acReplaceText)) ReplaceRule(run);
    if (on(1, acTwoInitialCaps)) TwoInitialCapsRule(run);
    if (on(2, acCapsLock)) CapsLockRule(run);
    if (on(3, acSentenceCapitals)) SentenceCapitalRule(run);
    // Quotes are switched per language, not by the common option flags like the other rules around
    // it.
    if ((rules >> 4 & 1) && run.lang.AllowQuotes) QuoteRule(run);
    if (on(5, acSmartSpaces)) SpareSpacesRule(run);
    if (on(6, acSmartSpaces)) MissingSpacesRule(run);
    if (on(7, acSmartSpaces)) NoBreakSpaceRule(run);
    if (on(8, acOrdinals)) OrdinalRule(run);
    if (on(9, acFractions)) FractionRule(run);
    for (int rule = 12; rule <= 14; ++rule) {
        if (rules >> rule & 1) LanguageRule(run, rule - 12);
    }
    if (sentenceAfter && (flags & acSentenceCapitals)) SentenceCapitalRule(run);
}

// The position is where the character went in; the rules run after it, or, for a break, before it (the word it
// ends is then right before the position).
intptr_t AutoCorrectTypedRoutine(TDoc& doc, const TAutoCorrectTypedArgs& args) {
    TAutocorrectManager* manager = AutocorrectManager();
    if (!manager || !args.pos) return 0;
    const bool trigger = std::find(std::begin(kTypedTriggers), std::end(kTypedTriggers), args.ch) != std::end(kTypedTriggers);
    uint32_t rules = trigger ? kTypedRulesAtSeparator : kTypedRules;
    // Some rules are meant for the end of a paragraph only and are dropped for every character but
    // 13.
    if (args.ch != 13) rules &= ~kEnterOnlyRules;
    const bool isBreak = args.ch == 11 || args.ch == 12 || args.ch == 13 || args.ch == 15;
    TDocPosRec pos = *args.pos;
    // A character typed at 5 gives position 6, behind it; a break at 5 leaves 5, directly behind
    // the word it ends.
    if (!isBreak) ++pos.CharIndex;
    const int32_t language = doc.GetLanguageAt(pos.ParIndex, std::max(pos.CharIndex - 1, 0));
    TRuleRun run{doc, manager->GetLangOptions(language), pos, true};
    // Rule 3 itself leaves a web address alone; the part before an "@" may still become one.
    RunRules(run, rules, args.ch != '@');
    TPostActions& post = doc.GetPostActions();
    if (args.ch == 13) {
        // run.pos still lies before the break, so the caret is taken from the document and not
        // from the run.
        post.CaretPos = doc.CaretPos;
    } else {
        post.CaretPos = run.pos;
        // Undoes the exception made above for breaks: the caret belongs behind the character
        // typed.
        if (isBreak) ++post.CaretPos.CharIndex;
    }
    post.CaretPos.LineIndex = 0;
    return 0;
}

intptr_t AutoCorrectRulesRoutine(TDoc& doc, const TAutoCorrectRulesArgs& args) {
    TAutocorrectManager* manager = AutocorrectManager();
    // The number is used as a shift below, and 16 is the highest rule.
    if (!manager || !args.pos || args.rule > 16) return 0;
    const int32_t language = doc.GetLanguageAt(args.pos->ParIndex, std::max(args.pos->CharIndex - 1, 0));
    TRuleRun run{doc, manager->GetLangOptions(language), *args.pos, false};
    RunRules(run, 1u << args.rule);
    *args.pos = run.pos;
    // The moved position has also gone back through args.pos, from which the walks of the document
    // run and of AutoCorrectRange continue.
    doc.GetPostActions().CaretPos = run.pos;
    doc.GetPostActions().CaretPos.LineIndex = 0;
    return 0;
}

}  // namespace

const TAutoCorrectReport& LastAutoCorrectReport() {
    return gReport;
}

// Binds both routines to their argument types; RunAutoCorrectStep passes TAutoCorrectRulesArgs to
// RunOperation and depends on this registration.
void InstallAutoCorrectRules() {
    RegisterEditRoutine<TAutoCorrectTypedArgs, AutoCorrectTypedRoutine>();
    RegisterEditRoutine<TAutoCorrectRulesArgs, AutoCorrectRulesRoutine>();
}
