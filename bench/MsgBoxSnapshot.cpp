// Not a benchmark: shows the program's message box on the screen for a few seconds, so that it can be looked
// at or captured (./scripts/bench.sh msgbox-snapshot): an optional question with its notes unfolded, then a
// warning with an ampersand in its text.
#include <windows.h>

#include <cstdio>

#include "Bench.h"
#include "framework/application/App.h"
#include "framework/controls/Buttons.h"
#include "framework/msgbox/MessageBox.h"
#include "framework/msgbox/MessageDlgForm.h"

namespace {

TMessageDlgForm* gShown = nullptr;
int gMillis = 4000;

void CALLBACK Unfold(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (gShown && gShown->DontAskBox()) gShown->DontAskBox()->SetChecked(true);
}

void CALLBACK CloseBox(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (gShown) PostMessageA(gShown->Handle(), WM_CLOSE, 0, 0);
}

void Remember(TForm& form) {
    gShown = static_cast<TMessageDlgForm*>(&form);
    SetTimer(nullptr, 0, 500, Unfold);
    SetTimer(nullptr, 0, gMillis, CloseBox);
}

void RunMsgBoxSnapshot() {
    if (const char* ms = getenv("VELMORAN_SNAPSHOT_MS")) gMillis = atoi(ms);
    TApp* app = new TApp();
    InstallMessageBox();
    const TMessageBoxTestHooks old = Install<TMessageBoxTestHooks>({&Remember});
    const int a = MsgBoxOptional("Document \"Letter.rtf\" has been modified. Save changes?", mkConfirmation, 6);
    const int b = MsgBox("The file \"Fish & chips.rtf\" could not be opened.", mkWarning, mbOK);
    std::printf("  answers %d and %d\n", a, b);
    Install<TMessageBoxTestHooks>(old);
    RemoveMessageBox();
    delete app;
}

}  // namespace

static TBenchRegistration gMsgBoxSnapshot("msgbox-snapshot", RunMsgBoxSnapshot, true);
