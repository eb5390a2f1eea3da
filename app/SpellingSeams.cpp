// Spelling in the running program: the command, the dialog and the background slice.
#include "app/SpellingSeams.h"

#include "app/DocDispatcher.h"
#include "app/IdleWork.h"
#include "app/MainForm.h"
#include "app/RadedEzavCommands.h"
#include "app/WrongLanguageCheck.h"
#include "commands/CommandManager.h"
#include "commands/procedures/ProceduresHooks.h"
#include "commands/state/CommandContext.h"
#include "dialogs/AdjustWordCaseForm.h"
#include "dialogs/LanguageDialogs.h"
#include "dialogs/SpellcheckForm.h"
#include "dialogs/StrLstEditForm.h"
#include "document/Doc.h"
#include "foundation/CommandIds.h"
#include "foundation/program/TickClock.h"
#include "foundation/runtime/Heap.h"
#include "foundation/interaction/UserActivity.h"
#include "foundation/settings/Options.h"
#include "framework/msgbox/MessageBox.h"
#include "foundation/strings/CodePages.h"
#include "layout/pagination/Pagination.h"
#include "tools/LanguageManager.h"
#include "tools/spelling/CaretWord.h"
#include "tools/spelling/DocumentCheck.h"
#include "tools/spelling/DocumentSpelling.h"
#include "tools/spelling/Spellchecker.h"
#include "tools/spelling/SpellcheckLexicon.h"
#include "tools/spelling/SpellcheckManager.h"
#include "tools/spelling/SpellcheckerDownload.h"
#include "tools/spelling/UserDictionaries.h"

#include <windows.h>

namespace {

constexpr uint32_t kSliceBudgetMs = 9;
constexpr uint32_t kTypedWordWaitMs = 5000;  // a word typed and left alone this long is checked in place

int gBoxesUp = 0;

// The "Edit" flags word: word completion on, and switched off together with checking as you type.
constexpr uint32_t kRadedEzavOn = 0x1000;
constexpr uint32_t kRadedEzavOffWithSpelling = 0x2000;
// The optional questions about word completion when checking as you type is switched.
constexpr uint8_t kOptionalRadedEzavNeedsSpelling = 40;
constexpr uint8_t kOptionalRadedEzavAlso = 41;

void BoxShowing(bool up) { gBoxesUp += up ? 1 : (gBoxesUp > 0 ? -1 : 0); }

// The check's optional messages keep the kind they are shown with; the buttons are the message's own.
int AskOptionalMessage(const std::string& text, TMsgKind kind, uint16_t, uint8_t id) {
    return MsgBoxOptional(text, kind, id);
}

bool ChooseCheckLanguage(int32_t& language) {
    return ChooseLanguage(language, kLangChoiceAlwaysConfirm, "Language", kHelpLanguage);
}

void CloseForInstaller() {
    if (TMainForm* form = MainForm()) form->Close();
}

void RunSpellcheckCommand(int32_t) {
    if (TDoc* doc = ActiveDoc())
        if (CheckDocumentSpelling(*doc).closeForInstaller) CloseForInstaller();
}

// A spellchecker without a user dictionary gets one only when the user agrees.
bool MayUseUserDictionary(TSpellchecker& s) {
    if (s.EditableLexicons().Count() > 0) return true;
    std::string question =
        "No custom dictionary is currently available for this language (%s). Would you like to create one?";
    question.replace(question.find("%s"), 2, LangManager().GetLanguageName(static_cast<int32_t>(s.Language())));
    return MsgBox(question, mkConfirmation, mbYes | mbNo) == mrYes;
}
// The first user dictionary, or -1 for a new one.
int FirstUserDictionary(const TSpellchecker& s) { return s.EditableLexicons().Count() > 0 ? 0 : -1; }

// Ignore All and Add to Dictionary act on the word at the caret; every check is then stale.
void AcceptCaretWord(bool inDictionary) {
    TDoc* doc = ActiveDoc();
    if (!doc) return;
    const TCaretWord& w = CheckWordAtCaret(*doc, false);
    if (!w.spellchecker || !w.misspelt) return;
    const std::string word = WideToCodePage(w.doubled ? w.doubledText : w.word.text, w.spellchecker->CodePage());
    TSpellchecker& s = *w.spellchecker;
    if (!inDictionary) s.AddToIgnoreList(word);
    else if (!MayUseUserDictionary(s) || !s.AddUserWord(word, FirstUserDictionary(s)))
        return;
    RestartDocumentSpellCheck(*doc);
    RefreshSpellMarks(*doc);
}
void RunIgnoreAllCommand(int32_t) { AcceptCaretWord(false); }

void RunEditDictionaryCommand(int32_t) {
    TDoc* doc = ActiveDoc();
    if (!doc) return;
    TSpellchecker* s = CheckWordAtCaret(*doc, false).spellchecker;
    if (s && MayUseUserDictionary(*s)) s->EditUserDictionary(FirstUserDictionary(*s));
}

// The words ignored so far by the spellchecker of the word at the caret are checked again.
void RunClearIgnoredWordsCommand(int32_t) {
    TDoc* doc = ActiveDoc();
    if (!doc) return;
    TSpellchecker* s = CheckWordAtCaret(*doc, false).spellchecker;
    if (!s) return;
    if (!s->ClearIgnoreList()) return;
    RestartDocumentSpellCheck(*doc);
    RefreshSpellMarks(*doc);
}

// The dialog on the word at the caret alone; a Change All there asks for the whole document, checked next from
// the word on.
void RunSpellcheckFromSpellingMenuCommand(int32_t) {
    TDoc* doc = ActiveDoc();
    if (!doc) return;
    const TCaretWord& w = CheckWordAtCaret(*doc, false);
    if (w.word.word.Length <= 0) return;
    const TDocPosRec start = w.word.word.Pos;
    doc->Select(start.ParIndex, start.CharIndex, start.ParIndex, start.CharIndex + w.word.word.Length);
    const TDocumentCheckResult result = CheckDocumentSpelling(*doc, true);
    doc->SetCaretPos(start, cpfClearSelection);
    if (result.closeForInstaller) CloseForInstaller();
    else if (result.wholeDocumentAsked && CheckDocumentSpelling(*doc).closeForInstaller) CloseForInstaller();
}

void RelayoutEveryDocument() {
    if (TDocDispatcher* d = DocDispatcher()) d->RelayoutAllDocs();
    RequestDispatcherUIUpdate();
}

// Word completion needs checking as you type: switching one off may take the other with it, and back.
void RunToggleSpellcheckAsYouTypeCommand(int32_t) {
    TOptions& o = Options();
    const bool wasOn = (o.spellViewFlags & svCheckWhileTyping) != 0;
    if (wasOn && (o.optionFlags & kRadedEzavOn)) {
        if (MsgBoxOptional(OptionalMessage(kOptionalRadedEzavNeedsSpelling).text, mkConfirmation,
                           kOptionalRadedEzavNeedsSpelling) != mrYes)
            return;
        o.optionFlags = (o.optionFlags & ~kRadedEzavOn) | kRadedEzavOffWithSpelling;
    }
    o.spellViewFlags ^= svCheckWhileTyping;
    SpellcheckManager().InvalidateChecks();
    RelayoutEveryDocument();
    if (!wasOn && !(o.optionFlags & kRadedEzavOn) && (o.optionFlags & kRadedEzavOffWithSpelling) &&
        MsgBoxOptional(OptionalMessage(kOptionalRadedEzavAlso).text, mkConfirmation, kOptionalRadedEzavAlso) == mrYes)
        o.optionFlags = (o.optionFlags | kRadedEzavOn) & ~kRadedEzavOffWithSpelling;
}

void RunToggleUnderlineMisspellingsCommand(int32_t) {
    Options().spellViewFlags ^= svShowMarks;
    RelayoutEveryDocument();
}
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
    request.initialText = TakeDictionaryEditorWord();
    if (!EditStringList(words, request)) return false;
    if (TDoc* doc = ActiveDoc()) {
        RestartDocumentSpellCheck(*doc);
        RefreshSpellMarks(*doc);
    }
    return true;
}

// The check walks the headers and footers through the commands the user has for it; each sees the document as
// the previous one left it.
void RunCheckCommand(int32_t id) {
    InvalidateCommandContext();
    CommandManager().ExecuteCommand(id);
    InvalidateCommandContext();
}

// The main window's timer stopped for a scope and started again at its end, at the pace it had.
class TTimerPause {
public:
    explicit TTimerPause(uintptr_t id) : id_(id), periodMs_(MainTimerPeriod(id)) {
        TMainForm* form = MainForm();
        window_ = form ? form->Handle() : nullptr;
        if (window_) KillTimer(window_, id_);
    }
    ~TTimerPause() {
        if (window_ && IsWindow(window_) && periodMs_ != 0) SetTimer(window_, id_, periodMs_, nullptr);
    }
    TTimerPause(const TTimerPause&) = delete;
    TTimerPause& operator=(const TTimerPause&) = delete;

private:
    HWND window_ = nullptr;
    uintptr_t id_;
    uint32_t periodMs_;
};

bool MainWindowEnabled() {
    const auto enabled = Answers<TIdleServices>().mainWindowEnabled;
    return !enabled || enabled();
}

// The document a slice may check now: none while checking as you type is off, memory is short, the main window is
// disabled, a message box is up or print preview shows.
TDoc* SliceDocument() {
    TDoc* doc = ActiveDoc();
    if (!doc || !(Options().spellViewFlags & svCheckWhileTyping) || HeapAboveCeiling() || !MainWindowEnabled() ||
        gBoxesUp > 0 || doc->PrintPreview)
        return nullptr;
    return doc;
}

}  // namespace

bool SpellcheckSliceHasWork() {
    TDoc* doc = SliceDocument();
    if (!doc) return false;
    const TDocSpellState* state = FindDocSpellState(*doc);
    return !state || state->State == scsChecking || state->TypingPending || state->LanguageCheckPending;
}

void SpellcheckerOfferStep() {
    constexpr uint32_t kOfferIdleMs = 5000;
    if (!SpellcheckerOfferPending() || !UserIdleFor(kOfferIdleMs) || GetCapture()) return;
    TMainForm* form = MainForm();
    if (!form || !form->Handle() || !IsWindowEnabled(form->Handle())) return;
    if (OfferSpellcheckerDownload()) CloseForInstaller();
}

void InstallSpellingSeams() {
    SetCommandHook(kCmdSpellcheck, RunSpellcheckCommand);
    SetCommandHook(kCmdIgnoreAllMisspellings, RunIgnoreAllCommand);
    SetCommandHook(kCmdAddToSpellcheckDictionary, RunAddToDictionaryCommand);
    SetCommandHook(kCmdDeleteDoubledWord, RunDeleteDoubledWordCommand);
    SetCommandHook(kCmdShowNextMisspelling, RunShowNextMisspellingCommand);
    SetCommandHook(kCmdClearIgnoredWords, RunClearIgnoredWordsCommand);
    SetCommandHook(kCmdEditSpellcheckDictionary, RunEditDictionaryCommand);
    SetCommandHook(kCmdSpellcheckFromSpellingMenu, RunSpellcheckFromSpellingMenuCommand);
    SetCommandHook(kCmdSpellcheckAsYouType, RunToggleSpellcheckAsYouTypeCommand);
    SetCommandHook(kCmdUnderlineMisspellings, RunToggleUnderlineMisspellingsCommand);
    InstallRadedEzavCommands();
    Install<TSpellcheckDialogServices>({ShowSpellcheckDialog, AskOptionalMessage, ChooseCheckLanguage});
    Install<TDocumentCheckServices>({RunCheckCommand});
    Install<TUserDictionaryEditorServices>({EditDictionaryWords});
    Install<TWordCaseServices>({AdjustWordCase});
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
    const std::pair<int32_t, TCommandHook> ours[] = {
        {kCmdClearIgnoredWords, RunClearIgnoredWordsCommand},
        {kCmdEditSpellcheckDictionary, RunEditDictionaryCommand},
        {kCmdSpellcheckFromSpellingMenu, RunSpellcheckFromSpellingMenuCommand},
        {kCmdSpellcheckAsYouType, RunToggleSpellcheckAsYouTypeCommand},
        {kCmdUnderlineMisspellings, RunToggleUnderlineMisspellingsCommand},
    };
    for (const auto& [id, hook] : ours)
        if (CommandHook(id) == hook) SetCommandHook(id, nullptr);
    RemoveRadedEzavCommands();
    Install<TSpellcheckDialogServices>({});
    Install<TDocumentCheckServices>({});
    Install<TUserDictionaryEditorServices>({});
    Install<TWordCaseServices>({});
    TMessageBoxServices box = Answers<TMessageBoxServices>();
    box.boxShowing = nullptr;
    Install<TMessageBoxServices>(box);
    gBoxesUp = 0;
    FreeSpellcheckForm();
}

void SpellcheckSlice() {
    TDoc* doc = SliceDocument();
    if (!doc) return;
    // Slices never pile up: a box the slice raises lets the window's timer fire again meanwhile.
    TTimerPause pause(tmMainFast);
    TDocSpellState& state = DocSpellState(*doc);
    if (state.State != scsChecking) {
        LanguageCheckStep(*doc);
        return;
    }
    state.LanguageCheckPending = false;
    if (state.TypingPending && TickCount() - state.TypingTime >= kTypedWordWaitMs) CheckPendingWordNow(*doc);
    if (!SpellcheckBackgroundStep(*doc, kSliceBudgetMs) && state.State != scsChecking) ArmLanguageCheck(*doc);
}
