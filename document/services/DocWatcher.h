// What documents and the commands on them tell whoever shows or follows them: the document window, the painter,
// the main window and its bars, the panels, the writing tools.
//
// Telling is not asking: every notice has an empty body, nobody listening is not a fault, and several may listen
// (in the order they registered with TWatchers<TDocWatcher>). Questions that need an answer go to the seam
// tables instead.
#pragma once
#include <cstdint>

#include "foundation/Watchers.h"

class TDoc;

// What changed for the rulers.
enum TRulerChange : uint8_t {
    rcRebuild,             // the caret moved to other paragraph formatting: markers and scales anew
    rcRepaint,             // painted again as they are
    rcScrolledVertically,  // both follow a vertical scroll
    rcScrolledHorizontally,  // the horizontal ruler follows a horizontal scroll
    rcMarkersChanged,      // the paragraph formatting they show changed: cached markers dropped, painted again
};

// What a command that ended keeps of the typing-time state: what it does not keep is dropped.
struct TCommandEnd {
    bool keepsPendingWord = false;         // word completion's pending word
    bool keepsTypingWords = false;         // the word state of word completion and autocorrection
    bool keepsCompareFormatting = false;   // the compare-formatting command's state
};

class TDocWatcher {
public:
    virtual ~TDocWatcher() = default;

    // ---- a document
    // Its modified flag changed (the Save command's state, the caption).
    virtual void ModifiedChanged(TDoc& /*doc*/) {}
    virtual void SelectionChanged(TDoc& /*doc*/) {}
    virtual void RulersStale(TDoc& /*doc*/, TRulerChange /*change*/) {}
    // The document is going: whatever holds it lets go (its window goes too when freeWindow).
    virtual void Closing(TDoc& /*doc*/, bool /*freeWindow*/) {}
    // Its sections, or its styles and lists, changed (the panels that show them refresh).
    virtual void SectionsChanged(TDoc& /*doc*/) {}
    virtual void StylesChanged(TDoc& /*doc*/) {}

    // ---- the commands on a document
    // A command starts (the dispatcher forgets its last-edited document unless a drag and drop runs).
    virtual void CommandStarts(TDoc& /*doc*/) {}
    // Its end-of-command processing begins, before the repaint (the find panel drops its match highlight).
    virtual void CommandEnding(TDoc& /*doc*/) {}
    // It ended; what it does not keep of the typing-time state goes.
    virtual void CommandEnded(TDoc& /*doc*/, const TCommandEnd& /*end*/) {}

    // ---- the program
    // The interface shows stale states: refreshed at the next idle time, or at once (now).
    virtual void InterfaceStale(bool /*now*/) {}
    // The status bar's texts are stale.
    virtual void StatusChanged() {}
    // The colour scheme changed: every window is laid out again and the pictures drawn in its colours redrawn.
    virtual void ColorsChanged() {}
    // The fonts were read again: every open document is laid out again, the symbols window refills its list.
    virtual void FontsReloaded() {}
    // The list of open documents or their captions changed (the window menu, the document bar).
    virtual void DocListChanged() {}
    // A file was saved into the clip library's folder.
    virtual void ClipLibraryChanged() {}
};
