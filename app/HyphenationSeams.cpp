// The hyphenation manager is made on the first question, so a program that never breaks a word never reads
// "Hyphenation.dat"; freeing the seams frees it.
#include "app/HyphenationSeams.h"

#include <windows.h>

#include "app/DocDispatcher.h"
#include "app/OptionsHolder.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/hyphenation/HyphOptForm.h"
#include "document/Doc.h"
#include "editing/EditOperationArgs.h"
#include "editing/OperationArgs.h"
#include "editing/commands/DocumentCommands.h"
#include "foundation/CommandIds.h"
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

// The language of the text at the caret, or at the selection's start; the user's own when that text has none.
int32_t LanguageForDialog(TDoc& doc) {
    TDocPosRec at = doc.CaretPos;
    if (doc.Selection && !IsFragmentEmpty(doc.Selection) && doc.Selection->GetCount() > 0)
        at = doc.Selection->GetRange(0)->StartPos;
    const int32_t language = doc.GetLanguageAt(at.ParIndex, at.CharIndex);
    if ((language & 0x3FF) == 0 || language == 0x400) return static_cast<int32_t>(GetUserDefaultLangID());
    return language;
}

// Tools > Hyphenation: OK applies the options as one step; Manual hyphenates now with them.
void RunHyphenationCommand(int32_t) {
    TDoc* doc = ActiveDoc();
    if (!doc) return;
    THyphenationOptions options = doc->Hyphenation;
    switch (ShowHyphenationDialog(options, LanguageForDialog(*doc))) {
        case hdOK: RunOperation(*doc, THyphenationOptionsArgs{.options = &options}); break;
        case hdManual: Hyphenate(*doc, options); break;
        default: break;
    }
}

}  // namespace

void InstallHyphenationSeams() {
    SetCommandHook(kCmdHyphenation, RunHyphenationCommand);
    SetHyphManagerStore(LoadStore);
    Install<THyphMessageServices>({QueueHyphenationMessage});
    Install<THyphenatorServices>({HyphenateWithManager});
}

void RemoveHyphenationSeams() {
    if (CommandHook(kCmdHyphenation) == RunHyphenationCommand) SetCommandHook(kCmdHyphenation, nullptr);
    Install<THyphenatorServices>({});
    Install<THyphMessageServices>({});
    FreeHyphManager();
    SetHyphManagerStore(nullptr);
}

void SaveHyphenationSettings(TSettingsStorage& store, bool everyStored) {
    if (!everyStored && !HyphManagerCreated()) return;
    HyphManager(false).SaveSettings(store, everyStored);
}
