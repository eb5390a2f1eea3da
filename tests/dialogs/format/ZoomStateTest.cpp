// The zoom dialogs' rules: the buttons each view allows, what each choice makes of the zoom, and the
// default zoom's off, percentage and fit-mode values.
#include <gtest/gtest.h>

#include "dialogs/format/ZoomState.h"
#include "document/Doc.h"

TEST(ZoomState, EachViewAllowsItsFitModes) {
    // Buttons: 200 %, 100 %, 75 %, page width, text width, whole pages, two pages.
    struct Case {
        uint8_t view;
        bool enabled[kZoomButtonCount];
    } const cases[] = {
        {vmPageLayout, {true, true, true, true, true, true, true}},
        {vmNormal, {true, true, true, false, true, false, false}},
        {vmWeb, {true, true, true, false, false, false, false}},
    };
    for (const Case& c : cases)
        for (int b = 0; b < kZoomButtonCount; ++b)
            EXPECT_EQ(ZoomButtonEnabled(b, c.view), c.enabled[b]) << int(c.view) << " button " << b;
}

TEST(ZoomState, AChoiceStartsFromTheCurrentPercentage) {
    const TZoomChoice fitted{130, fmPageWidth};
    EXPECT_EQ(ZoomAfterChoice(fitted, 0), (TZoomChoice{200, fmNone}));
    EXPECT_EQ(ZoomAfterChoice(fitted, 6), (TZoomChoice{130, fmTwoPages}));
    EXPECT_EQ(ZoomAfterChoice(fitted, -1, 150), (TZoomChoice{150, fmNone}));
    EXPECT_TRUE(ZoomButtonChecked(3, fitted));
    EXPECT_FALSE(ZoomButtonChecked(1, TZoomChoice{100, fmTextWidth}));  // a fit mode checks no percentage
    EXPECT_TRUE(ZoomButtonChecked(1, TZoomChoice{100, fmNone}));
    EXPECT_FALSE(ZoomButtonChecked(2, TZoomChoice{76, fmNone}));
}

TEST(ZoomState, DefaultZoomSwitchesBetweenOffAndAHundred) {
    TDefZoomState s;
    EXPECT_FALSE(s.On());
    EXPECT_EQ(s.EditShown(), std::nullopt);
    s.SetOn(true);
    EXPECT_EQ(s.value, 100);
    EXPECT_TRUE(s.ButtonChecked(1));
    s.Choose(5);  // whole pages
    EXPECT_EQ(s.value, -3);
    EXPECT_EQ(s.EditShown(), std::nullopt);
    EXPECT_TRUE(s.ButtonChecked(5));
    s.Type(250);
    EXPECT_EQ(s.EditShown(), 250);
    s.SetOn(false);
    EXPECT_EQ(s.value, 0);
}
