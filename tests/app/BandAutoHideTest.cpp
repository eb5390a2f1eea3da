// When the toolbars auto-hide, and where the pointer must be for the auto-hiding band to come out and to stay: the
// exact edges of the strip along the docked side and of the margin around the shown band.
#include <gtest/gtest.h>

#include "app/BandAutoHide.h"

namespace {

TEST(BandAutoHideTest, TheOptionFullScreenAndCustomisingDecideWhetherTheToolbarsAutoHide) {
    struct TCase {
        uint8_t toolbars;
        bool fullScreen;
        uint8_t fsGui;
        bool customizing;
        bool autoHide, wanted;
    };
    const TCase cases[] = {
        {2, false, 0, false, true, true},    // set to auto-hide
        {1, false, 0, false, false, true},   // shown
        {0, false, 0, false, false, false},  // hidden
        {1, true, 0, false, true, true},     // full screen that does not keep them
        {1, true, 0x2, false, false, true},  // full screen that keeps them
        {0, true, 0, false, false, false},   // hidden stays hidden in full screen
        {2, false, 0, true, false, true},    // customising docks them
        {0, false, 0, true, false, true},    // and shows even hidden ones
    };
    for (const TCase& c : cases) {
        const TAutoHideInput in{c.toolbars, c.fullScreen, c.fsGui, c.customizing};
        EXPECT_EQ(ToolbarsAutoHide(in), c.autoHide) << int(c.toolbars) << " " << c.fullScreen << " " << int(c.fsGui);
        EXPECT_EQ(ToolbarsWanted(in), c.wanted) << int(c.toolbars) << " " << c.fullScreen << " " << int(c.fsGui);
    }
}

TBandHideInput Window(TBandSide side, int32_t x, int32_t y, bool shown) {
    TBandHideInput in;
    in.side = side;
    in.cursor = {x, y};
    in.clientWidth = 1000;
    in.clientHeight = 700;
    in.frameWidth = 4;
    in.screenWidth = 1280;
    in.screenHeight = 1024;
    in.bandShown = shown;
    in.bandBounds = side == bsTop ? TRect{0, 0, 1000, 60} : side == bsLeft ? TRect{0, 0, 120, 680} : TRect{880, 0, 1000, 680};
    return in;
}

TEST(BandAutoHideTest, ThePointerBringsTheBandOutWithin3PixelsOfItsEdgeAndKeepsItWithin10PixelsOfIt) {
    struct TCase {
        const char* name;
        TBandHideInput in;
        bool hide;
    };
    const TCase cases[] = {
        {"top, third row", Window(bsTop, 500, 2, false), false},
        {"top, fourth row", Window(bsTop, 500, 3, false), true},
        {"top, over the menu bar", Window(bsTop, 500, -30, false), false},
        {"top, beside the window", Window(bsTop, 1010, 0, false), true},
        {"top, 9 below the shown band", Window(bsTop, 500, 69, true), false},
        {"top, 10 below the shown band", Window(bsTop, 500, 70, true), true},
        {"left, within frame and 3", Window(bsLeft, 6, 300, false), false},
        {"left, past frame and 3", Window(bsLeft, 7, 300, false), true},
        {"left, 9 right of the shown band", Window(bsLeft, 129, 300, true), false},
        {"left, 10 right of the shown band", Window(bsLeft, 130, 300, true), true},
        {"right, within frame and 3", Window(bsRight, 993, 300, false), false},
        {"right, past frame and 3", Window(bsRight, 992, 300, false), true},
        {"right, 10 left of the shown band", Window(bsRight, 870, 300, true), false},
        {"right, 11 left of the shown band", Window(bsRight, 869, 300, true), true},
    };
    for (const TCase& c : cases) EXPECT_EQ(BandShouldHide(c.in), c.hide) << c.name;
}

TEST(BandAutoHideTest, WhatHoldsTheBandOrSendsItAwayWhereverThePointerIs) {
    const TBandHideInput atEdge = Window(bsTop, 500, 0, true);
    const TBandHideInput away = Window(bsTop, 500, 400, true);
    struct TCase {
        const char* name;
        TBandHideInput in;
        bool hide;
    };
    TCase cases[] = {
        {"customising, pointer away", away, false},    {"forced visible, pointer away", away, false},
        {"a menu or pop-up holds it", away, false},    {"starting up, at the edge", atEdge, true},
        {"program inactive, at the edge", atEdge, true}, {"main window disabled, at the edge", atEdge, true},
        {"document busy, at the edge", atEdge, true},
    };
    cases[0].in.customizing = true;
    cases[1].in.forcedVisible = true;
    cases[2].in.mayHide = false;
    cases[3].in.startingUp = true;
    cases[4].in.appActive = false;
    cases[5].in.mainEnabled = false;
    cases[6].in.documentBusy = true;
    for (const TCase& c : cases) EXPECT_EQ(BandShouldHide(c.in), c.hide) << c.name;
    // Held by a menu only while it shows: a hidden band does not come out for one.
    TBandHideInput hidden = Window(bsTop, 500, 400, false);
    hidden.mayHide = false;
    EXPECT_TRUE(BandShouldHide(hidden));
}

TEST(BandAutoHideTest, OnlyATopBandInFullScreenThatKeepsNothingKeepsItsBarsClearOfTheFrame) {
    EXPECT_EQ(BandInset(bsTop, true, 0, 4), 4);
    EXPECT_EQ(BandInset(bsTop, true, 0x80, 4), 0);
    EXPECT_EQ(BandInset(bsTop, false, 0, 4), 0);
    EXPECT_EQ(BandInset(bsLeft, true, 0, 4), 0);
}

}  // namespace
