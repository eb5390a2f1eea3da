// Shape records.
#include "editing/undo/ShapeRecords.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/shapes/DocGraphic.h"
#include "document/shapes/Shape.h"
#include "editing/undo/UndoServices.h"

using undo_internal::ResetParLayout;

namespace {

bool IsFloating(const TShape& shape) {
    return shape.Props->LayoutKind != lkInline;
}

bool IsLive(const TShape& shape) {
    return !(shape.Flags & shfRemoved);
}

// Only being in the header and footer layer or not counts: two shapes in different other layers
// are still one group.
bool SameGroup(const TShape& a, const TShape& b) {
    return (a.Layer == kHeaderFooterLayer) == (b.Layer == kHeaderFooterLayer);
}

}  // namespace

TFormatShapeOperation::TFormatShapeOperation(TDoc* doc) : TSubOperation(doc) {}
// Defined here because the header only forward-declares TShapeProps, and the unique_ptr needs the
// complete type to delete it.
TFormatShapeOperation::~TFormatShapeOperation() = default;

void TFormatShapeOperation::Undo() {
    Props = Shape->SwapProps(std::move(Props));
    // A horizontal line's picture is made again after its properties change, by the service if one
    // is installed, otherwise by the shape itself.
    if (Shape->IsHorizontalLine()) {
        if (Answers<TUndoServices>().rebuildShapePicture) {
            Answers<TUndoServices>().rebuildShapePicture(Shape);
        } else {
            Shape->SetColorPicture();
        }
    }
    Shape->Flags &= static_cast<uint8_t>(~shfOutlineCurrent);
    Doc->MarkParDirty(ParIndex);
    ResetParLayout(*Doc, ParIndex);
}

TChangeShapeGraphicOperation::TChangeShapeGraphicOperation(TDoc* doc) : TSubOperation(doc) {}
TChangeShapeGraphicOperation::~TChangeShapeGraphicOperation() = default;

void TChangeShapeGraphicOperation::Undo() {
    std::swap(Shape->Picture, Picture);
    // The record holds no picture after the swap if the shape had none before.
    if (Picture) Picture->SetUnloaded(true);
    Doc->Shapes.Remove(Shape);
    Doc->AddShape(Shape);
    Doc->RelayoutPar(ParIndex);
}

namespace {

void SwapNumbers(TZOrderSwaps& swaps) {
    // The bindings are references, so the swap leaves the replaced number in the record for the
    // next call.
    for (auto& [shape, number] : swaps) std::swap(shape->Props->ZOrder, number);
}

}  // namespace

// The first application is the removal: numbers above the shape's come down one.
void TRemoveShapeFromZOrderOperation::Undo() {
    // With the removed shape at 3 and others at 1, 4 and 6, the first call gives 1, 3 and 5 and
    // records 4 and 6. The next call swaps these back, gap included. The removed shape's own
    // number is never touched.
    if (applied_) {
        SwapNumbers(swaps_);
        return;
    }
    applied_ = true;
    const int32_t z = Shape->Props->ZOrder;
    for (int i = 0; i < Doc->Shapes.Count(); ++i) {
        auto* other = static_cast<TShape*>(Doc->Shapes[i]);
        if (other == Shape || !IsLive(*other) || !IsFloating(*other)) continue;
        int32_t& n = other->Props->ZOrder;
        if (n > z) {
            swaps_.emplace_back(other, n);
            --n;
        }
    }
}

// The shapes are taken in z-order, so those between the two numbers are renumbered consecutively.
void TChangeShapeZOrderOperation::Undo() {
    // Later calls exchange the recorded numbers and the shape's own together; recomputing them
    // would lose any gaps the first call closed.
    if (applied_) {
        SwapNumbers(swaps_);
        std::swap(Shape->Props->ZOrder, ZOrder);
    } else {
        applied_ = true;
        std::vector<TShape*> shapes;
        for (int i = 0; i < Doc->Shapes.Count(); ++i) shapes.push_back(static_cast<TShape*>(Doc->Shapes[i]));
        std::stable_sort(shapes.begin(), shapes.end(),
                         [](const TShape* a, const TShape* b) { return a->Props->ZOrder < b->Props->ZOrder; });
        const int32_t old = Shape->Props->ZOrder;
        std::swap(Shape->Props->ZOrder, ZOrder);
        const int32_t now = Shape->Props->ZOrder;
        const int32_t low = std::min(old, now), high = std::max(old, now);
        // Moving from 2 to 5 with others at 3, 4, 5 turns them into 2, 3, 4. Moving from 5 to 2
        // with others at 2, 3, 4 starts past the shape's new number and gives 3, 4, 5.
        int32_t next = low;
        for (TShape* other : shapes) {
            if (other == Shape || !IsLive(*other) || !IsFloating(*other) || !SameGroup(*other, *Shape)) continue;
            int32_t& n = other->Props->ZOrder;
            if (n < low || n > high) continue;
            // Leaves the shape's new number free for it alone.
            if (next == now) ++next;
            // The old number must be recorded before it is overwritten; shapes whose number stays
            // need no entry.
            if (n != next) swaps_.emplace_back(other, n);
            n = next++;
        }
    }
    Doc->MarkParDirty(Shape->ParIndex);
    ResetParLayout(*Doc, Shape->ParIndex);
}
