// What the hot-key manager asks of the windows above it: the main window, the document window and the
// dispatcher's fast navigation. The shell installs it; each null entry has the fallback its comment names.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/Seam.h"

class TDoc;

struct THotKeyServices {
    // The main window's handle, owner of the system-wide hot keys. Fallback: the thread (null window).
    void* (*mainWindow)() = nullptr;
    // The main window is in full-screen mode (Esc leaves it). Fallback: false.
    bool (*fullScreen)() = nullptr;
    // The main window's mouse tool (2 Format Brush, 4 Highlight, 5 Font Color). Fallback: 0.
    int (*mouseMode)() = nullptr;
    // The dispatcher goes to fast-navigation slot 0..9; false when the slot is empty. Fallback: the slots of
    // DocSetServices.h.
    bool (*goToFastNavSlot)(int index) = nullptr;
    // The document's window can take keys. Fallback: every open document's can.
    bool (*docWindowUsable)(TDoc* doc) = nullptr;
    // The active document window inserts the character an Alt entry typed ("128", "X20AC"). Fallback: none.
    void (*insertCharByCode)(const std::string& text) = nullptr;
    // The command bars end their buttons' hot state and repaint their controls. Fallback: nothing.
    void (*clearBandHotState)() = nullptr;
    void (*repaintCommandControls)() = nullptr;
};
