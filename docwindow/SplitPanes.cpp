// Split-pane geometry. The first pane's share is kept in 1/10000 of the two panes' extent without the bar, so a
// position means the same proportion at any window size.
#include "docwindow/SplitPanes.h"

#include <windows.h>

#include <algorithm>

namespace {

// Turns a split state into three rectangles, and a drag of the bar into a new position and back.
// CalcPaneRects lays out the panes, and the two conversions read its rectangles, so they must get
// the ones the bar is drawn with. Near and Far with their setters let the same arithmetic serve
// both directions of the split. For a drag, SplitOffsetToRatio gives the rounded position, which
// SplitRatioToOffset turns into a place for the line and SplitRatioText into words.
constexpr int32_t kRatioStep = 50;  // 0.5 %
constexpr int32_t kRatioMin = 2000, kRatioMax = 8000;

// The near and far edges of a rectangle along the split axis.
int32_t Near(const TRect& r, bool sideBySide) {
    return sideBySide ? r.left : r.top;
}
int32_t Far(const TRect& r, bool sideBySide) {
    return sideBySide ? r.right : r.bottom;
}
void SetNear(TRect& r, bool sideBySide, int32_t v) {
    (sideBySide ? r.left : r.top) = v;
}
void SetFar(TRect& r, bool sideBySide, int32_t v) {
    (sideBySide ? r.right : r.bottom) = v;
}

}  // namespace

TPaneRects CalcPaneRects(const TRect& client, const TSplitState& split, int32_t thickness) {
    TPaneRects panes;
    panes.live = client;
    if (!split.on) return panes;
    const bool across = split.sideBySide;
    const int32_t extent = Far(client, across) - Near(client, across);
    // The bar is taken off before the share is computed: 1004 pixels with a bar of 4 at position
    // 2500 give a first pane of 250. The bar then covers 250 to 254 whichever pane is live.
    const int32_t first = MulDiv(extent - thickness, split.position, 10000);
    const int32_t size = split.secondLive ? extent - thickness - first : first;
    if (split.secondLive)
        SetNear(panes.live, across, Far(client, across) - size);
    else
        SetFar(panes.live, across, Near(client, across) + size);
    // Both start as the whole client area, so only their edges along the split axis need setting
    // below.
    panes.bar = panes.inactive = client;
    if (split.secondLive) {
        const int32_t liveNear = Near(panes.live, across);
        SetFar(panes.inactive, across, liveNear - thickness);
        SetNear(panes.bar, across, liveNear - thickness);
        SetFar(panes.bar, across, liveNear);
    } else {
        const int32_t liveFar = Far(panes.live, across);
        SetNear(panes.inactive, across, liveFar + thickness);
        SetNear(panes.bar, across, liveFar);
        SetFar(panes.bar, across, liveFar + thickness);
    }
    return panes;
}

int32_t SplitOffsetToRatio(const TPaneRects& panes, bool sideBySide, int32_t offset) {
    // Either pane may be the first, so the start is the smaller near edge.
    const int32_t start = std::min(Near(panes.live, sideBySide), Near(panes.inactive, sideBySide));
    const int32_t extent = (Far(panes.live, sideBySide) - Near(panes.live, sideBySide)) +
                           (Far(panes.inactive, sideBySide) - Near(panes.inactive, sideBySide));
    // Without any pane extent there is no proportion to compute, and dividing by it must be
    // avoided.
    if (extent <= 0) return 5000;
    // With panes of 250 and 750 pixels and the bar at 250, an offset of 83 gives 333 of 1000, so
    // 3330, which rounds to 3350.
    const int32_t raw = MulDiv(offset + Near(panes.bar, sideBySide) - start, 10000, extent);
    // Halves go up, below zero as above it.
    const int32_t floorStep = (raw >= 0 ? raw : raw - (kRatioStep - 1)) / kRatioStep;
    const int32_t stepped = (raw - floorStep * kRatioStep) * 2 >= kRatioStep ? (floorStep + 1) * kRatioStep
                                                                               : floorStep * kRatioStep;
    return std::clamp(stepped, kRatioMin, kRatioMax);
}

int32_t SplitRatioToOffset(const TPaneRects& panes, bool sideBySide, int32_t thickness, int32_t ratio) {
    const int32_t start = std::min(Near(panes.live, sideBySide), Near(panes.inactive, sideBySide));
    const int32_t end = std::max(Far(panes.live, sideBySide), Far(panes.inactive, sideBySide));
    // The inverse of SplitOffsetToRatio: in the same window 3350 gives 335, less the bar's 250, so
    // the line stands at 85 although the bar was dragged 83.
    return MulDiv(end - start - thickness, ratio, 10000) + start - Near(panes.bar, sideBySide);
}

std::string SplitRatioText(int32_t ratio) {
    // Positions are multiples of 0.01 %: at most two decimals, trailing zeros dropped.
    const int32_t magnitude = ratio < 0 ? -ratio : ratio;
    // The sign is written apart because the whole part alone can be zero: -50 reads "-0.5%".
    std::string text = (ratio < 0 ? "-" : "") + std::to_string(magnitude / 100);
    const int32_t hundredths = magnitude % 100;
    if (hundredths) {
        text += '.';
        // The tens digit is written even when zero, so 4905 reads "49.05%" and not "49.5%".
        text += static_cast<char>('0' + hundredths / 10);
        if (hundredths % 10) text += static_cast<char>('0' + hundredths % 10);
    }
    return text + "%";
}
