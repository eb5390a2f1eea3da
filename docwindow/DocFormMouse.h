// The mouse of the document window: the flag-word bits of its gestures, what it asks of the windows above it
// (the main window's tool, commands with data, the context menu, the OLE drag), and the pure rules it decides
// by (the drag threshold, the cursor of what lies under the pointer, the context menu's groups).
//
// Files: DocFormMouseClicks.cpp (presses and double clicks), DocFormMouseMenu.cpp (the right button),
// DocFormMouseMoves.cpp (moves, gestures, release, the drag auto-scroll timer), DocFormMouseServices.cpp,
// DocCursors.cpp (the cursor rules).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Seam.h"
#include "foundation/program/WinAdditions.h"

class TBox;
class TDoc;
class TDocForm;
class TField;
class TPopupMenu;
struct TDocHitTestRec;
struct TDocPosRec;
struct TZoomAnchor;

// Gesture bits of the window's flag word that TDocFormFlag does not name yet.
constexpr uint32_t dmfDragAnnounced = 0x20;  // the drag-start sound was played
constexpr uint32_t dmfNotMoved = 0x200;      // with dffPressOnSelection: the pointer has not left the press area
constexpr uint32_t dmfInlineResize = 0x400;
constexpr uint32_t dmfTableDrag = 0x800;
constexpr uint32_t dmfMiddleAutoScroll = 0x80000;
constexpr uint32_t dmfLinkPending = 0x100000;
constexpr uint32_t dmfShapeMove = 0x2000000;
constexpr uint32_t dmfShapeResize = 0x4000000;
constexpr uint32_t dmfAnchorMove = 0x8000000;
constexpr uint32_t dmfWrapVertexDrag = 0x10000000;
// Any gesture (while one runs, an object under the pointer gets no hover cursor), the gestures that keep the
// text cursor away, those that only auto-scroll.
constexpr uint32_t kAnyGestureFlags = 0x1E000D42;
constexpr uint32_t kNoTextGestureFlags = 0x1E000C02;
constexpr uint32_t kScrollOnlyGestureFlags = 0xE000D42;
constexpr uint32_t kObjectGestureFlags = 0x1E000C00;  // resize, table and the floating-shape drags
// The floating shapes' gestures, which draw the shapes differently while they run.
constexpr uint32_t kShapeGestureFlags = dmfShapeMove | dmfShapeResize | dmfAnchorMove | dmfWrapVertexDrag;

constexpr uint32_t kAutoScrollTimer = 3;
// Pixels a drag auto-scroll tick moves for a pointer that far past the inner view: distance x 5 / 9, rounded.
int32_t AutoScrollStep(int32_t distance);
constexpr int32_t kAutoScrollBand = 10;  // pixels inside the view rectangle that start drag auto-scroll
constexpr int32_t kOleDragMargin = 2;    // pixels outside the client area before a text drag leaves the window

// TDocForm::SelectUnit.
enum TSelectUnit : uint8_t {
    suCharacter = 0,
    suSentence = 1,
    suLine = 2,
    suParagraph = 3,
    suWord = 4,
    suCell = 5,
    suColumn = 6,
    suRow = 7
};

// The main window's mouse tools (command 700 + tool switches one on).
enum TDocMouseTool : uint8_t {
    dmtNormal = 0,
    dmtVazuVero = 1,
    dmtFormatBrush = 2,
    dmtMagnifier = 3,
    dmtHighlight = 4,
    dmtFontColor = 5,
    dmtPickFormat = 6
};

// Bits of the edit options word the mouse reads.
enum : uint32_t {
    kEditDragDrop = 0x1,           // "&Drag && Drop"
    kEditWholeWords = 0x10,        // "Select &whole words automatically"
    kEditSmartCutPaste = 0x20,     // "&Smart Cut && Paste"
    kEditCtrlClickLinks = 0x8000,  // "Us&e Ctrl+Click to follow hyperlink"
};

// Context menu groups, shown in bit order.
enum TMenuGroup : uint16_t {
    mgClipboard = 0x0001,
    mgTextFormat = 0x0002,
    mgPicture = 0x0004,
    mgHorizontalLine = 0x0008,
    mgField = 0x0010,
    mgHyperlink = 0x0020,
    mgContents = 0x0040,
    mgFootnote = 0x0080,
    mgEndnote = 0x0100,
    mgFootEndnote = 0x0200,
    mgBulletList = 0x0400,
    mgNumberList = 0x0800,
    mgTable = 0x1000,
    mgIndex = 0x2000,
    mgHeading = 0x4000,
    mgDropCap = 0x8000
};
constexpr int kMenuGroupCount = 16;
// The menu resource of a group bit's index (0 to 15).
const char* MenuGroupName(int index);
// The menus of a group set in their order, "" for a separator: one goes before every group after the first,
// except that the hyperlink group follows the field group directly and the contents group either of them.
std::vector<std::string> MenuGroupLayout(uint16_t groups);
// The group menus joined into one pop-up at the screen point, with the caret line kept free when the keyboard
// opened it; menuOf gives the menu of a group index.
void ShowGroupMenus(TDocForm& form, int32_t x, int32_t y, uint16_t groups, TPopupMenu* (*menuOf)(int index));

// The drag threshold: 2 pixels at 96 dpi, scaled for the screen once.
int32_t TextDragThreshold();
int32_t TextDragThresholdForDpi(int dpi);
// The pointer moved by the threshold from the point (either axis).
bool MovedByThreshold(const TPoint32& from, const TPoint32& to);
// The hit found a text position.
bool HasTextPos(const TDocHitTestRec& r);
// The hit lies on a hyperlink, or on a field with a hyperlink switch.
bool OnLinkField(const TDocHitTestRec& r);
// The caret at pos with the selection cleared, the anchor there too.
void PlaceCaret(TDoc& doc, const TDocPosRec& pos);

// ---- the cursor rules (DocCursors.cpp); indices of the framework's cursor table
// The closed hand of a drag that holds what it moves.
constexpr int32_t kCursorFist = 18;
// The text cursor of the tool (italic: the character format at the point is italic).
int32_t ToolTextCursor(uint8_t tool, bool italic);
// The cursor over a sizing handle (1-8) of a shape or inline picture; 1 (arrow) for none.
int32_t HandleCursor(int handle);
// Over an object with no gesture running; 0 when the record names no object.
int32_t ObjectHoverCursor(const TDocHitTestRec& r, uint8_t tool, bool ctrl, bool vertexDeletable);
// Pixels from the middle button's origin within which the view does not scroll that way.
constexpr int32_t kWheelDeadZone = 16;
// The middle button's auto-scroll cursor for the pointer's offset from the origin.
int32_t WheelScrollCursor(int32_t dx, int32_t dy, bool fixedWidth);
// Pixels the view moves per tick of middle-button auto-scroll for the pointer's distance from the origin on one axis.
int32_t MiddleScrollStep(int32_t distance);
// The cursor of a column block under the tool.
int32_t ColumnBlockCursor(uint8_t tool);
// Left of the text: the tool's selection-line cursor, the list label's, the collapse marker's.
int32_t LeftOfTextCursor(uint8_t tool, bool inListLabel, bool onCollapseMarker);

// What the mouse asks of the windows above the document window. Until installed: the normal pointer is the
// tool, edit options come from the options record, commands with data and the format palette do nothing, the
// context menu is the combined pop-up of the groups' menu resources, no OLE drag starts (a selection dragged out
// of the window does nothing), links are followed by the document's own following and nothing forwards the mouse.
struct TDocMouseServices {
    uint8_t (*mouseTool)() = nullptr;
    void (*executeCommandWithData)(int32_t id, const std::string& data) = nullptr;
    // One zoom step of the current document keeping the anchor's point still (the data command of a zoom by a
    // step). Fallback: the document's zoom is stepped and its fit mode cleared here.
    void (*zoomStep)(bool zoomIn, const TZoomAnchor& anchor, int32_t step) = nullptr;
    void (*addFormatToPalette)(TDoc& doc, const TDocHitTestRec& r) = nullptr;
    // Shows the group menus at the screen point (also the tests' look at what would show).
    void (*showContextMenu)(TDocForm& form, int32_t x, int32_t y, uint16_t groups) = nullptr;
    // Runs the OLE drag of the selection; true when it ran (the window's selection drag is then over).
    bool (*startOleDrag)(TDocForm& form) = nullptr;
    // Follows the link field (a hyperlink, a page or note reference). Fallback: the document's own following.
    void (*followLink)(TDoc& doc, TField& field) = nullptr;
    // The middle button's press (the form) and release (nil): the main window forwards a mouse move to the
    // document window under the pointer once the user rests, so the cursor follows with the pointer at rest.
    void (*forwardMouseMoves)(TDocForm* form) = nullptr;
    // The hot-key manager's pending chord is forgotten.
    void (*clearKeyChord)() = nullptr;
};

uint8_t CurrentMouseTool();
uint32_t EditOptionFlags();

// A left or right press while the middle button scrolls ends the scrolling and does nothing else; true then.
bool PressEndsMiddleAutoScroll(TDocForm& form);

// The header or footer whose box holds the box, with its page; false for a box of the body.
bool HeaderFooterOfBox(TBox* box, TField*& anchor, int32_t& page);
// A press on another header or footer while one is edited in place moves the editing there; true when it did
// (the press is then handled again).
bool SwitchEditedHeaderFooter(TDoc& doc, const TDocHitTestRec& r);

