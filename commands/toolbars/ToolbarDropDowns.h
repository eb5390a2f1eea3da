// The drop-downs of the toolbar buttons: the menu each command's arrow (or whole button) opens, built when it
// opens, and the colour palette of the colour buttons with what choosing a colour does.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TColorPalForm;
class TControl;
class TPopupMenu;

// The menu resource a command's drop-down is built from; nil when it is built otherwise or not at all.
const char* ButtonMenuResource(int32_t command);
// The commands whose drop-down is the colour palette.
bool IsColorDropDown(int32_t command);
// Empties the menu and fills it with the command's drop-down, bound to the commands; a menu left empty gets
// one unavailable item, "(No history)" for the inserted files, else "(Empty)".
void FillButtonMenu(TPopupMenu& menu, int32_t command);
// One item of the keyboard-layout conversion's drop-down.
struct TLayoutPairItem {
    std::string caption;         // "source >>> target", ampersands doubled
    int32_t tag = 0;             // target + 256 × source, places in the layout list
    bool isDefault = false;      // from the current layout to the one before it, as the quick conversion goes
    bool separatorBefore = false;
    bool newColumn = false;
};
// Every ordered pair of two different layouts (named in the layout list's order), source by source, with a
// separator between the sources' groups when there are more than two layouts; a column holds at most 25 items.
// Fewer than two layouts give none; a layout past the 256th cannot be named by a tag and is left out.
std::vector<TLayoutPairItem> LayoutPairItems(const std::vector<std::string>& names, int current);

// Where a long menu starts its columns: at most 12 rows, as many as fit the usable height, the items spread
// evenly over the columns. The positions of the items that start a new column.
std::vector<int32_t> MenuColumnStarts(int32_t itemCount, int32_t usableHeight, int32_t itemHeight);

// The colour a palette drop-down marks when it opens, and what choosing a colour there does.
uint32_t DropDownMarkedColor(int32_t command);
void ApplyDropDownColor(int32_t command, uint32_t color);
// The last highlight or font colour: the options keep it and the mouse modes apply it.
void StoreLastToolColor(bool font, int32_t color);

// The bars' drop-down: a menu or the palette below the button; returns once it has closed.
void ShowButtonDropDown(int32_t command, TControl* button);
// The same menu at a screen point, for a caller without a button (a side pane's link).
void ShowButtonMenuAt(int32_t command, int32_t x, int32_t y);
// The colour buttons' palette window, nil until a colour button first dropped it.
TColorPalForm* ToolbarColorPalette();
// The menu the buttons' drop-downs fill, nil until one first opened.
TPopupMenu* ToolbarButtonMenu();

void InstallToolbarDropDowns();
void RemoveToolbarDropDowns();
