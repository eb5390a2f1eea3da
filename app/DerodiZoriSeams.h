// The Derodi Zori in the shell: its window (command 6400), its Edit commands (append, empty, paste from it, the
// collecting switch), the states the commands show, the save of Save All and the statistics' file size, and the
// capture of the idle processing.
#pragma once

void InstallDerodiZoriSeams();
void RemoveDerodiZoriSeams();

struct TCommandContext;
// The states its commands show: it exists, holds something, shows, collects.
void FillDerodiZoriContext(TCommandContext& c);
// Shows the Derodi Zori in a document window (made on first showing), in front.
void ShowDerodiZoriWindow();
// The idle capture's part: the open clipboard's new content pasted into the bank while it collects, unless the
// copy was made inside the bank itself. True when something was pasted.
bool DerodiZoriCaptureStep();
