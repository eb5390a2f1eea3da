// Headers and footers edited in place: entering and leaving the mode (creating the first section's missing
// header and footer stories), keeping the edited one laid out with its fields current, bringing it into view,
// and automatic page numbers in all headers or all footers.
#pragma once
#include <cstdint>

#include "document/DocPos.h"
#include "foundation/Seam.h"

class TDoc;
class TField;

// A position argument that gives none: the caret saved on entering comes back.
constexpr int32_t kNoHeaderFooterPosition = static_cast<int32_t>(0x80000000);

// Leaves the mode when a header or footer is edited (the caret goes to position, or back where it was in the
// body); otherwise enters it, creating the first section's empty header and footer stories as one undoable
// step, and edits the anchor's header or footer on the page (nil: the header of the caret's page).
void SwitchHeaderFooterMode(TDoc& doc, TField* anchor, int32_t pageIndex, const TDocPosRec& position);
// Leaves the mode, the caret back where it was in the body; nothing when no header or footer is edited.
void LeaveHeaderFooterEditing(TDoc& doc);
// A new empty header or footer story at the start of the headers-and-footers story: the anchor's marks around
// one paragraph mark with the default paragraph format; size (half-points) is its mark's, 0 the default.
TField* NewEmptyHeaderFooterStory(TDoc& doc, int32_t size);
// Starts editing the anchor's header or footer on the page (nil: the header of the caret's page) with its page
// fields brought up to date for that page.
void SetEditedHeaderFooter(TDoc& doc, TField* anchor, int32_t pageIndex);
// Scrolls the edited header or footer into view.
void ShowEditedHeaderFooter(TDoc& doc);
// After a change: the edited header or footer gets its fields for its page and is laid out again; the editing
// ends when its page no longer shows it.
void RefreshEditedHeaderFooter(TDoc& doc);
// How far (twips) the text of a footer edited in place stands below the bottom margin; 0 otherwise.
int32_t GetEditedFooterOffset(TDoc& doc);

// Where and how page numbers go.
struct TPageNumberSettings {
    uint8_t Position = 1;   // 0 top of the page (headers), 1 bottom (footers)
    uint8_t Alignment = 2;  // 0 left, 1 centre, 2 right, 3 inside, 4 outside
    bool OnFirstPage = true;
};
// Asks for the settings (the page-numbers dialog) and puts a page number into every header or every footer;
// refused with a message when one of them holds anything but a page number.
void InsertPageNumbers(TDoc& doc);
// The same with the settings given; false when refused.
bool InsertPageNumbers(TDoc& doc, const TPageNumberSettings& settings);

// What the mode asks of the command system and the dialogs. Null entries are "not
// installed"; their fallbacks are named.
struct THeaderFooterServices {
    // Runs a command (290 leave print preview, 8110 show white space, 7200 header and footer mode, 7350 switch
    // between header and footer); false when it was not run. Fallback: 290 leaves print preview, 7200 and 7350
    // switch directly, 8110 does nothing.
    bool (*runCommand)(TDoc& doc, int32_t command) = nullptr;
    // Hides the "Go To" and overused-words windows when they are open. Fallback: nothing.
    void (*hideSearchWindows)(TDoc& doc) = nullptr;
    // The dispatcher forgets its pending document reference. Fallback: nothing.
    void (*forgetPendingDoc)(TDoc& doc) = nullptr;
    // The page-numbers dialog: shows the settings and takes the user's; false when cancelled. Fallback: the
    // settings last used (at first: bottom, right, on the first page) without asking.
    bool (*pageNumbersDialog)(TDoc& doc, TPageNumberSettings& settings) = nullptr;
};

// Installs leaving the mode where the layout's painting asks for it.
void InstallHeaderFooterEditing();
