// The command bars' off-screen picture: one for the process, grown to the largest bar painted and kept, as making a
// picture for every paint costs more than the transfers it saves.
#include "dialogs/bars/BarPaintSurface.h"

#include <windows.h>

#include <algorithm>
#include <memory>

#include "graphics/DibRoutines.h"
#include "graphics/GdiScope.h"

namespace {

std::unique_ptr<TMemoryDC> gSurfaceDC;
HGDIOBJ gSurfaceFirst = nullptr;  // the bitmap the context was made with
TGdiObject<HBITMAP> gPicture;
int32_t gWidth = 0, gHeight = 0;
bool gInUse = false;

}  // namespace

HDC AcquireBarPaintSurface(int32_t width, int32_t height) {
    if (gInUse || width <= 0 || height <= 0) return nullptr;
    if (!gSurfaceDC) {
        gSurfaceDC = std::make_unique<TMemoryDC>(nullptr);
        if (!gSurfaceDC->get()) {
            gSurfaceDC.reset();
            return nullptr;
        }
        gSurfaceFirst = GetCurrentObject(*gSurfaceDC, OBJ_BITMAP);
    }
    if (width > gWidth || height > gHeight) {
        const int32_t w = std::max(width, gWidth), h = std::max(height, gHeight);
        uint32_t* bits = nullptr;
        TGdiObject<HBITMAP> made(NewPixelSection(w, h, &bits));
        if (!made) return nullptr;
        SelectObject(*gSurfaceDC, made.get());
        gPicture.reset(made.release());
        gWidth = w;
        gHeight = h;
    }
    gInUse = true;
    return gSurfaceDC->get();
}

void ReleaseBarPaintSurface() {
    gInUse = false;
}

void FreeBarPaintSurface() {
    if (gInUse) return;
    if (gSurfaceDC) SelectObject(*gSurfaceDC, gSurfaceFirst);
    gSurfaceDC.reset();
    gPicture.reset();
    gWidth = gHeight = 0;
}
