// Fitting a line into the free segments of a band beside floating shapes.
//
// The paragraph's layout starts a band at a y and a segment at an x; the builder asks, for every character,
// whether the line extended to the character's right edge still fits. The band's height is the tallest line
// height fitted so far (with the paragraph's line spacing and the space above): a taller character makes every
// segment of the band taller, so an earlier segment may meet an obstacle it missed before, and then the line does
// not fit at all in this band. When the current segment meets an obstacle, the next segment may start past the
// obstacle's right edge and the word that did not fit moves there whole. A failed test leaves the segments as
// they were.
#include "layout/flow/ShapeBands.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "layout/lines/LineInternal.h"

void TBandContext::StartBand(int32_t top) {
    bandTop = top;
    segments.Clear();
    bandHeight = 0;
    segmentWidth = 0;
    segmentMoved = false;
}

void TBandContext::StartSegment(int32_t x) {
    const TRect segment{x, bandTop, x, bandTop};
    segments.AppendBuffer(&segment, sizeof segment);
    segmentWidth = 0;
    segmentMoved = false;
}

namespace line_internal {

namespace {

// The index of the first obstacle the rectangle meets; -1 when none.
int MeetsObstacle(const TBandContext& band, const TRect& rect) {
    for (int i = 0; i < band.ObstacleCount(); ++i)
        if (RectsMeet(rect, band.Obstacle(i))) return i;
    return -1;
}

std::vector<TRect>& SavedSegments() {
    static std::vector<TRect> saved;  // reused: no allocation per character once grown
    return saved;
}

}  // namespace

bool TLineBuilderRun::FitsBand(int32_t x, int32_t ascent, int32_t descent, int32_t plainAscent) {
    TBandContext& b = *band;
    if (b.SegmentCount() == 0) b.StartSegment(DocUnitsToTwips(doc, line.X(0)));
    const int32_t xt = x == kBandRightLimitX ? b.rightLimit : DocUnitsToTwips(doc, x);
    b.segmentWidth = xt - b.CurrentSegment().left;
    if (xt > b.rightLimit && b.bandHeight > 0) {
        b.nextX = b.rightLimit;
        return false;
    }

    const int32_t a = std::max<int32_t>(line.Ascent, ascent);
    const int32_t d = std::max<int32_t>(line.Descent, descent);
    const int32_t pa = std::max<int32_t>(line.PlainAscent, plainAscent);
    if (!bandTested || a != testedAscent || d != testedDescent || pa != testedPlainAscent) {
        bandTested = true;
        testedAscent = a;
        testedDescent = d;
        testedPlainAscent = pa;
        int32_t ha = a, hpa = pa, hd = d;
        if (const TLine* label = LabelFirstLine(line)) {
            ha = std::max<int32_t>(ha, label->Ascent);
            hpa = std::max<int32_t>(hpa, label->PlainAscent);
            hd = std::max<int32_t>(hd, label->Descent);
        }
        const int32_t height = SpacedHeight(line, ha, hpa, hd) + line.GetSpaceAbove();
        b.bandHeight = std::max(b.bandHeight, height);
    }

    std::vector<TRect>& saved = SavedSegments();
    saved.assign(&b.Segment(0), &b.Segment(0) + b.SegmentCount());
    TRect& current = b.CurrentSegment();
    current.right = std::max(xt, current.left + 1);
    for (int i = 0; i < b.SegmentCount(); ++i) b.Segment(i).bottom = b.Segment(i).top + b.bandHeight;

    bool fits = true;
    for (int i = 0; i + 1 < b.SegmentCount() && fits; ++i)
        if (MeetsObstacle(b, b.Segment(i)) >= 0) {
            fits = false;
            b.nextX = kBandNoNextX;
        }
    if (fits) {
        int hit = MeetsObstacle(b, current);
        if (hit >= 0) {
            fits = false;
            TRect moved = current;
            const int32_t width = current.right - current.left;
            for (int guard = 0; hit >= 0 && guard <= b.ObstacleCount(); ++guard) {
                moved.left = b.Obstacle(hit).right;
                moved.right = moved.left + width;
                hit = MeetsObstacle(b, moved);
            }
            b.nextX = moved.left;
            b.segmentMoved = true;
        }
    }
    if (!fits) std::copy(saved.begin(), saved.end(), &b.Segment(0));
    return fits;
}

// More than one segment, or the only one shares its band with an obstacle anywhere across the line.
bool TLineBuilderRun::SegmentBlocked() const {
    const int count = band->SegmentCount();
    if (count > 1) return true;
    if (count == 0) return false;
    TRect wide = band->Segment(0);
    wide.left = 0;
    wide.right = INT_MAX;
    if (wide.bottom <= wide.top) wide.bottom = wide.top + std::max(band->bandHeight, 1);
    return MeetsObstacle(*band, wide) >= 0;
}

}  // namespace line_internal
