// Packed tab stops and the operations on tab-stop lists.
#include <algorithm>

#include "document/formatting/TabTable.h"

// A position past 24 bits would wrap into a small one and move the stop; it is held at the largest instead.
int32_t PackTabStop(int32_t position, int kind, int leader) {
    position = std::clamp(position, kMinTabPosition, kMaxTabPosition);
    // Masking before the shift keeps an oversized kind out of the leader's bits. Position 720,
    // kind 2, leader 1 packs to 0x120002D0.
    return static_cast<int32_t>(static_cast<uint32_t>(position) | (static_cast<uint32_t>(kind & 0xF) << 24) |
                                (static_cast<uint32_t>(leader & 0xF) << 28));
}

TTabStop UnpackTabStop(int32_t value) {
    // Unsigned, so that a leader of 8 or more comes down without sign extension.
    const uint32_t v = static_cast<uint32_t>(value);
    return TTabStop{static_cast<int32_t>(v & kMaxTabPosition), static_cast<int>((v >> 24) & 0xF),
                    static_cast<int>(v >> 28)};
}

int IndexOfTabStop(const TList& list, int32_t position) {
    // Searched from the end, so of several stops at one position the last in the list is found,
    // and RemoveTabStop deletes just that one.
    for (int i = list.Count() - 1; i >= 0; --i)
        if (TabStopPosition(list.IntAt(i)) == position) return i;
    return -1;
}

bool HasTabStopAt(const TList& list, int32_t position) {
    return IndexOfTabStop(list, position) >= 0;
}

void AddTabStop(TList& list, int32_t value) {
    if (list.Count() >= kMaxTabStops) return;
    // Raised before the duplicate check, which must see the value as it would be stored; kind and
    // leader bits stay.
    if (TabStopPosition(value) < kMinTabPosition)
        value = static_cast<int32_t>((static_cast<uint32_t>(value) & ~static_cast<uint32_t>(kMaxTabPosition)) |
                                     kMinTabPosition);
    for (int i = 0; i < list.Count(); ++i)
        if (list.IntAt(i) == value) return;
    list.AddInt(value);
}

void RemoveTabStop(TList& list, int32_t position) {
    const int i = IndexOfTabStop(list, position);
    if (i >= 0) list.Delete(i);
}

void SortTabStops(TList& list) {
    list.Sort([&list](int i, int j) {
        const int32_t a = list.IntAt(i), b = list.IntAt(j);
        const int32_t pa = TabStopPosition(a), pb = TabStopPosition(b);
        if (pa != pb) return pa < pb ? -1 : 1;
        // Ties compare unsigned, leader before kind, so the same stops sort into one order and
        // GetTableIndex can share their table.
        return a == b ? 0 : static_cast<uint32_t>(a) < static_cast<uint32_t>(b) ? -1 : 1;
    });
}

// The list must ascend for the answer to be the nearest stop; the answer is the packed value.
int32_t FindNextTabStop(const TList& table, int32_t position, bool atOrAfter) {
    for (int i = 0; i < table.Count(); ++i) {
        const TTabStop s = UnpackTabStop(table.IntAt(i));
        if (s.kind == tkBar) continue;
        if (s.position > position || (atOrAfter && s.position == position)) return table.IntAt(i);
    }
    return kNoNextTabStop;
}
