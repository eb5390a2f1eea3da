// Cropping the page-coloured margin of a 24-bit bitmap.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "graphics/CropBorder.h"

namespace {

// A bitmap filled with one colour (0x00BBGGRR), stored as blue, green, red bytes.
class TTestBitmap {
public:
    TTestBitmap(int width, int height, uint32_t color) : width_(width), height_(height), data_(3 * width * height) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) Set(x, y, color);
        for (int y = 0; y < height; ++y) rows_.push_back(data_.data() + 3 * width * y);
    }
    void Set(int x, int y, uint32_t color) {
        uint8_t* p = data_.data() + 3 * (width_ * y + x);
        p[0] = static_cast<uint8_t>(color >> 16);
        p[1] = static_cast<uint8_t>(color >> 8);
        p[2] = static_cast<uint8_t>(color);
    }
    void Fill(int left, int top, int right, int bottom, uint32_t color) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) Set(x, y, color);
    }
    TBitmap24View View() const { return {rows_.data(), width_, height_}; }

private:
    int width_, height_;
    std::vector<uint8_t> data_;
    std::vector<const uint8_t*> rows_;
};

void ExpectRect(const TCropRect& r, int left, int top, int right, int bottom) {
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}

TEST(CropBorder, KeepsFivePixelsAroundTheDrawing) {
    TTestBitmap bmp(40, 30, 0xFFFFFF);
    bmp.Fill(15, 12, 21, 17, 0x000000);
    ExpectRect(CropUniformBorder(bmp.View(), 0xFFFFFF), 10, 7, 25, 21);
}

TEST(CropBorder, PixelBytesAreBlueGreenRed) {
    const uint32_t page = 0x336699;
    TTestBitmap bmp(40, 30, page);
    bmp.Fill(15, 12, 21, 17, 0x996633);  // the same bytes in the other order is another colour
    ExpectRect(CropUniformBorder(bmp.View(), page), 10, 7, 25, 21);
    // Under the reversed colour every pixel of the drawing is page colour and nothing else is.
    ExpectRect(CropUniformBorder(bmp.View(), 0x996633), 0, 0, 40, 30);
}

TEST(CropBorder, RowsAreTestedFromTheLeftEdgeUpToNinePixelsFromTheRight) {
    // A mark in the last 9 columns does not stop the rows; it does stop the columns.
    TTestBitmap bmp(40, 30, 0xFFFFFF);
    bmp.Fill(35, 12, 36, 13, 0x000000);
    const TCropRect r = CropUniformBorder(bmp.View(), 0xFFFFFF);
    EXPECT_EQ(r.top, 25);
    EXPECT_EQ(r.bottom, 30);
}

TEST(CropBorder, ASinglePixelKeepsTenPixelsEachWay) {
    struct Case {
        int x, y;
        TCropRect expected;
    };
    // Each edge stops 5 pixels short of the pixel, so 10 pixels stay across and down wherever it is.
    const Case cases[] = {{20, 15, {15, 10, 25, 20}}, {5, 5, {0, 0, 10, 10}}, {30, 20, {25, 15, 35, 25}}};
    for (const Case& c : cases) {
        TTestBitmap bmp(40, 30, 0xFFFFFF);
        bmp.Set(c.x, c.y, 0x000000);
        const TCropRect r = CropUniformBorder(bmp.View(), 0xFFFFFF);
        ExpectRect(r, c.expected.left, c.expected.top, c.expected.right, c.expected.bottom);
        EXPECT_EQ(r.right - r.left, 10) << c.x << "," << c.y;
        EXPECT_EQ(r.bottom - r.top, 10) << c.x << "," << c.y;
    }
}

TEST(CropBorder, UniformBitmap) {
    TTestBitmap bmp(40, 30, 0xFFFFFF);
    ExpectRect(CropUniformBorder(bmp.View(), 0xFFFFFF), 35, 25, 40, 30);
}

TEST(CropBorder, DrawingToTheEdgesKeepsTheWholeBitmap) {
    TTestBitmap bmp(40, 30, 0x000000);
    ExpectRect(CropUniformBorder(bmp.View(), 0xFFFFFF), 0, 0, 40, 30);
}

TEST(CropBorder, SmallAndEmptyBitmaps) {
    TTestBitmap tiny(5, 5, 0xFFFFFF);
    ExpectRect(CropUniformBorder(tiny.View(), 0xFFFFFF), 0, 0, 5, 5);
    TTestBitmap narrow(3, 20, 0xFFFFFF);
    ExpectRect(CropUniformBorder(narrow.View(), 0xFFFFFF), 0, 15, 3, 20);
    ExpectRect(CropUniformBorder(TBitmap24View{}, 0xFFFFFF), 0, 0, 0, 0);
    ExpectRect(CropUniformBorder(TBitmap24View{nullptr, 10, 10}, 0xFFFFFF), 0, 0, 10, 10);
}

}  // namespace
