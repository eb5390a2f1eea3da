/*
 * Copies rectangles of the screen into pixel arrays, then looks up, compares, counts or saves
 * those pixels. Each shot keeps the rectangle it came from, so callers work in screen coordinates
 * while the pixels lie row by row from its top left corner. The two comparisons pair pixels by
 * index, which is meaningful only for shots of equal shape.
 */
#include "ScreenPixels.h"

#include <algorithm>
#include <memory>

#include "graphics/Canvas.h"
#include "graphics/Png.h"
#include "ProgramDriver.h"

namespace scenario {

uint32_t TShot::At(int x, int y) const {
    if (x < rect.left || y < rect.top || x >= rect.right || y >= rect.bottom) return 0;
    return pixels[static_cast<size_t>(y - rect.top) * Width() + (x - rect.left)];
}

TShot Capture(const RECT& screen) {
    return TShot{screen, apptest::ScreenPixels(screen)};
}

RECT ClientOnScreen(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    OffsetRect(&client, origin.x, origin.y);
    return client;
}

TShot CaptureClient(HWND window) {
    return Capture(ClientOnScreen(window));
}

int Differences(const TShot& a, const TShot& b) {
    // Shots of unequal size count as wholly different, so a changed size can't pass as a match.
    if (a.pixels.size() != b.pixels.size()) return static_cast<int>(std::max(a.pixels.size(), b.pixels.size()));
    int n = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i] ? 1 : 0;
    return n;
}

int DifferencesOutside(const TShot& a, const TShot& b, const RECT& leftOut) {
    // The width check also keeps the modulo and division below from dividing by zero.
    if (a.pixels.size() != b.pixels.size() || a.Width() <= 0) return Differences(a, b);
    int n = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        if (a.pixels[i] == b.pixels[i]) continue;
        // Turns an index back into a screen position: at width 100, index 205 is column 5 of row
        // 2.
        const POINT at{a.rect.left + static_cast<LONG>(i % a.Width()), a.rect.top + static_cast<LONG>(i / a.Width())};
        n += PtInRect(&leftOut, at) ? 0 : 1;
    }
    return n;
}

bool IsDark(uint32_t pixel) {
    return (pixel & 0xFF) < 140 && ((pixel >> 8) & 0xFF) < 140 && ((pixel >> 16) & 0xFF) < 140;
}

int DarkPixels(const TShot& shot, const RECT& within) {
    RECT r;
    // Clipping comes first because At gives 0 outside the shot, which IsDark would count as dark.
    if (!IntersectRect(&r, &within, &shot.rect)) return 0;
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += IsDark(shot.At(x, y)) ? 1 : 0;
    return n;
}

bool SavePng(const TShot& shot, const std::string& path) {
    const int w = shot.Width(), h = shot.Height();
    if (w <= 0 || h <= 0) return false;
    TPNGImage png;
    // The rows' pictures are for people to look at: zlib's fastest level takes a fraction of the best one's time.
    png.CompressionLevel = 1;
    png.SetPixelFormat(pf24bit);
    png.SetSize(w, h);
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<uint8_t*>(png.GetScanLine(y));
        for (int x = 0; x < w; ++x) {
            const uint32_t p = shot.pixels[static_cast<size_t>(y) * w + x];
            // A 24-bit scan line holds blue, green, red, so the lowest byte goes first.
            row[3 * x] = static_cast<uint8_t>(p);
            row[3 * x + 1] = static_cast<uint8_t>(p >> 8);
            row[3 * x + 2] = static_cast<uint8_t>(p >> 16);
        }
    }
    try {
        png.SaveToFile(path);
    } catch (...) {
        return false;
    }
    return true;
}

}  // namespace scenario
