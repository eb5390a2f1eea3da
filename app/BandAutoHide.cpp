// The auto-hiding band's decisions, apart from the windows they are read from.
#include "app/BandAutoHide.h"

namespace {

constexpr uint8_t kToolbarsShown = 1, kToolbarsAutoHide = 2;
constexpr uint8_t kFsKeepsToolbars = 0x2;
// How close to the docked edge the pointer must come, and how far from the band it may stray before it hides.
constexpr int32_t kEdgeReach = 3;
constexpr int32_t kBandMargin = 10;

bool Inside(const TPoint32& p, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
}

// The strip along the docked edge, reaching past the window so that a pointer pushed against the screen's edge
// or over the menu bar counts.
bool AtDockedEdge(const TBandHideInput& in) {
    switch (in.side) {
        case bsLeft:
            return Inside(in.cursor, -in.screenWidth, -kBandMargin, in.frameWidth + kEdgeReach,
                          in.clientHeight + kBandMargin);
        case bsRight:
            return Inside(in.cursor, in.clientWidth - in.frameWidth - kEdgeReach, -kBandMargin,
                          in.clientWidth + in.screenWidth, in.clientHeight + kBandMargin);
        default:
            return Inside(in.cursor, -kBandMargin, -in.screenHeight, in.clientWidth + kBandMargin, kEdgeReach);
    }
}

}  // namespace

bool ToolbarsAutoHide(const TAutoHideInput& in) {
    if (in.customizing) return false;
    return in.toolbars == kToolbarsAutoHide ||
           (in.fullScreen && in.toolbars == kToolbarsShown && (in.fsGui & kFsKeepsToolbars) == 0);
}

bool ToolbarsWanted(const TAutoHideInput& in) {
    const bool shown = in.toolbars == kToolbarsShown && (!in.fullScreen || (in.fsGui & kFsKeepsToolbars) != 0);
    return shown || in.customizing || ToolbarsAutoHide(in);
}

bool BandShouldHide(const TBandHideInput& in) {
    if (in.customizing || in.forcedVisible) return false;
    if (in.startingUp || !in.appActive || !in.mainEnabled || in.documentBusy) return true;
    if (AtDockedEdge(in)) return false;
    if (!in.bandShown) return true;
    const TRect& b = in.bandBounds;
    if (Inside(in.cursor, b.left - kBandMargin, b.top - kBandMargin, b.right + kBandMargin, b.bottom + kBandMargin))
        return false;
    return in.mayHide;
}

int32_t BandInset(TBandSide side, bool fullScreen, uint8_t fsGui, int32_t frameWidth) {
    return side == bsTop && fullScreen && fsGui == 0 ? frameWidth : 0;
}
