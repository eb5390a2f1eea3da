// Spelling in the running program: the command, the dialog and the background slice.
#include "app/SpellingSeams.h"

#include "app/DocDispatcher.h"
#include "app/IdleWork.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/SpellcheckForm.h"
#include "dialogs/StrLstEditForm.h"
#include "document/Doc.h"
#include "foundation/CommandIds.h"
#include "foundation/program/TickClock.h"
#include "foundation/runtime/Heap.h"
#include "foundation/settings/Options.h"
#include "framework/msgbox/MessageBox.h"
#include "foundation/strings/CodePages.h"
#include "tools/spelling/CaretWord.h"
#include "tools/spelling/DocumentCheck.h"
#include "tools/spelling/DocumentSpelling.h"
#include "tools/spelling/Spellchecker.h"
#include "tools/spelling/UserDictionaries.h"

namespace {

constexpr uint32_t kSliceBudgetMs = 9;
constexpr uint32_t kTypedWordWaitMs = 5000;  // a word typed and left alone this long is checked in place

int gBoxesUp = 0;

void BoxShowing(bool up) { gBoxesUp += up ? 1 : (gBoxesUp > 0 ? -1 : 0); }

void RunSpellcheckCommand(int32_t) {
    if (TDoc* doc = ActiveDoc()) CheckDocumentSpelling(*doc);
}

// Ignore All and Add to Dictionary act on the word at the caret; every check is then stale.
void AcceptCaretWord(bool inDictionary) {
    TDoc* doc = ActiveDoc();
    if (!doc) return;
    const TCaretWord& w = CheckWordAtCaret(*doc, false);
    if (!w.spellchecker || !w.misspelt) return;
    const std::string word = WideToCodePage(w.doubled ? w.doubledText : w.word.text, w.spellchecker->CodePage());
    if (inDictionary) w.spellchecker->AddUserWord(word, w.spellchecker->LastUserDictionary());
    else w.spellchecker->AddToIgnoreList(word);
    RestartDocumentSpellCheck(*doc);
    RefreshSpellMarks(*doc);
}
void RunIgnoreAllCommand(int32_t) { AcceptCaretWord(false); }
void RunShowNextMisspellingCommand(int32_t) {
    if (TDoc* doc = ActiveDoc()) SelectNextMisspelling(*doc);
}
// "the  the" becomes "the": the first word and the spaces after it go.
void RunDeleteDoubledWordCommand(int32_t) {
    TDoc* doc = ActiveDoc();
    if (!doc) return;
    const TCaretWord& w = CheckWordAtCaret(*doc, false);
    if (!w.doubled) return;
    TWordRec both = w.word.word;
    const int32_t before = static_cast<int32_t>(w.doubledText.size() - w.word.text.size());
    both.Pos.CharIndex -= before;
    both.Length += before;
    ReplaceWordInDocument(*doc, both, w.word.text, false);
}
void RunAddToDictionaryCommand(int32_t) { AcceptCaretWord(true); }

// A user dictionary's words in the list editor; the marks of the active document follow the change.
bool EditDictionaryWords(std::vector<std::string>& words, const std::string& caption, const std::string& label,
                         int32_t language) {
    TStringListEditRequest request;
    request.caption = caption;
    request.label = label;
    request.language = language;
    if (!EditStringList(words, request)) return false;
    if (TDoc* doc = ActiveDoc()) {
        RestartDocumentSpellCheck(*doc);
        RefreshSpellMarks(*doc);
    }
    return true;
}

bool MainWindowEnabled() {
    const auto enabled = Answers<TIdleServices>().mainWindowEnabled;
    return !enabled || enabled();
}

}  // namespace

void InstallSpellingSeams() {
    SetCommandHook(kCmdSpellcheck, RunSpellcheckCommand);
    SetCommandHook(kCmdIgnoreAllMisspellings, RunIgnoreAllCommand);
    SetCommandHook(kCmdAddToSpellcheckDictionary, RunAddToDictionaryCommand);
    SetCommandHook(kCmdDeleteDoubledWord, RunDeleteDoubledWordCommand);
    SetCommandHook(kCmdShowNextMisspelling, RunShowNextMisspellingCommand);
    Install<TSpellcheckDialogServices>({ShowSpellcheckDialog});
    Install<TUserDictionaryEditorServices>({EditDictionaryWords});
    TMessageBoxServices box = Answers<TMessageBoxServices>();
    box.boxShowing = BoxShowing;
    Install<TMessageBoxServices>(box);
}

void RemoveSpellingSeams() {
    if (CommandHook(kCmdSpellcheck) == RunSpellcheckCommand) SetCommandHook(kCmdSpellcheck, nullptr);
    if (CommandHook(kCmdIgnoreAllMisspellings) == RunIgnoreAllCommand) SetCommandHook(kCmdIgnoreAllMisspellings, nullptr);
    if (CommandHook(kCmdShowNextMisspelling) == RunShowNextMisspellingCommand)
        SetCommandHook(kCmdShowNextMisspelling, nullptr);
    if (CommandHook(kCmdDeleteDoubledWord) == RunDeleteDoubledWordCommand) SetCommandHook(kCmdDeleteDoubledWord, nullptr);
    if (CommandHook(kCmdAddToSpellcheckDictionary) == RunAddToDictionaryCommand)
        SetCommandHook(kCmdAddToSpellcheckDictionary, nullptr);
    Install<TSpellcheckDialogServices>({});
    Install<TUserDictionaryEditorServices>({});
    TMessageBoxServices box = Answers<TMessageBoxServices>();
    box.boxShowing = nullptr;
    Install<TMessageBoxServices>(box);
    gBoxesUp = 0;
    FreeSpellcheckForm();
}

void SpellcheckSlice() {
    TDoc* doc = ActiveDoc();
    if (!doc || !(Options().spellViewFlags & svCheckWhileTyping) || HeapAboveCeiling() || !MainWindowEnabled() ||
        gBoxesUp > 0 || doc->PrintPreview)
        return;
    TDocSpellState& state = DocSpellState(*doc);
    if (state.State != scsChecking) return;
    if (state.TypingPending && TickCount() - state.TypingTime >= kTypedWordWaitMs) CheckPendingWordNow(*doc);
    SpellcheckBackgroundStep(*doc, kSliceBudgetMs);
}
