// The geometry of a split document window: the live pane, the split bar and the inactive pane in the client
// area, and the split bar's drag turned into the divider's position with its per-cent hint.
#pragma once
#include <cstdint>
#include <string>

#include "graphics/GraphicsTypes.h"

// What the geometry reads of the view's split state.
struct TSplitState {
    bool on = false;
    bool sideBySide = false;   // a vertical divider
    int32_t position = 5000;   // the first (top or left) pane's share in 1/10000
    bool secondLive = false;   // the second (bottom or right) pane is the live one
};

struct TPaneRects {
    TRect live, bar, inactive;  // bar and inactive stay empty while not split
};

// The panes of the client rectangle, with a split bar thickness pixels wide.
TPaneRects CalcPaneRects(const TRect& client, const TSplitState& split, int32_t thickness);

// The divider's position for the bar dragged offset pixels along the split axis: rounded to 0.5 % (halves up)
// and kept within 20 % and 80 %.
int32_t SplitOffsetToRatio(const TPaneRects& panes, bool sideBySide, int32_t offset);
// Where the track line stands, relative to the bar, for a position.
int32_t SplitRatioToOffset(const TPaneRects& panes, bool sideBySide, int32_t thickness, int32_t ratio);
// The hint beside the track line: 5000 reads "50%", 4950 "49.5%".
std::string SplitRatioText(int32_t ratio);
