// The Format Palette's commands (15800..15835) and the two ways an item reaches the document: applied to the
// selection through the Format Brush's command, or loaded into the Format Brush.
#pragma once
#include <cstdint>

// Applies the item to the selection as one undo step; the selection stays, and the document gets the keyboard.
void ApplyPaletteFormat(int index);
// Switches the Format Brush on unless it is on, and loads the item into it.
void PickPaletteBrush(int index);
// A palette item's hot key: applied to a selection while the brush is off, otherwise loaded into the brush.
// False when no item has the key.
bool RunPaletteHotKey(int32_t code);
// Runs one of 15800..15835 on the highlighted item.
void RunFormatPaletteCommand(int32_t id);
// Loads the item into the Format Brush without switching the brush on.
void LoadPaletteItemIntoBrush(int index);
