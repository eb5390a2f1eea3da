// TBitmapCanvas: memory contexts made lazily, released eagerly and bounded in number.
#include "graphics/BitmapCanvas.h"

#include <windows.h>

#include "foundation/List.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapImage.h"
#include "graphics/GraphicsUnit.h"

// Wraps a bitmap's handle in a memory context on demand and takes it apart again, while one shared
// list, from BitmapContextOwners, records which canvases hold a context. CreateHandle appends to
// that list and ReleaseContext removes from it, so it stays in order of creation with the oldest
// at index 0. The static methods walk the list to free a handle wherever it is selected.
TBitmapCanvas::TBitmapCanvas(TBitmap* bitmap) : bitmap_(bitmap) {}

TBitmapCanvas::~TBitmapCanvas() {
    ReleaseContext();
}

void TBitmapCanvas::CreateHandle() {
    if (!bitmap_) return;
    bitmap_->EnsureHandle();
    HBITMAP handle = bitmap_->image_->handle;
    // GDI lets a bitmap be selected into only one context at a time, so another canvas still
    // holding it would make the SelectObject below fail.
    if (handle) ReleaseContextsOf(handle);
    bitmap_->EnsurePalette();
    HPALETTE palette = bitmap_->image_->palette;
    HDC dc = CreateCompatibleDC(ScreenDC());
    if (!dc) return;
    selected_ = handle;
    oldBitmap_ = handle ? SelectObject(dc, handle) : nullptr;
    oldPalette_ = nullptr;
    if (palette) {
        oldPalette_ = SelectPalette(dc, palette, TRUE);
        RealizePalette(dc);
    }
    AttachContext(dc);
    TList& owners = BitmapContextOwners();
    owners.Add(this);
    while (owners.Count() > kMaxContexts) static_cast<TBitmapCanvas*>(owners[0])->ReleaseContext();
}

void TBitmapCanvas::ReleaseContext() {
    HDC dc = Handle();
    if (!dc) return;
    AttachContext(nullptr);
    if (oldBitmap_) SelectObject(dc, oldBitmap_);
    if (oldPalette_) SelectPalette(dc, oldPalette_, TRUE);
    DeleteDC(dc);
    oldBitmap_ = nullptr;
    oldPalette_ = nullptr;
    selected_ = nullptr;
    BitmapContextOwners().Remove(this);
}

void TBitmapCanvas::ReleaseContextsOf(HBITMAP handle) {
    if (!handle) return;
    TList& owners = BitmapContextOwners();
    for (int i = owners.Count() - 1; i >= 0; --i) {
        // Each release shortens the list, so the index is checked again before use.
        if (i >= owners.Count()) continue;
        auto* canvas = static_cast<TBitmapCanvas*>(owners[i]);
        if (canvas->selected_ == handle) canvas->ReleaseContext();
    }
}

void TBitmapCanvas::ReleaseAllContexts() {
    TList& owners = BitmapContextOwners();
    while (owners.Count() > 0) static_cast<TBitmapCanvas*>(owners.Last())->ReleaseContext();
}
