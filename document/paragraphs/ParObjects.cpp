// The objects content records name by handle, as the paragraph code reads them.
#include "document/fields/Field.h"
#include "document/HandleTable.h"
#include "document/paragraphs/ParInternal.h"
#include "document/paragraphs/ParServices.h"
#include "document/shapes/Shape.h"

namespace par_internal {

static_assert(kKindShapeAnchor == fkObjectAnchor && kKindDropCap == fkDropCap && kKindNoteMark == fkNoteBody);
static_assert(kTypeSymbol == ftSymbol);

TFieldInfo FieldInfoOf(int32_t handle) {
    TField* field = ObjectOf<TField>(static_cast<THandle>(handle));
    if (!field) return {nullptr, 255, 255};
    return {field, field->Kind, field->Type};
}

}  // namespace par_internal

// ---------------------------------------------------------------- shapes

// Content records name objects by handle only, so an object that is not a shape (or has gone) is left alone.
bool ShapeObjectIsHorizontalLine(TObject* object) {
    const auto* shape = dynamic_cast<TShape*>(object);
    return shape && shape->IsHorizontalLine();
}

TObject* ShapeObjectOfField(TField* field) {
    return field && field->Kind == fkObjectAnchor ? ShapeOfAnchorField(field) : nullptr;
}

void PlaceShapeObject(TObject* object, TPar* par, int32_t charIndex, TField* field) {
    if (auto* shape = dynamic_cast<TShape*>(object)) shape->SetAnchor(par, charIndex, field);
}
