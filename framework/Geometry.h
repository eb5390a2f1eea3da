// The point and rectangle makers of the window framework.
#pragma once
#include <cstdint>

#include "foundation/program/WinAdditions.h"
#include "graphics/GraphicsTypes.h"

constexpr TPoint32 MakePoint(int32_t x, int32_t y) {
    return {x, y};
}
constexpr TRect MakeRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return {left, top, right, bottom};
}
// 32-bit addition that wraps instead of overflowing: bounds can come from untrusted form data.
constexpr int32_t WrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t WrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
// Right is left + width and bottom is top + height.
constexpr TRect MakeBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    return {left, top, WrapAdd(left, width), WrapAdd(top, height)};
}
// The rectangle 0, 0, width, height.
constexpr TRect MakeSizeRect(int32_t width, int32_t height) {
    return {0, 0, width, height};
}
constexpr bool PointInRect(const TRect& r, TPoint32 p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
