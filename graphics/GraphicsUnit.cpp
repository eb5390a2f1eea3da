// The graphics unit's process-wide state, its start-up and shut-down.
#include "graphics/GraphicsUnit.h"

#include <windows.h>

#include "foundation/List.h"
#include "graphics/BitmapCanvas.h"
#include "graphics/Brush.h"
#include "graphics/Canvas.h"
#include "graphics/Font.h"
#include "graphics/GdiScope.h"
#include "graphics/Gif.h"
#include "graphics/HandleCache.h"
#include "graphics/Jpeg.h"
#include "graphics/Pen.h"
#include "graphics/Png.h"

// Keeps one process-wide set of screen values, stock objects and the shared palette, filled on
// demand: the accessors pass through State, which runs StartUp when the unit is not ready.
// InitGraphics and DoneGraphics count their callers, and the DoneGraphics that brings the count to
// zero releases the screen context and palette. The caches and lists are made once and kept, so
// references to them stay valid across a shut-down and restart.
const uint32_t kStandardColors16[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                        0x808000, 0x808080, 0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF,
                                        0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

namespace {

struct TGraphicsState {
    HDC screenDC = nullptr;
    int pixelsPerInchY = 96;
    int bitsPerPixel = 32;
    HPALETTE palette16 = nullptr;
    HGDIOBJ blackPen = nullptr;
    HGDIOBJ nullBrush = nullptr;
    HGDIOBJ systemFont = nullptr;
};

int gInitCount = 0;
// Separate from the count because an accessor can start the unit while the count is 0. A later
// InitGraphics then only counts, and its DoneGraphics still shuts the unit down.
bool gReady = false;
TGraphicsState gState;
// The caches and lists outlive any shut-down: fonts, pens and canvases may still be alive then.
TResourceMan* gFontCache = nullptr;
TResourceMan* gPenCache = nullptr;
TResourceMan* gBrushCache = nullptr;
TList* gLiveCanvases = nullptr;
TList* gBitmapContextOwners = nullptr;

void StartUp() {
    // Set first, so a call that reaches State during start-up gets the partly filled state instead
    // of starting again.
    gReady = true;
    gState.screenDC = GetDC(nullptr);
    gState.pixelsPerInchY = gState.screenDC ? GetDeviceCaps(gState.screenDC, LOGPIXELSY) : 96;
    if (gState.pixelsPerInchY <= 0) gState.pixelsPerInchY = 96;
    gState.bitsPerPixel = gState.screenDC
                              ? GetDeviceCaps(gState.screenDC, BITSPIXEL) * GetDeviceCaps(gState.screenDC, PLANES)
                              : 32;
    gState.blackPen = GetStockObject(BLACK_PEN);
    gState.nullBrush = GetStockObject(NULL_BRUSH);
    gState.systemFont = GetStockObject(SYSTEM_FONT);
    if (!gFontCache) {
        // The -1 says that a font description has no colour field, so DropSystemColorHandles
        // passes this cache over.
        gFontCache = new TResourceMan(sizeof(TFontDescription), -1);
        gPenCache = new TResourceMan(sizeof(TPenDescription), offsetof(TPenDescription, color));
        gBrushCache = new TResourceMan(sizeof(TBrushDescription), offsetof(TBrushDescription, color));
        gLiveCanvases = new TList;
        gBitmapContextOwners = new TList;
    }
    // Must follow GetDC: MakePalette16 reads gState.screenDC directly.
    gState.palette16 = MakePalette16(kStandardColors16);
}

void ShutDown() {
    // Contexts go before the palette, since a GDI object must not be deleted while a context has
    // it selected.
    TBitmapCanvas::ReleaseAllContexts();
    if (gState.palette16) DeleteObject(gState.palette16);
    if (gState.screenDC) ReleaseDC(nullptr, gState.screenDC);
    gState = TGraphicsState();
    gReady = false;
}

const TGraphicsState& State() {
    if (!gReady) StartUp();
    return gState;
}

}  // namespace

// Called from start-up, so the static linker keeps every codec and its registration.
static void RegisterPictureCodecs() {
    // Stays true through a shut-down, so a second round of InitGraphics does not register the
    // formats again.
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterPngImage();
    RegisterGifImage();
    RegisterJpegFormat();
}

void InitGraphics() {
    RegisterPictureCodecs();
    if (gInitCount++ == 0 && !gReady) StartUp();
}

void DoneGraphics() {
    // A call without a matching InitGraphics is ignored, which keeps the count from going
    // negative.
    if (gInitCount == 0) return;
    if (--gInitCount == 0 && gReady) ShutDown();
}

HDC ScreenDC() {
    return State().screenDC;
}

int ScreenPixelsPerInchY() {
    return State().pixelsPerInchY;
}

int ScreenBitsPerPixel() {
    return State().bitsPerPixel;
}

HPALETTE DefaultPalette16() {
    return State().palette16;
}

HGDIOBJ StockBlackPen() {
    return State().blackPen;
}

HGDIOBJ StockNullBrush() {
    return State().nullBrush;
}

HGDIOBJ StockSystemFont() {
    return State().systemFont;
}

TResourceMan& FontCache() {
    // Called for its side effect: the first start-up creates the cache that the next line
    // dereferences.
    State();
    return *gFontCache;
}

TResourceMan& PenCache() {
    State();
    return *gPenCache;
}

TResourceMan& BrushCache() {
    State();
    return *gBrushCache;
}

TList& LiveCanvases() {
    State();
    return *gLiveCanvases;
}

TList& BitmapContextOwners() {
    State();
    return *gBitmapContextOwners;
}

uint32_t ResolveColor(TColorValue color) {
    // The top bit makes system colours negative: SystemColor(5) is 0x80000005, and its low byte 5
    // goes to GetSysColor.
    return color < 0 ? GetSysColor(color & 0xFF) : static_cast<uint32_t>(color);
}

// On a palette screen the entries are the hardware palette's fixed colours, so that drawing in
// them needs no mapping.
HPALETTE MakePalette16(const uint32_t colors[16]) {
    TLogPalette block;
    LOGPALETTE* lp = block.get();
    lp->palNumEntries = 16;
    for (int i = 0; i < 16; ++i) {
        lp->palPalEntry[i] = {GetRValue(colors[i]), GetGValue(colors[i]), GetBValue(colors[i]), 0};
    }
    // Before start-up this is null, n becomes 0 and the given colours are used unchanged.
    HDC screen = gState.screenDC;
    const int n = screen ? GetDeviceCaps(screen, SIZEPALETTE) : 0;
    if (n >= 16) {
        PALETTEENTRY* e = lp->palPalEntry;
        GetSystemPaletteEntries(screen, 0, 8, e);
        // With 256 hardware entries the fixed colours are 0 to 7 and 248 to 255. If entry 7 is
        // light grey, it moves to index 8, where kStandardColors16 has it, entry 248 takes index
        // 7, and 249 to 255 fill 9 to 15. Otherwise 248 to 255 go straight to 8 to 15.
        if (RGB(e[7].peRed, e[7].peGreen, e[7].peBlue) == 0xC0C0C0) {
            GetSystemPaletteEntries(screen, n - 8, 1, e + 7);
            GetSystemPaletteEntries(screen, 7, 1, e + 8);
            GetSystemPaletteEntries(screen, n - 7, 7, e + 9);
        } else {
            GetSystemPaletteEntries(screen, n - 8, 8, e + 8);
        }
    }
    return CreatePalette(lp);
}

void DeletePaletteUnlessShared(HPALETTE palette) {
    // Compares with gState directly, so deleting a palette does not start the unit.
    if (palette && palette != gState.palette16) DeleteObject(palette);
}

void SystemColorsChanged() {
    TList& canvases = LiveCanvases();
    // Deselecting comes first because the caches delete system-colour handles even of entries
    // still in use.
    for (int i = 0; i < canvases.Count(); ++i) static_cast<TCanvas*>(canvases[i])->Deselect();
    PenCache().DropSystemColorHandles();
    BrushCache().DropSystemColorHandles();
}

void TrimGraphicsCaches() {
    FontCache().TrimIdle();
    PenCache().TrimIdle();
    BrushCache().TrimIdle();
}
