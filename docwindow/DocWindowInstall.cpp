#include "docwindow/DocWindowInstall.h"

#include <windows.h>

#include "document/DocWatcher.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocFormMouse.h"
#include "document/Doc.h"
#include "document/DocServices.h"
#include "document/DocViewServices.h"
#include "framework/App.h"
#include "framework/ClassRegistry.h"
#include "layout/Pagination.h"
#include "layout/paint/Painting.h"

namespace {

TDocForm* UsableForm(TDoc& doc) {
    TDocForm* form = FormOf(doc);
    return form && form->IsUsable() ? form : nullptr;
}

// The document is going: its window lets go of it and goes too, so no window outlives its document.
class TWindowWatcher final : public TDocWatcher {
public:
    void Closing(TDoc& doc, bool) override {
        if (TDocForm* form = FormOf(doc)) {
            form->HideTextCaret();
            form->Doc = nullptr;
            doc.Form = nullptr;
            form->Release();
        }
    }
};

TWindowWatcher gWatcher;
bool gWatching = false;

TDocForm* MakeForm(TDoc& doc) {
    return TDocForm::Make(doc);
}

void* WindowHandle(TDoc& doc) {
    TDocForm* form = UsableForm(doc);
    return form && form->HandleAllocated() ? form->Handle() : nullptr;
}

bool FormHasFocus(TDoc& doc) {
    TDocForm* form = UsableForm(doc);
    return form && form->HasFocus();
}

void MarkPending(TDoc& doc) {
    if (TDocForm* form = UsableForm(doc)) form->MarkCaretPending();
}

bool ClientSize(TDoc& doc, bool fresh, int32_t& width, int32_t& height) {
    TDocForm* form = UsableForm(doc);
    if (!form || !form->HandleAllocated()) return false;
    if (fresh) {
        RECT client;
        ::GetClientRect(form->Handle(), &client);
        form->LayoutClientArea(client);
    }
    width = form->ViewRect.width;
    height = form->ViewRect.height;
    return true;
}

void HideDocCaret(TDoc& doc) {
    if (TDocForm* form = UsableForm(doc)) form->HideTextCaret();
}

void RebuildDocCaret(TDoc& doc) {
    if (TDocForm* form = UsableForm(doc)) form->RebuildCaret();
}

void RelayoutDocWindow(TDoc& doc) {
    if (TDocForm* form = UsableForm(doc)) form->Relayout();
}

void LayoutDocClient(TDoc& doc) {
    TDocForm* form = UsableForm(doc);
    if (!form || !form->HandleAllocated()) return;
    RECT client;
    ::GetClientRect(form->Handle(), &client);
    form->LayoutClientArea(client);
}

void UpdateDocScrollBars(TDoc& doc) {
    if (TDocForm* form = UsableForm(doc)) form->UpdateScrollBars();
}

// The current document is the one whose window is the frame's active child (or has the focus without a frame).
bool IsCurrent(TDoc& doc) {
    TDocForm* form = UsableForm(doc);
    if (!form) return false;
    TForm* frame = Application() ? Application()->MainForm() : nullptr;
    if (frame && frame->FormStyle() == fsMDIForm) return frame->GetActiveMDIChild() == form;
    return form->HasFocus();
}

void ClientOrigin(TDoc& doc, int32_t& x, int32_t& y) {
    if (TDocForm* form = UsableForm(doc)) {
        x = form->ViewRect.left;
        y = form->ViewRect.top;
    }
}

}  // namespace

void InstallDocWindow() {
    RegisterClassList({&TDocForm::StaticClass()});
    if (!gWatching) TWatchers<TDocWatcher>::Add(gWatcher);
    gWatching = true;
    TDocShellServices shell = Answers<TDocShellServices>();
    shell.createForm = MakeForm;
    Install<TDocShellServices>(shell);
    TViewServices view = Answers<TViewServices>();
    view.windowHandle = WindowHandle;
    view.hasFocus = FormHasFocus;
    view.markCaretPending = MarkPending;
    Install<TViewServices>(view);
    TDocViewServices docView = Answers<TDocViewServices>();
    docView.clientSize = ClientSize;
    docView.hideCaret = HideDocCaret;
    docView.rebuildCaret = RebuildDocCaret;
    docView.relayoutWindow = RelayoutDocWindow;
    docView.layoutClientArea = LayoutDocClient;
    docView.updateScrollBars = UpdateDocScrollBars;
    docView.isCurrentDoc = IsCurrent;
    Install<TDocViewServices>(docView);
    TDocPaintServices paint = Answers<TDocPaintServices>();
    paint.clientOrigin = ClientOrigin;
    paint.hideTextCaret = HideDocCaret;
    Install<TDocPaintServices>(paint);
    InstallDocMouse();
}

void RemoveDocWindow() {
    TDocShellServices shell = Answers<TDocShellServices>();
    shell.createForm = nullptr;
    if (gWatching) TWatchers<TDocWatcher>::Remove(gWatcher);
    gWatching = false;
    Install<TDocShellServices>(shell);
    TViewServices view = Answers<TViewServices>();
    view.windowHandle = nullptr;
    view.hasFocus = nullptr;
    view.markCaretPending = nullptr;
    Install<TViewServices>(view);
    TDocViewServices docView = Answers<TDocViewServices>();
    docView.clientSize = nullptr;
    docView.hideCaret = nullptr;
    docView.rebuildCaret = nullptr;
    docView.relayoutWindow = nullptr;
    docView.layoutClientArea = nullptr;
    docView.updateScrollBars = nullptr;
    docView.isCurrentDoc = nullptr;
    Install<TDocViewServices>(docView);
    TDocPaintServices paint = Answers<TDocPaintServices>();
    paint.clientOrigin = nullptr;
    paint.hideTextCaret = nullptr;
    Install<TDocPaintServices>(paint);
    RemoveDocMouse();
}
