// The documents are listed in the dispatcher's order with the captions the Window menu shows.
#include "app/DocListSeams.h"

#include <vector>

#include "app/DocDispatcher.h"
#include "commands/executors/WindowCommands.h"
#include "commands/menus/DynamicMenus.h"
#include "dialogs/navigate/DocListForm.h"
#include "foundation/Seam.h"

namespace {

TDoc* ChooseDocument(const char* title, int32_t helpTopic, TDoc* exclude) {
    TDocDispatcher* dispatcher = DocDispatcher();
    if (!dispatcher) return nullptr;
    const auto caption = Answers<TDynamicMenuServices>().docWindowCaption;
    std::vector<TDocListEntry> entries;
    for (int32_t i = 0; i < dispatcher->DocCount(); ++i) {
        TDoc* doc = dispatcher->Doc(i);
        if (doc != exclude) entries.push_back({caption ? caption(i) : std::string(), doc});
    }
    return ChooseOpenDocument(title, helpTopic, entries, ActiveDoc());
}

}  // namespace

void InstallDocListSeams() {
    TWindowCommandServices windows = Answers<TWindowCommandServices>();
    windows.chooseOpenDocument = ChooseDocument;
    Install<TWindowCommandServices>(windows);
}

void RemoveDocListSeams() {
    TWindowCommandServices windows = Answers<TWindowCommandServices>();
    if (windows.chooseOpenDocument == ChooseDocument) windows.chooseOpenDocument = nullptr;
    Install<TWindowCommandServices>(windows);
}
