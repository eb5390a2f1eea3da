// The clip library pane, its clip commands and the favourites and clip-library organiser dialogs, wired into the
// shell.
#pragma once

struct TCommandContext;

// Whether the pane shows, its folder holds clips, and a clip is remembered: the clip commands' states.
void FillClipPaneContext(TCommandContext& c);
void InstallClipPaneSeams();
void RemoveClipPaneSeams();
