// The interface refresh: which command bars of the band show for the current document, and the refresh's
// request and guard. The bars' contents and windows belong to the command bars; this decides the mask.
#pragma once
#include <cstdint>

class TDoc;

// Bars 10 to 29 come and go with the state of the selection.
constexpr uint32_t kContextualBarsMask = 0x3FFFFC00;
constexpr int kClassicToolbar = 7;
constexpr int kProjectBar = 14;
constexpr int kDocumentBarInBand = 31;

// A snapshot of what the contextual bars depend on, taken once per refresh.
struct TBarContext {
    bool backOrForwardEnabled = false;  // command 4546 or 4547
    bool hyperlinks = false;
    bool tablesOfContents = false;
    bool indexes = false;
    bool projectOpen = false;
    bool headerFooterEditing = false;
    bool bulletList = false;  // the caret's paragraph is in a list whose level is a bullet
    bool numberedList = false;
    bool sideBySide = false;
    bool inOneTable = false;
    bool pictures = false;
    bool horizontalLines = false;
    bool footnotes = false;  // footnote references are selected
    bool endnotes = false;
    bool sectionBreakTypeEnabled = false;  // command 15640
    bool spotlight = false;
    bool split = false;
    bool dropCaps = false;
    bool printPreview = false;
};

// The contextual bars' bits for the snapshot.
uint32_t ContextualBars(const TBarContext& context);

// The snapshot of a document (nil: none): its selection's fields, the caret's list, notes, shapes and views.
TBarContext BarContextOf(TDoc* doc, bool projectOpen);

// What the band's mask is computed from (the user's toolbar settings included).
struct TBandMaskInput {
    bool classicStyle = false;  // "ToolbarStyle" 1
    bool customizing = false;   // the toolbar customisation dialog is open
    bool showAllWhileCustomizing = false;
    bool docBarOn = false;
    bool docBarInBand = false;    // "DocBarAlign" 0
    bool hideLoneDocBar = false;  // "View" "Flags" 0x100
    int documentCount = 0;
    bool hasCurrentDocument = false;
    uint32_t hiddenBars = 0;  // the bars the user hid
    TBarContext context;
};
uint32_t BandMask(const TBandMaskInput& input);

// A refresh is skipped while one runs (it never nests).
bool InUpdateUI();
// Held around the refresh; restores the flag on every exit.
class TUpdateUIScope {
public:
    TUpdateUIScope();
    ~TUpdateUIScope();
    TUpdateUIScope(const TUpdateUIScope&) = delete;
    TUpdateUIScope& operator=(const TUpdateUIScope&) = delete;
};
// The active document is inside its central edit operation: a refresh must wait.
bool DocumentInsideEdit(const TDoc* doc);
