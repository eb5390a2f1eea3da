// The Columns dialog's presets, count, width and spacing rules and the balancing on OK.
#include <gtest/gtest.h>

#include "dialogs/format/ColumnsState.h"

namespace {

constexpr int32_t kSixAndAHalfInches = 9360;

// The text width has to be set before the preset is applied, because the preset computes its
// column widths from it.
TColumnsState Layout(TColumnPreset preset) {
    TColumnsState s;
    s.textWidth = kSixAndAHalfInches;
    s.ApplyPreset(preset);
    return s;
}

}  // namespace

TEST(ColumnsState, TypingOneSelectsTheOnePresetWhateverCameBefore) {
    TColumnsState s = Layout(cpLeftNarrow);
    // Set before the count so that the last check can show the line surviving the switch to the
    // One preset.
    s.SetLineBetween(tsChecked);
    s.SetCount(1);
    EXPECT_EQ(s.block.ColumnCount, 1);
    EXPECT_EQ(s.block.EqualWidths, 1);
    EXPECT_EQ(s.block.Spacing, 720);
    EXPECT_EQ(s.MatchingPreset(), cpOne);
    EXPECT_EQ(s.block.LineBetween, 1);  // a preset keeps the line
}

TEST(ColumnsState, EqualWidthSetsTheSpacing) {
    TColumnsState s = Layout(cpThree);
    // With equal widths the first row speaks for all columns: 9360 - 3 * 2880 = 720, split over
    // two gaps, is 360. That is no longer the preset's spacing, so no preset matches. At 4000 the
    // columns need 12000, and the negative remainder becomes 0.
    s.SetWidth(0, 2880);  // 2 in
    EXPECT_EQ(s.block.Spacing, 360);
    EXPECT_EQ(s.MatchingPreset(), -1);
    s.SetWidth(0, 4000);  // wider than the text allows: no negative spacing
    EXPECT_EQ(s.block.Spacing, 0);
}

TEST(ColumnsState, MoreColumnsAreRedistributedEqually) {
    TColumnsState s = Layout(cpLeftNarrow);
    EXPECT_EQ(s.MatchingPreset(), cpLeftNarrow);
    EXPECT_EQ(s.block.Columns[0].Width, (kSixAndAHalfInches - 720) / 3);
    s.SetCount(3);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(s.block.Columns[k].Width, (kSixAndAHalfInches - 1440) / 3) << k;
    // Both columns keep 2640, so the layout no longer fills the text width; the scaling in
    // BlockToApply makes up for that.
    s.SetCount(2);  // fewer: only the count
    EXPECT_EQ(s.block.ColumnCount, 2);
    EXPECT_EQ(s.block.Columns[0].Width, (kSixAndAHalfInches - 1440) / 3);
}

TEST(ColumnsState, UnequalWidthsAreScaledToTheTextWidthOnOk) {
    TColumnsState s = Layout(cpTwo);
    // Must precede the widths: while the columns are equal, SetWidth would change the common
    // spacing instead.
    s.SetEqual(tsUnchecked);
    s.SetWidth(0, 2000);
    s.SetWidth(1, 2000);
    s.SetSpacing(0, 1000);
    const TSectionFormatRec applied = s.BlockToApply();
    EXPECT_EQ(applied.BreakKind, kKeepBreakKind);
    EXPECT_EQ(applied.Columns[0].Spacing, 1000);
    // The spacing is kept and only the widths grow: 9360 - 1000 = 8360, so 4180 each instead of
    // 2000.
    EXPECT_EQ(applied.Columns[0].Width + applied.Columns[1].Width + 1000, kSixAndAHalfInches);
    EXPECT_EQ(applied.Columns[0].Width, applied.Columns[1].Width);
}

TEST(ColumnsState, AnUndefinedCountIgnoresRowEdits) {
    TColumnsState s = Layout(cpTwo);
    s.block.ColumnCount = kUndefined;
    s.SetWidth(0, 100);
    s.SetSpacing(0, 100);
    EXPECT_EQ(s.block.Spacing, 720);
    // A typed count makes the block defined again and fills the column widths: (9360 - 2160) / 4 =
    // 1800.
    s.SetCount(4);
    EXPECT_EQ(s.block.ColumnCount, 4);
    EXPECT_EQ(s.block.Columns[3].Width, (kSixAndAHalfInches - 3 * 720) / 4);
}
