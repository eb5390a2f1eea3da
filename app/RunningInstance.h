// Other running instances of the program: the marker of their main window and the search for one.
#pragma once

// The window property that marks the main window of a running instance.
inline constexpr const char* kInstanceMarker = "1.x Quillhaven";
constexpr int kFindAnyInstance = 0;
// The main window of another running instance (a top-level window of another process carrying
// the marker), or null. Only kFindAnyInstance is known so far; other modes find nothing.
void* FindRunningInstance(int mode);

// Deletes the program's temporary files (CleanTempFolder) unless another instance runs: its safe copies
// live there too, so only the last instance to end cleans up.
void CleanTempFolderIfLastInstance();
