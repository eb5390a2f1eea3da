// The recently used languages kept with the options: the language manager reads them from the options' load store
// when it is first needed, and the options writer stores them after the font and symbol histories.
#pragma once

class TSettingsStorage;

void InstallLanguageHistorySeams();
void RemoveLanguageHistorySeams();
// The options writer: the recent languages when the manager exists; with everyStored (an ini copy, the shut-down
// switch) also when it does not, so that a copy takes the stored ones along.
void SaveLanguageHistory(TSettingsStorage& store, bool everyStored);
