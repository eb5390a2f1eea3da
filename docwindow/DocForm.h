// TDocForm: the window of one open document, an MDI child of the main window. It lays out its client area,
// hands painting to the document's view, owns the caret's life (the engine owns its shape and place), turns
// characters into typing, keys into caret moves and the wheel and scroll bars into scrolling.
//
// Files: DocForm.cpp (life, layout, activation, painting, closing, cancel mode, the message map),
// DocFormCaret.cpp, DocFormTyping.cpp, DocFormKeys.cpp, DocFormScroll.cpp. The mouse adds its handlers through
// MouseMessage (DocFormMouse*.cpp).
#pragma once
#include <cstdint>
#include <string>

#include "docwindow/DocSelection.h"
#include "docwindow/ObjectDrags.h"
#include "docwindow/WheelNotches.h"
#include "document/DocPos.h"
#include "foundation/program/WinAdditions.h"
#include "framework/dialogs/PopupForms.h"
#include "graphics/GdiHandles.h"
#include "graphics/GraphicsTypes.h"

class TCellBox;
class TDoc;
class THintWindow;
class TRuler;
class TScrollBarEx;
class TSVInactivePane;
class TSVResizer;
struct TDocHitTestRec;
struct tagTPMPARAMS;
struct IDropTarget;

// The flag word's bits.
enum TDocFormFlag : uint32_t {
    dffAutoScrollTimer = 0x1,
    dffPressOnSelection = 0x2,
    dffDragCopies = 0x4,
    dffOleDragOver = 0x8,
    dffOleDragFromHere = 0x10,
    dffUnitSelecting = 0x40,
    dffKeyExtending = 0x80,
    dffColumnBlock = 0x100,
    dffCaretPending = 0x1000,
    dffCaretShown = 0x2000,
    dffSubstituteCaret = 0x4000,
    dffEngineScrolling = 0x8000,
    dffThumbHint = 0x10000,
    dffVazuVero = 0x20000,
    dffCapsLock = 0x200000,
    dffNumLock = 0x400000,
    dffEscCancelledCapture = 0x1000000,
};
constexpr uint32_t kEditBlockingFlags = 0x1E020D02;
constexpr uint32_t kFocusLossFlags = 0x1E180C4E;
constexpr uint32_t kCancelModeFlags = 0x1E1A0D4F;
constexpr int32_t kMinDocWindowSize = 100;
constexpr int32_t kUnsetGoalX = static_cast<int32_t>(0x80000000u);

struct TDocFormRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0, width = 0, height = 0;
};

class TDocForm : public TCommandForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TDocForm(TComponent* owner);
    ~TDocForm() override;

    // The window of the document, made from its form resource (hidden; it shows once the message loop runs).
    static TDocForm* Make(TDoc& doc);

    void Dispatch(TMessage& message) override;
    void PaintWindow(HDC dc) override;
    void CreateWindowHandle(const TWindowParams& params) override;
    void DestroyWindowHandle() override;

    TDoc* Doc = nullptr;
    uint32_t Flags = 0;
    TDocFormRect ViewRect;
    int32_t GoalX = kUnsetGoalX;
    int32_t GoalLineX = 0;
    int32_t GoalCellColumn = -1;
    TRect PageKeyCaretRect{};
    int32_t LastKeyCode = 0;
    int32_t KeyPressCount = 0;
    int32_t LastSoundKey = 0;
    uint32_t NudgeStartTick = 0;
    TWheelNotches Wheel;
    bool Destroying = false;

    // ---- life and layout (DocForm.cpp)
    bool IsUsable() const;
    // The window's client rectangle as the system gives it (empty while minimised).
    TRect WindowClientRect() const;
    void LayoutClientArea(const TRect& client);
    void Relayout();
    void ReapplyZoom();
    TRect GetDocViewRect(const TRect& client) const;
    void ClientToDoc(int32_t& x, int32_t& y) const;
    void DocToClient(int32_t& x, int32_t& y) const;
    void FormCloseQuery(TObject* sender, bool& canClose);
    void FormClose(TObject* sender, TCloseAction& action);
    void ZoomAtPoint(int32_t x, int32_t y, bool zoomIn, uint32_t keyFlags);
    void UpdateDocIcon();
    // The caption: the document's file name without its folder, "Untitled" without one; a new one brings the icon
    // of its type.
    void UpdateCaption();
    // The document's file name without its folder, "Untitled" without one.
    std::string ShownName() const;
    // The document read into the window shows: caption, icon, layout and a repaint. Once the window is made it
    // runs from the message loop, but not while the document is still being read (a question asked during the
    // load runs the loop); the dispatcher runs it once the document is read.
    void ShowDocument();
    bool DocumentShown() const { return documentShown_; }
    bool BlocksEditing() const { return (Flags & kEditBlockingFlags) != 0; }

    // ---- caret (DocFormCaret.cpp)
    bool HasFocus() const;
    bool CaretMayShow() const;
    bool MarkCaretPending();
    void ShowTextCaret();
    void HideTextCaret();
    void RebuildCaret();
    // The system caret in the caret bitmap's shape (RebuildCaret's and a caret move's); made again only when
    // that shape changed or the thread's caret is another window's.
    void MakeCaret();
    // The thread's system caret is this window's.
    bool CaretIsThreads() const;
    // The shape of the system caret this window made (a key of its size and pixels); 0 for none.
    uint64_t CaretShape() const { return caretShape_; }
    // The idle step: shows the caret when it is pending.
    void ShowPendingCaret();
    // The caret drawn by exclusive-or while the window has no keyboard (a dialog has it, as while the
    // personalisation wizard types its sample here). A paint meanwhile takes it off first and draws it again after.
    void ShowInactiveCaret();
    void HideInactiveCaret();
    bool InactiveCaretShown() const { return inactiveCaret_; }

    // ---- typing (DocFormTyping.cpp)
    void CNChar(TMessage& message);
    void InsertCharByCode(const std::string& text);
    void WMImeChar(TMessage& message);

    // ---- keys (DocFormKeys.cpp)
    void CNKeyDown(TMessage& message);
    void WMKeyDown(TMessage& message);
    void WMKeyUp(TMessage& message);
    // The position on the line above or below at the goal x (the goal taken from the caret when unset).
    TDocPosRec LineStep(bool up, const TDocPosRec& caret);
    void PageStep(bool up, int mode);
    void KeepCaretAtEnd();

    // ---- scrolling (DocFormScroll.cpp)
    // shift: 1 Shift, 2 Alt, 4 Ctrl; direction 1 towards the document's end; lines -1 a page per notch.
    void MouseWheel(uint8_t shift, int32_t delta, int32_t lines, int direction);
    void ScrollBarChange(bool vertical, int32_t position);
    void UpdateScrollBars();
    int32_t VerticalPageStep() const;

private:
    void WMPaint(TMessage& m);
    void WMWindowPosChanging(TMessage& m);
    void WMSize(TMessage& m);
    void WMMDIActivate(TMessage& m);
    void WMSetFocus(TMessage& m);
    void WMKillFocus(TMessage& m);
    void WMCancelMode(TMessage& m);
    void WMMouseWheel(TMessage& m);
    void MouseMessage(TMessage& m);
    void Cascade();
    void TypeUnits(const std::wstring& units, bool viaSymbol);
    int32_t lastSurrogate_ = 0;  // a high surrogate waiting for its low half
    std::wstring imePending_;

    // ==== chrome: own scroll bars, thumb-track hint (DocFormScroll.cpp), activation, display freeze, icon
    // (DocForm.cpp)
public:
    struct TThumbTrackHint {
        int32_t PageIndex = kUnsetGoalX;  // last shown; kUnsetGoalX none
        std::wstring Text;
        THintWindow* Window = nullptr;  // owned by the window, only during a thumb drag
        int32_t Width = 0;              // only grows during one drag
    };
    TScrollBarEx* VertScrollBar = nullptr;  // owned by the window
    TScrollBarEx* HorzScrollBar = nullptr;
    TThumbTrackHint ThumbTrackHint;
    bool VertBarWanted = false;
    HICON DocIcon = nullptr;  // owned

    void ScrollBarButtonClick(int32_t button);
    void ScrollBarHint(int32_t part);
    void ScrollThumbTrack();
    void ScrollThumbTrackEnd();
    // The activation steps that store the document's view state for new documents of its kind.
    void StoreViewDefaults();

private:
    void MakeScrollBars();
    bool layingOut_ = false;
    bool documentShown_ = false;
    uint64_t caretShape_ = 0;  // of the system caret this window made; 0 none
    void* caretBitmap_ = nullptr;  // HBITMAP the system caret is drawn from, while it is; nullptr for a solid one
    void FreeCaretBitmap();
    bool inactiveCaret_ = false;  // the exclusive-or caret is on the screen at the document's caret point
    // ==== chrome: end
    // ==== pointer geometry and hit testing (DocFormHitTest*.cpp, records in DocHitTest.h): begin
public:
    // What lies under the window point; stories limits the text search (kHit* bits, 0 any). Reads only (it may
    // end wrap-polygon editing of a shape no longer selected). Returns OutsideSpotlight.
    bool HitTest(int32_t x, int32_t y, TDocHitTestRec& rec, uint8_t stories);
    // The window point in units of the document's active shape: 21600 across its rectangle, not clamped.
    TPoint32 PointToShapeUnits(int32_t x, int32_t y) const;
    // ==== pointer geometry and hit testing: end

public:
    // ---- selection extension and column block (DocFormSelection.cpp), called by the keys and the mouse
    uint8_t SelectUnit = 0;       // kSelectUnitWord: the drag selects whole words
    TDocRangeRec DblClickWord{};  // the word of the last double click
    // The position the selection was last extended to; ParIndex kNoExtendPar until the first extension.
    TDocPosRec LastExtendPos{kNoExtendPar, 0, -1, kLineToLookUp};
    TColumnBlockState ColumnBlockState;
    // Extends the selection from the document's anchor to pos, by words when the option or the drag asks so;
    // Ctrl adds it as a further range.
    void ExtendSelectionTo(const TDocPosRec& pos);
    // The column block between block's corners, one range per laid-out line; it replaces the selection.
    void SetColumnBlock(const TColumnBlockState& block);
    // The paragraph shares the cell of the column block's anchor corner (or both lie outside tables).
    bool InSameCell(int32_t parIndex);
    // Moves the caret (off hidden paragraphs) without touching the selection or scrolling.
    void SetCaretKeepSelection(const TDocPosRec& pos);

    // ---- the rest of the keys (DocFormKeys*.cpp)
    int32_t GoalTablePar = -1;  // first paragraph of the table of the goal's cell column
    // Where the last vertical key left the caret: the goal holds only while the caret is still there.
    TDocPosRec GoalCaretPos{-1, 0, -1, kLineToLookUp};
    // The navigation keys once nothing before them took the key.
    void Navigate(TMessage& message, uint32_t key, uint8_t shift);
    bool LongOperationRunning() const;
    void MoveToTextEdge(const TDocPosRec& target, int mode, bool end);
    void WalkLinesTo(bool up, int mode, int32_t goalY);

    // ==== mouse clicks, moves, cursors and text drags (DocFormMouse*.cpp, rules in DocFormMouse.h): begin
public:
    struct TAutoScrollState {
        uint32_t Keys = 0;     // the key state of the last move of a drag outside the inner view
        int16_t X = 0, Y = 0;  // its window point
        uint32_t Tick = 0;     // when auto-scroll started; 0 none
    };
    TDocPosRec PressPos{};          // the press that started a character-unit drag
    TPoint32 PressScreenPt{};       // screen point of the press (the drag threshold)
    TPoint32 HandStartScroll{}, HandStartPt{};  // Vazu Vero: scroll position and window point at the press
    uint32_t LastDblClickTick = 0;  // of the last double click; 0 none (a triple click is a press soon after)
    TPoint32 LastDblClickPt{};      // screen point of the last double click
    TPoint32 LinkPressPt{};         // window point of a press on a link, followed if released there
    TPoint32 AutoScrollOrigin{};    // where middle-button auto-scroll began
    uint8_t AutoScrollMarkShown = 0;  // the origin mark is on the screen
    TDocPosRec RightClickPos{};
    TCellBox* DragCell = nullptr;   // where a cell, row or column drag began; valid during the drag only
    TDocRangeRec DragCellRange{};   // that cell's paragraphs and, for rows, its row
    TDocRangeRec DragRowRange{};
    TAutoScrollState AutoScrollState;
    int32_t MouseCursor = 0;        // the cursor index the mouse chose last
    uint8_t MouseExtending = 0;     // a drag is extending the selection right now

    void WMLButtonDown(TMessage& m);
    void WMLButtonDblClk(TMessage& m);
    void WMLButtonUp(TMessage& m);
    void WMRButtonDown(TMessage& m);
    void WMRButtonUp(TMessage& m);
    void WMRButtonDblClk(TMessage& m);
    void WMMButtonDown(TMessage& m);
    void WMMButtonUp(TMessage& m);
    void WMMouseMove(TMessage& m);
    void WMTimer(TMessage& m);
    void BeginEasyHand(int32_t x, int32_t y);
    void EasyHandDrag(int32_t x, int32_t y);
    // kind 1 single, 2 double, 3 triple click; toggle: a paragraph to add or remove, or kNoHitPar.
    void SelectListParagraphs(const TDocPosRec& pos, int kind, int32_t toggle);
    // The context menu's groups for the selection (fieldType: of the field under the point, 255 none).
    uint16_t CollectMenuGroups(uint8_t fieldType);
    // Starts timer 3 while the point lies in the band along the view's edges, stops it elsewhere.
    void StartDragAutoScroll(uint32_t keys, int32_t x, int32_t y);
    // The status bar tells where a dragged selection or drop goes; the first call of a drag in the window sounds.
    void ShowDragStatus();
    void SetMouseCursor(int32_t index);
    // The middle button's origin mark, drawn over the view; erased by invalidating its square (DocFormMiddleScroll.cpp).
    void DrawAutoScrollMark();
    void EraseAutoScrollMark();
    // One tick of the main window's middle-button auto-scroll: the view moves by the pointer's distance from the
    // origin; true when it moved.
    bool StepMiddleAutoScroll();
    // ==== mouse clicks, moves, cursors and text drags: end
    // ==== object gestures and their feedback (DocFormObjectDrags.cpp, DocFormDragFeedback.cpp, ObjectDrags.h)
public:
    TPictureResizeState PictureResizeState;
    TTableDragState TableDragState;
    TShapeDragState ShapeDragState;
    TShapeResizeState ShapeResizeState;
    TWrapVertexState WrapVertexState;
    // Arming at the press (r: its hit, p: window point): the picture resize always arms; a table drag only when a
    // handle was hit or a row to change was found (false: nothing armed).
    void ArmPictureResize(const TDocHitTestRec& r, const TPoint32& p);
    bool ArmTableDrag(const TDocHitTestRec& r, const TPoint32& p, uint32_t keys);
    // The release of the gesture the flags (as before the release) name; at most one undoable operation.
    void ReleaseObjectDrag(uint32_t flags, const TPoint32& p, uint32_t keys);
    // The toggling marks: drawn a second time they are gone.
    void XorPictureFrame();
    void XorBorderLine();
    void XorShapeMoveFrames();
    void XorShapeFrames();
    // One step of the picture resize and of a table drag (window point).
    void TrackPictureResize(int32_t wx, int32_t wy);
    void TrackBorderDrag(int32_t wx, int32_t wy);
    // The floating shapes' press (hit r, window point p) and steps: a move, a resize by a handle, the anchor moved
    // (DocFormShapeDrags.cpp). A step returns the cursor to show, 0 for none.
    void ArmShapeDrag(const TDocHitTestRec& r, const TPoint32& p);
    int32_t TrackShapeMove(int32_t wx, int32_t wy, uint32_t keys);
    int32_t TrackAnchorMove(int32_t wx, int32_t wy, uint32_t keys);
    int32_t TrackShapeResize(int32_t wx, int32_t wy, uint32_t keys);
    void ReleaseShapeDrag(uint32_t flags);
    // The active shape's wrap polygon: a vertex or an edge pressed (hit r) arms the drag, a step moves the dragged
    // vertex (window point), a Ctrl press on a vertex deletes it.
    void ArmWrapVertexDrag(const TDocHitTestRec& r);
    int32_t TrackWrapVertex(int32_t wx, int32_t wy);
    void DeleteWrapVertexAt(int32_t vertex);
    // Ends a shape gesture (release, cancel mode, focus loss): no outline left, the handles and the anchor mark
    // back at the shapes.
    void EndShapeDrag(bool forget);
    // Every mark off the screen (before a paint, at cancel mode and focus loss).
    void EraseFeedback();
    // ==== hints and the keyboard's context menu (DocFormHints.cpp, DocFormContextMenu.cpp): begin
public:
    tagTPMPARAMS* KeyMenuParams = nullptr;  // while the keyboard's context menu opens: the caret line it keeps free
    void CMHintShow(TMessage& m);
    void WMContextMenu(TMessage& m);
    // The spelling menu of the word at the caret; the caret goes back to p once it is built.
    void ShowSpellingMenu(const TDocPosRec& p);
    // ==== hints and the keyboard's context menu: end
    // ==== split view (DocFormSplit.cpp, the geometry in SplitPanes.h): begin
public:
    TRect ActivePaneRect{}, InactivePaneRect{}, DividerRect{};  // client coordinates; the last two empty unsplit
    TSVInactivePane* InactivePane = nullptr;  // owned by the window; made on the first split, hidden unsplit
    TSVResizer* SplitBar = nullptr;
    // The live pane of the client rectangle; the split controls are placed there (made on the first split) or
    // hidden.
    TRect LayoutSplitPanes(const TRect& client);
    // ==== split view: end
    // ==== rulers (docwindow/rulers/): begin
public:
    IDropTarget* DropTarget = nullptr;  // registered with the handle; nil when OLE refused it
    TRuler* Ruler = nullptr;     // from the form resource; owned by the window
    TRuler* VerRuler = nullptr;
    // Each shown ruler brings itself up to date with the document (it repaints only when something changed).
    void RepaintRulers();
    // ==== rulers: end
};

// The form of a document; nil without one.
TDocForm* FormOf(const TDoc& doc);
