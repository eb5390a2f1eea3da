// Spelling in the running program: the command, the dialog and the background slice.
#include "app/SpellingSeams.h"

#include "app/DocDispatcher.h"
#include "app/IdleWork.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/SpellcheckForm.h"
#include "document/Doc.h"
#include "foundation/CommandIds.h"
#include "foundation/program/TickClock.h"
#include "foundation/runtime/Heap.h"
#include "foundation/settings/Options.h"
#include "framework/msgbox/MessageBox.h"
#include "tools/spelling/DocumentCheck.h"
#include "tools/spelling/DocumentSpelling.h"

namespace {

constexpr uint32_t kSliceBudgetMs = 9;
constexpr uint32_t kTypedWordWaitMs = 5000;  // a word typed and left alone this long is checked in place

int gBoxesUp = 0;

void BoxShowing(bool up) { gBoxesUp += up ? 1 : (gBoxesUp > 0 ? -1 : 0); }

void RunSpellcheckCommand(int32_t) {
    if (TDoc* doc = ActiveDoc()) CheckDocumentSpelling(*doc);
}

bool MainWindowEnabled() {
    const auto enabled = Answers<TIdleServices>().mainWindowEnabled;
    return !enabled || enabled();
}

}  // namespace

void InstallSpellingSeams() {
    SetCommandHook(kCmdSpellcheck, RunSpellcheckCommand);
    Install<TSpellcheckDialogServices>({ShowSpellcheckDialog});
    TMessageBoxServices box = Answers<TMessageBoxServices>();
    box.boxShowing = BoxShowing;
    Install<TMessageBoxServices>(box);
}

void RemoveSpellingSeams() {
    if (CommandHook(kCmdSpellcheck) == RunSpellcheckCommand) SetCommandHook(kCmdSpellcheck, nullptr);
    Install<TSpellcheckDialogServices>({});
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
