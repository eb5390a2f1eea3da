// Private declarations shared by the paragraph's topic files.
#pragma once
#include <cstdint>

#include "document/paragraphs/ContentStream.h"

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

// A field mark of a content stream: start or end, the field's handle, the character position it stands at.
struct TFieldMark {
    bool start;
    int32_t handle;
    int32_t charPos;
};

// Visits the field marks of n stream bytes in stream order until visit answers false; text runs are skipped
// with one scan each, and a record cut off by the end is not read.
template <class F>
void ForEachFieldMark(const uint8_t* p, int32_t n, F&& visit) {
    int32_t chars = 0;
    for (int32_t off = 0; off < n;) {
        if (p[off] != 0) {
            const int32_t run = TextRunLength(p + off, n - off);
            chars += run;
            off += run;
            continue;
        }
        if (off + kRecordSize > n) return;
        const uint8_t kind = p[off + 1];
        if (IsFieldMarkKind(kind)) {
            if (!visit(TFieldMark{kind == ckFieldStart, RecordValue(p + off), chars})) return;
        } else if (IsCharacterKind(kind)) {
            ++chars;
        }
        off += kRecordSize;
    }
}

}  // namespace par_internal
