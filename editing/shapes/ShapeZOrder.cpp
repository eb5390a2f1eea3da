// Shapes leaving the z-order as recorded steps: one shape, the shapes anchored in paragraphs a deletion removes
// whole, and the selected shapes deleted with their anchors.
#include <vector>

#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/fields/Field.h"
#include "document/paragraphs/Par.h"
#include "document/shapes/Shape.h"
#include "editing/EditPrimitives.h"
#include "editing/FieldMarkEditing.h"
#include "editing/shapes/ShapeCommands.h"
#include "editing/shapes/ShapeCommandsInternal.h"
#include "editing/undo/FieldRecords.h"
#include "editing/undo/ShapeRecords.h"

namespace shape_internal {

bool IsStackedShape(const TShape* shape) {
    return shape && !(shape->Flags & shfRemoved) && shape->Props->LayoutKind != lkInline;
}

int32_t AnchorParOf(TDoc& doc, const TShape& shape) {
    const int32_t index = ShapeAnchorParIndex(&shape);
    if (index >= 0 && index < doc.GetParCount() && doc.GetPar(index) == shape.AnchorPar) return index;
    return shape.ParIndex >= 0 && shape.ParIndex < doc.GetParCount() ? shape.ParIndex : 0;
}

// Without foHidesShape: the shape itself stays where it is, only its anchor goes.
void RecordAnchorRemoval(TDoc& doc, TField* field, const TDocRangeRec& range) {
    auto* record = new TInsDelFieldOperation(&doc, field, 1);
    record->StartPar = range.StartPos.ParIndex;
    record->StartChar = range.StartPos.CharIndex;
    record->EndPar = range.EndPos.ParIndex;
    record->EndChar = range.EndPos.CharIndex;
    record->Execute();
}

}  // namespace shape_internal

using namespace shape_internal;

namespace {

// The floating shapes whose anchor fields stand in the paragraphs first..last.
std::vector<TShape*> ShapesAnchoredIn(TDoc& doc, int32_t first, int32_t last) {
    std::vector<TShape*> shapes;
    if (first < 0) first = 0;
    if (last >= doc.GetParCount()) last = doc.GetParCount() - 1;
    for (int32_t p = first; p <= last; ++p) {
        TPar* par = doc.GetPar(p);
        par->NormalizeContent();
        if (!(par->Flags & pfHasShapeFields) || !par->AnchoredObjects) continue;
        for (int i = 0; i < par->AnchoredObjects->Count(); ++i) {
            auto* shape = dynamic_cast<TShape*>(static_cast<TObject*>((*par->AnchoredObjects)[i]));
            if (IsStackedShape(shape)) shapes.push_back(shape);
        }
    }
    return shapes;
}

void DeleteShapesInPars(TDoc& doc, int32_t first, int32_t last) {
    for (TShape* shape : ShapesAnchoredIn(doc, first, last)) DeleteShapeRecorded(doc, shape);
}

// The selection is recorded before and after, so undo selects the shapes again. Each shape leaves the z-order
// with its anchor, so the numbers of the others stay without a gap.
void DeleteSelectedShapes(TDoc& doc, bool removeAnchors) {
    doc.RecordSelectedShapes();
    if (!removeAnchors) return;
    std::vector<TShape*> shapes;
    for (int i = 0; i < doc.SelectedShapes.Count(); ++i)
        shapes.push_back(static_cast<TShape*>(doc.SelectedShapes[i]));
    for (TShape* shape : shapes) {
        TField* anchor = shape ? shape->AnchorField : nullptr;
        TDocRangeRec range;
        if (!anchor || !doc.Fields.Contains(anchor) || !doc.GetFieldRange(anchor, range)) continue;
        DeleteShapeRecorded(doc, shape);
        RemoveFieldRecorded(doc, anchor);
    }
    doc.SelectedShapes.Clear();
    doc.RecordSelectedShapes();
}

}  // namespace

void RemoveShapeFromZOrder(TDoc& doc, TShape* shape) {
    if (!IsStackedShape(shape)) return;
    auto* record = new TRemoveShapeFromZOrderOperation(&doc);
    record->Shape = shape;
    record->Execute();
}

void DeleteShapeRecorded(TDoc& doc, TShape* shape) {
    RemoveShapeFromZOrder(doc, shape);
}

void InstallShapeDeletion() {
    TEditPrimitiveServices services = Answers<TEditPrimitiveServices>();
    services.deleteShapesRecorded = DeleteShapesInPars;
    services.deleteSelectedShapes = DeleteSelectedShapes;
    Install<TEditPrimitiveServices>(services);
}
