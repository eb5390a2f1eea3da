// The box at a view point: among the boxes the point lies in, the deepest; outside all of them, the nearest of
// those inside the deepest containing ancestor, the later-visited one on a tie.
#include "layout/boxes/Box.h"

namespace {

struct THitSearch {
    const TBox* start;
    bool anyBox;
    TStorySet kinds;
    TBox* best = nullptr;
};

int32_t Distance(int32_t v, int32_t extent) {
    if (v < 0) return -v;
    return v < extent ? 0 : v - extent + 1;
}

// The depth of the nearest box at or above whose area holds the point; -1 at the search's start.
int ContainmentDepth(const TBox* box, const TBox* start) {
    for (const TBox* b = box; b && b != start; b = b->Parent)
        if (b->HitDX == 0 && b->HitDY == 0) return b->HitDepth;
    return -1;
}

void Visit(THitSearch& s, TBox* box, int32_t x, int32_t y, int depth) {
    if (box->Flags & bfCoveredCell) return;
    if (s.kinds != kAnyStory && box->Kind != kNoStoryKind && (box->Kind >= 8 || !(s.kinds & StorySetOf(box->Kind))))
        return;
    box->HitDX = Distance(x, box->ViewBounds.right - box->ViewBounds.left);
    box->HitDY = Distance(y, box->ViewBounds.bottom - box->ViewBounds.top);
    box->HitDepth = static_cast<uint8_t>(depth > 255 ? 255 : depth);
    if (s.anyBox || box->HoldsLines()) {
        bool take = (box->HitDX == 0 && box->HitDY == 0) || !s.best;
        if (!take) {
            const int own = ContainmentDepth(box, s.start), theirs = ContainmentDepth(s.best, s.start);
            const int64_t ownSum = static_cast<int64_t>(box->HitDX) + box->HitDY;
            const int64_t theirSum = static_cast<int64_t>(s.best->HitDX) + s.best->HitDY;
            take = own > theirs || (own == theirs && theirSum >= ownSum);
        }
        if (take) s.best = box;
    }
    for (int i = box->ChildCount() - 1; i >= 0; --i) {
        TBox* child = box->Child(i);
        Visit(s, child, x - child->ViewBounds.left, y - child->ViewBounds.top, depth + 1);
    }
}

}  // namespace

TBox* TBox::FindLineAtPoint(int32_t x, int32_t y, bool anyBox, TStorySet kinds) {
    THitSearch search{this, anyBox, kinds};
    for (int i = ChildCount() - 1; i >= 0; --i) {
        TBox* child = Child(i);
        Visit(search, child, x - child->ViewBounds.left, y - child->ViewBounds.top, 0);
    }
    return search.best;
}
