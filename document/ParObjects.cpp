// The objects content records name by handle, as the paragraph code reads them.
#include "document/Field.h"
#include "document/HandleTable.h"
#include "document/ParInternal.h"

namespace par_internal {

static_assert(kKindShapeAnchor == fkShapeAnchor && kKindDropCap == fkDropCap && kKindNoteMark == fkNoteMark);
static_assert(kTypeSymbol == ftSymbol);

TFieldInfo FieldInfoOf(int32_t handle) {
    TField* field = ObjectOf<TField>(static_cast<THandle>(handle));
    if (!field) return {nullptr, 255, 255};
    return {field, field->Kind, field->Type};
}

}  // namespace par_internal
