// Interface pictures drawn by the program: the small preview pictures of picture wrapping (7) and picture
// positions (9), kept in two caches.
#pragma once
#include "foundation/Seam.h"
#include "graphics/GraphicsTypes.h"

class TBitmap;

// ---------------------------------------------------------------- preview pictures

constexpr int kWrapPictureCount = 7;
constexpr int kPositionPictureCount = 9;

// The interface colours the previews use: entries 0, 3, 6 and 8 of the colour manager's current
// palette. Until the colour manager supplies them (TPreviewPictureServices), the defaults of the
// interface colour scheme.
struct TPreviewColors {
    TColorValue silhouette = kColorWindowText;  // 0: auto text
    TColorValue background = kColorWindow;      // 3: page background
    TColorValue frame = 0xA0A0A0;               // 6: page border
    TColorValue lines = 0xC0C0C0;               // 8: ruler margins
};
// What the previews ask of the colour manager; asked each time pictures are drawn.
struct TPreviewPictureServices {
    TPreviewColors (*colors)() = nullptr;
};
TPreviewColors CurrentPreviewColors();

// The wrapping pictures' side (36 at start) and the position pictures' size (40 × 56 at start).
// A change frees that cache, so that the next build draws it at the new size.
int WrapPictureSize();
void SetWrapPictureSize(int side);
TSize32 PositionPictureSize();
void SetPositionPictureSize(int width, int height);

// Draws every missing picture of both caches.
void BuildPreviewPictures();
// Frees both caches (after the interface colours changed, and at shut-down).
void FreePreviewPictures();
// The cached picture, nil before it is built; the cache owns it.
TBitmap* WrapPicture(int index);
TBitmap* PositionPicture(int index);

// The pictures at their drawing size (400 × 400 and 600 × 800), before they are reduced; the target
// becomes a 24-bit bitmap of that size.
void DrawWrapPicture(int index, TBitmap& target, const TPreviewColors& colors);
void DrawPositionPicture(int index, TBitmap& target, const TPreviewColors& colors);
