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
#include "foundation/settings/Options.h"
#include "foundation/strings/CodePages.h"
#include "layout/paint/Painting.h"
#include "layout/pagination/Pagination.h"
#include "tools/LanguageManager.h"
#include "tools/spelling/PhraseCheck.h"
#include "tools/spelling/RadedEzav.h"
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

bool HasDigit(const std::wstring& text) {
    return std::any_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

void RepaintWord(TDoc& doc, const TWordRec& word) {
    TDocRangeRec range{};
    SetDocPos(word.Pos.ParIndex, word.Pos.CharIndex, range.StartPos);
    SetDocPos(word.Pos.ParIndex, word.Pos.CharIndex + word.Length, range.EndPos);
    doc.RepaintRanges(&range, nullptr);
}

// The word at the caret, or the one the caret has just ended (it stands after the word's last character).
TSpellWord SpellWordAtCaret(TDoc& doc) {
    TSpellWord w;
    const TDocPosRec caret = doc.CaretPos;
    if (FindWordAt(doc, caret, w) || caret.CharIndex <= 0) return w;
    TDocPosRec before{};
    SetDocPos(caret.ParIndex, caret.CharIndex - 1, before);
    FindWordAt(doc, before, w);
    return w;
}

// The word at the caret becomes the pending one.
void MakeCaretWordPending(TDoc& doc, bool repaint) {
    TDocSpellState& state = DocSpellState(doc);
    const TSpellWord w = SpellWordAtCaret(doc);
    state.TypingPending = w.word.Length > 0 && !w.address;
    state.TypingWord = w.word;
    // Its old mark goes while it is being typed.
    if (repaint && state.TypingPending) RepaintWord(doc, w.word);
    state.CaretCheckTime = TickCount();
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
        // Separators start no word: only the engine's words are looked at closely.
        TWordRec engine{};
        doc.GetWordAt(at, engine);
        if (engine.Length <= 0 || engine.Pos.CharIndex + engine.Length <= c) continue;
        if (!FindWordAt(doc, at, out) || out.word.Pos.CharIndex + out.word.Length <= c) continue;
        if (out.address) {
            c = out.scanEnd - 1;
            continue;
        }
        return true;
    }
    return false;
}

TSpellVerdict CheckSpellWord(TDoc& doc, const TSpellWord& w, TSpellchecker** used, std::vector<std::string>* suggestions,
                             bool* autoReplace) {
    if (used) *used = nullptr;
    if (autoReplace) *autoReplace = false;
    if (suggestions) suggestions->clear();
    if (w.address || HasDigit(w.text)) return svSkipped;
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
    // Part of a phrase the dictionaries hold ("ad hoc"), or an English ending in parentheses ("book(s)").
    if (CheckWordInContext(doc, w, *s, suggestions) == srCorrect) {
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

int32_t CountMisspellingsWith(TDoc& doc, TSpellchecker& s, int32_t parIndex, int32_t start, int32_t& end) {
    if (parIndex < 0 || parIndex >= doc.GetParCount()) return 0;
    const int32_t length = doc.GetParLength(parIndex);
    end = std::min(end, length);
    int32_t found = 0;
    TSpellWord w;
    for (int32_t c = start; c < end && FindSpellWord(doc, parIndex, c, end, w); c = w.scanEnd) {
        end = std::max(end, std::min(w.scanEnd, length));
        // Text not to be proofed counts for no language.
        if (w.address || w.text.empty() || HasDigit(w.text) || w.language == kNoLanguage) continue;
        const std::string bytes = WideToCodePage(w.text, s.CodePage());
        if (CodePageToWide(bytes, s.CodePage()) != w.text || s.CheckWord(bytes, true, nullptr) != srCorrect) ++found;
    }
    return found;
}

void RestartDocumentSpellCheck(TDoc& doc) {
    if (doc.GetStateFlag(sfNoSpellRestart)) return;
    TDocSpellState& state = DocSpellState(doc);
    if (state.State == scsNotStarted) state.MarksNeedRepaint = true;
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

void RefreshSpellMarks(TDoc& doc) {
    TDocSpellState& state = DocSpellState(doc);
    if (state.State == scsNotStarted) return;
    state.MarksNeedRepaint = false;
    RepaintDoc(doc);
}

void DocCheckWordAtCaret(TDoc& doc, bool repaint) {
    if (!(Options().spellViewFlags & svCheckWhileTyping)) return;
    MakeCaretWordPending(doc, repaint);
}

void CheckWhileTyping(TDoc& doc, bool afterSeparator) {
    TDocSpellState& state = DocSpellState(doc);
    state.TypingTime = TickCount();
    if (!afterSeparator) {
        MakeCaretWordPending(doc, false);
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
    LearnTypedWord(doc, word);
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
    LearnTypedWord(doc, word);
    if (state.State != scsChecking) RestartDocumentSpellCheck(doc);
}

}  // namespace

void CheckTypedWord(TDoc& doc) { CheckPendingWord(doc, false); }

void CheckPendingWordNow(TDoc& doc) { CheckPendingWord(doc, true); }

bool SelectNextMisspelling(TDoc& doc) {
    TDocRangeRec text{};
    doc.GetEditableTextRange(text);
    // After the selection: a misspelling selected last time is passed over.
    TDocPosRec caret = doc.CaretPos;
    if (doc.HasSelection() && doc.Selection)
        for (int i = 0; i < doc.Selection->GetCount(); ++i)
            if (CompareDocPos(doc.Selection->GetRange(i)->EndPos, caret) > 0) caret = doc.Selection->GetRange(i)->EndPos;
    // From the caret to the end, then from the start up to the caret.
    const auto search = [&](TDocPosRec from, TDocPosRec to) {
        for (int32_t par = from.ParIndex; par <= to.ParIndex; ++par) {
            const int32_t end = par == to.ParIndex ? to.CharIndex : doc.GetParLength(par);
            TSpellWord w;
            for (int32_t c = par == from.ParIndex ? from.CharIndex : 0; c < end && FindSpellWord(doc, par, c, end, w);
                 c = w.scanEnd) {
                if (w.word.Pos.CharIndex < (par == from.ParIndex ? from.CharIndex : 0)) continue;
                if (CheckSpellWord(doc, w, nullptr, nullptr) != svMisspelt) continue;
                doc.Select(par, w.word.Pos.CharIndex, par, w.word.Pos.CharIndex + w.word.Length);
                doc.ScrollCaretIntoView(smPlain);
                return true;
            }
        }
        return false;
    };
    return search(caret, text.EndPos) || search(text.StartPos, caret);
}

namespace {
int gBackgroundDepth = 0;
struct TBackgroundScope {
    TBackgroundScope() { ++gBackgroundDepth; }
    ~TBackgroundScope() { --gBackgroundDepth; }
};
}  // namespace

bool BackgroundPassRunning() { return gBackgroundDepth > 0; }

bool SpellcheckBackgroundStep(TDoc& doc, uint32_t budgetMs) {
    TDocSpellState& state = DocSpellState(doc);
    if (state.State != scsChecking) return false;
    TBackgroundScope running;
    TDocRangeRec text{};
    doc.GetEditableTextRange(text);
    const int32_t last = text.EndPos.ParIndex;
    if (state.CurrentPar < text.StartPos.ParIndex) state.CurrentPar = text.StartPos.ParIndex;
    // The system tick moves in steps of about 16 ms, too coarse for a budget of a few milliseconds.
    const auto begin = std::chrono::steady_clock::now();
    const auto budget = std::chrono::milliseconds(budgetMs);
    constexpr int32_t kSliceChars = 32;
    bool moved = false;  // every slice checks one piece at least, so a spent budget never stalls the pass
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
        if (moved && std::chrono::steady_clock::now() - begin >= budget) return true;
        const int32_t from = state.CurrentOffset, to = std::min(length, from + kSliceChars);
        CheckParagraphSpan(doc, state.CurrentPar, from, to);
        moved = true;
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
