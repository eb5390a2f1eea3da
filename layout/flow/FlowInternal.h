// Private declarations shared by the files of the flow (FlowParagraph.cpp, FlowSpacing.cpp, FlowShapes.cpp,
// FlowDropCap.cpp, FlowNotes.cpp).
#pragma once
#include <cstdint>

#include "foundation/runtime/Memory.h"
#include "graphics/GraphicsTypes.h"

class TBox;
class TLine;
class TMemory;
class TPage;
class TPar;
struct TDocRangeRec;

namespace flow_internal {

// A page checkpoint taken by one flow step, restored or dropped in stack order.
class TCheckpointRef {
public:
    TCheckpointRef() = default;
    bool Held() const { return checkpoint_ != nullptr; }
    void Push(TPage* page);
    // Back to it (later checkpoints of the page are dropped first), then dropped.
    void Restore();
    void Drop();

private:
    TPage* page_ = nullptr;
    TMemory* checkpoint_ = nullptr;
};

// The exclusion rectangles of one FlowParagraph call, reused across calls at the same nesting depth.
class TExclusionScope {
public:
    TExclusionScope();
    ~TExclusionScope();
    TExclusionScope(const TExclusionScope&) = delete;
    TExclusionScope& operator=(const TExclusionScope&) = delete;
    TMemory& Rects() { return *rects_; }
    bool Empty() const { return rects_->Length() == 0; }
    void Add(const TRect& r) { rects_->AppendBuffer(&r, sizeof r); }

private:
    TMemory* rects_;
};

// ---- spacing (FlowSpacing.cpp)
// The effective space before and after of the paragraph flowed into line box b (twips).
void ComputeSpacing(TBox& b, TPar& par, bool atTop, int32_t& before, int32_t& after);
// The first and last paragraph of the paragraph's story, or of its cell in a table.
void GetContainerSpan(TPar& par, int32_t& first, int32_t& last);

// ---- shapes (FlowShapes.cpp)
// Exclusions of the page's floating shapes for line box b; lowestBottom receives the lowest bottom of the
// shapes anchored in the same cell (INT32_MIN when none).
void CollectShapeExclusions(TBox& b, TPar& par, TExclusionScope& exclusions, int32_t& lowestBottom);
// Places the floating shapes anchored in characters first..end of the paragraph that are not on the page yet;
// true when any was placed.
bool PlaceAnchoredShapes(TBox& b, TPar& par, int32_t first, int32_t end);

// ---- drop caps (FlowDropCap.cpp)
// Sets up the drop-cap box for the paragraph's line 0 in line box b; false when b cannot hold it.
bool SetUpDropCap(TBox& b, TPar& par, bool atTop, TExclusionScope& exclusions);
// Every drop-cap box in b as an exclusion.
void AddDropCapExclusions(TBox& b, TExclusionScope& exclusions);

// ---- notes (FlowNotes.cpp)
// Places the footnotes of a line just placed into the column's footnote area; false when they did not fit.
// atTop: the line opened the page, so on failure only the notes' layout is taken back.
bool PlaceLineFootnotes(TBox& b, TLine& line, bool atTop);
bool HasPendingFootnotes(const TPage& page);

}  // namespace flow_internal
