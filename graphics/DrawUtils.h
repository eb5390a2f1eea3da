// Small drawing services: sizes scaled to the screen, rectangles, regions, points and the cursor,
// colours kept visible on pages and backgrounds, wavy, dotted and etched lines, underline samples,
// and three byte scans of text code.
#pragma once
#include <cstdint>

#include "foundation/program/WinAdditions.h"
#include "graphics/GdiHandles.h"
#include "graphics/GraphicsTypes.h"

class TCanvas;

// The same declarations <windows.h> makes (STRICT handles); either may come first.
struct HRGN__;
struct tagRECT;
struct HWND__;
typedef HRGN__* HRGN;
typedef HWND__* HWND;

// ---------------------------------------------------------------- screen

// A size designed at 96 dots per inch at the screen's vertical resolution (truncated).
int ScaleToScreenDpi(int size);
// The same at a given resolution.
int ScaleToDpi(int size, int dpi);
// The graphics unit's shared 16-colour palette: never delete it.
HPALETTE CreateSystemPalette16();

// ---------------------------------------------------------------- rectangles, regions, points

// Intersects rect with bounds in place; false when the result is empty.
bool ClipRectTo(TRect& rect, const TRect& bounds);
void AddRectToRgn(const TRect& rect, HRGN region);
void ExcludeRectFromRgn(const TRect& rect, HRGN region);
inline bool SamePoint(TPoint32 a, TPoint32 b) {
    return a.x == b.x && a.y == b.y;
}
// True when the point lies at most `distance` from the segment.
bool IsPointNearSegment(TPoint32 point, TPoint32 start, TPoint32 end, double distance);
// The rectangle moved by the offset of a window's current screen rectangle from its normal (restored)
// one: the find-and-replace window passes both.
TRect NormalRectToScreen(const TRect& rect, const TRect& windowNow, const TRect& windowNormal);

// ---------------------------------------------------------------- the cursor

TPoint32 GetMouseCursorPos();
// In the window's client coordinates.
TPoint32 GetMouseCursorPosIn(HWND control);
// The cursor lies within the window's client origin plus its width and height.
bool IsCursorOverControl(HWND control);

// ---------------------------------------------------------------- colours (COLORREF values)

// The display colour of a document colour on a coloured page; on a white page the colour itself.
uint32_t ColorOnBackground(uint32_t color, uint32_t page);
// The WCAG 2.0 contrast ratio of two colours (1 to 21).
double ContrastRatio(uint32_t a, uint32_t b);
// The colour when its contrast ratio with the background is at least 3; else white or black,
// whichever contrasts strictly more (the colour wins ties, then white).
uint32_t EnsureContrast(uint32_t color, uint32_t background);
// Fills with a solid brush of the colour (system colours resolved).
void FillRectColor(HDC dc, const TRect& rect, TColorValue color);
void FillRectColor(HDC dc, const tagRECT& rect, uint32_t color);
// A one-pixel frame inside the rectangle.
void FrameRectColor(HDC dc, const tagRECT& rect, uint32_t color);

// ---------------------------------------------------------------- lines

// The height of a dot of the dotted lines (pixels across the line), process-wide; 1 at start.
int DottedLineThickness();
void SetDottedLineThickness(int pixels);  // values below 1 count as 1

// A wave from xFrom to xTo around y; segments drawn with the same origin and period join.
void DrawWavyLine(HDC dc, int xFrom, int xTo, int y, TColorValue color, int thickness, int amplitude, int period,
                  int origin);
// The button-shadow colour at y, the button-highlight colour below it.
void DrawEtchedHLine(TCanvas& canvas, int xFrom, int xTo, int y);
// Bottom-left, top-left, top-right in the first colour; on to bottom-right and bottom-left in the second.
void DrawBevelRect(TCanvas& canvas, const TRect& rect, TColorValue first, TColorValue second);
// A dot every 5 pixels from the start up to the end inclusive.
void DrawDottedHLine(HDC dc, int xFrom, int xTo, int y, TColorValue color);
void DrawDottedVLine(HDC dc, int yFrom, int yTo, int x, TColorValue color);
// A sample of an underline kind (the character format's underline code) in the canvas brush colour.
void DrawUnderlineSample(TCanvas& canvas, const TRect& rect, int kind, bool centerText);

// ---------------------------------------------------------------- scans

// The index of the first byte equal to value among length bytes; -1 when absent.
int ScanByte(const void* block, uint8_t value, int length);
// The index of the first code unit equal to value among count; -1 when absent.
int ScanWideChar(const void* block, uint16_t value, int count);
// The index of the first byte below 32; length when there is none.
int ScanControlChar(const void* block, int length);
