// The view features of a document window (split view, highlight mode, selected-text instances, the find
// panel's match highlight and the collapsed outline): what they ask of the windows, the command system and
// the writing tools, and their installation into the services the rest of the engine calls.
#pragma once
#include <cstdint>

#include "foundation/Seam.h"
#include "graphics/GraphicsTypes.h"

class TDoc;
class TDocView;
struct HDC__;

// Option bits of the display flags word (TViewServices::displayFlags) these features read.
enum : uint32_t {
    dfSpecialSymbols = 0x40,
    dfSplitVertically = 0x1000,     // "Split &Vertically"
    dfDimInactivePane = 0x2000,     // "&Dim Inactive Pane"
    dfFollowIntoNextPane = 0x4000,  // "&Follow Hyperlinks into Next Pane"
};

// Until installed: the system's tick count, no commands (leaving print preview falls back on
// TDoc::SetPrintPreview), no busy flag, the inactive pane takes the whole document area and gets no rulers or
// scroll bars, no next selected item, no spell checking, no word
// frequencies, and no find panel (its highlight is never shown).
struct TViewFeatureServices {
    // TCommandManager.ExecuteCommand against the document.
    void (*executeCommand)(TDoc& doc, int command) = nullptr;
    void (*setBusy)(bool busy) = nullptr;  // the main window's busy flag
    // TDoc.ShowNextSelectedItem: the highlight mode's next item comes into view.
    void (*showNextSelectedItem)(TDoc& doc) = nullptr;
    // The last word-frequency result (TDoc.CollectWordFrequencies) is not reused.
    void (*dropWordFrequencies)(TDoc& doc) = nullptr;
    // The find panel: the Control Board shows its page, it is visible with match highlighting on, the document
    // is among those it searched (TFindPanel.GetScopeDocs), and its restart tick.
    bool (*findPageShown)() = nullptr;
    bool (*findPanelHighlights)() = nullptr;
    bool (*isFindScopeDoc)(TDoc& doc) = nullptr;
    void (*setFindRestartTick)(uint32_t tick) = nullptr;
};

uint32_t ViewFeatureTick();

// Frees what the features own in a document's view (TDocView's destructor).
void ReleaseViewFeatures(TDocView& view);

// Installs the features' answers into the document's view services and the view services (engine start-up).
void InstallViewFeatures();
