#include "app/BrowseListSeams.h"

#include "commands/CommandManager.h"
#include "commands/menus/MenuBinding.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/browse/BrowseStrListForm.h"
#include "document/Doc.h"
#include "foundation/CommandIds.h"
#include "foundation/strings/StringList.h"

namespace {

// The names in the order of the list GoToBookmarkByIndex reads, so that an index means the same bookmark.
bool ShowBookmarksAt(TPoint32 at) {
    TDoc* doc = CurrentDoc();
    if (!doc) return false;
    doc->ReindexFields();
    const TStringList& bookmarks = doc->GetBookmarkList();
    if (bookmarks.Count() == 0) return false;
    TStringList names;
    for (int i = 0; i < bookmarks.Count(); ++i) names.Add(bookmarks[i]);
    ShowBrowseList(names, at, [](int32_t index) { GoToBookmarkByIndex(index); });
    return true;
}

}  // namespace

// Not while a header or footer is edited in place.
bool ShowBookmarkListAtPointer(int32_t x, int32_t y) {
    const TDoc* doc = CurrentDoc();
    if (!doc || doc->EditedHeaderFooter) return false;
    return ShowBookmarksAt(TPoint32{x, y});
}

void RunShowBookmarksCommand(int32_t) {
    ShowBookmarksAt(TPoint32{kBrowseListCentred, 0});
}

void InstallBrowseListSeams() {
    SetCommandHook(kCmdShowBookmarks, RunShowBookmarksCommand);
}

void RemoveBrowseListSeams() {
    if (CommandHook(kCmdShowBookmarks) == RunShowBookmarksCommand) SetCommandHook(kCmdShowBookmarks, nullptr);
    if (TBrowseStrListForm* open = OpenBrowseList()) delete open;
}
