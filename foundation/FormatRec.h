// The format records the engine exchanges: the 7-byte attribute record, the 23 character
// properties and the 40-byte packed paragraph record with its by-index accessors.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class TMemory;

constexpr int32_t kUndefined = static_cast<int32_t>(0x80000000u);

#pragma pack(push, 1)
// 00 id value(4, little-endian) 01 — stored byte by byte in buffers and content streams.
struct TFormatRec {
    uint8_t open;  // 0x00
    uint8_t id;
    int32_t value;
    uint8_t close;  // 0x01
};
#pragma pack(pop)
static_assert(sizeof(TFormatRec) == 7);
static_assert(offsetof(TFormatRec, value) == 2 && offsetof(TFormatRec, close) == 6);

enum TCharProp {
    cpFont, cpSize, cpBold, cpItalic, cpStrike, cpDoubleStrike, cpUnderline, cpUnderlineColor, cpCharStyle,
    cpSmallCaps, cpAllCaps, cpShadow, cpOutline, cpEmboss, cpEngrave, cpColor, cpHighlight, cpVertPos, cpScale,
    cpSpacing, cpOffset, cpKerning, cpLanguage,
    kCharPropCount
};

// 23 signed 32-bit properties, in TCharProp order; kUndefined marks undefined or mixed.
struct TCharFormatRec {
    int32_t v[kCharPropCount];
    int32_t& operator[](int i) { return v[i]; }
    int32_t operator[](int i) const { return v[i]; }
};
static_assert(sizeof(TCharFormatRec) == 92);

#pragma pack(push, 1)
// 24 properties of 1, 2 or 4 bytes at fixed offsets; the record is packed (AutoList lies at 27).
struct TParFormatRec {
    int16_t FirstIndent;
    int16_t LeftIndent;
    int16_t LineSpacing;
    int16_t LineSpacingMultiple;
    int16_t RightIndent;
    int8_t Alignment;
    int8_t KeepWithNext;
    int8_t KeepTogether;
    int8_t PageBreakBefore;
    int8_t WidowControl;
    int8_t NoHyphenation;
    int16_t SpaceBefore;
    int16_t SpaceAfter;
    int8_t ContextualSpacing;
    int8_t NoLineNumbers;
    int16_t StyleIndex;
    int8_t OutlineLevel;
    int16_t TabTable;
    int32_t AutoList;  // a handle of the process-wide handle table, 0 = none
    int8_t ListLevel;
    int8_t InTable;
    int8_t Collapsed;
    int16_t BorderSet;
    int32_t BackColor;
};
#pragma pack(pop)
static_assert(sizeof(TParFormatRec) == 40);
static_assert(offsetof(TParFormatRec, Alignment) == 10 && offsetof(TParFormatRec, SpaceBefore) == 16);
static_assert(offsetof(TParFormatRec, StyleIndex) == 22 && offsetof(TParFormatRec, OutlineLevel) == 24);
static_assert(offsetof(TParFormatRec, TabTable) == 25 && offsetof(TParFormatRec, AutoList) == 27);
static_assert(offsetof(TParFormatRec, ListLevel) == 31 && offsetof(TParFormatRec, BorderSet) == 34);
static_assert(offsetof(TParFormatRec, BackColor) == 36);

constexpr int kParPropCount = 24;
extern const uint8_t kParPropWidth[kParPropCount];
extern const uint8_t kParPropOffset[kParPropCount];

// The value widened to 32 bits; an undefined byte or 16-bit property reads as kUndefined.
int32_t GetParProp(const TParFormatRec& rec, int i);
bool IsParPropUndefined(const TParFormatRec& rec, int i);
// kUndefined stores the width's marker; otherwise the low 8 or 16 bits are stored.
void SetParProp(TParFormatRec& rec, int i, int32_t v);
void CopyParProp(TParFormatRec& dst, int i, const TParFormatRec& src);
void SetParPropUndefined(TParFormatRec& rec, int i);

constexpr uint16_t kParFormatBlockTag = 7709;

void AppendFormatRecord(TMemory& buffer, uint8_t id, int32_t value);
void InsertFormatRecord(TMemory& buffer, int32_t pos, uint8_t id, int32_t value);
// Always 23 records (161 bytes), undefined properties included.
void AppendCharFormatRecords(TMemory& buffer, const TCharFormatRec& charFormat);
// The tag 7709 and the 40 bytes of the record.
void AppendParFormatBlock(TMemory& buffer, const TParFormatRec& parFormat);

// The process-wide pending paragraph-format change.
struct TParFormatClipboardRec {
    uint8_t filled = 0;
    TParFormatRec parFormat{};
    std::string caption;
    TMemory* charChanges = nullptr;  // created on first use
    int32_t mode = 0;
};
TParFormatClipboardRec& ParFormatClipboard();
void FillFormatClipboard(const TParFormatRec& parFormat, const std::string& caption);
