/*
 * Takes shading from one source, the cell or else its row, and blends that source's fill and
 * pattern colours channel by channel.
 */
#include "document/tables/CellShading.h"

#include <algorithm>

#include "document/tables/TableRow.h"

namespace {

constexpr uint32_t kNoShading = 0xFF000000u;
constexpr int64_t kSolid = 10000;  // a pattern's share, 1/100 percent

uint32_t MixShading(uint32_t back, uint32_t pattern, int32_t share) {
    // An automatic fill stays 0xFF000000 here instead of turning white.
    if (share <= 0) return back;
    const uint32_t base = back == kNoShading ? 0xFFFFFFu : back & 0xFFFFFFu;
    const uint32_t over = pattern == kNoShading ? 0u : pattern & 0xFFFFFFu;
    // The cap keeps a channel from overflowing into its neighbour.
    const int64_t s = std::min<int64_t>(share, kSolid);
    uint32_t mixed = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int64_t from = base >> shift & 0xFF, to = over >> shift & 0xFF;
        // Black at 2500 over white gives 255 - 63 = 192 per channel, so 0xC0C0C0.
        mixed |= static_cast<uint32_t>(from + (to - from) * s / kSolid) << shift;
    }
    return mixed;
}

}  // namespace

uint32_t CellShadingColor(const TTableCell& cell, const TTableRowData* row) {
    if (cell.BackColor != kNoShading || cell.Shading > 0) return MixShading(cell.BackColor, cell.PatternColor, cell.Shading);
    // A null row counts as unshaded.
    if (row && (row->BackColor != kNoShading || row->Shading > 0))
        return MixShading(row->BackColor, row->PatternColor, row->Shading);
    return kNoShading;
}
