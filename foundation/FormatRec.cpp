// Writers of format records and the table-driven paragraph-property accessors.
#include "foundation/FormatRec.h"

#include <cstring>

#include "foundation/runtime/Memory.h"

// Indexed by property in field order. Each offset is the previous offset plus the previous width:
// property 18 lies at 25 + 2 = 27, and the last ends at 36 + 4 = 40, the record's size.
const uint8_t kParPropWidth[kParPropCount] = {2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 2, 2, 1, 1, 2, 1, 2, 4, 1, 1, 1, 2, 4};
const uint8_t kParPropOffset[kParPropCount] = {0,  2,  4,  6,  8,  10, 11, 12, 13, 14, 15, 16,
                                               18, 20, 21, 22, 24, 25, 27, 31, 32, 33, 34, 36};

namespace {

uint8_t* PropPtr(TParFormatRec& rec, int i) {
    return reinterpret_cast<uint8_t*>(&rec) + kParPropOffset[i];
}

const uint8_t* PropPtr(const TParFormatRec& rec, int i) {
    return reinterpret_cast<const uint8_t*>(&rec) + kParPropOffset[i];
}

// Writes exactly 7 bytes, low value byte first: id 1 with value 300 (0x012C) gives 00 01 2C 01 00
// 00 01.
void WriteRecord(uint8_t* at, uint8_t id, int32_t value) {
    uint32_t u = static_cast<uint32_t>(value);
    at[0] = 0x00;
    at[1] = id;
    at[2] = static_cast<uint8_t>(u);
    at[3] = static_cast<uint8_t>(u >> 8);
    at[4] = static_cast<uint8_t>(u >> 16);
    at[5] = static_cast<uint8_t>(u >> 24);
    at[6] = 0x01;
}

}  // namespace

int32_t GetParProp(const TParFormatRec& rec, int i) {
    const uint8_t* p = PropPtr(rec, i);
    switch (kParPropWidth[i]) {
        case 1: {
            int8_t v = static_cast<int8_t>(*p);
            // The byte 0x80 is the undefined marker, so -128 can never be read back as a value.
            return v == INT8_MIN ? kUndefined : v;
        }
        case 2: {
            int16_t v;
            // Copied bytewise because packed fields may lie at odd offsets, such as 25 and 27.
            std::memcpy(&v, p, 2);
            return v == INT16_MIN ? kUndefined : v;
        }
        default: {
            int32_t v;
            std::memcpy(&v, p, 4);
            // No mapping is needed here, since the 4-byte marker is kUndefined itself.
            return v;
        }
    }
}

bool IsParPropUndefined(const TParFormatRec& rec, int i) {
    const uint8_t* p = PropPtr(rec, i);
    switch (kParPropWidth[i]) {
        case 1: return *p == 0x80;
        case 2: {
            uint16_t v;
            std::memcpy(&v, p, 2);
            return v == 0x8000;
        }
        default: {
            uint32_t v;
            std::memcpy(&v, p, 4);
            return v == 0x80000000u;
        }
    }
}

void SetParProp(TParFormatRec& rec, int i, int32_t v) {
    // Needs its own path: the low 8 or 16 bits of kUndefined are zero, so plain truncation would
    // store a defined 0.
    if (v == kUndefined) {
        SetParPropUndefined(rec, i);
        return;
    }
    uint8_t* p = PropPtr(rec, i);
    uint32_t u = static_cast<uint32_t>(v);
    switch (kParPropWidth[i]) {
        // 300 would be stored as 44, and 128 or -128 would become the undefined marker.
        case 1: *p = static_cast<uint8_t>(u); break;
        case 2: {
            uint16_t w = static_cast<uint16_t>(u);
            std::memcpy(p, &w, 2);
            break;
        }
        default: std::memcpy(p, &u, 4);
    }
}

// Copies the raw bytes, so an undefined property stays undefined in the destination.
void CopyParProp(TParFormatRec& dst, int i, const TParFormatRec& src) {
    std::memcpy(PropPtr(dst, i), PropPtr(src, i), kParPropWidth[i]);
}

void SetParPropUndefined(TParFormatRec& rec, int i) {
    uint8_t* p = PropPtr(rec, i);
    switch (kParPropWidth[i]) {
        case 1: *p = 0x80; break;
        case 2: p[0] = 0x00, p[1] = 0x80; break;
        default: p[0] = p[1] = p[2] = 0x00, p[3] = 0x80;
    }
}

void AppendFormatRecord(TMemory& buffer, uint8_t id, int32_t value) {
    const int32_t old = buffer.Length();
    buffer.SetSize(old + 7);
    WriteRecord(buffer.Data() + old, id, value);
}

void InsertFormatRecord(TMemory& buffer, int32_t pos, uint8_t id, int32_t value) {
    const int32_t old = buffer.Length();
    buffer.SetSize(old + 7);
    // The regions overlap, hence memmove. pos must lie in 0 to old; at old nothing moves and the
    // record is appended.
    std::memmove(buffer.Data() + pos + 7, buffer.Data() + pos, old - pos);
    WriteRecord(buffer.Data() + pos, id, value);
}

void AppendCharFormatRecords(TMemory& buffer, const TCharFormatRec& charFormat) {
    // The property's index in TCharProp serves as the record id.
    for (int i = 0; i < kCharPropCount; ++i) AppendFormatRecord(buffer, static_cast<uint8_t>(i), charFormat[i]);
}

void AppendParFormatBlock(TMemory& buffer, const TParFormatRec& parFormat) {
    buffer.AppendWord(kParFormatBlockTag);
    buffer.AppendBuffer(&parFormat, sizeof parFormat);
}

TParFormatClipboardRec& ParFormatClipboard() {
    static TParFormatClipboardRec clip;
    return clip;
}

// A stored change never carries the style, outline level, list or table properties.
void FillFormatClipboard(const TParFormatRec& parFormat, const std::string& caption) {
    TParFormatClipboardRec& clip = ParFormatClipboard();
    clip.parFormat = parFormat;
    // By index: StyleIndex, OutlineLevel, AutoList, ListLevel, InTable and Collapsed. TabTable,
    // 17, is kept.
    for (int i : {15, 16, 18, 19, 20, 21}) SetParPropUndefined(clip.parFormat, i);
    clip.caption = caption;
    if (!clip.charChanges) clip.charChanges = new TMemory;
    // Drops the character changes of an earlier fill; mode keeps its value.
    clip.charChanges->Clear();
    clip.filled = 1;
}
