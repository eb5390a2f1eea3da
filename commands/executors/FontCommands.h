// The character-formatting and language commands, and the rules they fill their change record by.
#pragma once
#include <cstdint>

#include "foundation/FormatRec.h"

// The property a toggle command switches (bold, italic, strikeouts, caps, shadow, underlines), or -1.
int FontToggleProperty(int32_t id);
// The toggle rule: fills change from the current value of the command's property. brush: the Format Brush
// collects the command.
void FillFontToggle(int32_t id, const TCharFormatRec& current, bool brush, TCharFormatRec& change);
// Superscript (kind 1) and subscript (kind 2) from the current vertical position.
int32_t VerticalPositionToggle(int32_t current, int32_t kind, bool brush);
// The property and step of the stepping commands (sizes, spacing, offset); false for other identifiers.
bool FontStepOfCommand(int32_t id, int& prop, int32_t& step);

// Registers the executor of the character-formatting identifiers.
void InstallFontFormatCommands();
