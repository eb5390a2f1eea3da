// The band context: how a line is fitted into the free segments of a horizontal band of its box that floating
// shapes partly cover. The paragraph's layout makes one for the lines that meet shapes, starts each band and each
// segment in it; line breaking (TLine::Build) extends the current segment character by character and tells
// whether the line still fits. All values are twips relative to the line box's content area.
#pragma once
#include <cstdint>

#include "foundation/runtime/Memory.h"
#include "graphics/GraphicsTypes.h"

// The caller of TPar::BuildLines sets obstacles and bandTop (the y of the paragraph's next line); BuildLines sets
// rightLimit to the line width and moves bandTop down band by band.
struct TBandContext {
    // The obstacles: TRect records (left, top, right, bottom) that text must avoid; not owned.
    const TMemory* obstacles = nullptr;
    int32_t bandTop = 0;
    // The segment rectangles of the visual line built so far in this band; the last is the current one.
    // invariant: every segment spans bandTop .. bandTop + bandHeight once a fit test ran
    TMemory segments;
    int32_t nextX = 0;       // where the next segment may start (kBandNoNextX: nowhere in this band)
    int32_t rightLimit = 0;  // the band's right edge
    int32_t bandHeight = 0;  // the largest line height fitted so far; only grows within a band
    int32_t segmentWidth = 0;  // of the current segment
    bool segmentMoved = false;  // the current segment was pushed past an obstacle

    int SegmentCount() const { return segments.Length() / static_cast<int32_t>(sizeof(TRect)); }
    TRect& Segment(int i) const { return reinterpret_cast<TRect*>(segments.Data())[i]; }
    TRect& CurrentSegment() const { return Segment(SegmentCount() - 1); }
    int ObstacleCount() const {
        return obstacles ? obstacles->Length() / static_cast<int32_t>(sizeof(TRect)) : 0;
    }
    const TRect& Obstacle(int i) const { return reinterpret_cast<const TRect*>(obstacles->Data())[i]; }

    // Empties the segment list for a new band at top; the height starts at 0.
    void StartBand(int32_t top);
    // Appends the empty segment (x, top, x, top) and makes it current.
    void StartSegment(int32_t x);
};

constexpr int32_t kBandNoNextX = 0x7FFFFFFF;
// FitsBand's x for "the band's right limit".
constexpr int32_t kBandRightLimitX = static_cast<int32_t>(0x80000000u);

// True when the two rectangles share some area (edges that only touch do not meet).
inline bool RectsMeet(const TRect& a, const TRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
