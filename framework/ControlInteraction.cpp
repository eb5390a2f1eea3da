// Plugs the edge sizing, dragging and wheel routing into the services that every control calls.
#include "framework/ControlInteraction.h"

#include "framework/Control.h"
#include "framework/ControlServices.h"
#include "framework/DragObject.h"
#include "framework/EdgeSizing.h"
#include "framework/WheelRouting.h"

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
