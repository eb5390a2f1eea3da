// The hyphenation manager is made on the first question, so a program that never breaks a word never reads
// "Hyphenation.dat"; freeing the seams frees it.
#include "app/HyphenationSeams.h"

#include "app/OptionsHolder.h"
#include "foundation/Seam.h"
#include "framework/msgbox/MessageBox.h"
#include "layout/lines/Hyphenator.h"
#include "tools/hyphenation/HyphManager.h"

namespace {

TSettingsStorage& LoadStore() {
    return OptionsHolder().GetLoadStorage();
}

void QueueHyphenationMessage(const std::string& text, bool error, int id) {
    if (id >= 0) {
        const std::string shown = text.empty() ? OptionalMessage(id).text : text;
        MsgBoxQueued(shown, mkInformation, OptionalMessage(id).buttons, static_cast<uint8_t>(id));
    } else {
        MsgBoxQueued(text, error ? mkError : mkInformation, mbOK);
    }
}

}  // namespace

void InstallHyphenationSeams() {
    SetHyphManagerStore(LoadStore);
    Install<THyphMessageServices>({QueueHyphenationMessage});
    Install<THyphenatorServices>({HyphenateWithManager});
}

void RemoveHyphenationSeams() {
    Install<THyphenatorServices>({});
    Install<THyphMessageServices>({});
    FreeHyphManager();
    SetHyphManagerStore(nullptr);
}

void SaveHyphenationSettings(TSettingsStorage& store, bool everyStored) {
    if (!everyStored && !HyphManagerCreated()) return;
    HyphManager(false).SaveSettings(store, everyStored);
}
