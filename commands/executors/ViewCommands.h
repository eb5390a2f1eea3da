// The view commands of bars, panels, zoom and the document map, and the Control Board's placement rules.
#pragma once
#include <cstdint>

#include "docwindow/panels/ControlBoardTabs.h"
#include "foundation/Seam.h"

class TDoc;

constexpr int kControlBoardTabs = kBoardTabCount;
constexpr uint16_t kAllControlBoardTabs = kAllBoardTabs;

// The Control Board's settings: masks hold bit = tab index.
struct TControlBoardLayout {
    uint8_t align = 0;           // 0 one board on the left, 1 one on the right, 2 a board on each side
    uint8_t activeTab[2] = {0, 0};
    uint16_t hidden = 0;         // tabs shown on no board
    uint16_t secondBoard = 0;    // tabs on the second board
    uint32_t width[2] = {0, 0};
};

// What a rule asks of the boards afterwards: re-lay out, then activate a tab (-1: repaint the active pane).
struct TBoardEffects {
    bool layout[2] = {false, false};
    int activate[2] = {-1, -1};
};

// A panel command of the first board (6420..6430) or the second (6450..6460) on the tab of that index.
TBoardEffects ToggleFirstBoardTab(TControlBoardLayout& layout, int tab);
TBoardEffects ToggleSecondBoardTab(TControlBoardLayout& layout, int tab);
// 6501, 6502 (close the left or right of two boards) and 6505..6507 (placement).
TBoardEffects PlaceControlBoards(TControlBoardLayout& layout, int32_t id);
// Each board's active tab, when it no longer shows there, becomes the first tab it shows.
void RepairActiveTabs(TControlBoardLayout& layout);

// The zoom record of 6170..6174; false for other identifiers.
bool ZoomOfCommand(int32_t id, uint16_t& percent, uint8_t& fitMode);

// What the view commands ask of the main window, the dispatcher and the boards; nil entries do nothing.
struct TViewCommandHooks {
    void (*repaintDocs)(bool activeOnly) = nullptr;      // and the clip library panel when it exists
    void (*relayoutAllDocs)() = nullptr;
    void (*arrangeBars)() = nullptr;
    void (*rebuildCommandBars)() = nullptr;
    // The floating toolbar goes (made again at its next use, with the bars' new size and pictures).
    void (*freeFloatingToolbar)() = nullptr;
    void (*rebuildDocBar)() = nullptr;
    void (*invalidateBand)() = nullptr;
    bool (*bandVisible)() = nullptr;
    // The band's box of the command (212100 font, 212200 size) is brought into view, focused and its list opened;
    // false when no shown bar holds it.
    bool (*activateBarCommand)(int32_t id) = nullptr;
    bool (*activeDocMaximised)() = nullptr;
    // The live view parts are stored into the set of the mode the current document shows.
    void (*storeViewParts)(bool preview) = nullptr;
    void (*layoutBoard)(int board, int activateTab) = nullptr;  // activateTab -1: repaint its active pane
    void (*focusActiveDoc)() = nullptr;
};

// Registers the view executor and those of paragraphs, fonts and objects.
void InstallFormatViewCommands();
