// The editing layer's start-up: its answers plugged into the seams of the layout engine and the model.
#pragma once

// Starts the layout engine first when nobody has; later calls do nothing.
void InitEditingEngine();
