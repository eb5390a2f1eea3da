// The lists inside the main menu that change while the program runs: favourite documents as a tree of
// sub-menus, recent documents and the open windows. Each list sits after a start marker item and ends with an
// end marker it creates; a list marked stale is rebuilt whole before the menu next shows.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/Seam.h"

class TMenu;
class TMenuItem;
class TObject;
class TStrings;

// What the lists are made of; the dispatcher and the main window install it. A null entry is the fallback named.
struct TDynamicMenuServices {
    TMenu* (*mainMenu)() = nullptr;                          // fallback: no list is rebuilt
    const TStrings* (*recentFiles)() = nullptr;              // most recent first; fallback: none
    int32_t (*openDocCount)() = nullptr;                     // fallback: 0
    std::string (*docWindowCaption)(int32_t index) = nullptr;
    int32_t (*activeDocIndex)() = nullptr;                   // -1 for none
    std::string (*favouritesFolder)() = nullptr;             // fallback: "Favorites" in the program's documents
    // The dispatcher's open of a favourite's target and of a recent file; true when opened.
    bool (*openFile)(const std::string& path) = nullptr;
    bool (*openDocument)(const std::string& path) = nullptr;
    int (*textWidth)(const std::string& text) = nullptr;     // fallback: the screen's menu font
};

// The root of the favourite folders (the menu, Add to Favorites, the favourites organiser).
std::string FavouritesFolder();

// Half the screen width within 300..800 pixels: the room a path caption gets.
int MenuPathWidth();

// The three refreshes the main window runs after refreshing its menu, in this order.
void RefreshFavoritesMenu();
void RefreshRecentMenu();
void RefreshWindowsMenu();
// The builders, also used for the drop-downs of the Favourites and Open buttons; they insert at position.
void BuildFavoritesItems(TMenuItem* parent, int position);
void BuildRecentItems(TMenuItem* parent, int position);
void BuildWindowItems(TMenuItem* parent, int position);
// Rebuilds every section of one list kind below the item (kFavouritesStart, kRecentStart or kWindowsStart).
void RebuildSections(TMenuItem* item, int32_t startMarker);

void OpenFavoriteClick(TObject* sender);
void OpenRecentClick(TObject* sender);
