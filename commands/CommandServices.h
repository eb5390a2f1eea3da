// What the command system asks of the shell above it: the typing pop-ups, the state of the main window and its
// panels (the active document comes from the document services). The shell installs it at start-up.
#pragma once
#include <cstdint>

#include "foundation/Seam.h"

class TDoc;
struct TCommandContext;

struct TCommandServices {
    // Hides the clip-name and word-completion pop-ups. Fallback: nothing to hide.
    void (*closeTypingPopups)() = nullptr;
    // Fills the window-level part of a state context (mouse tool, full screen, documents, panels, options).
    // Fallback: the defaults of TCommandContext.
    void (*fillContext)(TCommandContext& context) = nullptr;
    // Reads the clipboard for the paste state: pastable content and the "Table Selection Type" byte (255 none),
    // trying to open it for up to waitMs. False when the clipboard could not be opened. Fallback: nothing pastable.
    bool (*readClipboard)(bool& pasteAvailable, uint8_t& tableKind, uint32_t waitMs) = nullptr;
    // The clipboard's sequence number, which moves with every change. Fallback: 0.
    uint32_t (*clipboardSequence)() = nullptr;
    // Asks for an interface refresh at the next idle time. Fallback: nothing.
    void (*requestUIUpdate)() = nullptr;
    // Refreshes menus, bars and panels now. Fallback: nothing.
    void (*updateUI)() = nullptr;
    // The program runs from a removable drive. Fallback: false.
    bool (*runsPortable)() = nullptr;
    // A browse object was chosen: the floating toolbar that offered it goes. Fallback: nothing shows one.
    void (*browseObjectChosen)() = nullptr;
};
