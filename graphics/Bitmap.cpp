// TBitmap: the shared image, copy-on-write, handle kinds, palette, transparency mask and drawing.
#include "graphics/Bitmap.h"

#include <windows.h>

#include <cstdlib>
#include <utility>

#include "foundation/runtime/Errors.h"
#include "graphics/BitmapCanvas.h"
#include "graphics/BitmapImage.h"
#include "graphics/GdiScope.h"
#include "graphics/GraphicsUnit.h"

// ---------------------------------------------------------------- the image record

TBitmapImage::~TBitmapImage() {
    // DropHandles has to run first: it compares handle with sectionHandle to tell a separate DDB
    // from the section. The section is left to this destructor, so it is deleted once even when
    // both fields name it.
    DropHandles();
    if (sectionHandle) {
        TBitmapCanvas::ReleaseContextsOf(sectionHandle);
        DeleteObject(sectionHandle);
    }
}

// Frees the DDB, the mask and the palette but leaves the section alive. When handle is the section
// itself, only the field is cleared.
void TBitmapImage::DropHandles() {
    if (handle && handle != sectionHandle) {
        TBitmapCanvas::ReleaseContextsOf(handle);
        DeleteObject(handle);
    }
    handle = nullptr;
    if (maskBitmap) {
        TBitmapCanvas::ReleaseContextsOf(maskBitmap);
        DeleteObject(maskBitmap);
        maskBitmap = nullptr;
    }
    if (palette) {
        // A context holding the section may also have the palette selected, so it is let go before
        // the palette is deleted.
        if (sectionHandle) TBitmapCanvas::ReleaseContextsOf(sectionHandle);
        DeletePaletteUnlessShared(palette);
        palette = nullptr;
    }
}

// ---------------------------------------------------------------- life and sharing

TBitmap::TBitmap() {
    // From here on image_ points to a record even when there is no picture, which is why the other
    // methods use it without a null test.
    NewEmptyImage();
}

TBitmap::~TBitmap() {
    // The canvas's context lets go of the bitmap first, because dropping the last reference
    // deletes the handles and GDI does not delete a bitmap that is still selected.
    if (canvas_) canvas_->ReleaseContext();
    TSharedImage::ReleaseImage(image_);
}

void TBitmap::NewEmptyImage() {
    DIBSECTION record = {};
    InstallImage(nullptr, nullptr, record);
}

// A new image takes the handle, palette and record; the old one is released.
void TBitmap::InstallImage(HBITMAP handle, HPALETTE palette, const DIBSECTION& record) {
    auto* image = new TBitmapImage;
    image->handle = handle;
    image->palette = palette;
    image->sectionInfo = record;
    // Pixel bits in the record mean a DIB section; handle and sectionHandle are then the same
    // object. For a DDB sectionHandle stays null.
    if (handle && record.dsBm.bmBits) image->sectionHandle = handle;
    image->AddRef();
    if (canvas_) canvas_->ReleaseContext();
    TSharedImage::ReleaseImage(image_);
    image_ = image;
    // Both flags describe the image just replaced. Clearing noPalette_ lets EnsurePalette try
    // again with the new one.
    maskCurrent_ = false;
    noPalette_ = false;
}

// The copy gets a copy of the palette (or the palette itself when taken over), and the canvas's
// colours decide how monochrome pixels turn into colours and back.
void TBitmap::CopyIntoNewImage(HBITMAP source, HPALETTE newPalette, DIBSECTION& record, bool takePalette) {
    // With takePalette this method owns newPalette from here on, also on failure, when the handler
    // below deletes it. The bitmap keeps its old image if the copy throws, since InstallImage runs
    // only after the copy is made.
    HPALETTE palette = takePalette ? newPalette : CopyPaletteHandle(newPalette);
    HBITMAP copy;
    try {
        copy = CopyBitmapImage(source, image_->palette, palette, canvas_.get(), record);
    } catch (...) {
        DeletePaletteUnlessShared(palette);
        throw;
    }
    // Read before InstallImage, which replaces image_.
    const bool fromCore = image_->fromCoreHeader;
    InstallImage(copy, palette, record);
    image_->fromCoreHeader = fromCore;
}

// While a DDB is the current handle, sectionInfo may still describe a section kept beside it, so
// GDI is asked about the DDB itself. Only the BITMAP part is filled and the header stays zero.
void TBitmap::CurrentRecord(DIBSECTION& record) const {
    if (image_->handle && image_->handle != image_->sectionHandle) {
        record = {};
        GetObjectA(image_->handle, sizeof(BITMAP), &record.dsBm);
    } else {
        record = image_->sectionInfo;
    }
}

// The copy step of copy-on-write. With two bitmaps on one image the count is 2: this one moves to
// a copy with count 1, and the other keeps the original, also with count 1. A count of 1 costs
// nothing.
void TBitmap::MakePrivate() {
    if (image_->RefCount() < 2) return;
    DIBSECTION record;
    CurrentRecord(record);
    CopyIntoNewImage(image_->handle ? image_->handle : image_->sectionHandle, image_->palette, record, false);
}

// After this handle and sectionHandle may be equal, so code that deletes one must compare it with
// the other first.
void TBitmap::EnsureHandle() {
    if (!image_->handle && image_->sectionHandle) image_->handle = image_->sectionHandle;
}

// Adds a section beside the DDB, which stays the current handle. Nothing happens for an empty
// bitmap or when a section already exists.
void TBitmap::EnsureDIBSection() {
    EnsureHandle();
    if (!image_->handle || image_->sectionHandle) return;
    EnsurePalette();
    DIBSECTION record = {};
    BITMAP bm = {};
    GetObjectA(image_->handle, sizeof bm, &bm);
    record.dsBm = bm;
    record.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
    record.dsBmih.biWidth = bm.bmWidth;
    record.dsBmih.biHeight = bm.bmHeight;
    record.dsBmih.biPlanes = 1;
    // Colour depth is planes times bits per plane pixel: 1 plane of 32 bits gives 32, 4 planes of
    // 1 bit give 4.
    record.dsBmih.biBitCount = static_cast<WORD>(bm.bmPlanes * bm.bmBitsPixel);
    image_->sectionHandle = CopyBitmapImage(image_->handle, image_->palette, image_->palette, nullptr, record);
    image_->sectionInfo = record;
}

// From the section's colour table; for more than 8 bits a halftone palette only when the screen
// shows fewer colours than the image has.
void TBitmap::EnsurePalette() {
    // noPalette_ remembers that an earlier attempt gave no palette, so the work is not repeated at
    // every draw.
    if (noPalette_ || image_->palette || !image_->sectionHandle) return;
    const int bits = image_->sectionInfo.dsBmih.biBitCount;
    if (bits <= 8) {
        RGBQUAD table[256];
        const int count = SectionColorTable(image_->sectionHandle, table);
        // The count is capped by the depth: a 4-bit section gives at most 1 << 4 = 16 entries,
        // however many the table reports.
        if (count > 0) image_->palette = MakePaletteOfColorTable(table, std::min(count, 1 << bits));
    } else {
        // A 24-bit image on an 8-bit screen gets a halftone palette (8 < 24); on a 32-bit screen
        // it gets none. A halftonePalette flag that is already set asks for one on any screen.
        if (ScreenBitsPerPixel() < bits) image_->halftonePalette = true;
        if (image_->halftonePalette) image_->palette = CreateHalftonePalette(ScreenDC());
    }
    if (!image_->palette) noPalette_ = true;
}

// Shares the source's image instead of copying pixels; the first drawing on either bitmap
// separates them through BeforeCanvasChange. A null source empties this bitmap, and a source of
// another class is left to TGraphic.
void TBitmap::Assign(TPersistent* source) {
    auto* bitmap = dynamic_cast<TBitmap*>(source);
    if (source && !bitmap) {
        TGraphic::Assign(source);
        return;
    }
    if (bitmap != this) {
        if (bitmap) {
            if (canvas_) canvas_->ReleaseContext();
            bitmap->image_->AddRef();
            TSharedImage::ReleaseImage(image_);
            image_ = bitmap->image_;
            transparentColorSetting_ = bitmap->transparentColorSetting_;
            // noPalette_ is a finding about the image, so it comes along with it.
            noPalette_ = bitmap->noPalette_;
            maskCurrent_ = false;
        } else {
            NewEmptyImage();
        }
    }
    paletteModified_ = image_->palette != nullptr;
    Changed();
}

// The mask is marked stale before the base class runs, so that a redraw set off from there already
// builds a new one.
void TBitmap::Changed() {
    maskPixelsCurrent_ = false;
    TGraphic::Changed();
}

// Empty means without handles; the record may still hold a width and height, which SetHandleType
// carries over.
bool TBitmap::GetEmpty() const {
    return !image_->handle && !image_->sectionHandle;
}

int TBitmap::GetWidth() const {
    // The header's size serves for records whose BITMAP part is not filled in.
    return image_->sectionInfo.dsBm.bmWidth ? image_->sectionInfo.dsBm.bmWidth : image_->sectionInfo.dsBmih.biWidth;
}

int TBitmap::GetHeight() const {
    const int height = image_->sectionInfo.dsBm.bmHeight ? image_->sectionInfo.dsBm.bmHeight
                                                         : image_->sectionInfo.dsBmih.biHeight;
    // A top-down DIB has a negative header height: -480 is reported as 480.
    return std::abs(height);
}

TCanvas* TBitmap::GetCanvas() {
    if (!canvas_) {
        canvas_ = std::make_unique<TBitmapCanvas>(this);
        // OnChanging runs before pixels are touched and gives this bitmap an image of its own;
        // OnChange runs afterwards and makes the mask stale. Both callbacks hold this, so the
        // canvas must not outlive the bitmap.
        canvas_->OnChange = [this](TObject*) { Changed(); };
        canvas_->OnChanging = [this](TObject*) { BeforeCanvasChange(); };
    }
    return canvas_.get();
}

// GDI lets a bitmap be selected into only one device context at a time, so this comes before the
// handle is used elsewhere.
void TBitmap::ReleaseContext() {
    if (canvas_) canvas_->ReleaseContext();
}

// Drawing changes only this bitmap: a shared image is copied first; an image of its own whose
// current handle is a DDB loses its section, which would no longer match the pixels.
void TBitmap::BeforeCanvasChange() {
    if (image_->RefCount() > 1) {
        MakePrivate();
    } else if (image_->sectionHandle && image_->handle && image_->handle != image_->sectionHandle) {
        TBitmapCanvas::ReleaseContextsOf(image_->sectionHandle);
        DeleteObject(image_->sectionHandle);
        // With the field null, EnsureDIBSection later makes a fresh section from the pixels as
        // drawn.
        image_->sectionHandle = nullptr;
        DIBSECTION record = {};
        GetObjectA(image_->handle, sizeof(BITMAP), &record.dsBm);
        image_->sectionInfo = record;
    }
}

// ---------------------------------------------------------------- handles

HBITMAP TBitmap::RequireHandle() {
    // The handle given out is in no canvas context and belongs to this bitmap's image alone, so
    // work done through it does not show in bitmaps that shared the image.
    ReleaseContext();
    EnsureHandle();
    MakePrivate();
    return image_->handle;
}

int TBitmap::GetHandleType() const {
    return image_->IsDib() ? kDibBitmap : kDeviceDependentBitmap;
}

void TBitmap::SetHandleType(int type) {
    // Unknown types and the current type are ignored, without a change notification.
    if (type != kDibBitmap && type != kDeviceDependentBitmap) return;
    if (type == GetHandleType()) return;
    if (GetEmpty()) {
        MakePrivate();
        // Taken after MakePrivate, which may replace image_ and would leave an earlier reference
        // dangling. With no pixels to convert, only the size moves between the two parts of the
        // record: for a DIB, a 100 by 50 bitmap gets biWidth 100 and biHeight 50.
        DIBSECTION& record = image_->sectionInfo;
        if (type == kDibBitmap) {
            record.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
            record.dsBmih.biWidth = record.dsBm.bmWidth;
            record.dsBmih.biHeight = record.dsBm.bmHeight;
            record.dsBmih.biPlanes = 1;
        } else {
            record.dsBmih.biSize = 0;
            record.dsBm.bmWidth = record.dsBmih.biWidth;
            record.dsBm.bmHeight = std::abs(record.dsBmih.biHeight);
        }
        Changed();
        return;
    }
    ReleaseContext();
    EnsureHandle();
    if (type == kDeviceDependentBitmap) {
        HBITMAP section = image_->sectionHandle;
        TBitmapCanvas::ReleaseContextsOf(section);
        EnsurePalette();
        // Only the BITMAP part is carried over; the zero header asks for a device-dependent copy.
        DIBSECTION record = {};
        record.dsBm = image_->sectionInfo.dsBm;
        if (image_->RefCount() > 1) {
            CopyIntoNewImage(section, image_->palette, record, false);
        } else {
            // An image of its own keeps its section beside the new DDB.
            image_->handle = CopyBitmapImage(section, image_->palette, image_->palette, nullptr, record);
            maskCurrent_ = false;
        }
    } else {
        // A section kept from an earlier switch to a DDB is used again without converting. It
        // still matches, because BeforeCanvasChange deletes it once the DDB is drawn on.
        EnsureDIBSection();
        EnsurePalette();
        if (image_->RefCount() > 1) {
            DIBSECTION record = image_->sectionInfo;
            CopyIntoNewImage(image_->sectionHandle, image_->palette, record, false);
        } else {
            // The section and the palette move to a new image; the DDB goes with the old one.
            HBITMAP section = std::exchange(image_->sectionHandle, nullptr);
            // Taken out of the old record because releasing that image deletes whatever it still
            // holds. The record and both flags are read now for the same reason: InstallImage
            // replaces image_.
            HPALETTE palette = std::exchange(image_->palette, nullptr);
            const DIBSECTION record = image_->sectionInfo;
            const bool fromCore = image_->fromCoreHeader;
            const bool halftone = image_->halftonePalette;
            InstallImage(section, palette, record);
            image_->fromCoreHeader = fromCore;
            image_->halftonePalette = halftone;
        }
    }
    Changed();
}

// Takes the handle over without copying, so the bitmap deletes it later. Null empties the bitmap.
void TBitmap::SetHandle(HBITMAP handle) {
    if (handle == image_->handle) return;
    DIBSECTION record = {};
    // GetObject returns 0 for an invalid handle, less than a BITMAP's size, and Abort then leaves
    // the bitmap as it was.
    if (handle && GetObjectA(handle, sizeof record, &record) < static_cast<int>(sizeof(BITMAP))) Abort();
    HPALETTE palette;
    if (image_->RefCount() == 1) {
        // A sole owner moves its palette to the new image; a shared image keeps its own for the
        // other bitmaps, and this one gets a copy.
        palette = std::exchange(image_->palette, nullptr);
        if (handle == image_->sectionHandle) image_->sectionHandle = nullptr;  // now the caller's handle
    } else {
        palette = CopyPaletteHandle(image_->palette);
    }
    InstallImage(handle, palette, record);
    Changed();
}

// Unlike SetHandle this copies: the caller keeps both its bitmap and its palette. If copying the
// pixels fails, the palette copy is freed and the old image stays.
void TBitmap::LoadFromBitmapHandle(HBITMAP handle, HPALETTE palette) {
    DIBSECTION record = {};
    if (!handle || GetObjectA(handle, sizeof record, &record) < static_cast<int>(sizeof(BITMAP))) Abort();
    if (!record.dsBm.bmBits) record.dsBmih = {};
    HPALETTE copy = CopyPaletteHandle(palette);
    HBITMAP bitmap;
    try {
        bitmap = CopyBitmapImage(handle, palette, copy, canvas_.get(), record);
    } catch (...) {
        DeletePaletteUnlessShared(copy);
        throw;
    }
    InstallImage(bitmap, copy, record);
    paletteModified_ = copy != nullptr;
    Changed();
}

// ---------------------------------------------------------------- palette

HPALETTE TBitmap::GetPalette() {
    // Made on demand and still owned by the image; null when the image needs none.
    EnsurePalette();
    return image_->palette;
}

void TBitmap::SetPalette(HPALETTE palette) {
    // Takes ownership of the palette. A new palette, or any change to a shared image, goes into a
    // fresh copy, so other bitmaps keep theirs.
    if (palette == image_->palette) return;
    if (palette || image_->RefCount() > 1) {
        ReleaseContext();
        EnsureHandle();
        DIBSECTION record;
        CurrentRecord(record);
        CopyIntoNewImage(image_->handle, palette, record, true);
    } else {
        ReleaseContext();
        if (image_->sectionHandle) TBitmapCanvas::ReleaseContextsOf(image_->sectionHandle);
        DeletePaletteUnlessShared(image_->palette);
        image_->palette = nullptr;
        image_->halftonePalette = false;
        // Removing the palette of an unshared image also forgets the earlier finding, so the next
        // EnsurePalette may build one from the section again.
        noPalette_ = false;
    }
    // Up to 8 bits the section's pixels are indexes into its own colour table, so the palette's
    // colours are written there too. A 4-bit section takes at most 16.
    if (palette && image_->sectionHandle && image_->sectionInfo.dsBmih.biBitCount <= 8) {
        RGBQUAD table[256];
        const int count = ColorTableOfPalette(palette, table, 1 << image_->sectionInfo.dsBmih.biBitCount);
        // SetDIBColorTable works on the section selected into the given context, so any other
        // context must release it first.
        TBitmapCanvas::ReleaseContextsOf(image_->sectionHandle);
        TMemoryDC dc(ScreenDC());
        TSelection selection(dc, image_->sectionHandle);
        SetDIBColorTable(dc, 0, static_cast<UINT>(count), table);
    }
    paletteModified_ = true;
    Changed();
}

// ---------------------------------------------------------------- transparency

void TBitmap::SetTransparentColorSetting(TColorValue color) {
    if (color == transparentColorSetting_) return;
    transparentColorSetting_ = color;
    Changed();
}

uint32_t TBitmap::EffectiveTransparentColor() {
    // A chosen colour wins. With the automatic setting, a monochrome or empty bitmap gets a fixed
    // value without reading a pixel, and others use the bottom left pixel: (0, 31) for a height of
    // 32.
    if (transparentColorSetting_ != kTransparentAuto) return ResolveColor(transparentColorSetting_) | kPaletteRelative;
    if (IsMonochrome() || GetEmpty()) return 0x02FFFFFF;
    return GetCanvas()->PickPixel(0, GetHeight() - 1) | kPaletteRelative;
}

// The mask lives in the image, which copies may share with another transparent colour: it is
// made again whenever the colour it was made for is not this bitmap's.
void TBitmap::EnsureMask() {
    const uint32_t color = EffectiveTransparentColor();
    // Reuse needs all four conditions: maskCurrent_ falls when the image is replaced,
    // maskPixelsCurrent_ when the bitmap changes. Two bitmaps sharing an image with different
    // transparent colours rebuild the mask in turn as each is drawn.
    if (image_->maskBitmap && maskCurrent_ && maskPixelsCurrent_ && image_->maskColor == color) return;
    EnsureHandle();
    if (!image_->handle) return;
    // Built before the old mask is deleted, so if building throws the image keeps the one it had.
    HBITMAP mask = BuildMonoMask(image_->handle, image_->palette, color);
    if (image_->maskBitmap) {
        TBitmapCanvas::ReleaseContextsOf(image_->maskBitmap);
        DeleteObject(image_->maskBitmap);
    }
    image_->maskBitmap = mask;
    image_->maskColor = color;
    maskCurrent_ = maskPixelsCurrent_ = true;
}

HBITMAP TBitmap::GetMaskHandle() {
    // The mask stays the image's property and is deleted when a later call rebuilds it.
    EnsureMask();
    return image_->maskBitmap;
}

// Replaces the picture itself with its monochrome mask for the colour, unlike EnsureMask, which
// keeps a mask beside the picture. Bitmaps sharing the old image keep it.
void TBitmap::MakeMask(TColorValue color) {
    EnsureHandle();
    if (!image_->handle) return;
    ReleaseContext();
    HBITMAP mask = BuildMonoMask(image_->handle, image_->palette, ResolveColor(color));
    HPALETTE palette = CopyPaletteHandle(image_->palette);
    DIBSECTION record = {};
    // Read as a plain BITMAP, so the new image is recorded as a DDB.
    GetObjectA(mask, sizeof(BITMAP), &record.dsBm);
    InstallImage(mask, palette, record);
    Changed();
}

// ---------------------------------------------------------------- drawing

void SetHalftoneStretchMode(HDC dc) {
    // Windows asks for the brush origin to be set after switching to HALFTONE, or brushes may be
    // misaligned; the origin read beforehand is put back.
    POINT origin;
    GetBrushOrgEx(dc, &origin);
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, origin.x, origin.y, nullptr);
}

// The palette and the mask are made before any context is taken: making them lets go of the
// contexts holding the bitmap.
void TBitmap::Draw(TCanvas& canvas, const TRect& rect) {
    if (GetEmpty()) {
        // The target canvas is made ready even though nothing is drawn.
        canvas.MakeValid(csAllValid);
        return;
    }
    EnsurePalette();
    if (transparent_) EnsureMask();
    // Reading the pixels is no change: the own canvas gets its context without Changing.
    TCanvas* own = GetCanvas();
    own->MakeValid(csHandleValid);
    HDC source = own->Handle();
    canvas.MakeValid(csAllValid);
    HDC dc = canvas.Handle();
    TPaletteSelection palette(dc, image_->palette);
    const int destinationBits = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
    // A 24-bit image on an 8-bit device is halftoned; an 8-bit image there, or any image on a
    // deeper device, drops surplus pixels when shrunk. Monochrome images keep the context's own
    // stretch mode.
    if (destinationBits <= 8 && destinationBits < GetBitsPerPixel())
        SetHalftoneStretchMode(dc);
    else if (!IsMonochrome())
        SetStretchBltMode(dc, COLORONCOLOR);
    if (transparent_) {
        // The mask needs a context of its own, beside the one holding the picture, and is selected
        // just for this copy.
        TMemoryDC maskDC(ScreenDC());
        TSelection maskSelection(maskDC, image_->maskBitmap);
        TransparentStretchCopy(dc, rect.left, rect.top, rect.Width(), rect.Height(), source, 0, 0, GetWidth(),
                               GetHeight(), maskDC, 0, 0);
    } else {
        StretchBlt(dc, rect.left, rect.top, rect.Width(), rect.Height(), source, 0, 0, GetWidth(), GetHeight(),
                   SRCCOPY);
    }
}
