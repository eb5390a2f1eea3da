// Floating windows shown for the first time without a remembered place sit over the main window's bottom.
#pragma once

void InstallFormPlacementSeams();
void RemoveFormPlacementSeams();
