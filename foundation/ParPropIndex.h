// The indices of the paragraph-format properties (TParFormatRec's fields in order) for GetParProp and
// SetParProp.
#pragma once

enum TParPropIndex : int {
    ppFirstIndent,
    ppLeftIndent,
    ppLineSpacing,
    ppLineSpacingMultiple,
    ppRightIndent,
    ppAlignment,
    ppKeepWithNext,
    ppKeepTogether,
    ppPageBreakBefore,
    ppWidowControl,
    ppNoHyphenation,
    ppSpaceBefore,
    ppSpaceAfter,
    ppContextualSpacing,
    ppNoLineNumbers,
    ppStyleIndex,
    ppOutlineLevel,
    ppTabTable,
    ppAutoList,
    ppListLevel,
    ppInTable,
    ppCollapsed,
    ppBorderSet,
    ppBackColor
};
