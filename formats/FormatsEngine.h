// The formats layer's start-up: each format installs its reader and writer here, one line each.
#pragma once

// Starts the editing engine first when nobody has; later calls do nothing.
void InitFormatsEngine();
