// Building the dynamic lists of the main menu. Favourite items carry minus their index in the command manager's
// list of shortcut paths, recent items minus their index in the recent list, so a click always refers to the
// list of the last rebuild.
#include "commands/menus/DynamicMenus.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "foundation/CommandIds.h"
#include "commands/CommandManager.h"
#include "commands/menus/MenuBinding.h"
#include "commands/procedures/Procedures.h"
#include "commands/Play.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/ShellLinks.h"
#include "foundation/interaction/SoundEvents.h"
#include "foundation/files/FileNames.h"
#include "foundation/strings/StringList.h"
#include "framework/menus/Menu.h"

namespace {

// Favourite leaves carry tags of zero or below, so a tag of 1 marks a sub-menu item and cannot
// collide with a list index.
constexpr int32_t kFolderItem = 1;
constexpr int32_t kDocumentOpenedSound = 2020;
// Nine is the limit because each window caption gets a single-digit accelerator, "&1" to "&9";
// further windows are reached through the "Other" item.
constexpr int kMaxNumberedWindows = 9;

// File names outside the code page are held as UTF-8: the item draws them from its wide caption.
TMenuItem* NewItem(const std::string& caption, int32_t tag) {
    // The item is created without an owner. It belongs to the menu it is added to, and a section
    // that is rebuilt must release it through FreeItem.
    auto* item = new TMenuItem(nullptr);
    item->SetCaption(caption);
    if (IsUtf8FileName(caption)) item->WideCaption = WideFileName(caption);
    item->SetTag(tag);
    return item;
}

// Markers read as "?", as in the menu resources: never taken for separators when the menu is tidied.
TMenuItem* NewMarker(int32_t tag) {
    TMenuItem* item = NewItem("?", tag);
    item->SetVisible(false);
    return item;
}

// Cuts a path down to MenuPathWidth. An installed textWidth service does the measuring; otherwise
// the text is measured on the screen's device context in the system menu font, or in the context's
// own font if that one cannot be had.
std::string ShortenedCaption(const std::string& text) {
    if (Answers<TDynamicMenuServices>().textWidth)
        return ShortenPathToWidth(text, Answers<TDynamicMenuServices>().textWidth, MenuPathWidth());
    HDC dc = GetDC(nullptr);
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof metrics;
    HFONT font = nullptr;
    if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        font = CreateFontIndirectA(&metrics.lfMenuFont);
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    std::string result = ShortenPathToWidth(text, dc, MenuPathWidth());
    if (font) {
        // A font must not be deleted while it is selected into a device context, so the previous
        // one goes back first.
        SelectObject(dc, old);
        DeleteObject(font);
    }
    ReleaseDC(nullptr, dc);
    return result;
}

bool IsFolder(const TMenuItem* item) {
    return item->Tag() == kFolderItem;
}

// Delete only takes the item out of the parent's list, which is why MoveItems can reuse what it
// detaches. Here the item is gone for good, so it is also deleted.
void FreeItem(TMenuItem* parent, int index) {
    TMenuItem* item = parent->GetItem(index);
    parent->Delete(index);
    delete item;
}

// Moves every item of the temporary root into the parent at the position, keeping their order.
void MoveItems(TMenuItem* root, TMenuItem* parent, int position) {
    // Walking from the last item while inserting at one fixed position restores the order: A, B, C
    // go in as C, then B before it, then A before both. The root ends up empty, so its destruction
    // takes no moved item with it.
    for (int i = root->GetCount() - 1; i >= 0; --i) {
        TMenuItem* item = root->GetItem(i);
        root->Delete(i);
        parent->Insert(std::min(position, parent->GetCount()), item);
    }
}

// Orders one level with sub-menus before documents and each group by caption regardless of case,
// then does the same for every level below. The passes work on a plain vector, and the menu itself
// is changed only once the final order is known.
void SortFavoriteItems(TMenuItem* item) {
    const int count = item->GetCount();
    if (count >= 2) {
        std::vector<TMenuItem*> items;
        for (int i = 0; i < count; ++i) items.push_back(item->GetItem(i));
        for (int i = 0; i <= count - 2; ++i)
            for (int j = count - 2; j >= i; --j) {
                TMenuItem* a = items[j];
                TMenuItem* b = items[j + 1];
                const bool swap = (!IsFolder(a) && IsFolder(b)) ||
                                  (IsFolder(a) == IsFolder(b) &&
                                   lstrcmpiA(a->Caption().c_str(), b->Caption().c_str()) > 0);
                if (swap) std::swap(items[j], items[j + 1]);
            }
        // All items are detached before any is added again, so no item is in the menu twice at any
        // moment.
        for (int i = count - 1; i >= 0; --i) item->Delete(i);
        for (TMenuItem* sorted : items) item->Add(sorted);
    }
    for (int i = 0; i < item->GetCount(); ++i) SortFavoriteItems(item->GetItem(i));
}

// Adds one favourite to the tree, creating the sub-menus on its path as needed. With the folder
// "C:\Fav", the path "C:\Fav\Work\a.lnk" becomes "Work\a.lnk" and yields a leaf in the sub-menu
// "Work". The index must be the path's place in Favourites, since the click handler looks it up
// there.
void AddFavoriteItem(TMenuItem* root, const std::string& folder, int index) {
    const std::string& path = (*CommandManager().Favourites)[index];
    std::string base = folder;
    AddTrailingBackslash(base);
    std::string relative = path;
    if (relative.size() >= base.size() && lstrcmpiA(relative.substr(0, base.size()).c_str(), base.c_str()) == 0)
        relative.erase(0, base.size());
    // A path ending in a backslash stands for a folder without shortcuts. "Empty\" gives the
    // folder part "Empty", and the leaf below it is only a disabled placeholder.
    const bool emptyFolder = !relative.empty() && relative.back() == '\\';
    const size_t lastSlash = emptyFolder ? relative.size() - 1 : relative.rfind('\\');
    const std::string folderPart = lastSlash == std::string::npos ? "" : relative.substr(0, lastSlash);
    TMenuItem* level = root;
    size_t from = 0;
    while (from < folderPart.size()) {
        size_t to = folderPart.find('\\', from);
        if (to == std::string::npos) to = folderPart.size();
        const std::string name = EscapeMenuCaption(folderPart.substr(from, to - from));
        from = to + 1;
        if (name.empty()) continue;
        TMenuItem* found = nullptr;
        // The comparison uses the escaped name, because that is what the caption of an existing
        // sub-menu holds. A match lets favourites from the same folder share one sub-menu.
        for (int i = level->GetCount() - 1; i >= 0 && !found; --i)
            if (level->GetItem(i)->Caption() == name) found = level->GetItem(i);
        if (!found) {
            found = NewItem(name, kFolderItem);
            level->Add(found);
        }
        level = found;
    }
    TMenuItem* leaf;
    if (emptyFolder) {
        leaf = NewItem("(Empty)", -index);
        leaf->SetEnabled(false);
    } else {
        // The leaf shows the file name of the document the shortcut leads to, not the name of the
        // shortcut file.
        leaf = NewItem(EscapeMenuCaption(ExtractFileName(ResolveShellLink(path))), -index);
        leaf->OnClick = OpenFavoriteClick;
    }
    level->Add(leaf);
}

int32_t EndMarkerOf(int32_t start) {
    switch (start) {
        case kCmdFavoritesListMarker: return kCmdFavoritesListEndMarker;
        case kCmdRecentListMarker: return kCmdRecentListEndMarker;
        case kCmdWindowListMarker: return kCmdWindowListEndMarker;
        default: return 0;
    }
}

TMenuItem* MainMenuRoot() {
    TMenu* menu = Answers<TDynamicMenuServices>().mainMenu ? Answers<TDynamicMenuServices>().mainMenu() : nullptr;
    return menu ? menu->Items() : nullptr;
}

// Undoes the negation made when the items were built: tag -3 gives index 3 and tag 0 gives index
// 0. A sender that is no menu item gives -1, which both click handlers reject.
int32_t IndexFromTag(const TObject* sender) {
    const auto* item = dynamic_cast<const TMenuItem*>(sender);
    return item ? -item->Tag() : -1;
}

}  // namespace

// The root of the favourite folders: the option, whose default is "Favorites" in the program's documents folder.
std::string FavouritesFolder() {
    if (const auto folder = Answers<TDynamicMenuServices>().favouritesFolder) return folder();
    std::string folder = GetAppFolder(kAppFolderDocuments);
    AddTrailingBackslash(folder);
    return folder + "Favorites";
}

// A screen 1024 pixels wide gives 512, one of 1920 gives 800 instead of 960, and one of 500 gives
// 300 instead of 250.
int MenuPathWidth() {
    return std::clamp(GetSystemMetrics(SM_CXSCREEN) / 2, 300, 800);
}

// Replaces the sections at this level and below. The children are visited first, so freshly built
// items are never searched for markers. The start marker stays as the anchor for the next rebuild,
// while everything after it up to and including the end marker is freed.
void RebuildSections(TMenuItem* item, int32_t startMarker) {
    for (int i = 0; i < item->GetCount(); ++i) RebuildSections(item->GetItem(i), startMarker);
    const int32_t endMarker = EndMarkerOf(startMarker);
    int end = -1;
    bool built = false;
    // Going backwards meets the end marker before its start marker, and insertions after position
    // i do not shift the items still to be visited. With the start at 2 and the end at 6, items 6
    // to 3 are freed and the builder inserts at 3.
    for (int i = item->GetCount() - 1; i >= 0; --i) {
        const int32_t tag = item->GetItem(i)->Tag();
        if (tag == endMarker) {
            end = i;
        } else if (tag == startMarker) {
            // A section whose list was empty has no end marker, so there is nothing to free.
            if (end > i)
                for (int k = end; k > i; --k) FreeItem(item, k);
            if (startMarker == kCmdFavoritesListMarker)
                BuildFavoritesItems(item, i + 1);
            else if (startMarker == kCmdRecentListMarker)
                BuildRecentItems(item, i + 1);
            else
                BuildWindowItems(item, i + 1);
            end = -1;
            built = true;
        }
    }
    // The recent and window builders tidy their parent themselves after inserting; the favourites
    // builder leaves that to its caller.
    if (built && startMarker == kCmdFavoritesListMarker) TidyMenuSeparators(*item);
}

// Builds the whole section in a temporary root and then moves it over, so sorting cannot touch the
// parent's other items. An empty list adds nothing, not even an end marker.
void BuildFavoritesItems(TMenuItem* parent, int position) {
    TStringList& list = *CommandManager().Favourites;
    if (list.GetCount() == 0) return;
    const std::string folder = FavouritesFolder();
    TMenuItem root(nullptr);
    for (int i = 0; i < list.GetCount(); ++i) AddFavoriteItem(&root, folder, i);
    SortFavoriteItems(&root);
    // The separators and the end marker are added after sorting, otherwise they would be sorted in
    // among the favourites.
    root.Insert(0, NewItem("-", 0));
    root.Add(NewItem("-", 0));
    root.Add(NewMarker(kCmdFavoritesListEndMarker));
    MoveItems(&root, parent, position);
}

void BuildRecentItems(TMenuItem* parent, int position) {
    const TStrings* recent =
        Answers<TDynamicMenuServices>().recentFiles ? Answers<TDynamicMenuServices>().recentFiles() : nullptr;
    if (!recent || recent->GetCount() == 0) return;
    TMenuItem root(nullptr);
    root.Add(NewItem("-", 0));
    for (int i = 0; i < recent->GetCount(); ++i) {
        // The path is shortened before it is escaped, so doubled ampersands do not count towards
        // the measured width. The negated index is what OpenRecentClick turns back into a list
        // position.
        TMenuItem* item = NewItem(EscapeMenuCaption(ShortenedCaption((*recent)[i])), -i);
        item->OnClick = OpenRecentClick;
        root.Add(item);
    }
    root.Add(NewItem("-", 0));
    TMenuItem* obsolete = NewItem("Remove Obsolete", kCmdRemoveObsoleteRecentDocuments);
    obsolete->OnClick = CommandItemClick;
    root.Add(obsolete);
    TMenuItem* all = NewItem("Remove All", kCmdRemoveAllRecentDocuments);
    all->OnClick = CommandItemClick;
    root.Add(all);
    root.Add(NewItem("-", 0));
    root.Add(NewMarker(kCmdRecentListEndMarker));
    MoveItems(&root, parent, position);
    TidyMenuSeparators(*parent);
}

// Unlike the other two lists, these items carry real command identifiers and go through
// CommandItemClick, so the window index is the offset from kCmdFirstActivateDocument.
void BuildWindowItems(TMenuItem* parent, int position) {
    const int32_t count =
        Answers<TDynamicMenuServices>().openDocCount ? Answers<TDynamicMenuServices>().openDocCount() : 0;
    if (count <= 0) return;
    const int32_t active =
        Answers<TDynamicMenuServices>().activeDocIndex ? Answers<TDynamicMenuServices>().activeDocIndex() : -1;
    TMenuItem root(nullptr);
    root.Add(NewItem("-", 0));
    for (int32_t i = 0; i < count && i < kMaxNumberedWindows; ++i) {
        const std::string caption = Answers<TDynamicMenuServices>().docWindowCaption
                                        ? Answers<TDynamicMenuServices>().docWindowCaption(i)
                                        : std::string();
        TMenuItem* item = NewItem("&" + std::to_string(i + 1) + " " + EscapeMenuCaption(ShortenedCaption(caption)),
                                  kCmdFirstActivateDocument + i);
        item->OnClick = CommandItemClick;
        item->SetChecked(i == active);
        root.Add(item);
    }
    // With twelve windows, nine are listed and this item stands for the rest; it is checked when
    // the active index is 9 or more.
    if (count > kMaxNumberedWindows) {
        TMenuItem* other = NewItem("O&ther...", kCmdActivateDocument);
        other->OnClick = CommandItemClick;
        other->SetChecked(active >= kMaxNumberedWindows);
        root.Add(other);
    }
    root.Add(NewItem("-", 0));
    root.Add(NewMarker(kCmdWindowListEndMarker));
    MoveItems(&root, parent, position);
    TidyMenuSeparators(*parent);
}

// Reads the shortcut list anew and rebuilds the menu in one go. The two belong together, because
// the tags of the items are positions in this list.
void RefreshFavoritesMenu() {
    TCommandManager& manager = CommandManager();
    if (!(manager.Flags & cfFavouritesStale)) return;
    TStringList& list = *manager.Favourites;
    list.Clear();
    ListFilesInTree(FavouritesFolder(), "*.lnk", list, true);
    if (TMenuItem* root = MainMenuRoot()) RebuildSections(root, kCmdFavoritesListMarker);
    manager.Flags &= ~static_cast<uint32_t>(cfFavouritesStale);
}

void RefreshRecentMenu() {
    TCommandManager& manager = CommandManager();
    // Without a source of recent files the stale flag stays set, so the section is still built
    // once one is installed.
    if (!(manager.Flags & cfRecentStale) || !Answers<TDynamicMenuServices>().recentFiles) return;
    if (TMenuItem* root = MainMenuRoot()) RebuildSections(root, kCmdRecentListMarker);
    manager.Flags &= ~static_cast<uint32_t>(cfRecentStale);
}

void RefreshWindowsMenu() {
    TCommandManager& manager = CommandManager();
    if (!(manager.Flags & cfWindowListStale)) return;
    if (TMenuItem* root = MainMenuRoot()) RebuildSections(root, kCmdWindowListMarker);
    manager.Flags &= ~static_cast<uint32_t>(cfWindowListStale);
}

// A shortcut that leads nowhere is not handed to the dispatcher, which would open the shortcut file itself as a
// document: the user is told which favourite is broken.
void OpenFavoriteClick(TObject* sender) {
    const int32_t index = IndexFromTag(sender);
    const TStringList& list = *CommandManager().Favourites;
    if (index < 0 || index >= list.GetCount()) return;
    const std::string& link = list[index];
    const std::string target = ResolveShellLink(link);
    // Getting the link's own path back means that the shortcut could not be resolved.
    if (target == link || !FileExists(target)) {
        MsgBoxErrorFmt("The favorite \"%s\" cannot be opened: the document it leads to cannot be found.",
                       ExtractFileName(link));
        return;
    }
    if (Answers<TDynamicMenuServices>().openFile && Answers<TDynamicMenuServices>().openFile(target))
        Play(kDocumentOpenedSound);
}

void OpenRecentClick(TObject* sender) {
    const int32_t index = IndexFromTag(sender);
    const TStrings* recent =
        Answers<TDynamicMenuServices>().recentFiles ? Answers<TDynamicMenuServices>().recentFiles() : nullptr;
    if (!recent || index < 0 || index >= recent->GetCount()) return;
    // The path is copied, so it stays valid even if opening the document changes the recent list.
    const std::string path = (*recent)[index];
    if (Answers<TDynamicMenuServices>().openDocument && Answers<TDynamicMenuServices>().openDocument(path))
        Play(kDocumentOpenedSound);
}
