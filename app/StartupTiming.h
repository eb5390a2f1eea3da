// The start-up's own clock for the benchmark: from the entry to the first paint of the main window, and the
// working set once the program is idle. Active only when VELMORAN_STARTUP_REPORT names a file to write.
#pragma once

void NoteProgramEntry();
// A named step of the start-up done: the report lists each with its time since the entry, so a slow step shows.
void NoteStartupPhase(const char* name);
// Each message the loop takes; a paint of the main window or one of its children arms the first-paint figure.
void NoteLoopMessage(const void* msg);
// The loop went idle: the message it was handling is done.
void NoteIdleStart();
// Each idle pass after start-up: the first after a paint takes the figure; a later one writes the report and
// closes the program.
void NoteIdlePass();
