// Where the typing pop-ups go: under the caret's line or above it near the work area's bottom, a list no taller
// than two fifths of the screen, a left edge that only moves further left while shown on the same line.
#include <gtest/gtest.h>

#include "docwindow/TypingPopupPlace.h"

namespace {

TPopupScreen Screen() {
    TPopupScreen s;
    s.workArea = {0, 0, 1280, 1000};
    s.width = 1280;
    s.height = 1024;
    return s;
}

}  // namespace

TEST(TypingPopupPlace, BelowTheLineUnlessTheWorkAreaEndsFirst) {
    struct TCase {
        int32_t caretBottom, formHeight;
        bool above;
        int32_t top;
    };
    const TCase cases[] = {
        {500, 200, false, 500},
        {800, 200, false, 800},   // ends exactly at the work area's bottom
        {801, 200, true, 801 - 20 - 200},  // one pixel more: above the caret's line
        {990, 60, true, 990 - 20 - 60},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.caretBottom);
        const TPopupAnchor anchor{100, c.caretBottom, 20};
        EXPECT_EQ(PopupGoesAbove(Screen(), anchor, c.formHeight), c.above);
        EXPECT_EQ(PopupTop(Screen(), anchor, c.formHeight), c.top);
    }
}

TEST(TypingPopupPlace, ListHeightIsLimitedToTwoFifthsOfTheScreen) {
    // 2 * 1024 / 5 = 409 pixels: 25 rows of 16.
    EXPECT_EQ(PopupListHeight(Screen(), 16, 3), 3 * 16 + 4);
    EXPECT_EQ(PopupListHeight(Screen(), 16, 25), 25 * 16 + 4);
    EXPECT_EQ(PopupListHeight(Screen(), 16, 500), 25 * 16 + 4);
    EXPECT_EQ(PopupListHeight(Screen(), 40, 500), 10 * 40 + 4);
}

TEST(TypingPopupPlace, ACompletionPopupMovesOnlyFurtherLeftOnItsLine) {
    const TPopupScreen s = Screen();
    const TPopupAnchor caret{300, 400, 20};
    // First showing: the text (5 pixels in) under the word's start, 40 pixels left of the caret.
    EXPECT_EQ(CompletionPopupLeft(s, caret, 40, 100, false, false, 0), 255);
    // Shown on the same line, the word grew: the pop-up stays.
    const TPopupAnchor further{330, 400, 20};
    EXPECT_EQ(CompletionPopupLeft(s, further, 45, 120, true, true, 255), 255);
    // A wider typed part would put it further left: it moves.
    EXPECT_EQ(CompletionPopupLeft(s, further, 90, 120, true, true, 255), 235);
    // A new line: placed afresh, to the right again.
    EXPECT_EQ(CompletionPopupLeft(s, further, 10, 120, true, false, 255), 315);
    // Never past the screen's right edge.
    const TPopupAnchor edge{1270, 400, 20};
    EXPECT_EQ(CompletionPopupLeft(s, edge, 0, 200, false, false, 0), 1280 - 200);
}

TEST(TypingPopupPlace, AClipPopupKeepsItsLeftWhileShown) {
    const TPopupScreen s = Screen();
    EXPECT_EQ(ClipPopupLeft(s, {300, 400, 20}, 200, false, 0), 300);
    EXPECT_EQ(ClipPopupLeft(s, {350, 400, 20}, 200, true, 300), 300);
    EXPECT_EQ(ClipPopupLeft(s, {1200, 400, 20}, 200, false, 0), 1280 - 200);
}
