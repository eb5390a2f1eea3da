// Helpers shared by the shape command files.
#pragma once
#include <cstdint>

#include "document/DocPos.h"

class TDoc;
class TField;
class TShape;

namespace shape_internal {
// Floating and not only kept by an undo record.
bool IsStackedShape(const TShape* shape);
// The index of the paragraph the shape is anchored in, as far as the document still holds it.
int32_t AnchorParOf(TDoc& doc, const TShape& shape);
// Records the removal of a shape-anchor field's marks, the shape staying visible.
void RecordAnchorRemoval(TDoc& doc, TField* field, const TDocRangeRec& range);
}  // namespace shape_internal

// The recorded deletion of shapes into the delete primitives' seams (ShapeZOrder.cpp).
void InstallShapeDeletion();
