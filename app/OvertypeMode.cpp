// The main window's Insert/Overwrite mode. The mode belongs to the main window, not to a document: every
// document types in the mode the user last chose.
#include "app/OvertypeMode.h"

#include "app/MainForm.h"
#include "commands/CommandManager.h"
#include "commands/procedures/ProceduresHooks.h"
#include "docwindow/DocForm.h"
#include "document/Doc.h"
#include "editing/text/TextCommands.h"
#include "foundation/CommandIds.h"
#include "foundation/interaction/SoundEvents.h"

namespace {

constexpr int32_t kOvertypeSound = 2520;

bool gOvertypeInstalled = false;
// What was in place before installation, kept so that RemoveOvertypeMode can put it back.
bool (*gOldOvertype)() = nullptr;
TCommandHook gPreviousOvertypeHook = nullptr;

void ToggleOvertype(int32_t) {
    TMainForm* form = MainForm();
    if (!form) return;
    form->Overtype = !form->Overtype;
    // The mode has flipped by now even with no document open; only the caret rebuild needs a
    // current document that has a window.
    if (TDoc* doc = CurrentDoc())
        if (TDocForm* window = FormOf(*doc)) window->RebuildCaret();
    form->RequestUIUpdate();
    form->UpdateUI();
    PlayEventSound(kOvertypeSound);
}

}  // namespace

bool OvertypeOn() {
    // Without a main window the answer is false, so typing inserts.
    return MainForm() && MainForm()->Overtype;
}

void InstallOvertypeMode() {
    // A second pass would save OvertypeOn itself as the old answer, and removal could no longer
    // restore the real one.
    if (gOvertypeInstalled) return;
    gOvertypeInstalled = true;
    TTextCommandServices text = Answers<TTextCommandServices>();
    gOldOvertype = text.overtypeMode;
    text.overtypeMode = OvertypeOn;
    Install<TTextCommandServices>(text);
    gPreviousOvertypeHook = SetCommandHook(kCmdToggleInsertOverwriteMode, ToggleOvertype);
}

void RemoveOvertypeMode() {
    if (!gOvertypeInstalled) return;
    gOvertypeInstalled = false;
    // Fetched afresh, so only overtypeMode goes back and the record's other members keep their
    // present values.
    TTextCommandServices text = Answers<TTextCommandServices>();
    text.overtypeMode = gOldOvertype;
    Install<TTextCommandServices>(text);
    SetCommandHook(kCmdToggleInsertOverwriteMode, gPreviousOvertypeHook);
}
