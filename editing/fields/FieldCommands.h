// The field commands' start-up: their routines registered with the dispatcher and their answers installed in
// the seams of the editing core and the layout.
#pragma once

void InstallFieldCommands();
