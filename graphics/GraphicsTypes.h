// Values shared by the graphics classes: the framework's colour, rectangles and sizes, the change event.
#pragma once
#include <cstdint>
#include <functional>

class TObject;

// 0 or positive: 0x00BBGGRR. Top bit set: a system colour whose low byte is the GetSysColor index.
using TColorValue = int32_t;

constexpr TColorValue SystemColor(int index) {
    return static_cast<TColorValue>(0x80000000u | static_cast<uint32_t>(index & 0xFF));
}
constexpr TColorValue kColorBlack = 0x000000;
constexpr TColorValue kColorWhite = 0xFFFFFF;
constexpr TColorValue kColorWindow = SystemColor(5);
constexpr TColorValue kColorWindowText = SystemColor(8);
constexpr TColorValue kColorBtnFace = SystemColor(15);
constexpr TColorValue kColorBtnShadow = SystemColor(16);
constexpr TColorValue kColorBtnHighlight = SystemColor(20);
constexpr TColorValue kColor3DDkShadow = SystemColor(21);
constexpr TColorValue kColorInfoText = SystemColor(23);
constexpr TColorValue kColorInfoBk = SystemColor(24);

// The RGB value GDI is given: GetSysColor of the low byte for a system colour, the value itself otherwise.
uint32_t ResolveColor(TColorValue color);

// Left, top, right, bottom; the layout of the system's RECT.
struct TRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool operator==(const TRect&) const = default;
};

// The layout of the system's SIZE.
struct TSize32 {
    int32_t cx = 0;
    int32_t cy = 0;
    bool operator==(const TSize32&) const = default;
};

// A change notification: the callback with the object that changed.
using TNotifyEvent = std::function<void(TObject* sender)>;
