// Menus built from "_MENU" resources, the search of an item by command identifier, the combined
// context menu and the names of the paper sizes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TMenu;
class TMenuItem;
class TPopupMenu;

// The records of a "_MENU" resource: n (0 to 253), n caption bytes, a 32-bit command; 0xFE opens the
// sub-list of the item before it, 0xFF closes it.
constexpr uint8_t kMenuOpenLevel = 0xFE;
constexpr uint8_t kMenuCloseLevel = 0xFF;
// Sub-lists nested deeper are not read.
constexpr int kMaxMenuDepth = 16;

// Appends the items of the resource to the menu's root item; true when sub-items that the resource
// gave a special item were discarded. A missing resource leaves the menu as it is.
bool LoadMenuFromResource(TMenu& menu, const char* name);
// The same from the resource's bytes. A record cut short ends the build with what was read.
bool LoadMenuFromBytes(TMenu& menu, const uint8_t* data, uint32_t size);
// Puts the items of the resource before the item's own sub-items, in their order.
void LoadSubMenuFromResource(TMenuItem& item, const char* name);
// Sub-items before their item, the last first; the root itself is not searched.
TMenuItem* FindMenuItemByTag(TMenu& menu, int32_t tag);
// One context menu made of the menus 0 to lastIndex (nil entries become separators, trailing ones are
// left out); params is the TPMPARAMS of TrackPopupMenuEx or nil. Returns once the menu closed.
void ShowCombinedPopup(int x, int y, const std::vector<TPopupMenu*>& menus, const void* params, int lastIndex);
// The menu ShowCombinedPopup made last; it lives until the next one.
TPopupMenu* CombinedPopupMenu();
// "A4 sheet, 210 x 297 mm"; with swap the two dimensions change places. "" for an unknown index.
std::string GetPaperSizeName(int index, bool swap);
