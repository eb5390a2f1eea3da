// The classes the program registers at start-up, so that form resources can name them.
#pragma once

// Registers each start-up class with its ancestors; a second call changes nothing.
void RegisterStartupClasses();
