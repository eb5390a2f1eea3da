// The services that controls call on parts of the framework built on top of them (the application
// object, hints, edge sizing, dragging, the mouse wheel, menus, the hot-key manager, control
// canvases). Each is null until its part installs it; a null one means "nothing to do".
#pragma once
#include <cstdint>

#include "foundation/Seam.h"
#include "foundation/program/WinAdditions.h"
#include "framework/FrameworkMessages.h"
#include "graphics/GdiHandles.h"

class TComponent;
class TControl;
class TWinControl;

struct TControlServices {
    // The application object forgets a control that is being freed (main form, control under the
    // mouse, active and focused controls, hint control).
    void (*controlDestroyed)(TControl*) = nullptr;
    // The hint machinery sees every mouse move of a control.
    void (*hintMouseMove)(TControl*, const TMessage&) = nullptr;
    // A left press: true when the edge sizing of a side pane took it.
    bool (*edgeSizingMouseDown)(TControl*, TMessage&) = nullptr;
    // A left press on a control with automatic dragging: true when dragging started.
    bool (*beginAutoDrag)(TControl*, TMessage&) = nullptr;
    // True while the control itself is being dragged (its key messages are dropped).
    bool (*isBeingDragged)(TControl*) = nullptr;
    // The wheel message of a control: true when routed.
    bool (*mouseWheel)(TControl*, TMessage&) = nullptr;
    // Shows a context menu that belongs to control at a screen point; true when it was shown.
    bool (*showPopupMenu)(TComponent* menu, TControl* control, TPoint32 screenPoint) = nullptr;
    // Esc as a system-wide hot key while a control holds the mouse capture.
    void (*registerEscKey)() = nullptr;
    void (*unregisterEscKey)() = nullptr;
    // The application's cursor for an index of its table (1 arrow, 5 horizontal sizing, 7 no drop,
    // 8 text dragging); without it the arrow serves index 1 and nothing the others.
    HCURSOR (*cursorHandle)(int32_t index) = nullptr;
    // The device contexts that control canvases hold are given back after each message.
    void (*releaseCanvasContexts)() = nullptr;
    // Keys nobody took, of a control with the forward-keys flag: the hot-key manager's answer to the
    // reflected key message (RM_KEYDOWN, RM_SYSKEYDOWN, RM_SYSCHAR).
    intptr_t (*forwardedKey)(TWinControl*, TMessage&) = nullptr;
    // The application brings its windows to the front (a click on a window disabled by a modal one).
    void (*bringApplicationToFront)() = nullptr;
};
