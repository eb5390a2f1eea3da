// Cropping the uniform border of a bitmap.
#include "graphics/CropBorder.h"

#include <algorithm>

namespace {

struct TCropper {
    const TBitmap24View& bmp;
    uint8_t blue, green, red;
    TCropRect r;

    bool Matches(int x, int y) const {
        const uint8_t* p = bmp.rows[y] + 3 * x;
        return p[0] == blue && p[1] == green && p[2] == red;
    }

    // The row's first (right - 9) pixels, counted from the left edge of the bitmap.
    bool RowUniform(int y) const {
        const int n = std::min(r.right - 9, bmp.width);
        for (int x = 0; x < n; ++x)
            if (!Matches(x, y)) return false;
        return true;
    }

    // Rows 5 to bottom - 5 of the column.
    bool ColumnUniform(int x) const {
        const int last = std::min(r.bottom - 5, bmp.height - 1);
        for (int y = 5; y <= last; ++y)
            if (!Matches(x, y)) return false;
        return true;
    }
};

}  // namespace

// Each edge moves in while the line 5 pixels inside it is all page colour, so 5 pixels of
// margin stay around the drawing; rows are cut first, then columns within the remaining rows.
TCropRect CropUniformBorder(const TBitmap24View& bitmap, uint32_t pageColor) {
    TCropper c{bitmap, static_cast<uint8_t>(pageColor >> 16), static_cast<uint8_t>(pageColor >> 8),
               static_cast<uint8_t>(pageColor), TCropRect{0, 0, std::max(bitmap.width, 0), std::max(bitmap.height, 0)}};
    if (!bitmap.rows || bitmap.width <= 0 || bitmap.height <= 0) return c.r;
    TCropRect& r = c.r;
    while (r.top < r.bottom - 5 && c.RowUniform(r.top + 5)) ++r.top;
    while (r.top + 10 < r.bottom && c.RowUniform(r.bottom - 5)) --r.bottom;
    while (r.left < r.right - 5 && c.ColumnUniform(r.left + 5)) ++r.left;
    while (r.left + 10 < r.right && c.ColumnUniform(r.right - 5)) --r.right;
    return r;
}
