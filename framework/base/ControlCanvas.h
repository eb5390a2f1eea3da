// TControlCanvas: a canvas that borrows its control's device context only while it draws, with at
// most four such borrowed contexts alive in the process at any moment.
#pragma once
#include "graphics/Canvas.h"

class TControl;

class TControlCanvas : public TCanvas {
public:
    // The canvas draws on control (nil: a plain canvas that never obtains a context by itself).
    explicit TControlCanvas(TControl* control = nullptr);
    ~TControlCanvas() override;

    // Borrows the control's context (GetDeviceContext) when it holds none; when four control canvases
    // already hold one, the oldest gives its context back first.
    void CreateHandle() override;
    // Gives a borrowed context back to its window and leaves the list; a context attached from outside
    // (a paint message's) is only let go.
    void FreeHandle();

    TControl* Control() const { return control_; }
    // A different control: the context of the old one goes first.
    void SetControl(TControl* control);
    // True while the canvas holds a context it borrowed (and so counts against the limit).
    bool HoldsBorrowedContext() const { return borrowed_ != nullptr; }

    // How many control canvases may hold a borrowed context at once.
    static constexpr int kMaxBorrowedContexts = 4;

private:
    TControl* control_;         // not owned
    HDC borrowed_ = nullptr;    // the context borrowed from the control; nil when none
    HWND window_ = nullptr;     // the window the borrowed context goes back to
};

// Every control canvas gives back its borrowed context, the newest first. Runs after each message of
// a windowed control and when a window is destroyed.
void ReleaseCanvasContexts();
// Only the oldest borrowed context goes back.
void ReleaseOldestCanvasContext();
// How many control canvases hold a borrowed context now (invariant: at most kMaxBorrowedContexts).
int BorrowedCanvasContextCount();

// For the length of a paint message: the canvas draws on the context the message brought, then lets
// it go (also when the painting raises). A context the canvas had borrowed is given back first.
class TCanvasPaintScope {
public:
    TCanvasPaintScope(TControlCanvas& canvas, HDC dc);
    ~TCanvasPaintScope();
    TCanvasPaintScope(const TCanvasPaintScope&) = delete;
    TCanvasPaintScope& operator=(const TCanvasPaintScope&) = delete;

private:
    TControlCanvas& canvas_;
};

// Shows the parent's background under a windowless control: the context's window origin moves by
// the control's Left and Top while the parent erases its background into it (WM_ERASEBKGND).
void PaintParentBackgroundOf(TControl* control, HDC dc);
