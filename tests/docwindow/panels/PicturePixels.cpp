// Reading toolbar pictures back from a window: a grab of its pixels and a search for a picture among them.
#include "tests/docwindow/panels/PicturePixels.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "dialogs/bars/ToolbarImages.h"

namespace paneltest {

// Copies pixels out of a device context and looks for toolbar pictures among them. PictureAt draws
// a command's picture on two backgrounds and reads both back through Grab to learn which pixels
// are opaque. Shown repaints a window and grabs part of it, and FindPicture then searches such an
// area for the picture. The results are plain vectors, so they outlive the GDI objects, which are
// released before each function returns.
TPixels Grab(HDC from, int32_t x, int32_t y, int32_t w, int32_t h) {
    TPixels out{w, h, std::vector<uint32_t>(static_cast<size_t>(w * h))};
    BITMAPINFO info{};
    // The negative height makes the section top-down, so its first row is the top one, as
    // TPixels::At expects. At 32 bits a pixel the rows have no padding and can be copied in one
    // run.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB};
    void* bits = nullptr;
    HDC memory = CreateCompatibleDC(from);
    HBITMAP section = CreateDIBSection(from, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, section);
    BitBlt(memory, 0, 0, w, h, from, x, y, SRCCOPY);
    // GDI may batch its drawing, so the blit must be flushed before the section's memory is read
    // directly.
    GdiFlush();
    std::copy_n(static_cast<const uint32_t*>(bits), out.bits.size(), out.bits.begin());
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(memory, old);
    DeleteObject(section);
    DeleteDC(memory);
    return out;
}

TPicture PictureAt(int32_t command, int32_t size) {
    TPicture opaque(static_cast<size_t>(size * size));
    HDC screen = GetDC(nullptr);
    TPixels on[2];
    for (int b = 0; b < 2; ++b) {
        HDC memory = CreateCompatibleDC(screen);
        // Made from the screen's context, since a new memory context holds a monochrome bitmap and
        // would give a monochrome copy.
        HBITMAP bitmap = CreateCompatibleBitmap(screen, size, size);
        HGDIOBJ old = SelectObject(memory, bitmap);
        const RECT all{0, 0, size, size};
        FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(b ? WHITE_BRUSH : BLACK_BRUSH)));
        DrawToolbarImageTileSized(memory, ImageIndexOfCommand(command), 0, 0, size);
        on[b] = Grab(memory, 0, 0, size, size);
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
    }
    ReleaseDC(nullptr, screen);
    // An opaque pixel comes out the same on black and on white; a clear one gives 0x000000 and
    // 0xFFFFFF, and a half-transparent one differs too, so both stay nullopt.
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x)
            if (on[0].At(x, y) == on[1].At(x, y)) opaque[static_cast<size_t>(y * size + x)] = on[0].At(x, y);
    return opaque;
}

std::optional<POINT> FindPicture(const TPixels& area, const TPicture& picture, int32_t size, bool greyed) {
    // The background: the area's commonest colour.
    std::map<uint32_t, int> counts;
    for (int32_t y = 0; y < area.height; ++y)
        for (int32_t x = 0; x < area.width; ++x) ++counts[area.At(x, y)];
    uint32_t background = 0;
    int most = 0;
    for (const auto& [colour, n] : counts)
        if (n > most) std::tie(background, most) = std::tie(colour, n);
    // The last position is included: a 16-pixel picture in a 24-pixel wide area is tried at left 0
    // to 8. An area smaller than the picture is never searched and gives nullopt.
    for (int32_t top = 0; top + size <= area.height; ++top)
        for (int32_t left = 0; left + size <= area.width; ++left) {
            bool all = true;
            for (int32_t y = 0; y < size && all; ++y)
                for (int32_t x = 0; x < size && all; ++x) {
                    const std::optional<uint32_t>& want = picture[static_cast<size_t>(y * size + x)];
                    const uint32_t got = area.At(left + x, top + y);
                    if (want) all = greyed ? got != *want && got != background : got == *want;
                }
            if (all) return POINT{left, top};
        }
    return std::nullopt;
}

TPixels Shown(HWND window, int32_t x, int32_t y, int32_t w, int32_t h) {
    // RDW_UPDATENOW paints before the call returns, so the grab below reads the new pixels.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    HDC dc = GetDC(window);
    TPixels area = Grab(dc, x, y, w, h);
    ReleaseDC(window, dc);
    return area;
}

}  // namespace paneltest
