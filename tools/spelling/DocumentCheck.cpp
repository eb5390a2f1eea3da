// The interactive spellcheck: a walk over ranges of the editable text, word by word, that stops at each misspelt
// or doubled word for the dialog and replaces words as typed text linked into one undo step.
#include "tools/spelling/DocumentCheck.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "document/Doc.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditPrimitives.h"
#include "editing/OperationArgs.h"
#include "editing/OperationNames.h"
#include "editing/undo/Operation.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/CommandIds.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CodePages.h"
#include "layout/pagination/Pagination.h"
#include "tools/LanguageManager.h"
#include "tools/spelling/DocumentSpelling.h"
#include "tools/spelling/Spellchecker.h"
#include "tools/spelling/SpellcheckerDownload.h"

#include <windows.h>

namespace {


// Walks the text word by word, asks about each misspelt or doubled word and types the chosen
// replacement over it. CheckDocumentSpelling picks the ranges (selection or caret to end, then the
// rest) and feeds them to one TCheckRun, which collects the counts and the stop flag for the whole
// check. CheckRange passes each word to CheckWord, and a replacement's change in length travels
// back up so that the scan and the range's end stay on the same text. Once the flag is set, the
// later ranges, questions and closing message are skipped. Headers and footers are walked through
// the installed command service.
const char kSkippedCaution[] =
    "\r\rCaution! All text fragments with no specific language coding have been skipped over by the spellchecker.\r"
    "If you wish Velmoran to check over such uncoded fragments of text, please select them first, then apply the "
    "appropriate language coding to them.\rLaunch spellchecking again.";

// Holds the state of one check over several CheckRange calls: the totals, the stop flag and the
// languages already reported. The same object must serve the body and the headers and footers, or
// changes would no longer link into one undo step and warnings would repeat.
class TCheckRun {
public:
    TCheckRun(TDoc& doc, bool caretWordOnly) : doc_(doc), caretWordOnly_(caretWordOnly) {}

    // Checks [from, to) of the text; `to` follows the replacements made in its paragraph.
    void CheckRange(TDocPosRec from, TDocPosRec& to) {
        for (int32_t par = from.ParIndex; par <= to.ParIndex && !result.stopped; ++par) {
            int32_t c = par == from.ParIndex ? from.CharIndex : 0;
            bool havePrevious = false;
            TSpellWord previous;
            TSpellWord w;
            for (;;) {
                // The end is read again for each word, because a replacement may have changed the
                // paragraph's length or moved `to`.
                const int32_t end = par == to.ParIndex ? to.CharIndex : doc_.GetParLength(par);
                if (c >= end || !FindSpellWord(doc_, par, c, end, w)) break;
                const int32_t delta = CheckWord(w, havePrevious ? &previous : nullptr);
                if (result.stopped) return;
                if (par == to.ParIndex) to.CharIndex += delta;
                // Scanning resumes after the replacement, not inside it. When "the the" at 0
                // becomes "the", scanEnd 7 and delta -4 give 3, the end of the remaining word.
                c = w.scanEnd + delta;
                previous = w;
                previous.word.Length += delta;
                previous.scanEnd += delta;
                // A word whose replacement changed the length is not used for the next
                // doubled-word test. After "the the" becomes "the" the length above would be 3 - 4
                // = -1, so it must stay unused.
                havePrevious = delta == 0;
            }
        }
    }

    TDocumentCheckResult result;

private:
    // The change in the paragraph's length the word's replacement made.
    int32_t CheckWord(TSpellWord& w, const TSpellWord* previous) {
        // Counted before the verdict, so words without a language are included; the closing step
        // compares this total with wordsWithoutLanguage.
        ++result.words;
        TSpellchecker* s = nullptr;
        TSpellcheckDialogRequest request;
        bool autoReplace = false;
        const TSpellVerdict verdict = CheckSpellWord(doc_, w, &s, &request.suggestions, &autoReplace);
        if (verdict == svNoSpellchecker) {
            ReportMissing(w);
            return 0;
        }
        // Doubling is tested on correct words only; a misspelt word goes to the dialog as a
        // misspelling even when it is repeated.
        if (verdict == svCorrect && previous && s) return CheckDoubled(w, *previous, *s);
        // Skipped words end here too, such as those with digits or with characters the language's
        // code page cannot hold.
        if (verdict != svMisspelt || !s) return 0;
        request.spellchecker = s;
        request.language = w.language;
        request.word = WideToCodePage(w.text, s->CodePage());
        request.replacement = request.suggestions.empty() ? std::string() : request.suggestions.front();
        // An auto-replace verdict puts in the first suggestion without showing the dialog, yet it
        // counts and undoes like any other change.
        if (autoReplace) return Replace(w.word, request.replacement, *s);
        return Ask(w.word, request, *s);
    }

    // "the the": the second of two equal words with only spaces between them, unless the pair is a phrase.
    int32_t CheckDoubled(const TSpellWord& w, const TSpellWord& previous, TSpellchecker& s) {
        if (!(Options().misc.spellFlags & kReportDoubledWords)) return 0;
        const int32_t gapStart = previous.word.Pos.CharIndex + previous.word.Length;
        // The words must share a paragraph and have at least one character between them; the loop
        // below then insists that each one is a space, so "the, the" is not doubled.
        if (previous.word.Pos.ParIndex != w.word.Pos.ParIndex || gapStart >= w.word.Pos.CharIndex) return 0;
        for (int32_t c = gapStart; c < w.word.Pos.CharIndex; ++c)
            if (doc_.GetWideCharAt(w.word.Pos.ParIndex, c) != L' ') return 0;
        if (CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, w.text.c_str(), -1, previous.text.c_str(), -1) !=
            CSTR_EQUAL)
            return 0;
        const std::wstring spaces(static_cast<size_t>(w.word.Pos.CharIndex - gapStart), L' ');
        const std::string pair = WideToCodePage(previous.text + spaces + w.text, s.CodePage());
        // The dictionary may hold the pair as a phrase, in which case the repetition is intended.
        if (s.LookupWord(pair, nullptr, s.Language()) == srCorrect) return 0;
        TSpellcheckDialogRequest request;
        request.spellchecker = &s;
        request.language = w.language;
        request.word = pair;
        request.doubled = true;
        // Replacing the pair means keeping one word, spelt as the second one is.
        request.replacement = WideToCodePage(w.text, s.CodePage());
        request.suggestions = {request.replacement};
        TWordRec both = previous.word;
        // The range runs from the start of the first word to the end of the second: for "the the"
        // at 10 the second starts at 14, so 14 + 3 - 10 = 7 characters.
        both.Length = w.word.Pos.CharIndex + w.word.Length - previous.word.Pos.CharIndex;
        return Ask(both, request, s);
    }

    // Selects the word and scrolls to it before the dialog opens, so the user sees it in its
    // context. The result is the change in length, 0 when nothing was replaced.
    int32_t Ask(const TWordRec& word, TSpellcheckDialogRequest& request, TSpellchecker& s) {
        doc_.Select(word.Pos.ParIndex, word.Pos.CharIndex, word.Pos.ParIndex, word.Pos.CharIndex + word.Length);
        doc_.ScrollCaretIntoView(smPlain);
        const auto show = Answers<TSpellcheckDialogServices>().showDialog;
        request.caretWordOnly = caretWordOnly_;
        // With no dialog installed the answer counts as a stop, which leaves the first word found
        // selected.
        const int answer = show ? show(request) : saStop;
        if (answer == saStop) {
            result.stopped = true;
            result.wholeDocumentAsked = request.wholeDocumentAsked;
            return 0;
        }
        // Any answer other than stop or replace leaves the word as it is, and the walk goes on.
        if (answer != saReplace) return 0;
        return Replace(word, request.replacement, s);
    }

    int32_t Replace(const TWordRec& word, const std::string& replacement, TSpellchecker& s) {
        // Every change of one check undoes with one Undo.
        const int32_t delta =
            ReplaceWordInDocument(doc_, word, CodePageToWide(replacement, s.CodePage()), result.changes > 0);
        // Raised after the replacement, so the first change starts the undo step with no link and
        // each later one is linked to the change before it.
        ++result.changes;
        return delta;
    }

    void ReportMissing(const TSpellWord& w) {
        const int32_t language = w.language;
        // Text without a usable language is counted silently; the closing message or the language
        // question deals with it once for the whole check.
        if (language <= 0 || language == kNoLanguage) {
            ++result.wordsWithoutLanguage;
            return;
        }
        // A language enters the set before its message, so it is reported once per check even if
        // the user declines the download.
        if (!reported_.insert(language).second) return;
        // The user sees which text the message is about.
        const TWordRec& word = w.word;
        doc_.Select(word.Pos.ParIndex, word.Pos.CharIndex, word.Pos.ParIndex, word.Pos.CharIndex + word.Length);
        doc_.ScrollCaretIntoView(smPlain);
        // A download waiting to be offered is asked about instead of the plain warning; accepting it ends the check.
        if (SpellcheckerOfferPending()) {
            if (OfferSpellcheckerDownload()) {
                result.closeForInstaller = true;
                result.stopped = true;
            }
            return;
        }
        char text[256];
        std::snprintf(text, sizeof text, "No spellchecker is installed for language %s.",
                      LangManager().GetLanguageName(language).c_str());
        MsgBox(text, mkWarning, mbOK);
    }

    TDoc& doc_;
    const bool caretWordOnly_;
    std::set<int32_t> reported_;  // languages without a spellchecker, told once per check
};

// The optional messages of the check.
constexpr uint8_t kOptionalRestOfDocument = 14;
constexpr uint8_t kOptionalRestOfHeaderFooter = 29;
constexpr uint8_t kOptionalHeadersAndFooters = 30;
constexpr uint8_t kOptionalOtherHeadersAndFooters = 31;
constexpr uint8_t kOptionalCheckComplete = 48;

// Both ways return a modal result, so callers compare with mrYes whether or not the switchable
// message is installed.
int AskOptional(const std::string& text, TMsgKind kind, uint16_t buttons, uint8_t id) {
    if (const auto ask = Answers<TSpellcheckDialogServices>().optionalMessage) return ask(text, kind, buttons, id);
    return MsgBox(text, kind, buttons);
}

// Text without any language: the user names one for the selection, or else for the whole editable text, as one
// undoable language change; false when nothing was chosen.
bool AskForTheLanguage(TDoc& doc) {
    MsgBox("No specific language coding could be found for any fragment of this document.\rPlease specify which "
           "language you wish Velmoran to use.",
           mkInformation, mbOK);
    const auto choose = Answers<TSpellcheckDialogServices>().chooseLanguage;
    int32_t language = static_cast<int32_t>(GetUserDefaultLangID());
    // The chooser starts on the user's Windows language. Cancelling it, or choosing a value that
    // stands for no language, changes nothing in the document.
    if (!choose || !choose(language) || language <= 0 || language == kNoLanguage) return false;
    TCharFormatRec change;
    // Every property is first marked kUndefined, then the language alone is given a value, so the
    // record asks for no other formatting.
    for (int i = 0; i < kCharPropCount; ++i) change[i] = kUndefined;
    change[cpLanguage] = language;
    doc.UndoHistory().SetNameOverride(onChangeLanguage);
    if (doc.HasSelection() && doc.Selection) {
        RunOperation(doc, TFontFormatArgs{.ranges = doc.Selection, .format = &change});
        return true;
    }
    const TDocPosRec caret = doc.CaretPos;
    TDocRangeRec text{};
    doc.GetEditableTextRange(text);
    TCompoundFragment whole;
    whole.SetSingleRange(text.StartPos.ParIndex, text.StartPos.CharIndex, text.EndPos.ParIndex, text.EndPos.CharIndex);
    RunOperation(doc, TFontFormatArgs{.ranges = &whole, .format = &change});
    // The caret goes back to where it stood, because the check that follows starts from it.
    doc.SetCaretPos(caret, cpfClearSelection);
    return true;
}

// After the body (or one header or footer) the other headers and footers, when the user wants them: every
// header from the first section's on, then every footer, each edited in place in turn as "Show Next" finds it.
void CheckHeadersAndFooters(TDoc& doc, TCheckRun& run) {
    const auto runCommand = Answers<TDocumentCheckServices>().runCommand;
    if (!runCommand || doc.StoryParCounts[stHeadersFooters] <= 0) return;
    // The header or footer being edited has been checked already; it is remembered so that the
    // walk passes over it. Null means the check began in the body.
    TField* const started = doc.EditedHeaderFooter;
    const bool fromBody = started == nullptr;
    const char* question = fromBody ? "Velmoran has finished checking the body of this document. Would you like to "
                                      "spellcheck its headers and footers now?"
                                    : "Velmoran has finished checking the active header/footer. Would you like to "
                                      "spellcheck the other headers/footers of this document now?";
    if (AskOptional(question, mkConfirmation, mbYes | mbNo,
                    fromBody ? kOptionalHeadersAndFooters : kOptionalOtherHeadersAndFooters) != mrYes)
        return;
    const TDocPosRec caret = doc.CaretPos;
    std::set<TField*> seen;  // a walk that comes back to one it checked ends there
    for (const bool footers : {false, true}) {
        // The first section's header is the one edited when the mode starts at the document's start.
        if (doc.EditedHeaderFooter) runCommand(kCmdHeaderAndFooter);
        // The header and footer command switches the mode on or off, so the mode is left first,
        // the caret put at the document's start, and the mode entered again there. Without leaving
        // it, the next command would close it instead.
        doc.SetCaretPos(TDocPosRec{0, 0, -1, kLineToLookUp}, cpfClearSelection);
        runCommand(kCmdHeaderAndFooter);
        if (footers) runCommand(kCmdSwitchBetweenHeaderAndFooter);
        while (TField* edited = doc.EditedHeaderFooter) {
            // `seen` spans both passes, so a footer pass that lands on something the header pass
            // visited ends there too.
            if (!seen.insert(edited).second) break;
            if (edited != started) {
                TDocRangeRec story{};
                doc.GetEditableTextRange(story);
                run.CheckRange(story.StartPos, story.EndPos);
                if (run.result.stopped) return;  // the user stays where the check stopped
            }
            runCommand(kCmdShowNext);
            // When "Show Next" stays on the same one there is no further one to visit.
            if (doc.EditedHeaderFooter == edited) break;
        }
    }
    // A walk from the body closes the mode and puts the caret back. One that began in a header or
    // footer ends where the last command left it.
    if (fromBody) {
        if (doc.EditedHeaderFooter) runCommand(kCmdHeaderAndFooter);
        doc.SetCaretPos(caret, cpfClearSelection);
    }
}

}  // namespace

int32_t ReplaceWordInDocument(TDoc& doc, const TWordRec& word, const std::wstring& text, bool linkToPrevious) {
    // The typed text replaces the selection, so the word must be selected before the operation
    // runs.
    doc.Select(word.Pos.ParIndex, word.Pos.CharIndex, word.Pos.ParIndex, word.Pos.CharIndex + word.Length);
    TMemory buffer;
    buffer.AppendWideString(text);
    RunOperation(doc, TTypeTextArgs{.text = &buffer, .flags = ifUnicode});
    // The link goes on the newest operation, which is why it is set after the typing has run.
    if (linkToPrevious)
        if (TOperation* op = doc.UndoHistory().Newest()) op->Flags |= ofLinked;
    // Counted in wide characters: "alot" replaced by "a lot" gives 5 - 4 = 1.
    return static_cast<int32_t>(text.size()) - word.Length;
}

TDocumentCheckResult CheckDocumentSpelling(TDoc& doc, bool fromSpellingMenu) {
    TCheckRun run(doc, fromSpellingMenu);
    TDocRangeRec text{};
    doc.GetEditableTextRange(text);
    const TDocPosRec caret = doc.CaretPos;
    if (doc.HasSelection() && doc.Selection) {
        // The selection's ranges in document order.
        std::vector<TDocRangeRec> ranges;
        // The ranges are copied because each word shown or replaced changes the document's own
        // selection during the check.
        for (int i = 0; i < doc.Selection->GetCount(); ++i) ranges.push_back(*doc.Selection->GetRange(i));
        std::sort(ranges.begin(), ranges.end(), [](const TDocRangeRec& a, const TDocRangeRec& b) {
            return CompareDocPos(a.StartPos, b.StartPos) < 0;
        });
        TDocPosRec end = ranges.back().EndPos;
        for (TDocRangeRec& r : ranges) {
            run.CheckRange(r.StartPos, r.EndPos);
            if (run.result.stopped) break;
        }
        if (!run.result.stopped) {
            // Read again after the loop, since CheckRange has moved the end by the replacements
            // made in its paragraph.
            end = ranges.back().EndPos;
            const bool inHeader = doc.EditedHeaderFooter != nullptr;
            const char* question =
                inHeader ? "Velmoran has finished checking the current selection. Would you like to spellcheck the "
                           "remainder of this header/footer?"
                         : "Velmoran has finished checking the current selection. Would you like to spellcheck the "
                           "remainder of this document?";
            // Something is left when text lies after the last range or before the first one; a
            // selection of the whole text brings no question.
            const bool restLeft = CompareDocPos(end, text.EndPos) < 0 || CompareDocPos(text.StartPos, ranges.front().StartPos) < 0;
            if (restLeft && AskOptional(question, mkConfirmation, mbYes | mbNo,
                                        inHeader ? kOptionalRestOfHeaderFooter : kOptionalRestOfDocument) == mrYes) {
                TDocPosRec stop = text.EndPos;
                // The remainder is taken as from the selection's end to the text's end, then from
                // the text's start up to the selection.
                run.CheckRange(end, stop);
                TDocPosRec first = ranges.front().StartPos;
                if (!run.result.stopped) run.CheckRange(text.StartPos, first);
            }
        }
    } else {
        TDocPosRec stop = text.EndPos;
        run.CheckRange(caret, stop);
        // CheckRange moves this copy along with replacements before it in the same paragraph. A
        // caret at 10 after "alot" became "a lot" ends at 11, beside the same text.
        TDocPosRec back = caret;
        if (!run.result.stopped) run.CheckRange(text.StartPos, back);
        // After a stop the caret is left alone, so the word the user stopped at stays selected.
        if (!run.result.stopped) doc.SetCaretPos(back, cpfClearSelection);
    }
    if (!run.result.stopped && !fromSpellingMenu) CheckHeadersAndFooters(doc, run);
    if (!run.result.stopped) {
        // Nothing had a language: once one is named the check starts again.
        if (run.result.words > 0 && run.result.wordsWithoutLanguage == run.result.words && !fromSpellingMenu) {
            // Once only: a language that still leaves the text without one must not ask again and again.
            static bool asking = false;
            // The second condition changes the document as it asks. While the repeated check below
            // runs, `asking` is set, so a text still without a language returns here instead of
            // asking again.
            if (asking || !AskForTheLanguage(doc)) return run.result;
            asking = true;
            // The language change has been made by now, so this starts a fresh run with new
            // counts, and its result stands for the whole check.
            const TDocumentCheckResult again = CheckDocumentSpelling(doc, false);
            asking = false;
            return again;
        }
        char message[640];
        std::snprintf(message, sizeof message, "Spellchecking complete.\r%d change(s) made.%s", run.result.changes,
                      run.result.wordsWithoutLanguage > 0 ? kSkippedCaution : "");
        // Reached when the check ran to its end without a stop, even with no changes made; the
        // caution is added if some words had no language.
        AskOptional(message, mkInformation, mbOK, kOptionalCheckComplete);
    }
    return run.result;
}
