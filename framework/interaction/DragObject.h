// The object dragged from one control of the program to another, with its capture window, and the
// framework's drag steps: the hidden window that holds the mouse follows the pointer, asks the
// control under it whether it accepts, and drops or cancels at the release.
#pragma once
#include <cstdint>

#include "foundation/program/WinAdditions.h"
#include "framework/components/Component.h"
#include "framework/FrameworkMessages.h"
#include "graphics/GdiHandles.h"

class TControl;

// The steps sent with FM_DRAG (wParam); the first three are the TDragState values.
enum TDragMessage : uint8_t { dmDragEnter = 0, dmDragLeave = 1, dmDragMove = 2, dmDragDrop = 3, dmDragCancel = 4,
                              dmFindDragTarget = 5 };

class TDragObject : public TObject {
public:
    // The cursor index to show: the text-dragging cursor when accepted, else the no-drop cursor.
    virtual int32_t GetDragCursor(bool accepted, int32_t x, int32_t y);
    virtual void Finished(TObject* target, int32_t x, int32_t y, bool accepted);
    // A hidden window that holds the mouse for the drag; its messages run the drag.
    HWND Capture();
    void ReleaseCapture(HWND window);
};

class TDragControlObject : public TDragObject {
public:
    explicit TDragControlObject(TControl* control) : Control(control) {}
    int32_t GetDragCursor(bool accepted, int32_t x, int32_t y) override;
    // Not accepted: no target; the control's end-drag step raises OnEndDrag.
    void Finished(TObject* target, int32_t x, int32_t y, bool accepted) override;

    TControl* Control;
};

// The lParam of FM_DRAG.
struct TDragRec {
    int32_t x;  // screen
    int32_t y;
    TDragObject* source;
    TControl* target;
};

// The no-drop cursor index (7).
extern int32_t gNoDropCursor;
// How far the pointer moves before a drag that did not begin at once begins: 5 pixels at 96 dpi.
int32_t DragThreshold();

// The framework's drag steps.
void DragInitControl(TControl* control, bool immediate);
void DragInit(TDragObject* object, bool immediate);
void DragTo(TPoint32 screenPoint);
void DragDone(bool drop);
// Ends the drag under way as cancelled; the dragging control is cleared.
void CancelDrag();
// The control that began the drag under way, or nil.
TControl* DragControl();
// The control that currently receives the drag steps, or nil.
TControl* DragTarget();
