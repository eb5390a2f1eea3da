// The program's services made in the start-up's order and ended in the shut-down's.
#include "app/ProgramServices.h"

#include <windows.h>

#include "app/MainForm.h"
#include "app/SoundEvents.h"
#include "app/Startup.h"
#include "app/StartupTiming.h"
#include "editing/autocorrect/AutocorrectManager.h"
#include "foundation/interaction/SoundEvents.h"
#include "foundation/program/ProductName.h"
#include "framework/application/App.h"
#include "tools/clipboard/ClipboardManager.h"

TMainForm* StartProgramServices(const TProgramServicesChoice& choice) {
    InitApplication();
    TApp& app = *Application();
    app.SetTitle(kProductFullName);
    SetWindowTextA(app.Handle(), kProductFullName);
    NoteStartupPhase("application");
    CreateSharedServices();
    PlayEventSound(seStart);
    NoteStartupPhase("start sound");

    TMainForm* form = NewForm<TMainForm>(nullptr);
    app.SetMainForm(form);
    NoteStartupPhase("main window");
    form->LoadMenus();
    NoteStartupPhase("menus");
    if (choice.clipboardManager) {
        CreateClipboardManager(form->GetHandle());
        NoteStartupPhase("clipboard manager");
    }
    if (choice.writingTools) {
        CreateWritingToolsManagers();
        NoteStartupPhase("writing tools");
    }
    CreateDocumentServices();
    NoteStartupPhase("document services");
    return form;
}

// Each step asks whether its part is there: a suite may have left a manager out, and the frees of the writing
// tools would otherwise clear answers a suite installed for itself.
void StopProgramServices() {
    FreeDocumentServices();
    FreeClipboardManager();
    TApp* app = Application();
    TMainForm* form = MainForm();
    if (app) app->SetMainForm(nullptr);
    delete form;
    if (AutocorrectManager()) FreeWritingToolsManagers();
}
