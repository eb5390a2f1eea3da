// The record a drop-cap field owns as its drop-cap data: eight bytes that the readers fill, the layout completes,
// the writers read and undo copies whole, so their layout is fixed.
#pragma once
#include <cstddef>
#include <cstdint>

class TField;

enum TDropCapPosition : uint8_t {
    dpNone = 0,
    dpDropped = 1,   // in the text, over its first lines
    dpInMargin = 2,  // in the margin, left of the text
};

constexpr int32_t kMinDropCapLines = 1;
constexpr int32_t kMaxDropCapLines = 10;
constexpr int32_t kMaxDropCapDistance = 31680;  // twips: 22 inches

struct TDropCapRecord {
    uint8_t Position = dpDropped;  // invariant: dpDropped or dpInMargin
    uint8_t Lines = 3;             // invariant: kMinDropCapLines <= Lines <= kMaxDropCapLines
    int16_t Distance = 0;          // from the text, twips; invariant: 0 <= Distance <= kMaxDropCapDistance
    int32_t Height = 0;            // twips: the exact line height read, later the laid-out line's; invariant: >= 0
};
static_assert(sizeof(TDropCapRecord) == 8);
static_assert(offsetof(TDropCapRecord, Lines) == 1 && offsetof(TDropCapRecord, Distance) == 2 &&
              offsetof(TDropCapRecord, Height) == 4);

// The text of the first invariant the record breaks; nullptr when it keeps them all.
const char* BrokenDropCapInvariant(const TDropCapRecord& rec);
// The record for values read from a file or handed to a command: false (no drop cap) unless the position is
// dropped or in the margin; the lines, the distance and the height are clamped into their ranges.
bool MakeDropCapRecord(int32_t position, int32_t lines, int32_t distance, int32_t height, TDropCapRecord& rec);

// The field's record; the defaults stand in for the bytes its data lacks.
TDropCapRecord DropCapRecordOf(const TField* field);
// Whether the field's data holds a whole record.
bool HasDropCapRecord(const TField* field);
void SetDropCapRecord(TField& field, const TDropCapRecord& rec);
