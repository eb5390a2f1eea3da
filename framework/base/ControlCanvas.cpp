// TControlCanvas and the process-wide list of control canvases that hold a borrowed device context.
#include "framework/base/ControlCanvas.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "framework/base/Control.h"
#include "framework/base/ControlServices.h"
#include "framework/base/WinControl.h"

namespace {

// Oldest first. Every window context borrowed from the system's cache is a scarce resource, so the
// list never grows beyond the limit.
std::vector<TControlCanvas*>& Borrowers() {
    static std::vector<TControlCanvas*> list;
    return list;
}

// The windowed controls give the contexts back after each message; the hook is installed by the
// first control canvas, so that controls without canvases pay nothing.
void InstallReleaseHook() {
    if (Answers<TControlServices>().releaseCanvasContexts) return;
    TControlServices services = Answers<TControlServices>();
    services.releaseCanvasContexts = &ReleaseCanvasContexts;
    Install<TControlServices>(services);
}

}  // namespace

TControlCanvas::TControlCanvas(TControl* control) : control_(control) {
    InstallReleaseHook();
}

TControlCanvas::~TControlCanvas() {
    FreeHandle();
}

void TControlCanvas::CreateHandle() {
    if (!control_) {
        TCanvas::CreateHandle();
        return;
    }
    if (!borrowed_) {
        if (static_cast<int>(Borrowers().size()) >= kMaxBorrowedContexts) ReleaseOldestCanvasContext();
        HWND window = nullptr;
        HDC dc = control_->GetDeviceContext(window);
        if (!dc) return;
        borrowed_ = dc;
        window_ = window;
        Borrowers().push_back(this);
    }
    AttachContext(borrowed_);
}

// The canvas's objects are deselected before the context goes back, so the cache never keeps our
// font, pen or brush selected.
void TControlCanvas::FreeHandle() {
    if (!borrowed_) {
        AttachContext(nullptr);
        return;
    }
    HDC dc = borrowed_;
    HWND window = window_;
    borrowed_ = nullptr;
    window_ = nullptr;
    auto& list = Borrowers();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    AttachContext(nullptr);
    ReleaseDC(window, dc);
}

void TControlCanvas::SetControl(TControl* control) {
    if (control == control_) return;
    FreeHandle();
    control_ = control;
}

void ReleaseCanvasContexts() {
    auto& list = Borrowers();
    while (!list.empty()) list.back()->FreeHandle();
}

void ReleaseOldestCanvasContext() {
    auto& list = Borrowers();
    if (!list.empty()) list.front()->FreeHandle();
}

int BorrowedCanvasContextCount() {
    return static_cast<int>(Borrowers().size());
}

TCanvasPaintScope::TCanvasPaintScope(TControlCanvas& canvas, HDC dc) : canvas_(canvas) {
    canvas_.FreeHandle();
    canvas_.AttachContext(dc);
}

TCanvasPaintScope::~TCanvasPaintScope() {
    canvas_.AttachContext(nullptr);
}

void PaintParentBackgroundOf(TControl* control, HDC dc) {
    if (!control || !dc || !control->Parent()) return;
    POINT origin;
    GetWindowOrgEx(dc, &origin);
    SetWindowOrgEx(dc, origin.x + control->Left(), origin.y + control->Top(), nullptr);
    control->Parent()->Perform(WM_ERASEBKGND, reinterpret_cast<uintptr_t>(dc), 0);
    SetWindowOrgEx(dc, origin.x, origin.y, nullptr);
}
