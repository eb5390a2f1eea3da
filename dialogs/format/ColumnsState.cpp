// Column layouts. Widths are kept per column even for equal columns, so that unchecking "Equal column
// width" starts from the equal layout the user saw.
#include "dialogs/format/ColumnsState.h"

#include <algorithm>

#include "document/sections/SectionApply.h"

namespace {

// Applies the column rules to one working block, measured in twips against a fixed text width.
// Presets replace the block, while the setters change parts of it and ignore columns outside the
// defined count. Equal layouts take their gap from the common Spacing, unequal ones from the
// column records. BlockToApply produces the final, balanced copy.
bool Defined(int32_t count) {
    return count != kUndefined && count > 0;
}

}  // namespace

TSectionFormatRec ColumnPreset(TColumnPreset preset, int32_t textWidth) {
    TSectionFormatRec f = kDefaultSectionFormat;
    f.Spacing = kPresetSpacing;
    if (preset <= cpThree) {
        // Relies on the enum order: cpTwo gives 1 - 0 + 1 = 2 columns.
        f.ColumnCount = preset - cpOne + 1;
        f.EqualWidths = 1;
        return f;
    }
    const int32_t rest = std::max(0, textWidth - kPresetSpacing);
    f.ColumnCount = 2;
    f.EqualWidths = 0;
    // For a text width of 9360, 8640 remains after the spacing, giving columns of 2880 and 5760.
    const int32_t narrow = rest / 3, wide = rest * 2 / 3;
    f.Columns[0].Width = preset == cpLeftNarrow ? narrow : wide;
    f.Columns[1].Width = preset == cpLeftNarrow ? wide : narrow;
    f.Columns[0].Spacing = kPresetSpacing;
    return f;
}

void TColumnsState::ApplyPreset(TColumnPreset preset) {
    // Saved first because the preset overwrites the whole block.
    const int32_t line = block.LineBetween;
    block = ColumnPreset(preset, textWidth);
    block.LineBetween = line;
}

void TColumnsState::ExpandColumnWidths() {
    if (!Defined(block.ColumnCount)) return;
    const int n = std::min<int32_t>(block.ColumnCount, kMaxColumns);
    const int32_t spacing = block.Spacing == kUndefined ? kPresetSpacing : block.Spacing;
    // Three columns in 9360 with spacing 720 get (9360 - 1440) / 3 = 2640 each.
    const int32_t width = std::max(0, textWidth - spacing * (n - 1)) / n;
    for (int k = 0; k < n; ++k) {
        block.Columns[k].Width = width;
        block.Columns[k].Spacing = k < n - 1 ? spacing : 0;
    }
}

void TColumnsState::SetCount(int32_t count) {
    count = std::clamp<int32_t>(count, 1, kMaxColumns);
    if (count == 1) {
        ApplyPreset(cpOne);
        return;
    }
    // Fewer columns keep their individual widths; the width this frees is distributed only in
    // BlockToApply.
    const bool more = !Defined(block.ColumnCount) || count > block.ColumnCount;
    block.ColumnCount = count;
    if (more) ExpandColumnWidths();
}

void TColumnsState::SetWidth(int column, int32_t twips) {
    if (!Defined(block.ColumnCount) || column < 0 || column >= std::min<int32_t>(block.ColumnCount, kMaxColumns))
        return;
    if (block.EqualWidths != 0 && block.EqualWidths != kUndefined) {
        const int32_t n = block.ColumnCount;
        // Three columns of 2880 in 9360 leave 720, so each of the two gaps gets 360; widths that
        // do not fit give 0.
        if (n > 1) block.Spacing = std::max(0, textWidth - twips * n) / (n - 1);
        return;
    }
    block.Columns[column].Width = twips;
}

void TColumnsState::SetSpacing(int column, int32_t twips) {
    if (!Defined(block.ColumnCount) || column < 0 || column >= std::min<int32_t>(block.ColumnCount, kMaxColumns))
        return;
    if (block.EqualWidths != 0 && block.EqualWidths != kUndefined)
        block.Spacing = twips;
    else
        block.Columns[column].Spacing = twips;
}

void TColumnsState::SetEqual(TTriState state) {
    block.EqualWidths = PropertyOfCheck(state);
    // Runs for unchecking too, replacing earlier individual widths with equal ones.
    ExpandColumnWidths();
}

int TColumnsState::MatchingPreset() const {
    for (int p = 0; p < kColumnPresetCount; ++p)
        if (SameColumnLayout(block, ColumnPreset(static_cast<TColumnPreset>(p), textWidth))) return p;
    return -1;
}

TSectionFormatRec TColumnsState::BlockToApply() const {
    // Works on a copy, so balancing does not alter the layout being edited.
    TSectionFormatRec out = block;
    out.BreakKind = kKeepBreakKind;
    TPageParamsRec params{};
    params.TextWidth = textWidth;
    BalanceColumnWidths(out, params);
    return out;
}
