// The main window's screen arithmetic: the tile of the current screen that holds it, and its maximised
// rectangle in full screen.
#pragma once
#include <cstdint>

#include "foundation/program/WinAdditions.h"
#include "graphics/GraphicsTypes.h"

// The origin of the screen-sized tile that holds the window's centre (divisions round towards minus infinity).
TPoint32 ScreenOriginFor(const TRect& window, int32_t screenWidth, int32_t screenHeight);

struct TFullScreenInput {
    TRect workArea;  // of the window's monitor, moved by the screen origin
    TPoint32 origin;
    int32_t screenWidth = 0, screenHeight = 0;
    int32_t cxFrame = 0, cyFrame = 0, cyMenu = 0;
    bool keepTaskbar = false;  // "FS_GUI" 0x80
    bool keepMenu = false;     // "FS_GUI" 0x1
    bool autoHideTaskbar = false;
    uint32_t autoHideEdge = 0;  // ABE_LEFT 0, ABE_TOP 1, ABE_RIGHT 2, ABE_BOTTOM 3
};
struct TMaxRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
};
// The top-left corner of a form centred horizontally over the main window, its bottom edge rows row heights
// above the main window's bottom edge.
TPoint32 FormAtBottom(const TRect& mainWindow, int32_t formWidth, int32_t formHeight, int rows, int32_t rowHeight);

// What the area of maximised document windows is computed from.
struct TDocAreaInput {
    bool maximised = false;
    int32_t clientWidth = 0, clientHeight = 0;
    int32_t maximisedWidth = 0, maximisedHeight = 0;  // SM_CXMAXIMIZED, SM_CYMAXIMIZED
    int32_t cxFrame = 0, cyFrame = 0, cyCaption = 0, cyMenu = 0;
    bool fullScreen = false;
    bool keepMenu = false, keepTaskbar = false;  // "FS_GUI" 0x1 and 0x80
    int32_t screenWidth = 0, screenHeight = 0, workWidth = 0, workHeight = 0;
    int32_t statusBarHeight = 0;  // 0 when it does not show
};
// The area that maximised document windows may take: the client (or the maximised size less frames, caption
// and menu), moved and grown in full screen, less the bars that show.
TRect DocAreaRect(const TDocAreaInput& in);

// The maximised position and size in full screen: the work area with the task bar kept, else the screen
// with the frames (and the menu bar) pushed outside it; an auto-hiding task bar keeps a 1-pixel strip.
TMaxRect FullScreenMaxRect(const TFullScreenInput& in);
