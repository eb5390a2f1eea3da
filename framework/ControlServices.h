// The services that controls call on parts of the framework built on top of them (the application
// object, hints, edge sizing, dragging, the mouse wheel, menus, the hot-key manager, control
// canvases). Each is empty until its part installs it; an empty one means "nothing to do".
#pragma once
#include <cstdint>
#include <functional>

#include "foundation/WinAdditions.h"
#include "framework/FrameworkMessages.h"
#include "graphics/GdiHandles.h"

class TComponent;
class TControl;
class TWinControl;

struct TControlServices {
    // The application object forgets a control that is being freed (main form, control under the
    // mouse, active and focused controls, hint control).
    std::function<void(TControl*)> controlDestroyed;
    // The hint machinery sees every mouse move of a control.
    std::function<void(TControl*, const TMessage&)> hintMouseMove;
    // A left press: true when the edge sizing of a side pane took it.
    std::function<bool(TControl*, TMessage&)> edgeSizingMouseDown;
    // A left press on a control with automatic dragging: true when dragging started.
    std::function<bool(TControl*, TMessage&)> beginAutoDrag;
    // True while the control itself is being dragged (its key messages are dropped).
    std::function<bool(TControl*)> isBeingDragged;
    // The wheel message of a control: true when routed.
    std::function<bool(TControl*, TMessage&)> mouseWheel;
    // Shows a context menu that belongs to control at a screen point; true when it was shown.
    std::function<bool(TComponent* menu, TControl* control, TPoint32 screenPoint)> showPopupMenu;
    // Esc as a system-wide hot key while a control holds the mouse capture.
    std::function<void()> registerEscKey;
    std::function<void()> unregisterEscKey;
    // The application's cursor for an index of its table (1 arrow, 5 horizontal sizing, 7 no drop,
    // 8 text dragging); without it the arrow serves index 1 and nothing the others.
    std::function<HCURSOR(int32_t index)> cursorHandle;
    // The device contexts that control canvases hold are given back after each message.
    std::function<void()> releaseCanvasContexts;
    // Keys nobody took, of a control with the forward-keys flag: the hot-key manager's answer to the
    // reflected key message (RM_KEYDOWN, RM_SYSKEYDOWN, RM_SYSCHAR).
    std::function<intptr_t(TWinControl*, TMessage&)> forwardedKey;
    // The application brings its windows to the front (a click on a window disabled by a modal one).
    std::function<void()> bringApplicationToFront;
};

TControlServices& ControlServices();
