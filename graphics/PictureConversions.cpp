// Conversions between enhanced metafiles and bitmaps.
#include <windows.h>

#include "graphics/PictureConversions.h"

#include <algorithm>

#include "foundation/runtime/Errors.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/ColorReduction.h"
#include "graphics/GraphicsUnit.h"
#include "graphics/Jpeg.h"
#include "graphics/Metafile.h"
#include "graphics/MetafileCanvas.h"

namespace {

// The frame (0.01 mm) in pixels of the screen, the reference device.
TSize32 FrameInScreenPixels(HENHMETAFILE metafile) {
    ENHMETAHEADER header = {};
    if (GetEnhMetaFileHeader(metafile, sizeof header, &header) == 0) Abort();
    HDC screen = ScreenDC();
    const int width = MulDiv(header.rclFrame.right - header.rclFrame.left, GetDeviceCaps(screen, HORZRES),
                             GetDeviceCaps(screen, HORZSIZE) * 100);
    const int height = MulDiv(header.rclFrame.bottom - header.rclFrame.top, GetDeviceCaps(screen, VERTRES),
                              GetDeviceCaps(screen, VERTSIZE) * 100);
    return TSize32{std::max(1, width), std::max(1, height)};
}

}  // namespace

// The picture is drawn into a bitmap of its own, so a failure leaves the caller's bitmap untouched.
void MetafileToBitmap(HENHMETAFILE metafile, TBitmap& bitmap, TSize32 size) {
    if (!metafile) Abort();
    if (size.cx == 0) size = FrameInScreenPixels(metafile);
    if (size.cx <= 0 || size.cy <= 0) Abort();
    TBitmap drawn;
    drawn.SetPixelFormat(pf24bit);
    drawn.SetSize(size.cx, size.cy);
    TCanvas* canvas = drawn.GetCanvas();
    const TRect all{0, 0, size.cx, size.cy};
    canvas->Brush().SetColor(kColorWhite);
    canvas->FillRect(all);
    HDC dc = canvas->RequireHandle();
    const RECT target = {0, 0, size.cx, size.cy};
    PlayEnhMetaFile(dc, metafile, &target);
    canvas->Changed();
    ReduceBitmapColors(drawn);
    bitmap.Assign(&drawn);
}

// A copy made by the system belongs to the caller alone: the temporary bitmap deletes its own
// handle when it goes, so that handle itself must never be what is returned.
HBITMAP MetafileToBitmapHandle(HENHMETAFILE metafile, TSize32 size) {
    try {
        TBitmap bitmap;
        MetafileToBitmap(metafile, bitmap, size);
        HBITMAP own = bitmap.RequireHandle();
        return static_cast<HBITMAP>(CopyImage(own, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    } catch (...) {
        return nullptr;
    }
}

void MetafileToJPEG(HENHMETAFILE metafile, TJPEGImage& jpeg, TSize32 size) {
    TBitmap bitmap;
    MetafileToBitmap(metafile, bitmap, size);
    jpeg.Assign(&bitmap);
}

HENHMETAFILE BitmapToMetafile(TBitmap& bitmap) {
    if (bitmap.GetEmpty()) return nullptr;
    const int width = bitmap.GetWidth();
    const int height = bitmap.GetHeight();
    TMetafile metafile;
    metafile.SetSize(width, height);
    {
        TMetafileCanvas canvas(metafile);
        if (bitmap.GetTransparent()) {
            const auto key = static_cast<TColorValue>(bitmap.EffectiveTransparentColor() & 0xFFFFFF);
            canvas.Brush().SetColor(kColorWhite);
            canvas.CopyWithTransparentColor(TRect{0, 0, width, height}, &bitmap, TRect{0, 0, width, height}, key);
        } else {
            canvas.Draw(0, 0, &bitmap);
        }
    }
    return metafile.ReleaseHandle();
}
