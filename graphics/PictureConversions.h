// Conversions between enhanced metafiles and bitmaps: a metafile drawn into a bitmap (its colours
// reduced), into a bitmap handle or into a JPEG image; a bitmap recorded as a metafile.
#pragma once
#include "graphics/GdiHandles.h"
#include "graphics/GraphicsTypes.h"

class TBitmap;
class TJPEGImage;

// The metafile played over a white bitmap of the size (width 0: the metafile's frame in screen
// pixels, at least 1 × 1), then re-encoded with few colours when it has few (ReduceBitmapColors).
// A nil metafile, an unreadable one or an absurd size raises EAbort and leaves the bitmap as it was.
void MetafileToBitmap(HENHMETAFILE metafile, TBitmap& bitmap, TSize32 size = {});
// The same as a bitmap handle of the caller's own; nil on any failure.
HBITMAP MetafileToBitmapHandle(HENHMETAFILE metafile, TSize32 size = {});
// The drawn bitmap given to the JPEG image.
void MetafileToJPEG(HENHMETAFILE metafile, TJPEGImage& jpeg, TSize32 size = {});
// A new enhanced metafile of the bitmap's size that draws it (a transparent bitmap over white); the
// caller owns it. Nil for an empty bitmap.
HENHMETAFILE BitmapToMetafile(TBitmap& bitmap);
