// The word at the caret: found as every check finds its words, checked with the suggestions the spelling menu
// offers, and tested for a doubled word ("the the") unless the pair is a dictionary phrase.
#include "tools/spelling/CaretWord.h"

#include <windows.h>

#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "foundation/Constants.h"
#include "foundation/interaction/UserActivity.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CodePages.h"
#include "tools/spelling/DocumentSpelling.h"
#include "tools/spelling/SpellcheckManager.h"
#include "tools/spelling/Spellchecker.h"

namespace {


// Examines the word at the caret and keeps the outcome in one static record, whichever document it
// came from. CheckWordAtCaret empties the record, finds a word, has CheckSpellWord judge it and
// lets CheckDoubled turn a correct word into a doubled one. CaretWord returns a reference to the
// same record, so the next examination changes what earlier callers still hold.
// IsWordAtCaretMisspelt reaches its answer with a local word and leaves the record alone.
TCaretWord& Current() {
    static TCaretWord word;
    return word;
}

bool IsSeparatorAt(TDoc& doc, int32_t par, int32_t c) {
    return WordSeparators[doc.GetPar(par)->GetCharClass(c)] != 0;
}

// "the the": the word before the caret word, separated from it by spaces only.
void CheckDoubled(TDoc& doc, TCaretWord& out) {
    const TWordRec& word = out.word.word;
    const int32_t par = word.Pos.ParIndex;
    int32_t c = word.Pos.CharIndex;
    while (c > 0 && doc.GetWideCharAt(par, c - 1) == L' ') --c;
    // In "the the" the caret word starts at 4 and c stops at 3, the end of the first word. An
    // unmoved c means no space lies between, and 0 means nothing but spaces comes before.
    if (c == word.Pos.CharIndex || c == 0) return;
    TDocPosRec at{};
    SetDocPos(par, c - 1, at);
    TSpellWord previous;
    if (!FindWordAt(doc, at, previous) || previous.address) return;
    // The earlier word must end exactly where the spaces begin, in the same paragraph; otherwise
    // something else stands between the two.
    if (previous.word.Pos.ParIndex != par || previous.word.Pos.CharIndex + previous.word.Length != c) return;
    if (!previous.text.empty() && previous.text[0] >= L'0' && previous.text[0] <= L'9') return;
    if (CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, previous.text.c_str(), -1, out.word.text.c_str(), -1) !=
        CSTR_EQUAL)
        return;
    const std::wstring pair = previous.text + std::wstring(static_cast<size_t>(word.Pos.CharIndex - c), L' ') +
                              out.word.text;
    TSpellchecker& s = *out.spellchecker;
    // The pair is looked up with its exact number of spaces, and a dictionary entry for it leaves
    // the verdict correct.
    if (s.LookupWord(WideToCodePage(pair, s.CodePage()), nullptr, s.Language()) == srCorrect) return;
    out.doubledText = pair;
    out.misspelt = out.doubled = true;
}

}  // namespace

const TCaretWord& CaretWord() { return Current(); }

void ForgetCaretWord() { Current() = TCaretWord{}; }

const TCaretWord& CheckWordAtCaret(TDoc& doc, bool withSuggestions) {
    TCaretWord& out = Current();
    out = TCaretWord{};
    const TDocPosRec caret = doc.CaretPos;
    if (caret.ParIndex < 0 || caret.ParIndex >= doc.GetParCount()) return out;
    if (!FindWordAt(doc, caret, out.word)) {
        // A caret just after a word and its comma finds that word.
        int32_t c = caret.CharIndex;
        while (c > 0 && IsSeparatorAt(doc, caret.ParIndex, c - 1)) --c;
        TDocPosRec at{};
        SetDocPos(caret.ParIndex, c - 1, at);
        if (c == caret.CharIndex || c == 0 || !FindWordAt(doc, at, out.word)) {
            // A failed search must not leave a partly filled word behind, since length 0 tells
            // callers there is none.
            out.word = TSpellWord{};
            MarkUserActivity();
            return out;
        }
    }
    if (out.word.address) {
        MarkUserActivity();
        return out;
    }
    // The restart has to come first: RefreshSpellMarks returns at once while the state is
    // scsNotStarted.
    if (DocSpellState(doc).State == scsNotStarted) {
        RestartDocumentSpellCheck(doc);
        RefreshSpellMarks(doc);
    }
    TSpellchecker* s = nullptr;
    const TSpellVerdict verdict = CheckSpellWord(doc, out.word, &s, withSuggestions ? &out.suggestions : nullptr);
    out.spellchecker = s;
    out.noSpellchecker = verdict == svNoSpellchecker;
    out.misspelt = verdict == svMisspelt;
    if (verdict == svCorrect && s && (Options().misc.spellFlags & kReportDoubledWords)) CheckDoubled(doc, out);
    MarkUserActivity();
    return out;
}

bool IsWordAtCaretMisspelt(TDoc& doc) {
    const TDocPosRec caret = doc.CaretPos;
    if (caret.ParIndex < 0 || caret.ParIndex >= doc.GetParCount()) return false;
    TSpellWord w;
    if (!FindWordAt(doc, caret, w) || w.address) return false;
    return CheckSpellWord(doc, w, nullptr, nullptr) == svMisspelt;
}
