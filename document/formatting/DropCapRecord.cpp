// Drop-cap records: made from read values within their ranges, kept as a field's drop-cap data.
#include "document/formatting/DropCapRecord.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "document/fields/Field.h"
#include "foundation/runtime/Memory.h"

// Builds, checks and stores the fixed-size drop-cap record that a field keeps as raw bytes.
// Outside values go through MakeDropCapRecord, which clamps them into the ranges that
// BrokenDropCapInvariant tests. SetDropCapRecord then copies the bytes into the field's data, and
// DropCapRecordOf copies them out again over a default record.
const char* BrokenDropCapInvariant(const TDropCapRecord& rec) {
    if (rec.Position != dpDropped && rec.Position != dpInMargin)
        return "TDropCapRecord: Position is dpDropped or dpInMargin";
    if (rec.Lines < kMinDropCapLines || rec.Lines > kMaxDropCapLines)
        return "TDropCapRecord: kMinDropCapLines <= Lines <= kMaxDropCapLines";
    if (rec.Distance < 0 || rec.Distance > kMaxDropCapDistance)
        return "TDropCapRecord: 0 <= Distance <= kMaxDropCapDistance";
    if (rec.Height < 0) return "TDropCapRecord: Height >= 0";
    return nullptr;
}

bool MakeDropCapRecord(int32_t position, int32_t lines, int32_t distance, int32_t height, TDropCapRecord& rec) {
    if (position != dpDropped && position != dpInMargin) return false;
    rec.Position = static_cast<uint8_t>(position);
    // Clamped before the narrowing cast: 300 lines become 10, whereas casting first would turn 300
    // into 44 and miss the range.
    rec.Lines = static_cast<uint8_t>(std::clamp(lines, kMinDropCapLines, kMaxDropCapLines));
    rec.Distance = static_cast<int16_t>(std::clamp(distance, 0, kMaxDropCapDistance));
    rec.Height = std::max(height, 0);
    return true;
}

TDropCapRecord DropCapRecordOf(const TField* field) {
    TDropCapRecord rec;
    if (field && field->DropCapData) {
        const TMemory& data = *field->DropCapData;
        // Data shorter than a record replaces only the leading members; four bytes set Position,
        // Lines and Distance and leave Height at 0.
        const size_t n = std::min<size_t>(sizeof rec, static_cast<size_t>(std::max(data.Length(), 0)));
        if (n > 0) std::memcpy(&rec, data.Data(), n);
    }
    return rec;
}

bool HasDropCapRecord(const TField* field) {
    return field && field->DropCapData && field->DropCapData->Length() >= static_cast<int32_t>(sizeof(TDropCapRecord));
}

void SetDropCapRecord(TField& field, const TDropCapRecord& rec) {
    if (!field.DropCapData) field.DropCapData = std::make_unique<TMemory>();
    field.DropCapData->SetData(&rec, sizeof rec);
}
