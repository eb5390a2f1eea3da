// Where a command bar puts the entries of its command list: rows of buttons, split buttons, separators and
// combo boxes, and where the bar is full and the rest goes to its overflow pop-up.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

struct TBarMetrics;

enum TBarItemKind : uint8_t {
    bikButton,
    bikDropPart,   // the arrow part of a split button
    bikSeparator,
    bikCombo,
    bikRowEnd,     // shown only while the toolbars are customised
};

struct TBarItemPlace {
    TBarItemKind kind;
    int32_t command;
    int32_t listIndex;
    int32_t x, y, width, height;  // a combo box's height is its own; y is its row's top
};

constexpr int32_t kBarRowBreak = -2;  // a list entry that starts a new row
constexpr int32_t kAllRows = INT32_MAX;

struct TBarLayoutRequest {
    const std::vector<int32_t>* list = nullptr;
    size_t start = 0;
    bool nameOnly = false;       // combo boxes show their names, no split buttons
    bool offered = false;        // a palette: the separator and the row break are entries like the others
    int32_t rows = kAllRows;     // rows allowed
    int32_t width = 0;           // the bar's width
    bool overflowAllowed = false;
    bool isOverflowBar = false;
    bool customisable = false;
    bool bandAtTop = true;
    std::function<int32_t(int32_t command)> comboWidth;  // width of a combo box of the command
};

struct TBarLayout {
    std::vector<TBarItemPlace> items;
    int64_t overflowStart = -1;  // list index of the first entry that did not fit, -1 when all did
    int32_t rowsUsed = 0;
    int32_t height = 0;          // what the bar's height becomes
};

TBarLayout LayoutBarItems(const TBarLayoutRequest& request, const TBarMetrics& m);
