// Format-record operations. Undefined doubles as "mixed": intersecting keeps what two formats share, removing
// equal properties leaves a pending change of only what differs. Fonts compare by face group, so the same
// face registered for two character sets counts as one font.
#include "document/formatting/FormatOps.h"

#include <cstring>

#include "document/fonts/FontQueries.h"

// Holds the shared base formats and the operations that merge, compare and reduce format records
// property by property. InitFormatRecords fills the bases first, and SetEngineDefaultFonts then
// puts in the fonts. The merge functions change their first argument and rely on kUndefined being
// distinct from every real value. Paragraph formats have two pairs, the indents and the line
// spacing, whose halves only make sense together, so the reducing and reading functions treat them
// as pairs.
TCharFormatRec DefaultCharFormat;
TCharFormatRec UndefinedCharFormat;
TCharFormatRec StyleBaseCharFormat;
TCharFormatRec LabelCharFormat;
TCharFormatRec BoldLabelCharFormat;
TParFormatRec DefaultParFormat;
TParFormatRec UndefinedParFormat;
TParFormatRec DefaultTableParFormat;
TParFormatRec StyleBaseParFormat;
TParFormatRec StyleBaseParFormatWidow;

namespace {

// These are the property indices that GetParProp, CopyParProp and SetParPropUndefined take. The
// first four are the paired properties, so unpaired ones start at ppRightIndent, which is 4.
enum TParProp {
    ppFirstIndent, ppLeftIndent, ppLineSpacing, ppLineSpacingMultiple, ppRightIndent, ppAlignment,
    ppWidowControl = 9, ppOutlineLevel = 16, ppInTable = 20, ppBackColor = 23
};

TParFormatRec ZeroParFormat() {
    TParFormatRec f;
    // Clears the whole record, gaps between fields included; paragraph formats are compared with
    // memcmp, where stray bytes would count as a difference.
    std::memset(&f, 0, sizeof f);
    return f;
}

}  // namespace

void InitFormatRecords(int32_t languageId) {
    TCharFormatRec& d = DefaultCharFormat;
    for (int32_t& v : d.v) v = 0;
    d[cpSize] = 24;
    d[cpUnderlineColor] = d[cpColor] = d[cpHighlight] = kAutoColorValue;
    d[cpCharStyle] = kNoCharStyle;
    d[cpScale] = 100;
    d[cpLanguage] = languageId;
    ClearCharFormat(UndefinedCharFormat);
    StyleBaseCharFormat = d;
    // No real size equals kUndefined, so RemoveEqualCharProps against this base keeps a style's
    // size even when it is the default 24.
    StyleBaseCharFormat[cpFont] = StyleBaseCharFormat[cpSize] = kUndefined;
    StyleBaseCharFormat[cpLanguage] = 0;
    // The label formats are copied once d is complete; their font stays 0 until
    // SetEngineDefaultFonts.
    LabelCharFormat = d;
    BoldLabelCharFormat = d;
    BoldLabelCharFormat[cpBold] = 1;

    DefaultParFormat = ZeroParFormat();
    DefaultParFormat.LineSpacing = 240;
    DefaultParFormat.LineSpacingMultiple = 1;
    DefaultParFormat.OutlineLevel = kBodyTextLevel;
    DefaultParFormat.BackColor = kAutoColorValue;
    for (int i = 0; i < kParPropCount; ++i) SetParPropUndefined(UndefinedParFormat, i);
    DefaultTableParFormat = DefaultParFormat;
    DefaultTableParFormat.InTable = 1;
    StyleBaseParFormat = ZeroParFormat();
    // With these undefined, an indent of 0 still differs from the base and is not removed as
    // equal.
    for (int i : {ppFirstIndent, ppLeftIndent, ppRightIndent, ppAlignment}) SetParPropUndefined(StyleBaseParFormat, i);
    StyleBaseParFormat.LineSpacing = 240;
    StyleBaseParFormat.LineSpacingMultiple = 1;
    StyleBaseParFormat.OutlineLevel = kBodyTextLevel;
    StyleBaseParFormatWidow = StyleBaseParFormat;
    StyleBaseParFormatWidow.WidowControl = 1;
}

// Must run after InitFormatRecords, which sets these fonts back to 0.
void SetEngineDefaultFonts(int32_t textFont, int32_t labelFont) {
    DefaultCharFormat[cpFont] = textFont;
    LabelCharFormat[cpFont] = labelFont;
    BoldLabelCharFormat[cpFont] = labelFont;
}

// ---------------------------------------------------------------- character formats

void ClearCharFormat(TCharFormatRec& f) {
    for (int32_t& v : f.v) v = kUndefined;
}

bool IsCharFormatClear(const TCharFormatRec& f) {
    for (int32_t v : f.v)
        if (v != kUndefined) return false;
    return true;
}

bool CharFormatHasUndefined(const TCharFormatRec& f) {
    for (int32_t v : f.v)
        if (v == kUndefined) return true;
    return false;
}

bool CharFormatsEqual(const TCharFormatRec& a, const TCharFormatRec& b) {
    for (int i = kCharPropCount - 1; i >= 0; --i) {
        if (a[i] == b[i]) continue;
        if (i == cpFont && FontsOfSameFaceGroup(a[i], b[i])) continue;
        return false;
    }
    return true;
}

// The values f already has win: an undefined size takes 24 from src, while a size of 28 stays.
// OverlayCharFormat is the reverse, where a defined value of src replaces 28 too.
void FillUndefinedCharFormat(TCharFormatRec& f, const TCharFormatRec& src) {
    for (int i = 0; i < kCharPropCount; ++i)
        if (f[i] == kUndefined) f[i] = src[i];
}

void OverlayCharFormat(TCharFormatRec& f, const TCharFormatRec& src) {
    for (int i = 0; i < kCharPropCount; ++i)
        if (src[i] != kUndefined) f[i] = src[i];
}

// The font survives when both are of one face group: f keeps its own entry.
void IntersectCharFormats(TCharFormatRec& f, const TCharFormatRec& other) {
    for (int i = kCharPropCount - 1; i >= 0; --i) {
        if (f[i] == other[i]) continue;
        if (i == cpFont && FontsOfSameFaceGroup(f[i], other[i])) continue;
        f[i] = kUndefined;
    }
}

void RemoveEqualCharProps(TCharFormatRec& f, const TCharFormatRec& other) {
    if (FontsOfSameFaceGroup(f[cpFont], other[cpFont])) f[cpFont] = kUndefined;
    // Stops at 1, leaving out index 0, because the font was settled above by face group.
    for (int i = kCharPropCount - 1; i >= 1; --i)
        if (f[i] == other[i]) f[i] = kUndefined;
}

// ---------------------------------------------------------------- paragraph formats

bool IsParFormatClear(const TParFormatRec& f) {
    return std::memcmp(&f, &UndefinedParFormat, sizeof f) == 0;
}

bool ParFormatsEqual(const TParFormatRec& a, const TParFormatRec& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void FillUndefinedParFormat(TParFormatRec& f, const TParFormatRec& src) {
    for (int i = kParPropCount - 1; i >= 0; --i)
        if (IsParPropUndefined(f, i)) CopyParProp(f, i, src);
}

void OverlayParFormat(TParFormatRec& f, const TParFormatRec& src) {
    for (int i = kParPropCount - 1; i >= 0; --i)
        if (!IsParPropUndefined(src, i)) CopyParProp(f, i, src);
}

void IntersectParFormats(TParFormatRec& f, const TParFormatRec& other) {
    // A property undefined on either side ends undefined, so a mixed result stays mixed through
    // later intersections.
    for (int i = kParPropCount - 1; i >= 0; --i)
        if (GetParProp(f, i) != GetParProp(other, i)) SetParPropUndefined(f, i);
}

// A first-line indent of 0 on both sides says nothing of its own even when the left indents differ.
void RemoveEqualParProps(TParFormatRec& f, const TParFormatRec& other) {
    auto same = [&](int i) { return GetParProp(f, i) == GetParProp(other, i); };
    if (same(ppFirstIndent) && same(ppLeftIndent)) {
        SetParPropUndefined(f, ppFirstIndent);
        SetParPropUndefined(f, ppLeftIndent);
    } else if (GetParProp(f, ppFirstIndent) == 0 && GetParProp(other, ppFirstIndent) == 0) {
        SetParPropUndefined(f, ppFirstIndent);
    }
    // The same number can mean different things: 240 with multiple 1 is single spacing, but with
    // multiple 0 it is at least 240 twips, so neither half goes alone.
    if (same(ppLineSpacing) && same(ppLineSpacingMultiple)) {
        SetParPropUndefined(f, ppLineSpacing);
        SetParPropUndefined(f, ppLineSpacingMultiple);
    }
    for (int i = ppRightIndent; i < kParPropCount; ++i)
        if (same(i)) SetParPropUndefined(f, i);
}

TLineSpacing GetLineSpacing(const TParFormatRec& f) {
    const int32_t value = GetParProp(f, ppLineSpacing);
    const int32_t multiple = GetParProp(f, ppLineSpacingMultiple);
    // An intersection can leave half a pair, such as 240 with an undefined multiple, and that half
    // cannot be interpreted alone.
    if (value == kUndefined || multiple == kUndefined) return {TLineSpacingRule::Multiple, 240};
    // A value of 360 with a non-zero multiple is one and a half lines. With multiple 0 the sign
    // chooses the rule: -240 is exactly 240 twips, 240 is at least 240.
    if (multiple != 0) return {TLineSpacingRule::Multiple, value};
    if (value < 0) return {TLineSpacingRule::Exactly, -value};
    return {TLineSpacingRule::AtLeast, value};
}
