// The framework's own answers to the control services: the edge sizing of side panes, dragging
// controls and the routing of the mouse wheel. The application object installs them at start-up.
#pragma once

void InstallControlInteraction();
void RemoveControlInteraction();
