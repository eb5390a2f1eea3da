// Dragging controls within the program's own windows. One drag at a time: the state below is the
// process's. The drag runs on a hidden capture window; every end of it (release, Esc, a lost
// capture, a modal form) goes through DragDone, which gives back the capture, the cursor and the
// Esc key whatever happened before.
#include <windows.h>

#include <cstdlib>

#include "foundation/program/Thread.h"
#include "framework/base/Control.h"
#include "framework/base/ControlServices.h"
#include "framework/interaction/DragObject.h"
#include "framework/base/UtilityWindow.h"
#include "framework/base/WinControl.h"
#include "framework/base/WndProcObject.h"
#include "graphics/GraphicsUnit.h"

int32_t gNoDropCursor = kCursorNoDrop;

namespace {

struct TDragProgress {
    TControl* control = nullptr;  // the dragging control
    TDragObject* object = nullptr;
    bool freeObject = false;
    bool proper = false;  // the pointer moved far enough
    bool finishing = false;
    TPoint32 start;
    TPoint32 position;
    TControl* target = nullptr;
    HWND targetWindow = nullptr;
    HCURSOR savedCursor = nullptr;
    HWND captureWindow = nullptr;
};

TDragProgress gDrag;
HWND gDragWindow = nullptr;  // the capture window while it exists

HCURSOR CursorOf(int32_t index) {
    if (const auto& lookup = Answers<TControlServices>().cursorHandle) return lookup(index);
    return index == kCursorArrow ? LoadCursorA(nullptr, IDC_ARROW) : nullptr;
}

intptr_t SendDragMessage(TDragMessage step, TPoint32 at) {
    if (!gDrag.target || !gDrag.targetWindow || !IsWindow(gDrag.targetWindow)) return 0;
    TDragRec rec = {at.x, at.y, gDrag.object, gDrag.target};
    return SendMessageA(gDrag.targetWindow, FM_DRAG, step, reinterpret_cast<LPARAM>(&rec));
}

void DragWindowProcedure(void*, TMessage& m) {
    switch (m.msg) {
        case WM_MOUSEMOVE: {
            POINT p = {PointX(m.lParam), PointY(m.lParam)};
            ClientToScreen(gDragWindow, &p);
            if (gDrag.object) DragTo({p.x, p.y});
            return;
        }
        case WM_LBUTTONUP:
            if (gDrag.object) DragDone(true);
            return;
        // Esc arrives as WM_CANCELMODE; another window taking the mouse ends the drag the same way.
        case WM_CANCELMODE:
        case WM_CAPTURECHANGED:
            if (gDrag.object && !gDrag.finishing && reinterpret_cast<HWND>(m.lParam) != gDragWindow) CancelDrag();
            return;
    }
    if (gDragWindow) m.result = DefWindowProcA(gDragWindow, m.msg, m.wParam, m.lParam);
}

}  // namespace

int32_t DragThreshold() {
    static const int32_t threshold = MulDiv(5, ScreenPixelsPerInchY(), 96);
    return threshold;
}

TControl* DragControl() {
    return gDrag.control;
}

TControl* DragTarget() {
    return gDrag.target;
}

// ---------------------------------------------------------------- drag objects

int32_t TDragObject::GetDragCursor(bool accepted, int32_t, int32_t) {
    return accepted ? kCursorTextDrag : gNoDropCursor;
}

void TDragObject::Finished(TObject*, int32_t, int32_t, bool) {}

HWND TDragObject::Capture() {
    HWND window = AllocateUtilityWindow(DragWindowProcedure, this);
    gDragWindow = window;
    if (window) SetCapture(window);
    return window;
}

void TDragObject::ReleaseCapture(HWND window) {
    if (!window) return;
    if (GetCapture() == window) ::ReleaseCapture();
    DeallocateUtilityWindow(window);
    if (gDragWindow == window) gDragWindow = nullptr;
}

int32_t TDragControlObject::GetDragCursor(bool accepted, int32_t, int32_t) {
    return accepted ? Control->DragCursor() : gNoDropCursor;
}

void TDragControlObject::Finished(TObject* target, int32_t x, int32_t y, bool accepted) {
    if (!accepted) target = nullptr;
    Control->DoEndDrag(target, x, y);
}

// ---------------------------------------------------------------- steps

void DragInitControl(TControl* control, bool immediate) {
    TDragObject* object = nullptr;
    if (control->OnStartDrag) control->OnStartDrag(control, object);
    gDrag.freeObject = object == nullptr;
    if (!object) object = new TDragControlObject(control);
    DragInit(object, immediate);
}

void DragInit(TDragObject* object, bool immediate) {
    gDrag.object = object;
    gDrag.target = nullptr;
    gDrag.targetWindow = nullptr;
    POINT p = {};
    GetCursorPos(&p);
    gDrag.start = {p.x, p.y};
    gDrag.position = gDrag.start;
    gDrag.savedCursor = GetCursor();
    gDrag.proper = immediate;
    gDrag.finishing = false;
    gDrag.captureWindow = object->Capture();
    if (immediate) DragTo(gDrag.start);
}

void DragTo(TPoint32 point) {
    if (!gDrag.object) return;
    if (!gDrag.proper && std::abs(gDrag.start.x - point.x) < DragThreshold() &&
        std::abs(gDrag.start.y - point.y) < DragThreshold())
        return;
    gDrag.proper = true;
    TControl* target = nullptr;
    HWND window = WindowFromPoint(POINT{point.x, point.y});
    // Only a window of ours answers with a control: any other answer is no pointer to trust.
    if (window && GetWindowThreadProcessId(window, nullptr) == MainThreadId() && FindControl(window)) {
        TDragRec rec = {point.x, point.y, gDrag.object, nullptr};
        target = reinterpret_cast<TControl*>(SendMessageA(window, FM_DRAG, dmFindDragTarget, reinterpret_cast<LPARAM>(&rec)));
    } else {
        window = nullptr;
    }
    if (!gDrag.object) return;  // a handler ended the drag
    if (target != gDrag.target) {
        SendDragMessage(dmDragLeave, gDrag.position);
        gDrag.target = target;
        gDrag.targetWindow = target ? window : nullptr;
        gDrag.position = point;
        SendDragMessage(dmDragEnter, gDrag.position);
        if (!gDrag.object) return;
    }
    gDrag.position = point;
    const bool accepted = SendDragMessage(dmDragMove, gDrag.position) != 0;
    if (!gDrag.object) return;
    if (HCURSOR cursor = CursorOf(gDrag.object->GetDragCursor(accepted, point.x, point.y))) SetCursor(cursor);
}

void DragDone(bool drop) {
    TDragObject* object = gDrag.object;
    if (!object || gDrag.finishing) return;
    gDrag.finishing = true;
    gDrag.control = nullptr;
    HWND capture = gDrag.captureWindow;
    gDrag.captureWindow = nullptr;
    object->ReleaseCapture(capture);
    if (gDrag.savedCursor) SetCursor(gDrag.savedCursor);
    TControl* target = gDrag.target;
    TPoint32 at = gDrag.position;
    if (target) at = target->ScreenToClient(at);
    bool accepted = false;
    if (gDrag.proper) accepted = SendDragMessage(dmDragLeave, gDrag.position) != 0 && drop;
    if (accepted) {
        SendDragMessage(dmDragDrop, gDrag.position);
    } else {
        at = {0, 0};
        SendDragMessage(dmDragCancel, at);
    }
    gDrag.object = nullptr;
    // The state is clear before the object hears the end, so that it may begin another drag.
    const bool freeObject = gDrag.freeObject;
    gDrag.target = nullptr;
    gDrag.targetWindow = nullptr;
    gDrag.freeObject = false;
    gDrag.finishing = false;
    struct TCleanup {
        TDragObject* object;
        bool free;
        ~TCleanup() {
            if (free) delete object;
            if (const auto& unregister = Answers<TControlServices>().unregisterEscKey) unregister();
        }
    } cleanup{object, freeObject};
    object->Finished(target, at.x, at.y, accepted);
}

void CancelDrag() {
    if (gDrag.object) DragDone(false);
    gDrag.control = nullptr;
}

// ---------------------------------------------------------------- the control's side

void TControl::BeginDrag(bool immediate) {
    if (gDrag.control) return;
    gDrag.control = this;
    TControlLifeGuard alive(this);
    if (ControlState() & csLButtonDown) {
        POINT p = {};
        GetCursorPos(&p);
        const TPoint32 client = ScreenToClient({p.x, p.y});
        Perform(WM_LBUTTONUP, 0, PointParam(client.x, client.y));
    }
    if (!alive.Alive()) {
        if (gDrag.control == this) gDrag.control = nullptr;
        return;
    }
    if (gDrag.control == this) {
        DragInitControl(this, immediate);
        if (const auto& registerEsc = Answers<TControlServices>().registerEscKey) registerEsc();
    }
}

void TControl::EndDrag(bool drop) {
    if (Dragging()) DragDone(drop);
}

bool TControl::Dragging() const {
    return gDrag.control == this;
}

void TControl::DoEndDrag(TObject* target, int32_t x, int32_t y) {
    if (OnEndDrag) OnEndDrag(this, target, x, y);
}

void TControl::DragOver(TObject* source, int32_t x, int32_t y, TDragState state, bool& accept) {
    accept = static_cast<bool>(OnDragOver);
    if (OnDragOver) OnDragOver(this, source, x, y, state, accept);
}

void TControl::DragDrop(TObject* source, int32_t x, int32_t y) {
    if (OnDragDrop) OnDragDrop(this, source, x, y);
}

// A control being freed while it drags or is the target ends the drag first. When the drag object
// is the framework's stand-in for the control, the drag ends silently: its end step would raise an
// event of a control that is half gone.
void ForgetDragControl(TControl* control) {
    if (gDrag.target == control) {
        gDrag.target = nullptr;
        gDrag.targetWindow = nullptr;
    }
    auto* standIn = dynamic_cast<TDragControlObject*>(gDrag.object);
    if (standIn && standIn->Control == control && !gDrag.finishing) {
        TDragObject* object = gDrag.object;
        const bool freeObject = gDrag.freeObject;
        HWND capture = gDrag.captureWindow;
        gDrag = {};
        object->ReleaseCapture(capture);
        if (freeObject) delete object;
        if (const auto& unregister = Answers<TControlServices>().unregisterEscKey) unregister();
        return;
    }
    if (gDrag.control == control) CancelDrag();
}

// A windowed control answers the drag steps for itself or its windowless child under the point.
void TWinControl::FMDrag(TMessage& m) {
    auto* rec = reinterpret_cast<TDragRec*>(m.lParam);
    m.result = 0;
    if (!rec) return;
    const auto step = static_cast<TDragMessage>(m.wParam & 0x7F);
    if (step == dmFindDragTarget) {
        TControl* found = ControlAtPos(ScreenToClient({rec->x, rec->y}), false);
        m.result = reinterpret_cast<intptr_t>(found ? found : this);
        return;
    }
    if (step > dmDragDrop || !rec->target) return;
    TObject* source = rec->source;
    if (auto* controlObject = dynamic_cast<TDragControlObject*>(rec->source)) source = controlObject->Control;
    const TPoint32 p = rec->target->ScreenToClient({rec->x, rec->y});
    if (step == dmDragDrop) {
        rec->target->DragDrop(source, p.x, p.y);
        return;
    }
    bool accept = false;
    rec->target->DragOver(source, p.x, p.y, static_cast<TDragState>(step), accept);
    m.result = accept ? 1 : 0;
}
