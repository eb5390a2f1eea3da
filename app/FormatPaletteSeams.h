// The Format Palette wired into the shell: its stored value, its pane's calls, the picking tool's new items and
// the state of its commands.
#pragma once

struct TCommandContext;
class TFormatPalManager;

// The palette's count and whether it is the built-in set: the palette commands' states.
void FillFormatPaletteContext(TCommandContext& c);
// Gives the pane its ways to the document: commands, the Format Brush, the keyboard's return, key texts.
void ConnectFormatPalManager(TFormatPalManager& pane);
void InstallFormatPaletteSeams();
void RemoveFormatPaletteSeams();
