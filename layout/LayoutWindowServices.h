// The document window's answers to the layout engine and to the commands on a document. The window installs
// them at its start-up (InstallDocWindow); until then a document has no window: no client area, no focus, no
// caret to show, and nothing is painted into a window.
#pragma once
#include <cstdint>

#include "foundation/Seam.h"
#include "graphics/GraphicsTypes.h"

class TDoc;
struct HDC__;
struct HWND__;

// What a paint of the window needs of it once it draws.
struct TWindowPaint {
    void* window = nullptr;  // the HWND painted into
    bool focused = false;
    bool caretTaken = false;  // the paint took a shown caret away: it is asked for again after
};

struct TLayoutWindowServices {
    // ---- the window
    void* (*windowHandle)(TDoc& doc) = nullptr;  // HWND of the document's view
    bool (*hasFocus)(TDoc& doc) = nullptr;
    // False without a window; fresh asks for the client size read from the window now.
    bool (*clientSize)(TDoc& doc, bool fresh, int32_t& width, int32_t& height) = nullptr;
    // The document area in the window's client coordinates (inside the rulers); false without a window.
    // Fallback: the client size from the window's corner (WindowDocumentArea).
    bool (*clientArea)(TDoc& doc, TRect& area) = nullptr;
    void (*relayoutWindow)(TDoc& doc) = nullptr;
    void (*layoutClientArea)(TDoc& doc) = nullptr;
    void (*updateScrollBars)(TDoc& doc) = nullptr;  // page sizes and positions
    // The normal-view margin setting (pixels before scaling). Fallback: 0.
    int32_t (*normalViewMargin)(TDoc& doc) = nullptr;

    // ---- painting: the paint asks for the document area (clientArea), then once when it draws
    // A paint draws: the window's drawn text caret and feedback (drag rectangles, ruler line, hint) go, and it
    // tells its handle and focus. False without a window.
    bool (*beginPaint)(TDoc& doc, TWindowPaint& paint) = nullptr;
    // The paint showed the caret's new place: the window shows its caret again when it next may.
    void (*markCaretPending)(TDoc& doc) = nullptr;

    // ---- the caret and the window's states
    // The window hides its text caret (when shown) and gives up the system caret's shape.
    void (*hideCaret)(TDoc& doc) = nullptr;
    // After hideCaret: the window makes its system caret for the caret bitmap as it now is (anew unless the caret
    // it made has that shape and is still the thread's) and keeps its shape on record; the caret stays hidden until
    // the window shows it. Fallback: the caret is destroyed and made anew of the caret's size.
    void (*makeCaret)(TDoc& doc) = nullptr;
    void (*rebuildCaret)(TDoc& doc) = nullptr;
    // The window may show its caret (TDocForm.CaretMayShow). Fallback: false.
    bool (*caretMayShow)(TDoc& doc) = nullptr;
    // The window's selecting state (a mouse selection in progress).
    bool (*isSelecting)(TDoc& doc) = nullptr;
    // The scroll position and the line-end rules follow the window's column selection. Fallback: 0.
    int32_t (*columnSelectionHint)(TDoc& doc) = nullptr;
    // The input locale the window remembered for the document. Fallback: 0, none.
    uint32_t (*rememberedInputLocale)(TDoc& doc) = nullptr;

    // ---- what the window shows
    // The paragraph that shows its outline button; -1 for none. Fallback: -1.
    int32_t (*outlineButtonPar)(TDoc& doc) = nullptr;
    // The document is in its list-label selection mode (a list label selected as such). Fallback: never.
    bool (*listLabelSelection)(TDoc& doc) = nullptr;
    // A split view's inactive pane: its rectangle in the window's client coordinates, with the window laid out
    // for it, and its rulers (caches cleared first) and visible scroll bars painted into a pane bitmap's context.
    bool (*inactivePaneRect)(TDoc& doc, TRect& rect) = nullptr;
    void (*paintPaneChrome)(TDoc& doc, HDC__* dc) = nullptr;
};

// The document area in the window's client coordinates with the fallback: the window's answer, else its client
// size from its corner; empty without a window.
TRect WindowDocumentArea(TDoc& doc);

// The window's client size through clientSize, not read afresh; 0 by 0 without a window.
void ClientSize(TDoc& doc, int32_t& width, int32_t& height);
// The document's window (windowHandle); nil without one.
HWND__* WindowOf(TDoc& doc);
