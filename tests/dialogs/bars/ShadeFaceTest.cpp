// The shading of a button's face, pixel by pixel: which pixels take the tint, and what the brightness, the tint,
// the grey of an unavailable button, the plain hot lift, the blend into the background and the dark look make of
// a pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <vector>

#include "dialogs/bars/ShadeFace.h"

namespace {

constexpr uint32_t Grey(int v) {
    return static_cast<uint32_t>(v) * 0x010101u;
}
constexpr uint32_t Pixel(int r, int g, int b) {
    return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
}

// One pixel shaded as the only pixel of a one-by-one face.
uint32_t Shaded(uint32_t pixel, TFaceShade s) {
    s.width = s.height = 1;
    ShadeFace(&pixel, s);
    return pixel;
}

TEST(ShadeFaceTest, EachStepWorksOnThePixelAsTheStepsBeforeLeftIt) {
    TFaceShade plain;
    TFaceShade down;
    down.downState = 1;
    auto with = [](TFaceShade s, auto change) {
        change(s);
        return s;
    };
    struct TCase {
        const char* name;
        uint32_t in;
        TFaceShade shade;
        uint32_t out;
    };
    const TCase cases[] = {
        {"brightness 4 leaves the picture", Grey(100), plain, Grey(100)},
        {"brightness 1 lifts 3 tenths", Grey(100), with(plain, [](TFaceShade& s) { s.iconBrightness = 1; }), Grey(146)},
        {"brightness 0 lifts 4 tenths", Grey(100), with(plain, [](TFaceShade& s) { s.iconBrightness = 0; }), Grey(162)},
        {"white stays white", Grey(255), with(plain, [](TFaceShade& s) { s.iconBrightness = 0; }), Grey(255)},
        {"down: white takes the tint", Grey(255), down, Pixel(200, 223, 247)},
        {"down: grey darkens the tint", Grey(100), down, Pixel(97, 120, 144)},
        {"down and unavailable: the paler tint, greyed",
         Grey(255), with(down, [](TFaceShade& s) { s.enabled = false; }), Grey(218)},
        {"unavailable: lifted 3 more tenths and greyed", Grey(100), with(plain, [](TFaceShade& s) { s.enabled = false; }),
         Grey(182)},
        {"plain hot: a ninth lighter", Grey(90), with(plain, [](TFaceShade& s) { s.plainHot = true; }), Grey(100)},
        {"plain hot and pressed: darker", Grey(90),
         with(plain, [](TFaceShade& s) { s.plainHot = s.pressed = true; }), Grey(8)},
        {"grey background: white blends to the bars' colour", Grey(255),
         with(plain, [](TFaceShade& s) { s.background = 0xC0C0C0; }), Grey(239)},
        {"grey background: black stays black", Grey(0),
         with(plain, [](TFaceShade& s) { s.background = 0xC0C0C0; }), Grey(0)},
        {"dark look: light grey blended and lifted", Grey(200),
         with(plain, [](TFaceShade& s) { s.background = 0x303030; s.dark = true; }), Grey(171)},
        {"dark look: black turns white", Grey(0),
         with(plain, [](TFaceShade& s) { s.background = 0x303030; s.dark = true; }), Grey(255)},
        {"dark look, selected document: half the lift", Grey(200),
         with(plain, [](TFaceShade& s) { s.background = 0x303030; s.dark = s.halfDarkLift = true; }), Grey(137)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Shaded(c.in, c.shade), c.out);
    }
}

// Mixed tints every other diagonal pair; a selected document's button tints a line one pixel inside its edge and a
// dashed band within the border, and inside the border follows its down state.
TEST(ShadeFaceTest, TheTintFollowsTheDownStateAndTheSelectionBorder) {
    struct TCase {
        const char* name;
        uint8_t down;
        int32_t border;
        int32_t x, y;
        bool tinted;
    };
    const TCase cases[] = {
        {"up", 0, 0, 5, 5, false},
        {"down", 1, 0, 5, 5, true},
        {"mixed, (x + y) mod 4 = 0", 2, 0, 2, 2, true},
        {"mixed, (x + y) mod 4 = 1", 2, 0, 3, 2, true},
        {"mixed, (x + y) mod 4 = 2", 2, 0, 1, 1, false},
        {"mixed, (x + y) mod 4 = 3", 2, 0, 2, 1, false},
        {"border: the line inside the left edge", 0, 6, 1, 15, true},
        {"border: the line inside the bottom edge", 0, 6, 15, 28, true},
        {"border: a dash", 0, 6, 3, 15, true},
        {"border: a gap", 0, 6, 0, 15, false},
        {"border: a gap at the right", 0, 6, 26, 19, false},
        {"border: the outer edge in a gap", 0, 6, 29, 16, false},
        {"inside the border an up button", 0, 6, 15, 15, false},
        {"inside the border a down button", 1, 6, 15, 15, true},
        {"the border of a down button keeps its gaps", 1, 6, 0, 15, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TFaceShade s;
        s.width = s.height = 30;
        s.downState = c.down;
        s.selectionBorder = c.border;
        EXPECT_EQ(FaceTinted(s, c.x, c.y), c.tinted);
    }
    // The whole face: the tinted pixels and only they turn from white to the tint.
    TFaceShade s;
    s.width = s.height = 30;
    s.selectionBorder = 6;
    std::vector<uint32_t> face(900, Grey(255));
    ShadeFace(face.data(), s);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(face[static_cast<size_t>(y * 30 + x)], FaceTinted(s, x, y) ? Pixel(200, 223, 247) : Grey(255))
                << x << "," << y;
}

// A whole face shaded at once gives every pixel what it gets shaded alone, whatever the pixels before it were: runs
// of one colour, a colour again after another, tinted and untinted pixels of one colour side by side, under each
// kind of shading.
TEST(ShadeFaceTest, AFaceShadedWholeIsEachPixelShadedAlone) {
    TFaceShade kinds[5];
    kinds[1].enabled = false;
    kinds[2].downState = 2;
    kinds[3].plainHot = true;
    kinds[3].background = Pixel(40, 40, 48);
    kinds[3].dark = true;
    kinds[4].selectionBorder = 3;
    kinds[4].iconBrightness = 1;
    kinds[4].background = Pixel(230, 200, 180);
    const uint32_t colours[] = {Grey(255), Grey(255), Grey(0), Pixel(200, 30, 40), Grey(255), Pixel(200, 30, 40),
                                Pixel(200, 30, 41), Grey(0), Grey(0), Grey(128)};
    for (size_t kind = 0; kind < std::size(kinds); ++kind) {
        SCOPED_TRACE(kind);
        TFaceShade s = kinds[kind];
        s.width = 8;
        s.height = 8;
        std::vector<uint32_t> face(64);
        for (size_t i = 0; i < face.size(); ++i) face[i] = colours[(i * 7 / 3) % std::size(colours)];
        const std::vector<uint32_t> before = face;
        ShadeFace(face.data(), s);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // Alone: the same place in a face of its own, every other pixel of it a colour never used above.
                std::vector<uint32_t> alone(64, Pixel(1, 2, 3));
                alone[static_cast<size_t>(y * 8 + x)] = before[static_cast<size_t>(y * 8 + x)];
                ShadeFace(alone.data(), s);
                ASSERT_EQ(face[static_cast<size_t>(y * 8 + x)], alone[static_cast<size_t>(y * 8 + x)]) << x << "," << y;
            }
    }
}

}  // namespace
