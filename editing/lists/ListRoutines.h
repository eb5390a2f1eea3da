// The list commands' routines in the dispatcher's table (codes 51 to 55, 57 and 58).
#pragma once

// Registers them; called by the editing layer's start-up, again by tests after they replaced one.
void InstallListRoutines();
