// The band's arrangement. While scrolling, the bars from the scroll position on are shown as far as they fit,
// and bars before it are taken back in front while there is room, so that the last page is always full.
#include "dialogs/bars/BandLayout.h"

#include <algorithm>

namespace {

// Cuts a bar longer than the whole room down to it, so that it can still be shown by itself.
int32_t Clipped(const TBandRequest& r, int bar, int32_t available) {
    return std::min(r.length[bar], available);
}

}  // namespace

TBandLayout ArrangeBand(const TBandRequest& r) {
    TBandLayout out;
    // Starts at 1 because each bar adds its length less the shared pixel: bars of 100 and 50 take
    // 1 + 99 + 49 = 149.
    int32_t total = 1, enabledCount = 0, firstEnabled = -1;
    for (int n = 0; n < kBandBarCount; ++n) {
        if (!r.enabled[n]) continue;
        total += r.length[n] - 1;
        if (firstEnabled < 0) firstEnabled = n;
        ++enabledCount;
    }
    int32_t scroll = std::clamp(r.scrollPosition, 0, kBandBarCount - 1);
    if (firstEnabled >= 0 && scroll < firstEnabled) scroll = firstEnabled;
    int32_t available = r.bandLength - 2 * r.inset;
    // A single bar never scrolls; if it is too long it is clipped instead.
    out.scrolling = enabledCount > 1 && available < total;
    int32_t buttonSpace = r.inset;
    if (out.scrolling) {
        buttonSpace = r.inset + r.scrollButtonLength + (r.vertical ? 1 : 0);
        available -= 2 * buttonSpace;
        while (scroll > 0 && !r.enabled[scroll]) --scroll;
        int32_t used = 1;
        for (int n = scroll; n < kBandBarCount; ++n)
            if (r.enabled[n]) used += Clipped(r, n, available) - 1;
        // Pulls earlier bars in while they fit whole. With 200 available, bars of 100, 100 and 80
        // and scroll at the last, used is 80; the middle bar makes it 179, the first would make it
        // 278, so scroll stops at the middle one.
        while (scroll > 0 && used < available) {
            int previous = scroll - 1;
            while (previous >= 0 && !r.enabled[previous]) --previous;
            if (previous < 0 || used + Clipped(r, previous, available) - 1 > available) break;
            used += Clipped(r, previous, available) - 1;
            scroll = previous;
        }
        out.backEnabled = firstEnabled < scroll;
        // used counts the bars from scroll through the last, so an excess means some of them are
        // still out of view.
        out.forwardEnabled = used > available;
        out.backPosition = r.inset + (r.vertical ? 1 : 0);
        out.forwardPosition = r.bandLength - r.scrollButtonLength - r.inset - (r.vertical ? 1 : 0);
    } else {
        scroll = 0;
    }
    out.scrollPosition = scroll;

    int32_t p = buttonSpace;
    const int32_t end = buttonSpace + available;
    for (int n = 0; n < kBandBarCount; ++n) {
        TBandPlace& place = out.bars[n];
        if (!r.enabled[n] || n < scroll) continue;
        const int32_t length = Clipped(r, n, available);
        if (p + length > end) {
            // Moving p to the end keeps a shorter bar further on from slipping in after one that
            // did not fit.
            p = end;
            continue;
        }
        place.shown = true;
        place.position = p;
        place.length = length;
        p += length - 1;
        if (n == kHelpBar && !r.vertical && !out.scrolling) {
            // Zero when a lone Help bar was clipped, as total then exceeds available.
            const int32_t spare = std::max(0, available - total);
            place.length += spare;
            place.itemShift = spare;
            // Moves the document bar's slot, which comes next, past the stretched Help bar.
            p += spare;
        }
    }
    return out;
}

int32_t ScrollBandPosition(const TBandRequest& r, int32_t position, bool forward) {
    // May land on a disabled bar; ArrangeBand then steps back to an enabled one.
    if (!forward) return std::max(0, position - 1);
    int32_t next = position + 1;
    while (next < kBandBarCount && !r.enabled[next]) ++next;
    // With no enabled bar left this gives the last slot, and ArrangeBand walks back from there to
    // fill the last page.
    return std::min(next, kBandBarCount - 1);
}

uint8_t BandBarEdges(TBandSide side, bool autoHiding, int bar, bool documentSlotShown) {
    uint8_t edges = side == bsLeft    ? beRight | beTop | beBottom
                    : side == bsRight ? beLeft | beTop | beBottom
                    : autoHiding      ? beLeft | beRight | beBottom
                                      : beLeft | beRight;
    // For the Help bar at the left, 14 (right, top, bottom) becomes 6.
    if (side != bsTop && bar == kHelpBar && !documentSlotShown) edges &= ~beBottom;
    return edges;
}
