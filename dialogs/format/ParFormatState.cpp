// The paragraph dialog's change rules. Every first-line change first moves the left indent back to the
// leftmost line's position, then applies the new first line, so "Left" keeps its place on the page.
#include "dialogs/format/ParFormatState.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/numbers/IntMath.h"
#include "foundation/numbers/Units.h"

namespace {

// Turns edits into property writes on one paragraph record, and the record back into what the
// controls show. Stored left and first-line indents depend on each other: with an outdent, the
// shown left is their sum, so left 1080 and first line -360 show as 720. SetLeft, ChooseFirstLine
// and SetFirstLineValue keep that sum in place, while LeftShownTwips and the range functions
// compute from it. Undefined properties are tested before their numbers are used, and they show as
// an empty edit or as selection -1.
bool Defined(const TParFormatRec& rec, int prop) {
    return !IsParPropUndefined(rec, prop);
}

// An undefined first line is never an outdent, whatever number marks it as undefined.
bool HasOutdent(const TParFormatRec& rec) {
    return Defined(rec, ppFirstIndent) && GetParProp(rec, ppFirstIndent) < 0;
}

// The properties a brush or the default template never takes from the dialog.
constexpr int kStyleListTable[] = {ppStyleIndex, ppAutoList, ppListLevel, ppInTable, ppCollapsed};

bool IsStyleListTable(int prop) {
    return std::find(std::begin(kStyleListTable), std::end(kStyleListTable), prop) != std::end(kStyleListTable);
}

// Rounds to the nearest whole number, with halves away from zero: division truncates, so half the
// divisor is added with the sign of the product. The divisor must be positive. 290 * 100 / 240 is
// 120.83 and gives 121. The 64-bit product cannot overflow.
int32_t RoundedRatio(int32_t value, int32_t mul, int32_t div) {
    const int64_t p = static_cast<int64_t>(value) * mul;
    return SaturateToInt32(p >= 0 ? (p + div / 2) / div : (p - div / 2) / div);
}

}  // namespace

void TParFormatState::SetLeft(int32_t twips) {
    // Subtracting the negative first line adds the outdent: 720 typed with a first line of -360
    // stores 1080.
    SetParProp(rec, ppLeftIndent, HasOutdent(rec) ? twips - GetParProp(rec, ppFirstIndent) : twips);
}

void TParFormatState::SetRight(int32_t twips) {
    SetParProp(rec, ppRightIndent, twips);
}

// Changes only the left indent, so the caller must write or clear the first line next; a second
// call before that would take the outdent off twice. Left 1080 with first line -360 becomes 720.
void TParFormatState::ReturnToLeftmost() {
    if (Defined(rec, ppLeftIndent) && HasOutdent(rec))
        SetParProp(rec, ppLeftIndent, GetParProp(rec, ppLeftIndent) + GetParProp(rec, ppFirstIndent));
}

void TParFormatState::ChooseFirstLine(TFirstLineKind kind, std::optional<int32_t> editTwips) {
    ReturnToLeftmost();
    // A missing or zero size becomes 720, since a zero indent or outdent would read back as
    // flNone.
    const int32_t size = editTwips && *editTwips != 0 ? std::abs(*editTwips) : kDefaultFirstLine;
    switch (kind) {
        case flNone: SetParProp(rec, ppFirstIndent, 0); break;
        case flIndent: SetParProp(rec, ppFirstIndent, size); break;
        case flOutdent: {
            // An undefined left indent stays undefined, and only the first line is set.
            if (!Defined(rec, ppLeftIndent)) {
                SetParProp(rec, ppFirstIndent, -size);
                break;
            }
            // The default outdent must not push the left indent past its limit either.
            const int32_t left = GetParProp(rec, ppLeftIndent);
            // With left at 31000 only 680 twips remain, so a size of 720 is cut to 680 and the
            // left indent ends at 31680. The inner max keeps the clamp bounds in order when left
            // is already past the limit.
            const int32_t outdent = std::clamp(size, 0, std::max(0, kIndentLimit - left));
            SetParProp(rec, ppFirstIndent, -outdent);
            SetParProp(rec, ppLeftIndent, left + outdent);
            break;
        }
    }
}

// The value is a size without sign, and the selection decides its direction. With no selection or
// flNone it becomes an indent, and the returned kind says so.
int TParFormatState::SetFirstLineValue(int32_t twips, int selected) {
    ReturnToLeftmost();
    if (selected == flOutdent) {
        SetParProp(rec, ppFirstIndent, -twips);
        if (Defined(rec, ppLeftIndent)) SetParProp(rec, ppLeftIndent, GetParProp(rec, ppLeftIndent) + twips);
    } else {
        SetParProp(rec, ppFirstIndent, twips);
    }
    if (twips == 0) return flNone;
    return selected == flNone || selected < 0 ? flIndent : selected;
}

void TParFormatState::SetSpacing(int prop, int32_t hundredthsPt) {
    int32_t twips = HundredthsPtToTwips(hundredthsPt);
    // Values between -20 and 0 twips snap to automatic: -50 hundredths are -10 twips and become
    // -20.
    if (twips > kAutoSpacing && twips < 0) twips = kAutoSpacing;
    SetParProp(rec, prop, twips);
}

void TParFormatState::ChooseLineSpacing(TLineSpacingKind kind) {
    // Indexed by TLineSpacingKind, so the order must match the enum. Multiples count 240 to the
    // line, making 720 three lines. Without the multiple flag the sign carries the meaning:
    // positive is "at least", negative is "exactly".
    static constexpr int32_t kValue[] = {240, 360, 480, 240, -240, 720};
    SetParProp(rec, ppLineSpacing, kValue[kind]);
    SetParProp(rec, ppLineSpacingMultiple, kind == lsAtLeast || kind == lsExactly ? 0 : 1);
}

void TParFormatState::SetLineSpacingValue(int32_t value, bool linesMode, bool atLeast) {
    if (linesMode) {
        // 150 hundredths of a line become 360. In points mode 1200 hundredths are 12 pt, stored as
        // 240 for "at least" and as -240 otherwise.
        SetParProp(rec, ppLineSpacing, PercentOf(value, 240));
    } else {
        const int32_t twips = HundredthsPtToTwips(value);
        SetParProp(rec, ppLineSpacing, atLeast ? twips : -twips);
    }
    SetParProp(rec, ppLineSpacingMultiple, linesMode ? 1 : 0);
}

void TParFormatState::SetCheck(int prop, TTriState state) {
    SetParProp(rec, prop, PropertyOfCheck(state));
}

void TParFormatState::Clear(int tag, bool outdentSelected) {
    if (tag < 0 || tag >= kParPropCount) return;
    // The value means nothing without its multiple flag, so clearing the flag clears both.
    if (tag == ppLineSpacingMultiple) SetParPropUndefined(rec, ppLineSpacing);
    // Must come before the clearing, because it reads the outdent. Otherwise left 1080 with first
    // line -360, shown as 720, would jump to 1080.
    if (tag == ppFirstIndent && outdentSelected) ReturnToLeftmost();
    SetParPropUndefined(rec, tag);
}

TParFormatRec TParFormatState::BrushCopy() const {
    TParFormatRec out = DefaultTemplateFormat();
    SetParPropUndefined(out, ppOutlineLevel);
    return out;
}

TParFormatRec TParFormatState::DefaultTemplateFormat() const {
    TParFormatRec out = rec;
    for (int prop : kStyleListTable) SetParPropUndefined(out, prop);
    return out;
}

void TParFormatState::PasteFrom(const TParFormatRec& brush) {
    // The exclusions are applied here again, so the record keeps its own outline, style, list and
    // table properties whatever the brush holds.
    for (int prop = 0; prop < kParPropCount; ++prop)
        if (prop != ppOutlineLevel && !IsStyleListTable(prop)) CopyParProp(rec, prop, brush);
}

std::optional<int32_t> LeftShownTwips(const TParFormatRec& rec) {
    if (!Defined(rec, ppLeftIndent)) return std::nullopt;
    const int32_t left = GetParProp(rec, ppLeftIndent);
    return HasOutdent(rec) ? left + GetParProp(rec, ppFirstIndent) : left;
}

void LeftRangeTwips(const TParFormatRec& rec, int32_t& min, int32_t& max) {
    min = -kIndentLimit;
    // With a first line of -720 the bound is 30960, which SetLeft stores as exactly 31680.
    max = HasOutdent(rec) ? kIndentLimit + GetParProp(rec, ppFirstIndent) : kIndentLimit;
}

int32_t FirstLineMaxTwips(const TParFormatRec& rec, bool outdentSelected) {
    if (!outdentSelected || !Defined(rec, ppLeftIndent)) return kIndentLimit;
    // Left is known to be defined here, so the optional holds a value. A leftmost line at 30000
    // leaves 1680 for the outdent.
    const int32_t leftmost = *LeftShownTwips(rec);
    return std::clamp(kIndentLimit - leftmost, 0, kIndentLimit);
}

int FirstLineKindOf(const TParFormatRec& rec) {
    if (!Defined(rec, ppFirstIndent)) return -1;
    const int32_t first = GetParProp(rec, ppFirstIndent);
    return first < 0 ? flOutdent : first > 0 ? flIndent : flNone;
}

std::optional<int32_t> FirstLineEditTwips(const TParFormatRec& rec) {
    if (!Defined(rec, ppFirstIndent) || GetParProp(rec, ppFirstIndent) == 0) return std::nullopt;
    // The sign is dropped because the first-line list already shows the direction.
    return std::abs(GetParProp(rec, ppFirstIndent));
}

TLineSpacingView LineSpacingViewOf(const TParFormatRec& rec) {
    TLineSpacingView view;
    // If either half is undefined, the default view stands: no item, lines mode and an empty edit.
    if (!Defined(rec, ppLineSpacing) || !Defined(rec, ppLineSpacingMultiple)) return view;
    const int32_t spacing = GetParProp(rec, ppLineSpacing);
    if (GetParProp(rec, ppLineSpacingMultiple) != 0) {
        switch (spacing) {
            case 240: view.item = lsSingle; break;
            case 360: view.item = lsOneAndHalf; break;
            case 480: view.item = lsDouble; break;
            // Only values without an item of their own fill the edit: 300 shows as 125 hundredths
            // of a line.
            default: view.item = lsMultiple; view.edit = RoundedRatio(spacing, 100, 240);
        }
        return view;
    }
    view.linesMode = false;
    // Zero counts as "exactly", together with the negative values.
    view.item = spacing <= 0 ? lsExactly : lsAtLeast;
    view.edit = TwipsToHundredthsPt(std::abs(spacing));
    return view;
}
