// The word-frequency collection runs on the main thread; while it runs only the hot keys are let through, so Esc
// (registered by whoever starts a collection) can set the command manager's cancel flag and nothing else runs.
#include "app/OverusedWordsSeams.h"

#include <windows.h>

#include <map>

#include "app/OptionsHolder.h"
#include "commands/CommandManager.h"
#include "document/Doc.h"
#include "document/statistics/WordFrequencies.h"
#include "foundation/Seam.h"
#include "foundation/strings/OverusedWordsData.h"
#include "foundation/strings/StringList.h"
#include "layout/view/ViewFeatures.h"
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

}  // namespace

void InstallOverusedWordsSeams() {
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
