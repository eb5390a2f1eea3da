// The Columns dialog's working column block and its rules apart from the window: the five presets, the
// count, the widths and spacings of the rows, and the balancing applied on OK.
#pragma once
#include <cstdint>

#include "dialogs/format/UndefinedValues.h"
#include "document/sections/PageParams.h"

enum TColumnPreset : int { cpOne, cpTwo, cpThree, cpLeftNarrow, cpRightNarrow, kColumnPresetCount };

constexpr int32_t kPresetSpacing = 720;

// A preset's block for a text width: the unequal ones take a third and two thirds of what the spacing leaves.
TSectionFormatRec ColumnPreset(TColumnPreset preset, int32_t textWidth);

struct TColumnsState {
    TSectionFormatRec block = kDefaultSectionFormat;
    int32_t textWidth = 9360;

    // The preset's layout with the line-between choice kept.
    void ApplyPreset(TColumnPreset preset);
    // A valid count typed: 1 is the "One" preset; more columns make all of them equal again.
    void SetCount(int32_t count);
    // A row's width or spacing typed for a column; with equal columns the width sets the common spacing.
    void SetWidth(int column, int32_t twips);
    void SetSpacing(int column, int32_t twips);
    void SetEqual(TTriState state);
    void SetLineBetween(TTriState state) { block.LineBetween = PropertyOfCheck(state); }
    // The preset the layout equals; -1 when none.
    int MatchingPreset() const;
    // What OK applies: each section keeps its break kind, unequal widths filled out to the text width.
    TSectionFormatRec BlockToApply() const;

private:
    void ExpandColumnWidths();
};
