// The toolbar pictures: one strip of square tiles, the command of each tile, and the drawing of a tile with its
// background left as it was. Menus, bars and dialogs draw from it through the toolbar look.
#pragma once
#include <cstdint>

#include "graphics/GdiHandles.h"

// Pictures drawn by buttons that run no command of that id: the band's scroll buttons (the document bar's borrow
// them) and the Derodi Zori document's button on the document bar, while the bank does not collect and while it does.
inline constexpr int32_t kPictureScrollBack = 151120;
inline constexpr int32_t kPictureScrollForward = 151121;
inline constexpr int32_t kPictureScrollUp = 151122;
inline constexpr int32_t kPictureScrollDown = 151123;
// The arrow part of a split button.
inline constexpr int32_t kPictureDropArrow = 151130;
// The small Close mark of a document bar button; the Control Board's settings, close and help buttons.
inline constexpr int32_t kPictureSmallClose = 1000000000;
inline constexpr int32_t kPictureBoardSettings = 1000000025;
inline constexpr int32_t kPictureBoardClose = 1000000027;
inline constexpr int32_t kPictureBoardHelp = 1000000034;
inline constexpr int32_t kPictureDerodiZori = 1000000022;
inline constexpr int32_t kPictureDerodiZoriCollecting = 1000000023;
// The borders dialog's presets: their effect on its preview's two rows.
inline constexpr int32_t kPictureTwoRowsNoBorders = 1000000002;
inline constexpr int32_t kPictureTwoRowsInsideBorder = 1000000004;
inline constexpr int32_t kPictureTwoRowsOutsideBorders = 1000000009;
inline constexpr int32_t kPictureTwoRowsAllBorders = 1000000011;

// The tile of the command (commands that borrow another's picture give that one's), or -1 without one.
// Tile 0 is blank and belongs to no command.
int32_t ImageIndexOfCommand(int32_t command);
// The strip at the image size (24 is the pictures' own); once per size. Without the resources nothing is loaded.
void LoadToolbarImages(int32_t imageSize);
void FreeToolbarImages();
// A memory context with a 32-bit pixel copy of width x height selected (top row first, *bits its pixels), kept with
// the pictures for drawing button faces; nil when it cannot be made. Valid until the next call.
HDC ToolbarFaceSurface(int32_t width, int32_t height, uint32_t** bits);
// The size of the loaded tiles, 0 before loading.
int32_t ToolbarImagesSize();
void DrawToolbarImageTile(HDC dc, int32_t index, int32_t x, int32_t y);
// The same where the tile's square is white already, in one transfer: the tile over white is made at its first use.
void DrawToolbarImageTileOnWhite(HDC dc, int32_t index, int32_t x, int32_t y);
// The tile at another size (size pixels square), made once per size from the pictures themselves; nothing while
// the strip is not loaded.
void DrawToolbarImageTileSized(HDC dc, int32_t index, int32_t x, int32_t y, int32_t size);
// The picture of the command (size pixels square) at x, y; false, drawing nothing, when it has none or the strip is
// not loaded.
bool DrawCommandPicture(HDC dc, int32_t command, int32_t x, int32_t y, int32_t size);
// An unavailable button's picture: the size-pixel square at left, top turned grey, halfway to the colour under it
// (pixels of that colour, the background, are left alone).
void GreyToolbarPicture(HDC dc, int32_t left, int32_t top, int32_t size, uint32_t under);
