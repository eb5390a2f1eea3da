// The language manager's history over the options' stores.
#include "app/LanguageHistorySeams.h"

#include "app/OptionsHolder.h"
#include "foundation/Seam.h"
#include "foundation/settings/Settings.h"
#include "tools/LanguageManager.h"

namespace {

// Points the language manager at the options' load storage and saves its history on request.
// Installing and removing both copy the current services, change one entry and install the copy,
// so the other entries survive.
TSettingsStorage* LanguageSettingsStore() {
    return &OptionsHolder().GetLoadStorage();
}

}  // namespace

void InstallLanguageHistorySeams() {
    TLangManagerServices languages = Answers<TLangManagerServices>();
    languages.settingsStore = LanguageSettingsStore;
    Install<TLangManagerServices>(languages);
}

void RemoveLanguageHistorySeams() {
    TLangManagerServices languages = Answers<TLangManagerServices>();
    languages.settingsStore = nullptr;
    Install<TLangManagerServices>(languages);
}

void SaveLanguageHistory(TSettingsStorage& store, bool everyStored) {
    // Without a manager, a plain save leaves the store untouched.
    if (!everyStored && !LangManagerCreated()) return;
    LangManager().SaveHistory(store);
}
