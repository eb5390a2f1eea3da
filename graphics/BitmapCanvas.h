// TBitmapCanvas: draws on a TBitmap through a memory device context that exists only while needed.
#pragma once
#include "graphics/Canvas.h"

class TBitmap;

class TBitmapCanvas : public TCanvas {
public:
    explicit TBitmapCanvas(TBitmap* bitmap);
    ~TBitmapCanvas() override;

    // A memory context with the bitmap (and its palette) selected; any other canvas holding the
    // same bitmap lets go first, and beyond kMaxContexts the oldest context is released.
    void CreateHandle() override;
    // Selects back what the context held before, and deletes it.
    void ReleaseContext();

    TBitmap* Bitmap() const { return bitmap_; }
    // The bitmap handle selected into the context, or nil.
    HBITMAP SelectedBitmap() const { return selected_; }

    // Every bitmap canvas whose context holds the handle releases it.
    static void ReleaseContextsOf(HBITMAP handle);
    static void ReleaseAllContexts();

    // So that however many bitmaps are drawn, the process keeps few memory contexts. Hold a bitmap
    // canvas's context (from RequireHandle) only while fewer new bitmap contexts than this are made.
    static constexpr int kMaxContexts = 256;

private:
    TBitmap* bitmap_;
    HBITMAP selected_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    HPALETTE oldPalette_ = nullptr;
};
