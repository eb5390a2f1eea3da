// A bar's row layout. Entries go left to right; one that does not fit starts the next row while rows are
// allowed, else the bar is full and the rest is the overflow pop-up's. The first entry of a row is always
// placed, however wide, so that a narrow bar still shows something; a one-row bar without a pop-up takes every
// entry into its row, since nothing else could show them.
#include "dialogs/bars/BarLayout.h"

#include "dialogs/bars/BarMetrics.h"
#include "foundation/CommandIds.h"

TBarLayout LayoutBarItems(const TBarLayoutRequest& request, const TBarMetrics& m) {
    TBarLayout out;
    const std::vector<int32_t>& list = *request.list;
    const bool takesAll = !request.overflowAllowed && !request.isOverflowBar && request.rows == 1;
    const int32_t top = request.isOverflowBar && request.bandAtTop ? 0 : m.buttonGap + 1;
    int32_t x = 1, row = 0;
    bool consumed = false;
    size_t i = request.start;
    while (i < list.size() && list[i] != 0) {
        const int32_t id = list[i];
        if (id == kBarRowBreak) {
            x = 1;
            ++row;
            ++i;
            continue;
        }
        const bool combo = IsComboCommand(id);
        const bool split = !request.nameOnly && !combo && IsDropDownCommand(id);
        const int32_t comboWidth = combo && request.comboWidth ? request.comboWidth(id) : m.buttonSize;
        // On a palette the separator and the row break are offered as buttons, which show their names.
        const bool separator = id == kCmdToolbarSeparator && !request.offered;
        int32_t w = 2 * m.buttonGap;
        if (combo)
            w += comboWidth;
        else if (separator)
            w += m.dropPartWidth;
        else
            w += split ? m.buttonSize + m.dropPartWidth : m.buttonSize;
        const bool rowEnd = id == kCmdToolbarRowBreak && !request.offered;
        const bool fits = x == 1 || x + w < request.width || takesAll || (request.customisable && rowEnd);
        if (fits) {
            const int32_t y = top + row * (m.buttonSize + m.buttonGap);
            const int32_t index = static_cast<int32_t>(i);
            if (combo)
                out.items.push_back({bikCombo, id, index, x + m.buttonGap, y, comboWidth, m.buttonSize});
            else if (separator)
                out.items.push_back({bikSeparator, id, index, x + m.buttonGap, y, m.dropPartWidth, m.buttonSize});
            else
                out.items.push_back({rowEnd ? bikRowEnd : bikButton, id, index, x + m.buttonGap, y, m.buttonSize,
                                     m.buttonSize});
            if (split)
                out.items.push_back({bikDropPart, id, index, x + m.buttonGap + m.buttonSize, y, m.dropPartWidth,
                                     m.buttonSize});
            x += w - m.buttonGap;
            consumed = true;
            ++i;
            if (!rowEnd) continue;
        }
        // The row is full (or was ended): the next row, or the bar is full.
        if (row + 1 < request.rows) {
            x = 1;
            ++row;
            continue;
        }
        if (i < list.size() && list[i] != 0) out.overflowStart = static_cast<int64_t>(i);
        break;
    }
    out.rowsUsed = consumed ? row + 1 : 0;
    const int32_t r = request.isOverflowBar || request.rows == kAllRows ? out.rowsUsed : request.rows;
    const int32_t lead = request.isOverflowBar ? (!request.bandAtTop && r >= 1 ? m.buttonGap + 1 : 0) : m.buttonGap + 1;
    out.height = lead + r * (m.buttonSize + m.buttonGap) + (r > 0 ? 1 : 0);
    return out;
}
