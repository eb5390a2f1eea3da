// The hyphenation manager is made on the first question, so a program that never breaks a word never reads
// "Hyphenation.dat"; freeing the seams frees it.
#include "app/HyphenationSeams.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/DocDispatcher.h"
#include "app/MainForm.h"
#include "app/OptionsHolder.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/hyphenation/HyphOptForm.h"
#include "dialogs/hyphenation/ManualHyphForm.h"
#include "document/Doc.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/words/Words.h"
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

// The word at the end of the line as the layout offers it when it lays the line out for the command: the break
// may not come inside an elided article (head) and must leave what does not fit with its hyphen (tail).
bool BreakableWord(TDoc& doc, int32_t parIndex, int32_t lineIndex, THyphenationOffer& offer) {
    if (parIndex < 0 || parIndex >= doc.GetParCount()) return false;
    const THyphenationProbe probe = ProbeHyphenationLine(doc, *doc.GetPar(parIndex), lineIndex);
    if (!probe.offer) return false;
    TWordRec word{};
    SetDocPos(parIndex, probe.wordStart, word.Pos);
    word.Length = probe.wordLength;
    std::string text;
    doc.GetPlainText(word, text);
    const auto length = static_cast<int32_t>(text.size());
    offer.head = std::clamp(probe.partOffset, 0, length);
    offer.tail = std::max(1, length - probe.fitting);
    if (length - offer.tail < offer.head + 1) return false;  // not even one character fits
    offer.wordStart = probe.wordStart;
    offer.wordLength = probe.wordLength;
    offer.language = doc.GetLanguageAt(parIndex, probe.wordStart + 1);
    offer.points.clear();
    for (int32_t p : probe.points) offer.points.push_back(p + offer.head);
    return true;
}

int32_t AskWhereToBreak(const std::string& word, const THyphenationOffer& offer) {
    int32_t chosen = -1;
    if (!ShowManualHyphenationDialog(word, offer.language, offer.points, offer.head, offer.tail, chosen)) return -2;
    return chosen;
}

// The first showing stands on the main window's bottom edge, one status-bar height above it, then raised by 15 % of
// its client height so that the line being hyphenated usually stays in sight.
void PlaceManualHyphenationFirst(TForm& form) {
    TMainForm* main = MainForm();
    if (!main || !main->HandleAllocated()) {
        form.SetPosition(poScreenCenter);
        return;
    }
    main->PlaceFormAtBottom(form, 1);
    RECT client{};
    GetClientRect(main->Handle(), &client);
    form.SetBounds(form.Left(), form.Top() - (client.bottom - client.top) * 15 / 100, form.Width(), form.Height());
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
    Install<THyphenateServices>({BreakableWord, AskWhereToBreak});
    Install<TManualHyphPlacementServices>({PlaceManualHyphenationFirst});
}

void RemoveHyphenationSeams() {
    Install<TManualHyphPlacementServices>({});
    Install<THyphenateServices>({});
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
