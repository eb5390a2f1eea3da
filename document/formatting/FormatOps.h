// The merge operations (fill, overlay, intersect, remove-equal) and comparisons of character and paragraph
// formats, the reading of line spacing, and the process-wide format records every format starts from.
#pragma once
#include <cstdint>

#include "foundation/FormatRec.h"

// Set up once by InitDocumentEngine, never freed; only the fonts are filled later (SetEngineDefaultFonts).
extern TCharFormatRec DefaultCharFormat;    // the base of every character format
extern TCharFormatRec UndefinedCharFormat;  // all undefined: the start of every common-format computation
extern TCharFormatRec StyleBaseCharFormat;  // the base the style-sheet writers write against
extern TCharFormatRec LabelCharFormat;      // text that layout and painting draw themselves
extern TCharFormatRec BoldLabelCharFormat;  // a picture's placeholder label
extern TParFormatRec DefaultParFormat;
extern TParFormatRec UndefinedParFormat;
extern TParFormatRec DefaultTableParFormat;    // paragraphs created inside tables
extern TParFormatRec StyleBaseParFormat;       // the RTF style-sheet writer's base
extern TParFormatRec StyleBaseParFormatWidow;  // the Word binary style-sheet writer's base

constexpr int32_t kAutoColorValue = static_cast<int32_t>(0xFF000000u);
constexpr int32_t kNoCharStyle = -1;
constexpr int16_t kAutoParSpacing = -20;  // SpaceBefore / SpaceAfter "automatic"
constexpr int8_t kBodyTextLevel = 9;       // OutlineLevel of body text

// Fills the records; languageId becomes the default language of text.
void InitFormatRecords(int32_t languageId);
// The font manager's "Times New Roman" (text) and "Arial" (labels) entries.
void SetEngineDefaultFonts(int32_t textFont, int32_t labelFont);

// Character formats: the first argument is changed.
void ClearCharFormat(TCharFormatRec& f);
bool IsCharFormatClear(const TCharFormatRec& f);
bool CharFormatHasUndefined(const TCharFormatRec& f);
// Fonts of one face group count as equal (FontQueries.h).
bool CharFormatsEqual(const TCharFormatRec& a, const TCharFormatRec& b);
void FillUndefinedCharFormat(TCharFormatRec& f, const TCharFormatRec& src);
void OverlayCharFormat(TCharFormatRec& f, const TCharFormatRec& src);
void IntersectCharFormats(TCharFormatRec& f, const TCharFormatRec& other);
void RemoveEqualCharProps(TCharFormatRec& f, const TCharFormatRec& other);

// Paragraph formats.
bool IsParFormatClear(const TParFormatRec& f);  // byte for byte UndefinedParFormat
bool ParFormatsEqual(const TParFormatRec& a, const TParFormatRec& b);
void FillUndefinedParFormat(TParFormatRec& f, const TParFormatRec& src);
void OverlayParFormat(TParFormatRec& f, const TParFormatRec& src);
void IntersectParFormats(TParFormatRec& f, const TParFormatRec& other);
// Reduces f to what differs from a base; the indent pair and the line-spacing pair go together.
void RemoveEqualParProps(TParFormatRec& f, const TParFormatRec& other);

// What LineSpacing means, by LineSpacingMultiple.
enum class TLineSpacingRule : uint8_t { Multiple, AtLeast, Exactly };
struct TLineSpacing {
    TLineSpacingRule rule;
    int32_t value;  // Multiple: 240ths of single spacing; AtLeast, Exactly: twips (positive)
};
// Undefined properties read as single spacing.
TLineSpacing GetLineSpacing(const TParFormatRec& f);
