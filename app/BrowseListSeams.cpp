#include "app/BrowseListSeams.h"

#include "commands/CommandManager.h"
#include "commands/menus/MenuBinding.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/browse/BrowseStrListForm.h"
#include "document/Doc.h"
#include "foundation/CommandIds.h"
#include "foundation/strings/StringList.h"

// The names in the order of the list GoToBookmarkByIndex reads, so that an index means the same bookmark.
void RunShowBookmarksCommand(int32_t) {
    TDoc* doc = CurrentDoc();
    if (!doc) return;
    doc->ReindexFields();
    const TStringList& bookmarks = doc->GetBookmarkList();
    TStringList names;
    for (int i = 0; i < bookmarks.Count(); ++i) names.Add(bookmarks[i]);
    ShowBrowseList(names, TPoint32{kBrowseListCentred, 0}, [](int32_t index) { GoToBookmarkByIndex(index); });
}

void InstallBrowseListSeams() {
    SetCommandHook(kCmdShowBookmarks, RunShowBookmarksCommand);
}

void RemoveBrowseListSeams() {
    if (CommandHook(kCmdShowBookmarks) == RunShowBookmarksCommand) SetCommandHook(kCmdShowBookmarks, nullptr);
    if (TBrowseStrListForm* open = OpenBrowseList()) delete open;
}
