// The layout engine's process-wide set-up: its pools, and its answers plugged into the document model.
#pragma once

// Starts the document model first when nobody has; later calls do nothing.
void InitLayoutEngine();
bool LayoutEngineReady();
// The model's pools and the box pools, shrunk to a few slots.
void TrimLayoutPools();
