// Private declarations shared by the paragraph's topic files.
#pragma once
#include <cstdint>

#include "document/ContentStream.h"

class TField;

namespace par_internal {

// TField kinds that the content stream treats specially.
constexpr uint8_t kKindField = 0;
constexpr uint8_t kKindBookmark = 1;
constexpr uint8_t kKindNoteMark = 2;
constexpr uint8_t kKindNoteReference = 3;
constexpr uint8_t kKindNoteNumber = 4;
constexpr uint8_t kKindShapeAnchor = 7;
constexpr uint8_t kKindDropCap = 8;
constexpr uint8_t kTypeSymbol = 57;
constexpr uint8_t kTypeFour = 4;  // the kind-0 field type whose end mark goes before other marks

// The field a mark record names: nil field (and kind 255) when the handle is dead.
struct TFieldInfo {
    TField* field;
    uint8_t kind;
    uint8_t type;
};
TFieldInfo FieldInfoOf(int32_t handle);

}  // namespace par_internal
