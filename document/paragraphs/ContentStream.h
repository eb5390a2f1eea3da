// The bytes of a paragraph's content stream: text bytes 32 to 255, one per character, and 7-byte records
// (0x00, kind, 32-bit value, 0x01). A zero byte always opens a record and a 0x01 byte just before an item
// boundary closes one, so the stream can be walked both ways record by record.
#pragma once
#include <cstdint>
#include <cstring>

#include "foundation/streams/ByteSearch.h"
#include "foundation/FormatRec.h"

enum TContentKind : uint8_t {
    ckLastCharProp = 22,  // kinds 0 to 22: the new value of that character property (zero-width)
    ckSpecialChar = 23,   // a special character, its TSpecialChar code in the low byte
    ckUnicodeChar = 24,   // a UTF-16 unit of 256 or above
    ckSectionBreak = 25,  // the handle of the TSection the break ends
    ckCellEnd = 26,       // value 0
    ckRowEnd = 27,        // the handle of the row's TTableRow
    ckAnchoredObject = 28,  // the handle of a shape
    ckFieldStart = 29,    // the handle of a TField (zero-width)
    ckFieldEnd = 30,      // the handle of a TField (zero-width)
};

constexpr int32_t kRecordSize = 7;
// Class bytes of the characters that are not text or special characters.
constexpr uint8_t kClassUnicode = 17;
constexpr uint8_t kClassSectionBreak = 3;
constexpr uint8_t kClassCellEnd = 4;
constexpr uint8_t kClassRowEnd = 5;
constexpr uint8_t kClassAnchoredObject = 10;
constexpr uint8_t kClassParEnd = 2;

inline bool IsCharPropKind(uint8_t kind) {
    return kind <= ckLastCharProp;
}
inline bool IsFieldMarkKind(uint8_t kind) {
    return kind == ckFieldStart || kind == ckFieldEnd;
}
// Property records and field marks occupy no character position.
inline bool IsZeroWidthKind(uint8_t kind) {
    return IsCharPropKind(kind) || IsFieldMarkKind(kind);
}
inline bool IsCharacterKind(uint8_t kind) {
    return kind >= ckSpecialChar && kind <= ckAnchoredObject;
}

inline int32_t RecordValue(const uint8_t* rec) {
    int32_t v;
    std::memcpy(&v, rec + 2, 4);
    return v;
}
inline void SetRecordValue(uint8_t* rec, int32_t v) {
    std::memcpy(rec + 2, &v, 4);
}
// True when a record ends at offset (offset must be an item boundary).
inline bool RecordEndsAt(const uint8_t* stream, int32_t offset) {
    return offset >= kRecordSize && stream[offset - 1] == 0x01 && stream[offset - kRecordSize] == 0x00;
}

// The number of leading bytes before the first 0 byte (which opens a record), at most n.
inline int32_t TextRunLength(const uint8_t* p, int32_t n) {
    const uint8_t* zero = n > 0 ? FindByte(p, static_cast<size_t>(n), 0) : nullptr;
    return zero ? static_cast<int32_t>(zero - p) : (n > 0 ? n : 0);
}

// The class byte of a character record (kinds 23 to 28).
uint8_t ClassOfRecord(uint8_t kind, int32_t value);
// The characters in n bytes of a stream.
int32_t CountStreamChars(const uint8_t* p, int32_t n);

// Scans over class bytes: any column, line or page break; any page, column or section break.
bool ContainsBreakChars(const uint8_t* classes, int32_t count);
bool ContainsPageOrSectionBreak(const uint8_t* classes, int32_t count);
