// TEdgeSizing: the state a left- or right-aligned side pane keeps while its inner edge is dragged to
// size it, and the mouse steps that run it. Made zero-filled the first time a control asks for it
// (TControl::GetEdgeSizing); the pane fills in the limits and handlers it wants.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "framework/FrameworkMessages.h"
#include "graphics/GraphicsTypes.h"

class TControl;
class TWinControl;
class THintWindow;

struct TEdgeSizing {
    uint8_t enabled = 0;   // nothing happens while 0
    uint8_t side = 0;      // 0: the control's Align; 3 left pane (edge on its right); 4 right pane
    uint8_t tracking = 0;  // from the press to the release or cancel
    uint8_t thinLine = 0;  // a 1-pixel line instead of 3
    int32_t minWidth = 0;
    int32_t maxWidth = 0;  // 0: no upper limit
    int32_t startX = 0;    // client x of the press
    int32_t offset = 0;    // from the pointer's x to the line's x
    int32_t lastX = 0;     // pointer x at which the line was last drawn
    int32_t lineTop = 0;   // screen coordinates; equal: the control's own height
    int32_t lineBottom = 0;
    std::function<void(TControl*)> onDoubleClick;
    int32_t gripWidth = 0;  // the zone is this wide plus 2 pixels
    uint8_t showSizeHint = 0;
    uint8_t hintBelowPointer = 0;  // otherwise below the line's bottom
    THintWindow* hintWindow = nullptr;  // owned; only while tracking
    std::function<void(int32_t width, std::wstring& text)> onSizeText;
    std::function<void(TControl*, int32_t& width)> onAdjustWidth;  // each candidate while tracking
    std::function<void(TControl*, int32_t& width)> onApplyWidth;   // without one, Width is set
    uint8_t lineShown = 0;   // the inverted line is on the screen at shownLine
    uint8_t releasing = 0;   // the release is running: losing the capture then is no cancel
    TRect shownLine;         // screen rectangle of the inverted line, to remove it without the control
};

// Ends any tracking without applying: the line removed, the hint window freed, the capture given
// back. The control's destructor and every cancel path use it.
void AbandonEdgeSizing(TControl* control, TEdgeSizing& sizing);

// The side the grip works on: the record's side, else the control's Align; 0 when neither is 3 or 4.
int EffectiveSizingSide(TControl* control, const TEdgeSizing& sizing);
// The point is in the grip zone (widened by one pixel for the double-click test).
bool InSizingGrip(TControl* control, const TEdgeSizing& sizing, int32_t x, bool widened = false);
// Draws (show) or removes the inverted tracking line for pointer x and the size hint.
void TrackSizingEdge(TControl* control, int32_t x, bool show);

// The steps of the mouse handlers. The press belongs to every control (true: it took the press);
// the rest belong to windowed controls and run after their normal handling.
bool EdgeSizingMouseDown(TControl* control, TMessage& m);
void EdgeSizingMouseMove(TWinControl* control, const TMessage& m);
void EdgeSizingMouseUp(TWinControl* control, const TMessage& m);
void EdgeSizingCancelMode(TWinControl* control);
void EdgeSizingDoubleClick(TWinControl* control, const TMessage& m);
// A right press while tracking cancels instead (true: the press is taken).
bool EdgeSizingRightDown(TWinControl* control);
// Another window took the capture while tracking (a pop-up, a message box): the tracking ends.
void EdgeSizingCaptureChanged(TWinControl* control, const TMessage& m);
// Marks the release that is about to run, so that its own capture release does not cancel.
void EdgeSizingBeforeRelease(TWinControl* control);
