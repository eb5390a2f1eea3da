// A crash of the program writes the safe copies of its modified documents before the process goes, so that the
// next start offers them with everything typed up to the crash, not only what the last timed copy held.
#pragma once

// Installed with the document services, removed with them (the filter of before is put back).
void InstallCrashRescue();
void RemoveCrashRescue();
