// Spelling in a document's text: words taken as the spellchecker sees them, marks of checked spans, the word
// being typed and the background pass.
#include "tools/spelling/DocumentSpelling.h"

#include <algorithm>
#include <chrono>
#include <cwchar>
#include <memory>
#include <unordered_map>

#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/services/DocWatcher.h"
#include "foundation/Watchers.h"
#include "foundation/program/TickClock.h"
#include "foundation/strings/CodePages.h"
#include "tools/LanguageManager.h"
#include "tools/spelling/SpellcheckManager.h"
#include "tools/spelling/Spellchecker.h"

namespace {

std::unordered_map<const TDoc*, TDocSpellState>& States() {
    static std::unordered_map<const TDoc*, TDocSpellState> states;
    return states;
}

class TClosingWatcher : public TDocWatcher {
public:
    void Closing(TDoc& doc, bool) override { States().erase(&doc); }
};
std::unique_ptr<TWatching<TDocWatcher>> gClosingWatch;
TClosingWatcher gClosingWatcher;

// Quotation marks, hyphens and full stops at a word's edges are punctuation around it, not part of it.
bool IsEdgePunctuation(wchar_t c) {
    return c == L'-' || c == L'.' || (c != 0 && std::wcschr(L"\"'`\u201E\u2018\u2019\u201C\u201D\u00AB\u00BB", c));
}

bool HasDigit(const std::wstring& text) {
    return std::any_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

void RepaintWord(TDoc& doc, const TWordRec& word) {
    TDocRangeRec range{};
    SetDocPos(word.Pos.ParIndex, word.Pos.CharIndex, range.StartPos);
    SetDocPos(word.Pos.ParIndex, word.Pos.CharIndex + word.Length, range.EndPos);
    doc.RepaintRanges(&range, nullptr);
}

// The word the caret is in or just after (the character typed last ends it).
TWordRec WordBeforeCaret(TDoc& doc) {
    TWordRec word{};
    const TDocPosRec caret = doc.CaretPos;
    if (caret.CharIndex <= 0) return word;
    TDocPosRec at{};
    SetDocPos(caret.ParIndex, caret.CharIndex - 1, at);
    doc.GetWordAt(at, word);
    return word;
}

}  // namespace

TDocSpellState& DocSpellState(TDoc& doc) {
    TDocSpellState& state = States()[&doc];
    if (state.DocSerial != doc.SerialNumber) {
        state = TDocSpellState{};
        state.DocSerial = doc.SerialNumber;
    }
    return state;
}

const TDocSpellState* FindDocSpellState(const TDoc& doc) {
    const auto found = States().find(&doc);
    return found != States().end() && found->second.DocSerial == doc.SerialNumber ? &found->second : nullptr;
}

void WatchClosingDocuments(bool on) {
    if (on && !gClosingWatch) gClosingWatch = std::make_unique<TWatching<TDocWatcher>>(gClosingWatcher);
    if (!on) gClosingWatch.reset();
}

bool FindSpellWord(TDoc& doc, int32_t parIndex, int32_t charIndex, int32_t limit, TSpellWord& out) {
    const int32_t count = doc.GetParLength(parIndex);
    limit = std::min(limit, count);
    for (int32_t c = std::max(charIndex, 0); c < limit; ++c) {
        TDocPosRec at{};
        SetDocPos(parIndex, c, at);
        TWordRec word{};
        doc.GetWordAt(at, word);
        if (word.Length <= 0 || word.Pos.CharIndex + word.Length <= c) continue;
        out.word = word;
        out.scanEnd = word.Pos.CharIndex + word.Length;
        doc.GetTextW(word, tfPlain, out.text);
        // Strip the punctuation at the edges; the text keeps one unit per character.
        while (!out.text.empty() && IsEdgePunctuation(out.text.front())) {
            out.text.erase(0, 1);
            ++out.word.Pos.CharIndex;
            --out.word.Length;
        }
        while (!out.text.empty() && IsEdgePunctuation(out.text.back())) {
            out.text.pop_back();
            --out.word.Length;
        }
        if (out.text.empty() || static_cast<int32_t>(out.text.size()) != out.word.Length) {
            c = out.scanEnd - 1;
            continue;
        }
        out.language = doc.GetLanguageAt(parIndex, out.word.Pos.CharIndex + 1);
        return true;
    }
    return false;
}

TSpellVerdict CheckSpellWord(TDoc& doc, const TSpellWord& w, TSpellchecker** used, std::vector<std::string>* suggestions,
                             bool* autoReplace) {
    if (used) *used = nullptr;
    if (autoReplace) *autoReplace = false;
    if (suggestions) suggestions->clear();
    if (HasDigit(w.text)) return svSkipped;
    if (w.language == kNoLanguage || w.language <= 0) return svNoSpellchecker;
    TSpellchecker* s = SpellcheckManager().GetSpellchecker(static_cast<LCID32>(w.language), true);
    if (!s) return svNoSpellchecker;
    if (used) *used = s;
    // A word the language's code page cannot hold is no word of that language.
    const std::string bytes = WideToCodePage(w.text, s->CodePage());
    if (CodePageToWide(bytes, s->CodePage()) != w.text) return svSkipped;
    const TSpellResult result = s->CheckWord(bytes, true, suggestions);
    if (result == srCorrect) return svCorrect;
    if (result == srAutoReplace) {
        if (autoReplace) *autoReplace = true;
        return svMisspelt;
    }
    // An abbreviation keeps the full stop the engine's word left out: "etc." is correct, "etc" is not.
    const int32_t after = w.word.Pos.CharIndex + w.word.Length;
    if (doc.GetWideCharAt(w.word.Pos.ParIndex, after) == L'.' && s->CheckWord(bytes + ".", true, nullptr) == srCorrect) {
        if (suggestions) suggestions->clear();
        return svCorrect;
    }
    return svMisspelt;
}

bool IsTypingWord(const TDoc& doc, const TWordRec& word) {
    const TDocSpellState* found = FindDocSpellState(doc);
    if (!found) return false;
    const TDocSpellState& state = *found;
    if (!state.TypingPending || word.Pos.ParIndex != state.TypingWord.Pos.ParIndex) return false;
    const int32_t start = state.TypingWord.Pos.CharIndex;
    return word.Pos.CharIndex <= start && start <= word.Pos.CharIndex + word.Length;
}

int32_t CheckParagraphSpan(TDoc& doc, int32_t parIndex, int32_t start, int32_t end) {
    if (parIndex < 0 || parIndex >= doc.GetParCount()) return 0;
    TPar& par = *doc.GetPar(parIndex);
    par.ResetSpellCache();
    end = std::min(end, par.GetCharCount());
    int32_t found = 0;
    TSpellWord w;
    for (int32_t c = start; c < end && FindSpellWord(doc, parIndex, c, end, w); c = w.scanEnd) {
        if (IsTypingWord(doc, w.word)) continue;
        const int32_t from = w.word.Pos.CharIndex, to = from + w.word.Length;
        switch (CheckSpellWord(doc, w, nullptr, nullptr)) {
            case svMisspelt:
                par.AddSpellMark(from, to, kMisspellingMarkKind);
                ++found;
                break;
            case svNoSpellchecker: par.AddSpellMark(from, to, kSpellMarkSpecialKind); break;
            default: break;
        }
        end = std::max(end, std::min(w.scanEnd, par.GetCharCount()));
    }
    par.MarkSpellChecked(start, end);
    return found;
}

void RestartDocumentSpellCheck(TDoc& doc) {
    if (doc.GetStateFlag(sfNoSpellRestart)) return;
    TDocSpellState& state = DocSpellState(doc);
    state.State = scsChecking;
    state.MisspellingsFound = state.NoLanguageFound = false;
    state.CurrentPar = 0;
    if (doc.EditedHeaderFooter) {
        TDocRangeRec story{};
        doc.GetEditedHeaderFooterRange(story);
        state.CurrentPar = story.StartPos.ParIndex;
    }
    state.CurrentOffset = 0;
    // The word being typed stays pending: the edit that restarts the pass may be the keystroke that grows it, and
    // the line is painted before the keystroke's end marks the word again.
}

void CheckWhileTyping(TDoc& doc, bool afterSeparator) {
    TDocSpellState& state = DocSpellState(doc);
    state.TypingTime = TickCount();
    if (!afterSeparator) {
        const TWordRec word = WordBeforeCaret(doc);
        state.TypingPending = word.Length > 0;
        state.TypingWord = word;
        return;
    }
    // The separator ends the word before it.
    state.TypingPending = false;
    TDocPosRec caret = doc.CaretPos;
    if (caret.CharIndex < 2) return;
    TDocPosRec at{};
    SetDocPos(caret.ParIndex, caret.CharIndex - 2, at);
    TWordRec word{};
    doc.GetWordAt(at, word);
    if (word.Length <= 0) return;
    CheckParagraphSpan(doc, word.Pos.ParIndex, word.Pos.CharIndex, word.Pos.CharIndex + word.Length);
    RepaintWord(doc, word);
}

namespace {

void CheckPendingWord(TDoc& doc, bool evenWithCaretInside) {
    TDocSpellState& state = DocSpellState(doc);
    if (!state.TypingPending) return;
    const int32_t par = state.TypingWord.Pos.ParIndex;
    if (par < 0 || par >= doc.GetParCount()) {
        state.TypingPending = false;
        return;
    }
    // The word as it stands now, grown by what was typed since it became pending.
    TWordRec word{};
    doc.GetWordAt(state.TypingWord.Pos, word);
    if (word.Length <= 0) word = state.TypingWord;
    const TDocPosRec caret = doc.CaretPos;
    if (!evenWithCaretInside && caret.ParIndex == par && caret.CharIndex >= word.Pos.CharIndex &&
        caret.CharIndex <= word.Pos.CharIndex + word.Length)
        return;
    state.TypingPending = false;
    {
        TStateFlagScope checking(doc, sfSpellChecking, true);
        CheckParagraphSpan(doc, par, word.Pos.CharIndex, word.Pos.CharIndex + word.Length);
    }
    RepaintWord(doc, word);
    if (state.State != scsChecking) RestartDocumentSpellCheck(doc);
}

}  // namespace

void CheckTypedWord(TDoc& doc) { CheckPendingWord(doc, false); }

void CheckPendingWordNow(TDoc& doc) { CheckPendingWord(doc, true); }

bool SpellcheckBackgroundStep(TDoc& doc, uint32_t budgetMs) {
    TDocSpellState& state = DocSpellState(doc);
    if (state.State != scsChecking) return false;
    TDocRangeRec text{};
    doc.GetEditableTextRange(text);
    const int32_t last = text.EndPos.ParIndex;
    if (state.CurrentPar < text.StartPos.ParIndex) state.CurrentPar = text.StartPos.ParIndex;
    // The system tick moves in steps of about 16 ms, too coarse for a budget of a few milliseconds.
    const auto begin = std::chrono::steady_clock::now();
    const auto budget = std::chrono::milliseconds(budgetMs);
    constexpr int32_t kSliceChars = 32;
    while (state.CurrentPar <= last) {
        TPar& par = *doc.GetPar(state.CurrentPar);
        const int32_t length = par.GetCharCount();
        const bool typingHere = state.TypingPending && state.TypingWord.Pos.ParIndex == state.CurrentPar;
        if (state.CurrentOffset == 0 && !typingHere && par.IsSpellCheckedRange(0, length)) {
            // Already checked: its findings count without looking at its words.
            state.MisspellingsFound |= (par.SpellMarkCount & kSpellMarkHasOther) != 0;
            state.NoLanguageFound |= (par.SpellMarkCount & kSpellMarkHasSpecial) != 0;
            ++state.CurrentPar;
            continue;
        }
        if (std::chrono::steady_clock::now() - begin >= budget) return true;
        const int32_t from = state.CurrentOffset, to = std::min(length, from + kSliceChars);
        CheckParagraphSpan(doc, state.CurrentPar, from, to);
        // A word cut at the slice's end is checked whole now and again, unchanged, by the next slice.
        state.CurrentOffset = to;
        if (state.CurrentOffset >= length) {
            if (typingHere) par.CheckedStart = par.CheckedEnd = 0;  // the typed word is checked when left
            state.MisspellingsFound |= (par.SpellMarkCount & kSpellMarkHasOther) != 0;
            state.NoLanguageFound |= (par.SpellMarkCount & kSpellMarkHasSpecial) != 0;
            state.CurrentOffset = 0;
            ++state.CurrentPar;
        }
    }
    if (state.TypingPending) return true;
    state.State = state.MisspellingsFound ? scsMisspellings : state.NoLanguageFound ? scsNoLanguage : scsNoMisspellings;
    Tell(&TDocWatcher::StatusChanged);
    return false;
}
