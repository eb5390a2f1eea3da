// Hyphenation plugged into the program: line breaking asks the hyphenation manager, its messages wait for the
// idle main window, the user's words come from and go to the options' store, and Tools > Hyphenation opens its
// dialogs.
#pragma once

class TSettingsStorage;

void InstallHyphenationSeams();
void RemoveHyphenationSeams();
// The options writer: the user's changed words; every stored language with everyStored (an ini copy, the
// shut-down switch), which makes the manager when the program has not needed it yet.
void SaveHyphenationSettings(TSettingsStorage& store, bool everyStored);
