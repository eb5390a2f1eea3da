// The paragraph, style and list commands, and the rules they fill their change record by.
#pragma once
#include <cstdint>

#include "foundation/FormatRec.h"

// Fills change for the commands whose change follows from the current format alone (alignment, spacing,
// indents, the boolean properties); false for other identifiers. brush: the Format Brush collects the command.
bool FillParagraphChange(int32_t id, const TParFormatRec& current, bool brush, TParFormatRec& change);
// The nudge sub-command and amount of an indent, spacing or list-level step; false for other identifiers.
bool NudgeOfCommand(int32_t id, uint8_t& kind, int32_t& amount);

// What the list toggles look at, at the caret.
struct TListToggleFacts {
    bool fromGallery = false;   // the button's drop-down chose the list
    bool listDefined = true;    // the list property at the caret is defined
    bool hasList = false;
    bool levelDefined = true;
    bool levelIsBullet = false, levelIsNumbering = false;
    bool singleLevel = false;
};
// True when the toggle (9320 bullets, 9321 numbering, 9322 outline) applies its gallery list, false when it
// removes the list formatting. galleryIndex: the default of the kind; galleryHasKind: the gallery holds lists
// of that kind.
bool ListToggleApplies(int32_t id, const TListToggleFacts& facts, int32_t galleryIndex, bool galleryHasKind);

// Registers the executor of the paragraph-formatting identifiers.
void InstallParagraphFormatCommands();
