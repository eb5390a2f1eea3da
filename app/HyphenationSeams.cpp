// The hyphenation manager is made on the first question, so a program that never breaks a word never reads
// "Hyphenation.dat"; freeing the seams frees it.
#include "app/HyphenationSeams.h"

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/DocDispatcher.h"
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

constexpr int32_t kShortestOffered = 4;
constexpr int32_t kManualHead = 1;  // at least two characters before the hyphen
constexpr int32_t kManualTail = 2;  // and two after it
int32_t gOfferedLanguage = 0;

// The word that did not fit at the end of the line (the first word of the next one), offered when it is long
// enough and the hyphenator finds a point in it that leaves enough on both sides.
bool BreakableWord(TDoc& doc, int32_t parIndex, int32_t lineIndex, int32_t& wordStart, int32_t& wordLength,
                   std::string& points) {
    if (parIndex < 0 || parIndex >= doc.GetParCount()) return false;
    const TPar* par = doc.GetPar(parIndex);
    if (lineIndex < 0 || lineIndex + 1 >= par->GetLineCount()) return false;
    const TLine* next = par->GetLine(lineIndex + 1);
    TDocPosRec pos{};
    SetDocPos(parIndex, next->FirstChar, pos);
    TWordRec word{};
    doc.GetWordAt(pos, word);
    if (word.Length < kShortestOffered || word.Pos.CharIndex != next->FirstChar) return false;
    std::string text;
    doc.GetPlainText(word, text);
    const int32_t language = doc.GetLanguageAt(parIndex, next->FirstChar + 1);
    std::vector<int32_t> found;
    if (!HyphenateWord(language, text, found)) return false;
    points.clear();
    for (int32_t p : found) {
        if (p < kManualHead + 1 || p > word.Length - kManualTail) continue;
        if (!points.empty()) points += ' ';
        points += std::to_string(p);
    }
    if (points.empty()) return false;
    wordStart = word.Pos.CharIndex;
    wordLength = word.Length;
    gOfferedLanguage = language;
    return true;
}

int32_t AskWhereToBreak(const std::string& word, const std::string& points) {
    std::vector<int32_t> suggestions;
    size_t at = 0;
    while (at < points.size()) {
        const size_t end = points.find(' ', at);
        suggestions.push_back(std::atoi(points.substr(at, end - at).c_str()));
        at = end == std::string::npos ? points.size() : end + 1;
    }
    int32_t chosen = -1;
    if (!ShowManualHyphenationDialog(word, gOfferedLanguage, suggestions, kManualHead, kManualTail, chosen)) return -2;
    return chosen;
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
}

void RemoveHyphenationSeams() {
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
