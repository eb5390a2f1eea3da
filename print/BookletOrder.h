// The order in which a booklet's pages go onto sheet sides, so that folded and stacked sheets read in order.
#pragma once
#include <cstdint>
#include <vector>

constexpr int32_t kEmptySlot = 2147483647;  // a slot that prints nothing
constexpr int32_t kMaxBookletSize = 2147483647;  // one booklet of every page

// Slot entries (indexes into the page list; entries at or past pageCount are empty slots) in sheet-side
// order: pagesPerSide entries per side, fronts and backs alternating. columns is the grid's; an odd count
// (one column of two landscape pages) cannot make a booklet and gives no entries.
std::vector<int32_t> BookletSlotOrder(int32_t pageCount, int32_t pagesPerSide, int32_t columns, int32_t bookletSize);
