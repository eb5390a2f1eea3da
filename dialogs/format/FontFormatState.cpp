// The font dialog's change rules. Effects that cannot show together exclude each other: the two
// strikeouts, the two capitals, and shadow or outline against emboss or engrave; emboss and engrave
// draw automatic text white, so they swap automatic and white as they come and go.
#include "dialogs/format/FontFormatState.h"

#include <cstdlib>

#include "document/formatting/FormatOps.h"
#include "foundation/numbers/Units.h"

namespace {

constexpr int32_t kWhite = 0xFFFFFF;
// Unit is twips, twenty to the point; the value must stay positive, since ChooseSpacing supplies
// the sign.
constexpr int32_t kDefaultSpacing = 20;  // 1 pt
constexpr int32_t kDefaultPosition = 3;  // points
constexpr int32_t kDefaultKerning = 20;  // 10 pt in half-points

// Tenths of a point to half-points, to the nearest.
int32_t TenthsToHalfPoints(int32_t tenths) {
    // Integer division truncates toward zero, so the negative branch rounds the magnitude and
    // restores the sign. 12 tenths gives 14 / 5 = 2 half-points, 13 gives 15 / 5 = 3.
    return tenths >= 0 ? (tenths + 2) / 5 : -((-tenths + 2) / 5);
}

// The undefined mark is tested first so that it is never taken for a magnitude.
int32_t AbsOr(int32_t value, int32_t fallback) {
    return value == kUndefined || value == 0 ? fallback : std::abs(value);
}

}  // namespace

// Indexed by combo box row, so the order must match the items there: row 5 stands for code 4.
const int32_t kUnderlineListOrder[kUnderlineListCount] = {0,  2,  1, 3,  6,  4,  20, 7,  23,
                                                          39, 55, 9, 25, 10, 26, 11, 27, 43};

// Outside the three-state mode an emptied edit changes nothing, and the previous value stays in
// the record.
void TFontFormatState::SetFromEdit(int prop, std::optional<int32_t> value) {
    if (value)
        rec[prop] = *value;
    else if (ThreeState())
        rec[prop] = kUndefined;
}

// Expects rec[prop] to hold its new state already. An undefined effect counts as off, so white
// then returns to automatic, even a white that was there before the effect.
void TFontFormatState::SwapWhiteForEffect(int prop) {
    if (rec[prop] == 1 && rec[cpColor] == kAutoColorValue)
        rec[cpColor] = kWhite;
    else if (rec[prop] != 1 && rec[cpColor] == kWhite)
        rec[cpColor] = kAutoColorValue;
}

void TFontFormatState::SetCheck(int prop, TTriState state) {
    rec[prop] = PropertyOfCheck(state);
    const int32_t now = rec[prop];
    switch (prop) {
        case cpStrike:
        case cpDoubleStrike: {
            const int other = prop == cpStrike ? cpDoubleStrike : cpStrike;
            // Only two set strikeouts conflict; an undefined partner is left as it is.
            if (now == 1 && rec[other] == 1) rec[other] = 0;
            break;
        }
        case cpSmallCaps:
        case cpAllCaps: {
            const int other = prop == cpSmallCaps ? cpAllCaps : cpSmallCaps;
            // In the three-state mode the two capitals are defined or undefined together, so
            // clearing one also zeroes the other. In the two-state mode clearing one leaves its
            // partner alone.
            if (now == 1 || (ThreeState() && now == 0))
                rec[other] = 0;
            else if (ThreeState() && now == kUndefined)
                rec[other] = kUndefined;
            break;
        }
        case cpShadow:
        case cpOutline:
            // Shadow and outline may be combined, so neither resets the other here.
            if (now != kUndefined) rec[cpEmboss] = rec[cpEngrave] = 0;
            if (now == 1 && rec[cpColor] == kWhite) rec[cpColor] = kAutoColorValue;
            break;
        case cpEmboss:
        case cpEngrave:
            if (now != kUndefined) {
                rec[cpShadow] = rec[cpOutline] = 0;
                // Moving from emboss to engrave zeroes emboss without a colour swap; the text is
                // already white and stays so.
                rec[prop == cpEmboss ? cpEngrave : cpEmboss] = 0;
            }
            SwapWhiteForEffect(prop);
            break;
        default: break;
    }
}

void TFontFormatState::SetScriptCheck(int32_t boxValue, TTriState state) {
    // Both boxes write the one property, so the last one changed decides its value.
    rec[cpVertPos] = PropertyOfCheck(state, boxValue);
}

void TFontFormatState::SetSizeTenths(std::optional<int32_t> tenths) {
    SetFromEdit(cpSize, tenths ? std::optional<int32_t>(TenthsToHalfPoints(*tenths)) : std::nullopt);
}

void TFontFormatState::SetScale(std::optional<int32_t> percent) {
    SetFromEdit(cpScale, percent);
}

void TFontFormatState::ChooseSpacing(TShiftKind kind) {
    // The magnitude survives a change of direction: -40 becomes 40 for expanded. Choosing normal
    // stores 0 and loses it, so the next direction starts from 20.
    const int32_t magnitude = AbsOr(rec[cpSpacing], kDefaultSpacing);
    rec[cpSpacing] = kind == skNormal ? 0 : kind == skExpanded ? magnitude : -magnitude;
}

void TFontFormatState::SetSpacingHundredthsPt(std::optional<int32_t> value) {
    SetFromEdit(cpSpacing, value ? std::optional<int32_t>(HundredthsPtToTwips(*value)) : std::nullopt);
}

void TFontFormatState::ChoosePosition(TShiftKind kind) {
    const int32_t magnitude = AbsOr(rec[cpOffset], kDefaultPosition);
    rec[cpOffset] = kind == skNormal ? 0 : kind == skExpanded ? magnitude : -magnitude;
}

void TFontFormatState::SetPositionPoints(std::optional<int32_t> points) {
    SetFromEdit(cpOffset, points);
}

void TFontFormatState::SetKerningCheck(TTriState state) {
    // Kerning takes the size as its threshold, both in half-points: at 12 pt it becomes 24. Later
    // size changes do not move it.
    if (state == tsChecked)
        rec[cpKerning] = rec[cpSize] == kUndefined ? kDefaultKerning : rec[cpSize];
    else
        rec[cpKerning] = PropertyOfCheck(state);
}

void TFontFormatState::SetKerningTenths(std::optional<int32_t> tenths) {
    SetFromEdit(cpKerning, tenths ? std::optional<int32_t>(TenthsToHalfPoints(*tenths)) : std::nullopt);
}

void TFontFormatState::Clear(int tag) {
    // The tag serves directly as an index into the record, so one outside the property range is
    // ignored.
    if (tag < 0 || tag >= kCharPropCount) return;
    rec[tag] = kUndefined;
    // The name is kept beside the record and must be emptied with the property, or the two would
    // disagree.
    if (tag == cpFont) fontName.clear();
}

TCharFormatRec TFontFormatState::Result() const {
    // Works on a copy, so the working record keeps its language.
    TCharFormatRec out = rec;
    out[cpLanguage] = kUndefined;
    return out;
}

std::optional<int32_t> SizeEditTenths(const TCharFormatRec& rec) {
    if (rec[cpSize] == kUndefined) return std::nullopt;
    return rec[cpSize] * 5;
}

std::optional<int32_t> KerningEditTenths(const TCharFormatRec& rec) {
    // Zero means kerning is off, so the edit shows nothing rather than 0.
    if (rec[cpKerning] == kUndefined || rec[cpKerning] == 0) return std::nullopt;
    return rec[cpKerning] * 5;
}

int32_t KerningProposalTenths(const TCharFormatRec& rec) {
    // 100 tenths equals kDefaultKerning, 20 half-points times 5, so the proposal matches what
    // ticking the box stores.
    return rec[cpSize] == kUndefined ? 100 : rec[cpSize] * 5;
}

int ShiftKindOf(int32_t value) {
    // Must precede the sign tests, which would otherwise class the undefined mark as a shift.
    if (value == kUndefined) return -1;
    return value == 0 ? skNormal : value > 0 ? skExpanded : skCompressed;
}

std::optional<int32_t> SpacingEditHundredthsPt(const TCharFormatRec& rec) {
    if (rec[cpSpacing] == kUndefined || rec[cpSpacing] == 0) return std::nullopt;
    return TwipsToHundredthsPt(rec[cpSpacing]);
}

std::optional<int32_t> PositionEditPoints(const TCharFormatRec& rec) {
    if (rec[cpOffset] == kUndefined || rec[cpOffset] == 0) return std::nullopt;
    return rec[cpOffset];
}

bool UnderlineColorEnabled(const TCharFormatRec& rec, uint8_t options) {
    // An undefined underline also differs from 0 and so enables the colour.
    return rec[cpUnderline] != 0 || (options & kFontDlgThreeState) != 0;
}

int UnderlineListIndex(int32_t code) {
    for (int i = 0; i < kUnderlineListCount; ++i)
        if (kUnderlineListOrder[i] == code) return i;
    return -1;
}
