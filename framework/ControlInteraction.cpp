// Plugs the edge sizing, dragging and wheel routing into the services that every control calls.
#include "framework/ControlInteraction.h"

#include "framework/ControlServices.h"
#include "framework/EdgeSizing.h"

void InstallControlInteraction() {
    TControlServices s = ControlServices();
    s.edgeSizingMouseDown = EdgeSizingMouseDown;
    SetControlServices(s);
}

void RemoveControlInteraction() {
    TControlServices s = ControlServices();
    s.edgeSizingMouseDown = nullptr;
    SetControlServices(s);
}
