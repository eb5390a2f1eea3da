// The toolbar pictures: one strip of square tiles, the command of each tile, and the drawing of a tile with its
// background left as it was. Menus, bars and dialogs draw from it through the toolbar look.
#pragma once
#include <cstdint>

#include "graphics/GdiHandles.h"

// The tile of the command (commands that borrow another's picture give that one's), or -1 without one.
// Tile 0 is blank and belongs to no command.
int32_t ImageIndexOfCommand(int32_t command);
// The strip at the image size (24 is the pictures' own); once per size. Without the resources nothing is loaded.
void LoadToolbarImages(int32_t imageSize);
void FreeToolbarImages();
// The size of the loaded tiles, 0 before loading.
int32_t ToolbarImagesSize();
void DrawToolbarImageTile(HDC dc, int32_t index, int32_t x, int32_t y);
// The tile at another size (size pixels square), made once per size from the pictures themselves; nothing while
// the strip is not loaded.
void DrawToolbarImageTileSized(HDC dc, int32_t index, int32_t x, int32_t y, int32_t size);
