// The word-frequency collection runs on the main thread; while it runs only the hot keys are let through, so Esc
// (registered by whoever starts a collection) can set the command manager's cancel flag and nothing else runs.
#include "app/OverusedWordsSeams.h"

#include <windows.h>

#include <map>

#include "app/DocDispatcher.h"
#include "app/OptionsHolder.h"
#include "app/StatusBar.h"
#include "commands/CommandManager.h"
#include "commands/hotkeys/HotKeyManager.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/words/OverusedWordsForm.h"
#include "document/Doc.h"
#include "document/statistics/WordFrequencies.h"
#include "editing/headers/HeaderFooterEditing.h"
#include "foundation/CommandIds.h"
#include "foundation/Seam.h"
#include "foundation/strings/OverusedWordsData.h"
#include "foundation/strings/StringList.h"
#include "layout/view/ViewFeatures.h"
#include "tools/clipboard/ClipboardManager.h"
#include "tools/clipboard/VavireBank.h"
#include "tools/words/OverusedWordsServices.h"

namespace {

void ProcessHotKeys() {
    MSG message;
    while (PeekMessageW(&message, nullptr, WM_HOTKEY, WM_HOTKEY, PM_REMOVE)) DispatchMessageW(&message);
}

bool EscRequestedCancel() {
    return (CommandManager().Flags & cfCancelRequested) != 0;
}

// The language's unwanted words and phrases, as the collection marks them; rebuilt on every collection, so an
// edited list counts at once.
const TStringList* UnwantedWords(int32_t language) {
    static std::map<int32_t, TStringList> lists;
    const TOverusedWords_LangData& data = OptionsHolder().GetOverusedWordsData(language);
    TStringList& list = lists[data.language];
    list.Clear();
    for (const auto& word : data.exclusions) list.Add(word);
    return &list;
}

TOverusedWords_LangData& LanguageData(int32_t language) {
    return OptionsHolder().GetOverusedWordsData(language);
}

void DropWordFrequencies(TDoc& doc) {
    doc.WordFrequencies.reset();
}

// Tools > Overused Words: the window over the active document, in front.
void RunOverusedWordsCommand(int32_t) {
    if (ActiveDoc()) ShowOverusedWordsWindow();
}

void OverusedLeaveHeaderFooter(TDoc&) {
    CommandManager().ExecuteCommand(kCmdHeaderAndFooter);
}

// The sentence's word count goes to the message area; an empty text gives the sections back.
void OverusedStatusText(int32_t, const std::string& text) {
    TStatusBar* bar = MainStatusBar();
    if (!bar) return;
    if (!text.empty())
        bar->SetMessage(smMessage, text);
    else if (bar->MessageMode == smMessage)
        bar->SetMessage(smSections, {});
}

bool OverusedBrowsing() {
    return (CommandManager().Flags & cfBrowsing) != 0;
}

void OverusedBeginLong() {
    CommandManager().Flags |= cfLongOperation;
    HotKeyManager().RegisterEscKey();
    ProcessHotKeys();
}

bool OverusedEndLong() {
    HotKeyManager().UnregisterEscKey();
    const bool cancelled = (CommandManager().Flags & cfCancelRequested) != 0;
    CommandManager().Flags &= ~(cfLongOperation | cfCancelRequested);
    return cancelled;
}

void OverusedForEachDocument(void (*visit)(TDoc& doc, void* context), void* context) {
    if (TDocDispatcher* dispatcher = DocDispatcher())
        for (int32_t i = 0; i < dispatcher->DocCount(); ++i) visit(*dispatcher->Doc(i), context);
    if (TClipboardManager* clipboard = ClipboardManager();
        clipboard && clipboard->VavireBank && clipboard->VavireBank->Doc)
        visit(*clipboard->VavireBank->Doc, context);
}

// Ctrl+PgDn and Ctrl+PgUp with a repetition or an overlong sentence as the browse object.
void BrowseWithWindow(TDoc&, bool sentences, bool next) {
    BrowseOverusedWords(sentences, next);
}

// Go To hides itself on the same occasion; the window chains to whoever answered before.
void (*gHideBeforeOverused)(TDoc&) = nullptr;

void HideOverusedWindow(TDoc& doc) {
    if (gHideBeforeOverused) gHideBeforeOverused(doc);
    if (OverusedWordsFormExists() && OverusedWordsForm().Visible()) OverusedWordsForm().Hide();
}

}  // namespace

void InstallOverusedWordsSeams() {
    SetCommandHook(kCmdOverusedWords, RunOverusedWordsCommand);
    Install<TOverusedWordsFormServices>({OverusedLeaveHeaderFooter, OverusedStatusText, OverusedBrowsing,
                                         OverusedBeginLong, OverusedEndLong, OverusedForEachDocument});
    Install<TOverusedBrowseServices>({BrowseWithWindow});
    THeaderFooterServices headers = Answers<THeaderFooterServices>();
    if (headers.hideSearchWindows != HideOverusedWindow) gHideBeforeOverused = headers.hideSearchWindows;
    headers.hideSearchWindows = HideOverusedWindow;
    Install<THeaderFooterServices>(headers);
    TWordFrequencyServices words = Answers<TWordFrequencyServices>();
    words.processMessages = ProcessHotKeys;
    words.cancelRequested = EscRequestedCancel;
    words.ignoreList = UnwantedWords;
    Install<TWordFrequencyServices>(words);
    TViewFeatureServices view = Answers<TViewFeatureServices>();
    view.dropWordFrequencies = DropWordFrequencies;
    Install<TViewFeatureServices>(view);
    Install<TOverusedWordsServices>({LanguageData});  // the searches work on the options' word lists
}

void RemoveOverusedWordsSeams() {
    if (CommandHook(kCmdOverusedWords) == RunOverusedWordsCommand) SetCommandHook(kCmdOverusedWords, nullptr);
    THeaderFooterServices headers = Answers<THeaderFooterServices>();
    if (headers.hideSearchWindows == HideOverusedWindow) headers.hideSearchWindows = gHideBeforeOverused;
    Install<THeaderFooterServices>(headers);
    gHideBeforeOverused = nullptr;
    Install<TOverusedWordsFormServices>({});
    Install<TOverusedBrowseServices>({});
    FreeOverusedWordsForm();
    Install<TOverusedWordsServices>({});
    TWordFrequencyServices words = Answers<TWordFrequencyServices>();
    words.processMessages = nullptr;
    words.cancelRequested = nullptr;
    words.ignoreList = nullptr;
    Install<TWordFrequencyServices>(words);
    TViewFeatureServices view = Answers<TViewFeatureServices>();
    view.dropWordFrequencies = nullptr;
    Install<TViewFeatureServices>(view);
}
