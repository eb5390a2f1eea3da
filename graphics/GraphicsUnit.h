// The graphics unit's process-wide state: the screen context and its resolution, the shared
// 16-colour palette, the stock objects, the three handle caches and the lists of live canvases
// and bitmap contexts; its start-up and shut-down; the reaction to a change of the system colours.
#pragma once
#include <cstdint>

#include "graphics/GdiHandles.h"

class TList;
class TResourceMan;

// Start-up and shut-down nest: the state is made by the first InitGraphics and torn down by the
// matching last DoneGraphics. Any accessor below starts the unit when nobody has. The first InitGraphics
// also registers the picture codecs' file formats ("png", "gif", "jpg", "jpeg").
void InitGraphics();
void DoneGraphics();

HDC ScreenDC();
// GetDeviceCaps(ScreenDC, LOGPIXELSY), read once at start-up.
int ScreenPixelsPerInchY();
// The screen's planes × bits per pixel.
int ScreenBitsPerPixel();
// The shared 16-colour palette: never deleted by the palette routines.
HPALETTE DefaultPalette16();
HGDIOBJ StockBlackPen();
HGDIOBJ StockNullBrush();
HGDIOBJ StockSystemFont();

TResourceMan& FontCache();
TResourceMan& PenCache();
TResourceMan& BrushCache();
// Every live TCanvas, and every TBitmapCanvas that holds a device context (oldest first).
TList& LiveCanvases();
TList& BitmapContextOwners();

// The 16 standard colours (COLORREF) from which the shared palette is made.
extern const uint32_t kStandardColors16[16];
// A 16-entry palette of the given colours, or of the hardware palette's fixed entries on a palette screen.
HPALETTE MakePalette16(const uint32_t colors[16]);
// Deletes a palette unless it is nil or the shared 16-colour palette.
void DeletePaletteUnlessShared(HPALETTE palette);

// After WM_SYSCOLORCHANGE: every canvas deselects its objects and pens and brushes of system
// colours lose their handles, to be made again in the new colours.
void SystemColorsChanged();
// Frees the cached entries that no font, pen or brush uses (memory trimming, tests).
void TrimGraphicsCaches();
