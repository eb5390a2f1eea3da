// TBitmap: the framework's raster picture, a device-dependent bitmap or a DIB section with its
// palette and transparency mask, shared between copies and copied on the first change; BMP files.
//
// For codecs (PNG, GIF) and other code that fills pixels:
//   SetSize(w, h); SetPixelFormat(pf8bit);   // size and format first (either order)
//   SetPalette(palette);                      // taken over; set it before writing indexes: setting a
//                                             // palette maps the existing pixels to its nearest colours
//   TList rows; GetScanLines(rows);           // top row first, RowBytes(width, bpp) bytes each
//   ... write the rows ..., then Changed()    // so that the mask and the listeners catch up
// A descendant overrides Create (its virtual constructor) and LoadFromStream / SaveToStream.
#pragma once
#include <cstdint>
#include <memory>

#include "graphics/Graphic.h"

class TBitmapCanvas;
class TBitmapImage;
class TCanvas;
class TList;
struct tagDIBSECTION;

// Values of GetPixelFormat / SetPixelFormat. Bits per pixel: 1, 4, 8, 16 (5-5-5), 16 (5-6-5), 24, 32.
enum TPixelFormat : int {
    pfDevice = 0,
    pf1bit = 1,
    pf4bit = 2,
    pf8bit = 3,
    pf15bit = 4,
    pf16bit = 5,
    pf24bit = 6,
    pf32bit = 7  // also any other layout
};

// Values of SetHandleType / GetHandleType.
enum THandleType : int { kDibBitmap = 0, kDeviceDependentBitmap = 1 };

// TransparentColorSetting: the bottom-left pixel's colour (white for a monochrome or empty bitmap).
constexpr TColorValue kTransparentAuto = 0x20000000;
// As a transparent colour: nothing is transparent.
constexpr TColorValue kNoTransparentColor = 0x1FFFFFFF;
// Added to a transparent colour: a palette-relative colour, as GDI takes it.
constexpr uint32_t kPaletteRelative = 0x02000000;

// Bitmaps wider or higher than this, or of more pixel bytes, are refused with EAbort.
constexpr int kMaxBitmapDimension = 0x10000;
constexpr int64_t kMaxBitmapBytes = 0x10000000;

class TBitmap : public TGraphic {
public:
    // An empty bitmap (device-dependent when sized), transparent colour automatic.
    TBitmap();
    ~TBitmap() override;

    TGraphic* Create() const override { return new TBitmap; }
    // From a TBitmap: shares its image and copies its transparent colour; nil: a new empty image.
    void Assign(TPersistent* source) override;
    // Marks the mask out of date, then calls OnChange.
    void Changed() override;
    void Draw(TCanvas& canvas, const TRect& rect) override;
    bool GetEmpty() const override;
    int GetWidth() const override;
    int GetHeight() const override;
    // Made when needed (from the colour table, or a halftone palette when the screen has fewer
    // colours than the image); owned by the bitmap.
    HPALETTE GetPalette() override;
    // Takes the palette over (the bitmap deletes it); the image is copied with the new palette and
    // a DIB section of up to 8 bits gets it as its colour table. Nil removes the palette.
    void SetPalette(HPALETTE palette) override;
    // A BMP file from the stream's position to its end (0 bytes: an empty bitmap). Malformed or
    // absurd data raises EAbort and leaves the bitmap as it was.
    void LoadFromStream(TStream& stream) override;
    // A BMP file (14-byte file header, 40-byte information header); nothing for an empty bitmap.
    void SaveToStream(TStream& stream) override;

    // The current bitmap handle, private to this bitmap from now on; the canvas lets go of it.
    // The bitmap keeps owning it.
    virtual HBITMAP RequireHandle();
    // The monochrome mask of the transparent colour (1 = transparent), made when needed; owned.
    virtual HBITMAP GetMaskHandle();
    // kDibBitmap or kDeviceDependentBitmap; for an empty bitmap the kind that sizing will make.
    virtual void SetHandleType(int type);
    int GetHandleType() const;

    // Made on first use; drawing on it copies a shared image first.
    TCanvas* GetCanvas();
    // The canvas gives up its memory context (if it holds one).
    void ReleaseContext();

    // Takes over a bitmap handle (DDB or DIB section) as the new image. A DIB section is taken as
    // bottom-up: the system does not report a top-down one as such.
    void SetHandle(HBITMAP handle);
    // A private copy of a bitmap (a device-dependent one stays so) and of its palette.
    void LoadFromBitmapHandle(HBITMAP handle, HPALETTE palette);
    // The program's bitmap resource (RT_BITMAP) of that name; a missing or malformed one raises EAbort.
    void LoadBitmapResource(const char* name);
    // A packed DIB (information header, masks, colour table, pixels) of size bytes from the stream:
    // the clipboard's and the resources' form. Errors as LoadFromStream.
    void LoadFromPackedDib(TStream& stream, int64_t size);
    // Turns the bitmap into its own monochrome mask of the colour (1 where it is that colour).
    void MakeMask(TColorValue color);

    bool IsMonochrome() const;
    // Copies the image as a device-dependent bitmap: monochrome, or in the screen's format.
    void SetMonochromeFormat(bool monochrome);
    int GetPixelFormat() const;
    // Converts the pixels (GDI maps the colours); 4-bit takes the 16-colour palette, 8-bit the
    // halftone palette, 1-bit black and white; 0 makes the bitmap device-dependent.
    void SetPixelFormat(int format);
    int GetBitsPerPixel() const;
    // Recreates the image only when the width or height differs; the old pixels stay at the top left
    // and new area is filled with the canvas brush (white). Negative values count as 0.
    void SetSize(int width, int height);

    // Row 0 is the top row. Scan-line access makes the image private and a DIB section, so the
    // pointers address the pixels this bitmap shows; they stay valid until the image changes
    // (size, format, palette, Assign, loading). A row outside the bitmap raises EInvalidGraphicOperation.
    void* GetScanLine(int row);
    // Every row's address, top row first, into the list (cleared first).
    void GetScanLines(TList& rows);
    // Bytes of one stored row: rows are padded to 32 bits.
    static int RowBytes(int width, int bitsPerPixel);

    TColorValue GetTransparentColorSetting() const { return transparentColorSetting_; }
    void SetTransparentColorSetting(TColorValue color);
    // The transparent colour as GDI takes it (with kPaletteRelative added).
    uint32_t EffectiveTransparentColor();

    // The shared image record (two bitmaps share pixels when these are equal).
    const TBitmapImage* Image() const { return image_; }

    // Scaling (BitmapResample.cpp). The whole bitmap stretched over the whole target, halftoned.
    void StretchTo(TBitmap& target);
    // Resampled into the target's size, which the caller sets; the target becomes 24-bit.
    void ResampleTo(TBitmap& target, bool sharpen);
    // A copy when the size is the same, else a 24-bit bitmap of that size resampled from this one.
    std::unique_ptr<TBitmap> CreateScaledCopy(int width, int height, bool sharpen);

private:
    friend class TBitmapCanvas;

    void NewEmptyImage();
    void InstallImage(HBITMAP handle, HPALETTE palette, const tagDIBSECTION& record);
    void CopyIntoNewImage(HBITMAP source, HPALETTE newPalette, tagDIBSECTION& record, bool takePalette);
    void MakePrivate();
    void EnsureHandle();
    void EnsureDIBSection();
    void EnsurePalette();
    void EnsureMask();
    void BeforeCanvasChange();
    void PrepareScanLines();
    void ReadPackedDib(TStream& stream, int64_t size, int64_t pixelOffset);
    void CurrentRecord(tagDIBSECTION& record) const;

    TBitmapImage* image_ = nullptr;
    std::unique_ptr<TBitmapCanvas> canvas_;
    bool noPalette_ = false;
    bool maskPixelsCurrent_ = false;
    bool maskCurrent_ = false;
    TColorValue transparentColorSetting_ = kTransparentAuto;
};

// HALFTONE stretching on a context, keeping its brush origin.
void SetHalftoneStretchMode(HDC dc);
