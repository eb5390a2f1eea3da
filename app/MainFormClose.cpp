// The main window's close query, the end of start-up and the end of the Windows session.
#include <windows.h>

#include "app/CommandWiring.h"
#include "foundation/CommandIds.h"
#include "commands/CommandManager.h"
#include "app/DocumentsBridge.h"
#include "app/FindSeams.h"
#include "app/FirstRunQuestion.h"
#include "app/MainForm.h"
#include "app/StartupTiming.h"
#include "app/DocProjects.h"
#include "app/OptionsHolder.h"
#include "app/ShellState.h"
#include "app/UpdateCheck.h"
#include "foundation/program/CmdLineSwitches.h"
#include "foundation/settings/Options.h"
#include "foundation/program/Processes.h"
#include "framework/application/App.h"

// The document windows were asked before this (the form's close query); here the program itself may refuse.
// The clipboard collector is not built yet; an open customisation refuses, and so does a cancelled write of the
// current document project.
void TMainForm::FormCloseQuery(TObject*, bool& canClose) {
    if (ShellState().closingForDriveRemoval) {
        canClose = true;
        return;
    }
    closeConfirmed_ = false;
    if (HasCmdLineSwitch(swShutDown)) return;
    inCloseQuery_ = true;
    // Without document windows the main window asks each modified document itself; Cancel keeps it open.
    canClose = !ToolbarsCustomizing() && AllDocumentsMayClose() && SaveCurrentDocProject();
    if (canClose) {
        if (fullScreen_) CommandManager().ExecuteCommand(kCmdFullScreen);
        closeConfirmed_ = true;
        if (UpdateCheckDue()) RunUpdateCheck(true);  // the monthly check, once the program has agreed to close
    }
    inCloseQuery_ = false;
}

// Start-up is over: timers and idle work begin. A fresh user is offered the personalisation wizard, over the
// main window as it now shows.
void TMainForm::WMStartupDone(TMessage&) {
    ShellState().startingUp = false;
    NoteStartupPhase("start-up done");
    if (HasCmdLineSwitch(swShutDown)) {
        Close();
        return;
    }
    // The bars' buttons were drawn available meanwhile: they show their own states now.
    if (HandleAllocated()) RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    if (FirstRunQuestionDue(Options(), !HasCmdLineSwitch(swDontLoadSettings))) {
        if (HandleAllocated()) UpdateWindow(Handle());
        OfferPersonalization();
    }
}

// The session ends: when the documents agree, the options are saved and every document goes without prompts.
void TMainForm::WMQueryEndSession(TMessage& m) {
    if (!CloseQuery()) {
        m.result = 0;
        return;
    }
    KeepFindSettings(OptionsHolder().findReplace);
    OptionsHolder().SaveOptions();
    RemoveAllDocuments();
    m.result = 1;
}
