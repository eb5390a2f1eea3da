// Where the typing pop-ups go on the screen: under the caret's line, or above it when the work area ends too
// soon, with the list's height limited to two fifths of the screen.
#pragma once
#include <cstdint>

#include "foundation/program/WinAdditions.h"
#include "graphics/GraphicsTypes.h"

struct TPopupScreen {
    TRect workArea;          // of the monitor that holds the main window, screen coordinates
    TPoint32 origin;         // the screen-sized tile that holds the main window's centre
    int32_t width = 0, height = 0;  // of the primary screen
};

// The caret's bottom-left on the screen and its height.
struct TPopupAnchor {
    int32_t x = 0, y = 0, caretHeight = 0;
};

// The list's height for count entries of itemHeight: at most two fifths of the screen, plus the frame.
int32_t PopupListHeight(const TPopupScreen& screen, int32_t itemHeight, int32_t count);
// The work area ends before a pop-up of that height fits under the caret's line.
bool PopupGoesAbove(const TPopupScreen& screen, const TPopupAnchor& anchor, int32_t formHeight);
int32_t PopupTop(const TPopupScreen& screen, const TPopupAnchor& anchor, int32_t formHeight);
// The word-completion pop-up's left: its text under the word's start (typedWidth pixels left of the caret), moved
// only further left while shown on the same line (shown, sameTop, currentLeft), never past the screen's right.
int32_t CompletionPopupLeft(const TPopupScreen& screen, const TPopupAnchor& anchor, int32_t typedWidth,
                            int32_t formWidth, bool shown, bool sameTop, int32_t currentLeft);
// The clip-name pop-up's left: at the caret when it opens, kept while shown; never past the work area's right.
int32_t ClipPopupLeft(const TPopupScreen& screen, const TPopupAnchor& anchor, int32_t formWidth, bool shown,
                      int32_t currentLeft);
// The screen the pop-ups go on now: the main window's monitor and tile, the primary screen's size.
TPopupScreen CurrentPopupScreen();
