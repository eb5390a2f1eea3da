// The off-screen picture a command bar is painted into, so that the bar and all its buttons reach the screen in one
// transfer instead of one for the bar and one for each button.
#pragma once
#include <cstdint>

#include "graphics/GdiHandles.h"

// A memory context holding a picture of at least width x height, kept for the next paint; nil when none can be made
// or while the last one given out is still in use (a paint inside a paint draws straight onto the screen).
HDC AcquireBarPaintSurface(int32_t width, int32_t height);
void ReleaseBarPaintSurface();
// Frees the kept context and picture.
void FreeBarPaintSurface();

// The surface held for one paint, given back at the end of the scope; dc() is nil when none could be had.
class TBarPaintSurface {
public:
    TBarPaintSurface(int32_t width, int32_t height) : dc_(AcquireBarPaintSurface(width, height)) {}
    ~TBarPaintSurface() {
        if (dc_) ReleaseBarPaintSurface();
    }
    TBarPaintSurface(const TBarPaintSurface&) = delete;
    TBarPaintSurface& operator=(const TBarPaintSurface&) = delete;
    HDC dc() const { return dc_; }

private:
    HDC dc_;
};
