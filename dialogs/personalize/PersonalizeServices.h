// What the personalisation wizard asks of the program above it: running commands, the current toolbar layout's
// look, copies of both layouts, and applying what changed. Each entry is null until installed; the fallback is
// named beside it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Seam.h"

class TDoc;

// The three choices of the current toolbar layout the wizard offers.
struct TPersonalLayout {
    uint8_t buttonSize = 0;  // 0 small, 1 normal, 2 large
    bool compactSpacing = true;
    uint32_t backgroundColor = 0xFFFFFF;
};

// A colour scheme the user saved: its name and its colours in the scheme's text form.
struct TNamedColorScheme {
    std::string name;
    std::string definition;
};

struct TPersonalizeServices {
    // Runs a command through the command manager; fallback: nothing runs.
    void (*execute)(int32_t id) = nullptr;
    // The current layout's choices; fallback: the defaults above.
    void (*readLayout)(TPersonalLayout& layout) = nullptr;
    // Stores them, marks the layout customised and rebuilds the bars; fallback: nothing changes.
    void (*writeLayout)(const TPersonalLayout& layout) = nullptr;
    // Copies both toolbar layouts, and puts the copies back; fallback: nothing is kept.
    void (*keepLayouts)() = nullptr;
    void (*restoreLayouts)() = nullptr;
    // The options record changed: it takes effect and the bars are rebuilt; fallback: nothing.
    void (*applyOptions)() = nullptr;
    // An interface refresh at the next idle time; fallback: nothing.
    void (*requestRefresh)() = nullptr;
    // A help topic; fallback: nothing.
    void (*showHelp)(int32_t topic) = nullptr;
    // Whether typing sounds (the keystroke event has a sound); fallback: no.
    bool (*typingSounds)() = nullptr;
    // On: the basic sound scheme with no event disabled; off: no scheme; the scheme is loaded again either way;
    // fallback: nothing changes.
    void (*setTypingSounds)(bool on) = nullptr;
    // Copies the sound settings, and puts the copy back with its scheme loaded again; fallback: nothing is kept.
    void (*keepSounds)() = nullptr;
    void (*restoreSounds)() = nullptr;
    // The user's saved colour schemes, in their order; fallback: none.
    void (*userColorSchemes)(std::vector<TNamedColorScheme>& schemes) = nullptr;
    // The open documents, and a new blank one made the active one (nil when none could be made); fallback: no
    // document is open and none is made.
    int (*documentCount)() = nullptr;
    TDoc* (*newDocument)() = nullptr;
    // Closes the document without a question, unless it has gone already; fallback: nothing.
    void (*closeDocument)(TDoc* doc) = nullptr;
    // The document's window types the character as it types a key, sound and all; fallback: nothing.
    void (*typeCharacter)(TDoc* doc, char ch) = nullptr;
    // Every operation of the document's undo list is undone; fallback: nothing.
    void (*undoAll)(TDoc* doc) = nullptr;
    // The parts of the main window the blink flags name (document bar, Control Boards, every document window's
    // rulers) paint again; fallback: they show the flags at their next painting.
    void (*repaintBlinking)(uint8_t parts) = nullptr;
    // The document window's caret drawn (or taken off) while the wizard has the keyboard, so that the typing shows
    // where it goes; fallback: the window shows no caret meanwhile.
    void (*inactiveCaret)(TDoc* doc, bool shown) = nullptr;
    // The main window shows in full-screen mode; fallback: no.
    bool (*fullScreen)() = nullptr;
    // No automatic backup runs while held (the wizard's documents change under it); fallback: nothing is held.
    void (*holdBackups)(bool held) = nullptr;
    // The program is closing because the drive it runs from is going: no question, nothing put back; fallback: no.
    bool (*closingForDriveRemoval)() = nullptr;
};
