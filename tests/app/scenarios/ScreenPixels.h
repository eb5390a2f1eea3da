// Test helper: what the display shows, read back as pixels: rectangles of the screen, their differences, their
// ink, and pictures of them written as PNG files.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace scenario {

// A rectangle of the screen as 0x00RRGGBB pixels, top row first.
struct TShot {
    RECT rect{};
    std::vector<uint32_t> pixels;
    int Width() const { return rect.right - rect.left; }
    int Height() const { return rect.bottom - rect.top; }
    // By screen coordinates; 0 outside.
    uint32_t At(int x, int y) const;
};

TShot Capture(const RECT& screen);
// The window's client area as the display shows it.
TShot CaptureClient(HWND window);
RECT ClientOnScreen(HWND window);

// Pixels that differ between two shots of the same rectangle.
int Differences(const TShot& a, const TShot& b);
// The same, leaving out a rectangle of the screen (the blinking caret's).
int DifferencesOutside(const TShot& a, const TShot& b, const RECT& leftOut);
// Pixels of the rectangle (screen coordinates) darker than light grey in every channel.
int DarkPixels(const TShot& shot, const RECT& within);
bool IsDark(uint32_t pixel);

bool SavePng(const TShot& shot, const std::string& path);

}  // namespace scenario
