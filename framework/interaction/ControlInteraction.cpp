// Plugs the edge sizing, dragging and wheel routing into the services that every control calls.
#include "framework/interaction/ControlInteraction.h"

#include "framework/base/Control.h"
#include "framework/base/ControlServices.h"
#include "framework/interaction/DragObject.h"
#include "framework/interaction/EdgeSizing.h"
#include "framework/interaction/WheelRouting.h"

void InstallControlInteraction() {
    TControlServices s = Answers<TControlServices>();
    s.edgeSizingMouseDown = EdgeSizingMouseDown;
    // An automatic drag begins at the press, before it is recorded: no click is pending then.
    s.beginAutoDrag = [](TControl* control, TMessage&) {
        control->BeginDrag(true);
        return DragControl() == control;
    };
    s.isBeingDragged = [](TControl* control) { return DragControl() == control; };
    s.mouseWheel = RouteMouseWheel;
    Install<TControlServices>(s);
}

void RemoveControlInteraction() {
    TControlServices s = Answers<TControlServices>();
    s.edgeSizingMouseDown = nullptr;
    s.beginAutoDrag = nullptr;
    s.isBeingDragged = nullptr;
    s.mouseWheel = nullptr;
    Install<TControlServices>(s);
}
