// The shell's questions answered by the document dispatcher, the idle work and the status bar, and the main
// window's answers to theirs.
#include "app/DocumentsBridge.h"
#include "docwindow/DocFormOleDrag.h"

#include "app/DocDispatcher.h"
#include "app/IdleWork.h"
#include "app/MainForm.h"
#include "app/MainFormBand.h"
#include "app/SafeCopies.h"
#include "app/ShellState.h"
#include "app/StatusBar.h"
#include "document/Doc.h"
#include "foundation/settings/Options.h"
#include "framework/application/App.h"
#include "framework/msgbox/MessageBox.h"

bool FindSafeCopies() {
    TDocDispatcher* d = DocDispatcher();
    return d && d->FindSafeCopies();
}

bool ReopenListPending() {
    TDocDispatcher* d = DocDispatcher();
    return d && !d->DocsToReload.empty();
}

void LoadStartupDocuments() {
    if (TDocDispatcher* d = DocDispatcher()) d->LoadStartupDocuments();
}

TDoc* NewDocument() {
    TDocDispatcher* d = DocDispatcher();
    if (!d) return nullptr;
    const int32_t before = d->DocCount();
    d->NewDocument(std::string(), Options().general.templates.defDocFmt, 0);
    return d->DocCount() > before ? d->Doc(d->DocCount() - 1) : nullptr;
}

bool OpenDocumentFile(const std::string& path) {
    TDocDispatcher* d = DocDispatcher();
    return d && d->OpenFile(path);
}

void OpenDroppedDocuments(void* drop) {
    if (TDocDispatcher* d = DocDispatcher()) d->OpenDroppedFiles(drop, dfmOpen);
}

int OpenDocumentCount() {
    TDocDispatcher* d = DocDispatcher();
    return d ? d->DocCount() : 0;
}

TDoc* ActiveDocument() {
    return ActiveDoc();
}

void RemoveAllDocuments() {
    TDocDispatcher* d = DocDispatcher();
    if (!d) return;
    for (int32_t i = d->DocCount() - 1; i >= 0; --i) d->RemoveDoc(d->Doc(i), true);
}

// A safe copy that cannot be written keeps the older one; nothing else can be done on the way out.
void RefreshSafeCopies() {
    TDocDispatcher* d = DocDispatcher();
    if (!d) return;
    for (int32_t i = 0; i < d->DocCount(); ++i)
        if (d->Doc(i)->Modified) SaveSafeCopy(*d->Doc(i));
}

void MainFormIdle() {
    AppIdle();
}

void MainFormTimer(uintptr_t id) {
    MainWindowTimer(id);
}

void CreateStatusBar(TForm& mainForm) {
    auto* bar = new TStatusBar(&mainForm);
    bar->SetParent(&mainForm);
    SetMainStatusBar(bar);
    InstallStatusBarProgress();
}

void FreeStatusBar() {
    RemoveStatusBarProgress();
    SetMainStatusBar(nullptr);
}

namespace {

bool StartingUpNow() {
    return ShellState().startingUp;
}
// Also when the auto-hiding band must come out or go.
bool RefreshPending() {
    return MainForm() && (MainForm()->UIUpdatePending() || CommandBandVisibilityStale());
}
bool MainWindowEnabled() {
    return MainForm() && MainForm()->Enabled();
}
bool HasMainWindow() {
    return MainForm() != nullptr;
}

// The emergency save shows its questions with the main window minimised and then gives it its state back.
int MinimizeMainWindow() {
    TMainForm* form = MainForm();
    if (!form) return wsNormal;
    const TWindowState state = form->WindowState();
    form->SetWindowState(wsMinimized);
    return state;
}
void RestoreMainWindow(int state) {
    if (TMainForm* form = MainForm()) form->SetWindowState(static_cast<TWindowState>(state));
}

}  // namespace

void InstallMainWindowServices() {
    TIdleServices idle = Answers<TIdleServices>();
    idle.startingUp = StartingUpNow;
    idle.refreshPending = RefreshPending;
    idle.updateUI = RefreshInterfaceNow;
    idle.mainWindowEnabled = MainWindowEnabled;
    idle.hasMainWindow = HasMainWindow;
    idle.terminating = ProgramEnding;
    idle.minimizeMainWindow = MinimizeMainWindow;
    idle.restoreMainWindow = RestoreMainWindow;
    Install<TIdleServices>(idle);
    TDispatcherServices docs = Answers<TDispatcherServices>();
    docs.requestUIUpdate = RequestInterfaceRefresh;
    Install<TDispatcherServices>(docs);
    // What a message box's answer changed shows in the menus and bars.
    TMessageBoxServices boxes = Answers<TMessageBoxServices>();
    boxes.afterBox = RequestInterfaceRefresh;
    Install<TMessageBoxServices>(boxes);
}

void RemoveMainWindowServices() {
    TIdleServices idle = Answers<TIdleServices>();
    idle.startingUp = nullptr;
    idle.refreshPending = nullptr;
    idle.updateUI = nullptr;
    idle.mainWindowEnabled = nullptr;
    idle.hasMainWindow = nullptr;
    idle.terminating = nullptr;
    idle.minimizeMainWindow = nullptr;
    idle.restoreMainWindow = nullptr;
    Install<TIdleServices>(idle);
    TDispatcherServices docs = Answers<TDispatcherServices>();
    docs.requestUIUpdate = nullptr;
    Install<TDispatcherServices>(docs);
    TMessageBoxServices boxes = Answers<TMessageBoxServices>();
    boxes.afterBox = nullptr;
    Install<TMessageBoxServices>(boxes);
}
