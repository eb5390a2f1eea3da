// RAII holders for the GDI pairs the graphics code opens: memory contexts (and one kept between paints), owned objects,
// selections of objects and palettes, saved context states, saved text and background colours; and the block a logical
// palette is made from. Internal to .cpp files.
#pragma once
#include <windows.h>

#include <cstddef>
#include <utility>

// A memory context compatible with another (the screen for nil), deleted at the end.
class TMemoryDC {
public:
    explicit TMemoryDC(HDC compatible) : dc_(CreateCompatibleDC(compatible)) {}
    ~TMemoryDC() {
        if (dc_) DeleteDC(dc_);
    }
    TMemoryDC(const TMemoryDC&) = delete;
    TMemoryDC& operator=(const TMemoryDC&) = delete;
    HDC get() const { return dc_; }
    operator HDC() const { return dc_; }

private:
    HDC dc_;
};

// An off-screen context kept from one paint to the next, for a window that repaints often (a ruler following the
// scroll, a scroll bar): no context and bitmap are made and freed per paint. Its bitmap has the screen's format,
// whatever context it is copied to, and is made again when the size changes. What a paint selects into the
// context or sets on it stays for the next paint.
class TPaintBuffer {
public:
    TPaintBuffer() = default;
    ~TPaintBuffer() { Free(); }
    TPaintBuffer(const TPaintBuffer&) = delete;
    TPaintBuffer& operator=(const TPaintBuffer&) = delete;

    // A context of w by h pixels; nil when it cannot be made.
    HDC Get(int w, int h) {
        if (dc_ && w == width_ && h == height_) return dc_;
        Free();
        HDC screen = GetDC(nullptr);
        if (!screen) return nullptr;
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = dc ? CreateCompatibleBitmap(screen, w, h) : nullptr;
        ReleaseDC(nullptr, screen);
        if (!bitmap) {
            if (dc) DeleteDC(dc);
            return nullptr;
        }
        dc_ = dc;
        bitmap_ = bitmap;
        old_ = SelectObject(dc_, bitmap_);
        width_ = w;
        height_ = h;
        return dc_;
    }
    void Free() {
        if (!dc_) return;
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
        dc_ = nullptr;
        bitmap_ = nullptr;
        old_ = nullptr;
        width_ = height_ = 0;
    }

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;  // selected into dc_ while both exist
    HGDIOBJ old_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

// An owned GDI object, deleted at the end unless released.
template <class H>
class TGdiObject {
public:
    explicit TGdiObject(H h = nullptr) : h_(h) {}
    ~TGdiObject() {
        if (h_) DeleteObject(h_);
    }
    TGdiObject(const TGdiObject&) = delete;
    TGdiObject& operator=(const TGdiObject&) = delete;
    H get() const { return h_; }
    operator H() const { return h_; }
    H release() { return std::exchange(h_, nullptr); }
    void reset(H h = nullptr) {
        if (h_) DeleteObject(h_);
        h_ = h;
    }

private:
    H h_;
};

// An object selected into a context, the previous one selected back at the end.
class TSelection {
public:
    TSelection(HDC dc, HGDIOBJ object) : dc_(dc), old_(object ? SelectObject(dc, object) : nullptr) {}
    ~TSelection() {
        if (old_) SelectObject(dc_, old_);
    }
    TSelection(const TSelection&) = delete;
    TSelection& operator=(const TSelection&) = delete;
    // The object that was selected before.
    HGDIOBJ previous() const { return old_; }

private:
    HDC dc_;
    HGDIOBJ old_;
};

// A palette selected (as background palette) and realised, the previous one selected back at the end.
class TPaletteSelection {
public:
    TPaletteSelection(HDC dc, HPALETTE palette) : dc_(dc) {
        if (palette) {
            old_ = SelectPalette(dc, palette, TRUE);
            RealizePalette(dc);
        }
    }
    ~TPaletteSelection() {
        if (old_) SelectPalette(dc_, old_, TRUE);
    }
    TPaletteSelection(const TPaletteSelection&) = delete;
    TPaletteSelection& operator=(const TPaletteSelection&) = delete;

private:
    HDC dc_;
    HPALETTE old_ = nullptr;
};

// The context's whole state (clipping, colours, modes, origins) put back at the end: SaveDC and RestoreDC as a pair.
class TSavedDC {
public:
    explicit TSavedDC(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}
    ~TSavedDC() {
        if (saved_) RestoreDC(dc_, saved_);
    }
    TSavedDC(const TSavedDC&) = delete;
    TSavedDC& operator=(const TSavedDC&) = delete;

private:
    HDC dc_;
    int saved_;
};

// The text and background colours of a context, set back at the end.
class TColorsScope {
public:
    explicit TColorsScope(HDC dc) : dc_(dc), text_(GetTextColor(dc)), back_(GetBkColor(dc)) {}
    ~TColorsScope() {
        SetTextColor(dc_, text_);
        SetBkColor(dc_, back_);
    }
    TColorsScope(const TColorsScope&) = delete;
    TColorsScope& operator=(const TColorsScope&) = delete;

private:
    HDC dc_;
    COLORREF text_;
    COLORREF back_;
};

// A logical palette (version 0x300) with room for 256 entries: LOGPALETTE declares only one.
struct TLogPalette {
    WORD palVersion = 0x300;
    WORD palNumEntries = 0;
    PALETTEENTRY palPalEntry[256] = {};
    LOGPALETTE* get() { return reinterpret_cast<LOGPALETTE*>(this); }
};
static_assert(offsetof(TLogPalette, palPalEntry) == offsetof(LOGPALETTE, palPalEntry));
