// The Control Board's tabs without windows: the tab table with its stored ids and tab toolbars, the header bar's
// balanced rows, the board's width limits, which board holds a tab and what activating a tab asks of the shell.
#pragma once
#include <cstdint>
#include <vector>

struct TBarMetrics;

constexpr int kBoardTabCount = 11;
// One of the board's tab indexes.
bool IsBoardTab(int tab);
constexpr uint16_t kAllBoardTabs = 0x7FF;
constexpr int kBoardToolbarLength = 7;

enum TBoardTab : int {
    btHeadings, btBookmarks, btIndex, btSections, btStyles, btLists, btReveal, btSelection, btFind, btPalette,
    btClipLibrary,
};

// The number the settings store for a tab index; 0 outside the table.
int BoardTabId(int tab);
// The tab index of a stored id, searched from the last tab down; an id outside the table gives tab 0.
int TabIndexOfCommand(int id);
// A stored set (bit = stored id) as a set of tab indexes and back; stored ids outside the table are dropped.
uint16_t BoardTabsOfIds(uint32_t ids);
uint16_t BoardIdsOfTabs(uint16_t tabs);
// The commands of a tab's toolbar, at most seven; none for the find tab.
std::vector<int32_t> BoardTabToolbar(int tab);
// The header-bar command of a tab.
int32_t BoardTabCommand(int tab);

// The tabs a board shows, as header-bar commands in tab order: not switched off, on the second board exactly
// when board is 1, and with a pane (hasPane nil: every pane exists).
std::vector<int32_t> BoardHeaderCommands(int board, uint16_t disabled, uint16_t secondBoard,
                                         bool (*hasPane)(int tab) = nullptr);

// The board that holds a tab: 1 when the tab lives on the second board and two boards show, else 0.
int BoardOfTab(int tab, uint16_t secondBoard, uint8_t align);

// The narrowest board: one row of seven toolbar buttons.
int32_t ToolbarRowWidth(const TBarMetrics& m);
// A board's width from its stored extra width, clamped to half the screen; and the extra width a width stores.
int32_t BoardWidth(uint32_t extraWidth, int32_t screenWidth, const TBarMetrics& m);
uint32_t BoardExtraWidth(int32_t width, const TBarMetrics& m);

// Where the header bar's buttons stand: rows balanced so that no row holds more than one button beyond another,
// each row centred in the bar.
struct THeaderButtonPlace {
    int32_t command;
    int32_t x, y;
};
struct THeaderLayout {
    int32_t rows = 0, perRow = 0;
    int32_t rowWidth = 0;  // the width the bar is built with
    std::vector<THeaderButtonPlace> buttons;
};
THeaderLayout LayoutBoardHeader(const std::vector<int32_t>& commands, int32_t boardWidth, const TBarMetrics& m);

// The bottom of a tab's content panel: above the tab toolbar when the tab has one, else the board's bottom.
int32_t BoardContentBottom(int tab, int32_t boardHeight, const TBarMetrics& m);

// What activating a tab asks of the shell.
struct TTabActivation {
    bool ignored = false;          // switched off, or already shown
    bool hideFindDialog = false;   // the find pane takes the floating dialog's place
    bool endFormatPicker = false;  // every tab but the palette ends the format picker
};
TTabActivation ActivateBoardTab(int tab, uint16_t disabled, bool alreadyShown, bool formatPickerOn);

// The background of alternate report lines: grey under a dark look, else the panel colour three percent darker.
uint32_t DimmedPanelColor(uint32_t panelColor, uint32_t toolbarColor);
