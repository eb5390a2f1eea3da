#include "app/DocMouseForwarding.h"

#include <windows.h>

#include "app/DocDispatcher.h"
#include "app/IdleWork.h"
#include "document/Doc.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocFormMouse.h"
#include "foundation/interaction/UserActivity.h"

namespace {

constexpr uint32_t kForwardIdleMs = 50;

bool gCursorRecompute = false;

// The press and the release of the middle button change the cursor without a move of the pointer. The press
// starts the scrolling, and the timer that steps it runs only while some document scrolls.
void ForwardMouseMoves(TDocForm* form) {
    if (form && (form->Flags & dmfMiddleAutoScroll)) ResumeMainTimer(tmAutoScroll);
    ForwardMouseMoveToDoc();
}

TDocForm* DocFormOfWindow(HWND window) {
    TDocDispatcher* d = DocDispatcher();
    if (!d || !window) return nullptr;
    for (int32_t i = 0; i < d->DocCount(); ++i) {
        TDocForm* form = FormOf(*d->Doc(i));
        if (form && form->HandleAllocated() && form->Handle() == window) return form;
    }
    return nullptr;
}

WPARAM HeldKeys() {
    WPARAM keys = 0;
    if (GetKeyState(VK_CONTROL) < 0) keys |= MK_CONTROL;
    if (GetKeyState(VK_SHIFT) < 0) keys |= MK_SHIFT;
    if (GetKeyState(VK_LBUTTON) < 0) keys |= MK_LBUTTON;
    if (GetKeyState(VK_RBUTTON) < 0) keys |= MK_RBUTTON;
    return keys;
}

}  // namespace

void InstallDocMouseForwarding() {
    TDocMouseServices mouse = Answers<TDocMouseServices>();
    mouse.forwardMouseMoves = ForwardMouseMoves;
    Install<TDocMouseServices>(mouse);
}

void RemoveDocMouseForwarding() {
    TDocMouseServices mouse = Answers<TDocMouseServices>();
    if (mouse.forwardMouseMoves == ForwardMouseMoves) mouse.forwardMouseMoves = nullptr;
    Install<TDocMouseServices>(mouse);
    gCursorRecompute = false;
}

void RequestDocCursorRecompute() {
    gCursorRecompute = true;
}

void DocCursorRecomputeStep() {
    if (!gCursorRecompute) return;
    if (TDoc* active = ActiveDoc(); active && active->IsBusy()) return;
    ForwardMouseMoveToDoc();
}

bool DocCursorRecomputeRequested() {
    return gCursorRecompute;
}

void ForwardMouseMoveToDoc() {
    gCursorRecompute = false;
    POINT at{};
    if (!GetCursorPos(&at)) return;
    TDocForm* form = DocFormOfWindow(WindowFromPoint(at));
    if (!form) return;
    if (!UserIdleFor(kForwardIdleMs)) {
        gCursorRecompute = true;
        return;
    }
    ScreenToClient(form->Handle(), &at);
    SendMessageA(form->Handle(), WM_MOUSEMOVE, HeldKeys(), MAKELPARAM(at.x, at.y));
}

// The scrolling document counts as busy (its window holds the mouse), so that is not asked.
bool MiddleAutoScrollTick() {
    TDoc* doc = ActiveDoc();
    TDocForm* form = doc ? FormOf(*doc) : nullptr;
    if (!form || !(form->Flags & dmfMiddleAutoScroll)) return false;
    form->StepMiddleAutoScroll();
    return true;
}
