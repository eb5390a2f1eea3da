// The table commands' routines in the dispatcher's table (codes 61, 63, 68, 69 and 76 to 78), and the table
// normalisation and drop-cap rule the insert and delete primitives call.
#pragma once

// Registers them; called by the editing layer's start-up, again by tests after they replaced one.
void InstallTableCommands();
