// The autocorrect manager: one options object per primary language, made on first use from the settings store
// merged with the built-in lists, and saved with the options.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "editing/autocorrect/AutocorrectLangOptions.h"

class TSettingsStorage;

class TAutocorrectManager {
public:
    // loadStore gives the store the options were read from, its root at the program's base key; null: every
    // language gets the built-in lists and defaults.
    explicit TAutocorrectManager(TSettingsStorage& (*loadStore)());

    // Every sublanguage of a language shares one object; never null.
    TAutocorrectLangOptions& GetLangOptions(int32_t language);
    // Writes every language loaded. everyStored: first loads each language the load store has a key for, so that a
    // copy of the settings (an ini file, the shut-down switch) receives all of them.
    void SaveSettings(TSettingsStorage& store, bool everyStored);

    bool QuestionShown = false;
    std::vector<std::unique_ptr<TAutocorrectLangOptions>> Languages;

private:
    TSettingsStorage& LoadStore();

    TSettingsStorage& (*loadStore_)();
    std::unique_ptr<TSettingsStorage> defaults_;
};

// The program's one manager; null until created.
TAutocorrectManager* AutocorrectManager();
// Creates the manager and installs its answers into the seams that ask for language options (abbreviations,
// capital accents, smart spacing); freeing it removes them.
void CreateAutocorrectManager(TSettingsStorage& (*loadStore)());
void FreeAutocorrectManager();
