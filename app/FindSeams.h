// Find and replace plugged into the shell: the find commands and their hot keys, the window they open, and the
// questions and messages of the find session.
#pragma once

void InstallFindSeams();
void RemoveFindSeams();

struct TFindReplaceState;

// The remembered options, layout, histories and place of the window: into the session and the hidden window
// once the options are read, and back before they are written.
void TakeFindSettings(const TFindReplaceState& stored);
void KeepFindSettings(TFindReplaceState& stored);
