// The command bars: TCommandBar lays out, in rows, a button (TCommandBarButton, windowless) or a combo box
// (TCommandBarComboBox) for each entry of a command list; buttons run their command and show its state.
//
// Files: CommandBar.cpp (the bar), CommandBarButton.cpp (buttons), CommandBarComboBox.cpp (combo boxes).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/bars/BandLayout.h"
#include "framework/base/CustomControl.h"
#include "framework/base/GraphicControl.h"
#include "framework/panels/AdvComboBox.h"

class TCommandBar;
class TExtCommandBarForm;
struct TBarLayoutRequest;

// Flags of TCommandBar::BuildButtons.
enum TCommandBarBuildFlag : uint8_t {
    cbfKeepSize = 1,  // the bar keeps its size
    cbfNameOnly = 2,  // combo boxes show their command's name, no split buttons
    cbfOffered = 4,   // a palette of entries to drag: the separator and the row break are buttons of their own
    cbfOwnerPlaces = 8,  // the owner places the buttons again after the build: the bar is repainted whole instead
    // The band sizes and places the bar after the build and repaints itself whole: the build only works out the
    // bar's height (LayoutHeight), so that the bar's window is moved once.
    cbfBandPlaces = 16,
};


// The registered message a bar answers with the centre of its item of a command (wParam), as
// MAKELONG(x, y) in the bar's client coordinates, or -1 when the bar shows no such item; lParam 1 asks for
// the arrow part of the command's split button, lParam 2 whether the item waits on the bar's overflow pop-up
// (1, else -1), and lParam 3 for the item's left and right edges, MAKELONG(left, right). Programs that drive the bars from outside (the scenario
// harness) find the buttons by it.
constexpr const char* kBarItemCentreMessage = "VelmoranCommandBarItemCentre";

class TCommandBarButton : public TGraphicControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TCommandBarButton(TComponent* owner);

    void Dispatch(TMessage& message) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

    int32_t Command() const { return Tag(); }
    TCommandBar* Bar() const;
    // Sets the down state (0 up, 1 down, 2 mixed); repaints when it changed.
    void SetDownState(uint8_t state);
    // What the face shows without a picture: the command's first two meaningful words, a line each.
    std::string FaceCaption() const;

    int32_t LayoutLeft = 0;      // where the layout put it; the band shifts the Help bar's items from it
    bool Hot = false;            // the mouse is over it
    int32_t ListIndex = -1;      // its entry in the bar's command list
    int32_t ImageIndex = 0;      // in the toolbar image strip; 0 none
    uint8_t DownState = 0;
    bool Pressed = false;        // a left press started on it and has not ended
    bool HotFrame = true;        // draws the hot and pressed frames
    bool Framed = false;         // a permanent grey frame (stand-alone buttons in dialogs)
    TCommandBarButton* Partner = nullptr;  // the other part of a split button
    bool HasDropPart = false;    // the main part of a split button
    bool IsDropPart = false;     // the arrow part
    bool IsSeparator = false;
    bool IsRowEnd = false;       // where a row ends early: shown only while the toolbars are customised
    bool DropDownOpen = false;   // its drop-down (or its partner's) is showing
    std::string Caption;         // the command's name, for the face without a picture

    // The face drawn at x, y of a context that shows the bar: the bar's own off-screen paint puts each button there.
    void PaintAt(HDC dc, int x, int y);

protected:
    void Paint() override;

private:
    void PaintColorMark(HDC dc, int width, int height);
    void PaintFace(HDC dc, uint32_t* bits, int width, int height);
    // Hot, the pointer over it and the program active.
    bool HotDrawn() const;
};

class TCommandBarComboBox : public TAdvComboBox {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TCommandBarComboBox(TComponent* owner);
    ~TCommandBarComboBox() override;

    void Dispatch(TMessage& message) override;
    intptr_t ComboWndProc(TMessage& message, HWND part, void* previous) override;

    int32_t Command() const { return Tag(); }
    // The list from the command system, rebuilt only when it changed. A box whose edit part shows its text fills its
    // list only once it is first used (opened, given the keyboard or the wheel) or with force: most lists are never
    // opened, and start-up does not wait for them. The outline box shows its text from its list and fills it at once.
    void RefreshItems(bool force = false);
    // The text the current document gives, unless the user is working in the box.
    void RefreshText();
    // The chosen or typed text goes to the command, and the keyboard back to the document.
    void Apply(const std::wstring& text);

    int32_t ListIndex = -1;
    // Moves and sizes the box where a bar's build puts it, centred in the row that starts at rowTop and is rowHeight
    // high; its hidden list keeps its own size meanwhile.
    void PlaceInRow(int32_t left, int32_t rowTop, int32_t rowHeight, int32_t width);

protected:
    void DropDown() override;
    void CreateWnd() override;
    void DestroyWnd() override;

private:
    void ReleaseList();
    // On an overflow pop-up never shown the box has no window, and filling it would make the pop-up's windows:
    // its list and text wait for the window instead.
    bool WaitsForWindow() const;
    // The list filled at the box's first use by the keys or the wheel.
    void FillForUse();
    // The height the box's window takes for itself: its own once it has a window, else the one the first box window
    // settled at (the height a box has before its window is the control's default, not the window's).
    int32_t SettledHeight() const;
    void CentreInRow();
    bool placing_ = false;  // inside PlaceInRow: the hidden list ignores the box's resize
    int32_t rowTop_ = 0, rowHeight_ = 0;  // the row PlaceInRow centred the box in; no height before any
    bool itemsWaiting_ = false;  // a refresh of the list came while the box had no window
    bool textWaiting_ = false;   // the same for its text
    HWND list_ = nullptr;   // the list the subclass watches, nil without one
    std::vector<std::wstring> shownItems_;
    bool listWanted_ = false;
    std::wstring shownText_;    // what the last refresh put in the edit part
    std::wstring pendingText_;  // typed while the list was open, applied once it has closed
    bool textTouched_ = true;   // the user may have changed the edit part since
};

// Where a drop at a point of a bar would put an entry while the toolbars are customised: the list index it is
// inserted before (-1 outside the bar) and the insertion mark's middle x and top.
struct TBarDropPlace {
    int32_t position = -1;
    int32_t markX = 0;
    int32_t markTop = 0;
};

// What one tick of a bar's timer sees: the tick count, the pointer, whether the program is the active one and
// whether some control holds the mouse capture. The real one reads the system; tests put their own.
struct TBarPointer {
    uint32_t now = 0;
    TPoint32 cursor{};
    bool appActive = true;
    bool captured = false;
};

class TCommandBar : public TCustomControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TCommandBar(TComponent* owner);
    ~TCommandBar() override;

    void Dispatch(TMessage& message) override;
    int32_t GetCursorAt(int32_t x, int32_t y) override;

    // Replaces every item by those of list from start: rows allowed (kAllRows for as many as needed) within
    // width pixels. The bar's number is its tag.
    void BuildButtons(const std::vector<int32_t>& list, size_t start, uint8_t flags, int barNumber, int32_t rows,
                      int32_t width);
    // Enabled, down and hint state of every item and the combo boxes' contents; repaints only what changed.
    void UpdateCommandStates();
    // No button stays hot or pressed (after a hot key ran its command).
    void ClearHotState();
    // Moves every item by shift from where the layout put it (the Help bar's spare room).
    void ShiftItems(int32_t shift);
    // The main part or combo box of the command, nil when the bar does not show it.
    TControl* FindItem(int32_t command) const;
    // The arrow part of the command's split button, nil when the bar shows none.
    TCommandBarButton* FindDropPart(int32_t command) const;
    // Opens the command's drop-down below its arrow part (arrow) or its whole button, and returns once it closed.
    void OpenDropDown(int32_t command, bool arrow);
    const std::vector<TControl*>& Items() const { return items_; }
    // Builds the items again from the same list at another width (the band gave the bar less or more room).
    void Relayout(int32_t width);
    int32_t BuiltWidth() const { return builtWidth_; }
    // The height the last build laid the items out in: the bar's own unless the band sizes it (cbfBandPlaces).
    int32_t LayoutHeight() const { return layoutHeight_ >= 0 ? layoutHeight_ : Height(); }
    // The place a drop at (x, y) takes: among the items whose middle lies in the pointer's row, the nearest one;
    // before it when x is nearer its left edge (the mark half a gap left of it), else after it (half a gap right of
    // its right edge, a split button's arrow included).
    TBarDropPlace FindDropPosition(int32_t x, int32_t y) const;

    // Hover (CommandBarHover.cpp). One step of the 50 ms timer: the overflow pop-up opens after the pointer
    // rested 501 ms on the bar and closes 201 ms after it left bar, pop-up and banner; the rich tooltip shows
    // after 3000 ms on an item and hides when the pointer leaves it.
    void Tick();
    void UpdateOverflow(uint32_t now);
    void ShowOverflow();
    void CloseOverflow();
    // The pointer lies in the bar's screen rectangle shrunk by margin (right and bottom exclusive).
    bool IsCursorInside(int32_t margin) const;
    // The bar inside the pop-up, nil until the bar first had entries left over.
    TCommandBar* OverflowBar() const;
    TExtCommandBarForm* OverflowForm() const { return overflowForm_; }
    bool OverflowShown() const { return overflowShown_; }
    // False only for the classic style's bar 7.
    bool HasCategoryBanner() const;
    // In the top band the open pop-up continues the bar, which then draws no bottom line.
    bool PopupJoinsBar() const;
    // Repaints the bottom rows at once (the pop-up under the bar opened or closed).
    void RepaintBottomLine();

    int32_t BarNumber() const { return Tag(); }
    // The bar is the one the toolbar customisation edits: it shows its edges in colour.
    bool BeingCustomized() const;
    // Its combo boxes show only their command's name and no button is split: asked by the build's flags, or
    // this bar (or its pop-up's) is the one being customised.
    bool NameOnly() const;
    // Builds the items again when the bar is (or no longer is) the one being customised; true when it did.
    bool FollowCustomizedBar();
    // Row grip: at a side, the edited bar's bottom strip is dragged to give it more or fewer rows, and a double
    // click there fits the rows to what the bar holds.
    bool RowGripActive() const;
    bool InRowGrip(int32_t x, int32_t y) const;
    bool ResizingRows() const { return resizingRows_; }
    // The rows the bar would need to hold its whole list at its width.
    int32_t RowsForContent() const;
    int32_t RowsUsed = 0;
    bool OverflowAllowed = true;  // entries that do not fit wait for the overflow pop-up
    bool BandAtTop = true;
    bool Customisable = true;     // takes part in toolbar customisation: its row ends always take their place
    bool RichTooltips = false;    // the buttons' hints then leave out the hot key
    bool TooltipAtTop = false;    // the rich tooltip stands level with the bar's top instead of under it
    bool IsOverflowBar = false;   // the bar inside an overflow pop-up
    bool Mirrored = false;
    // Drawn with a darker strip along the edge it is docked at (the bars that come and go with the selection).
    bool Highlighted = false;
    bool CategoryBanner = true;   // its pop-up may show the banner (all but the classic style's bar 7)
    TCommandBar* OwnerBar = nullptr;  // of an overflow bar
    // Hover state: the item the pointer rests on and since when (tick count, 0 none).
    TControl* HoveredControl = nullptr;
    int32_t HoveredCommand = 0;
    uint32_t HoverStart = 0;
    uint32_t OverflowEnterTick = 0;
    uint32_t OverflowLeaveTick = 0;
    uint8_t EdgeLines = 0;        // TBarEdge bits
    int32_t SideOverflowWidth = 0;  // in a side band, the width its pop-up's rows are laid out in (0: the bar's)
    // The width of a combo box of the command on this bar; nil: a plain button's.
    std::function<int32_t(int32_t command)> ComboWidth;
    // A control standing in for the items (the document bar in its slot and in the slot's pop-up): the pop-up
    // shows for it as for items left over.
    TControl* Hosted = nullptr;
    // The bar's size changed (a control it hosts follows it).
    std::function<void()> OnResized;
    // After each build, with the new items in place (and the pop-up's bar built too).
    std::function<void(TCommandBar*)> OnBuilt;

protected:
    void Paint() override;
    void CreateWnd() override;
    void DestroyWnd() override;

private:
    void ClearItems();
    void BuildOverflow(size_t start, int32_t width);
    void ShowTooltip(const TBarPointer& pointer);
    bool HandleRowGrip(TMessage& m);
    void PaintOffScreen(TMessage& m);
    void PaintItemsOn(HDC dc, const TRect& area);
    // Inverts the 2-pixel line across the bar at screen y; drawn twice, it is gone.
    void DrawRowLine(int32_t y);
    void EndRowResize();
    int32_t RowsAtLine(int32_t lineY) const;
    TBarLayoutRequest LayoutRequest(int32_t rows, int32_t width) const;
    std::vector<TControl*> items_;  // owned by the bar as components
    std::vector<int32_t> list_;
    size_t start_ = 0;
    uint8_t flags_ = 0;
    int32_t rows_ = 1;
    int32_t builtWidth_ = -1;
    int32_t layoutHeight_ = -1;  // -1 until the band sizes the bar from a build (cbfBandPlaces)
    bool builtNameOnly_ = false;
    int32_t itemShift_ = 0;
    TExtCommandBarForm* overflowForm_ = nullptr;  // owned by the bar
    bool overflowShown_ = false;
    bool resizingRows_ = false;  // from the press on the row grip to the release or cancel
    bool rowLineShown_ = false;
    int32_t rowLineY_ = 0;       // screen y of the inverted line
    int32_t gripOffset_ = 0;     // from the pointer to the bar's bottom edge at the press
};

using TBarPointerSampler = TBarPointer (*)();
void SetBarPointerSampler(TBarPointerSampler sampler);  // nil: the system's
TBarPointer SampleBarPointer();

// The bar's hover timing starts for an item (its mouse entered, or a click ended on it). An overflow bar passes
// this and the two below to its owner bar.
void StartBarHover(TCommandBar* bar, TControl* control);
// The hover timing ends and the bar's rich tooltip hides.
void ClearBarHotState(TCommandBar* bar);
bool IsBarShowingTooltip(const TCommandBar* bar);
// A menu is being tracked, a toolbar drop-down shows, a bar's combo box has its list open, or the main window's
// menu bar has the keyboard.
bool IsMenuModeActive();
// The control, a child of it, or a bar combo box's edit or list has the keyboard focus.
bool HasFocusWithin(TWinControl* control);
// The one rich tooltip window's text and owner, for those who look at it (empty and nil while hidden).
std::string ShownBarTooltip();
TCommandBar* BarTooltipOwner();

// The one insertion mark of a drag while the toolbars are customised: 2 pixels wide and a button high, inverted over
// the bar's face at x (its middle) from top, in the bar's client coordinates. A nil bar takes the mark away.
void SetBarDropMark(TCommandBar* bar, int32_t x, int32_t top);
TCommandBar* BarDropMarkOwner();
// The item being dragged (its bar's number, -1 the palette, and its place in the list; a list index of -1: none):
// shown down while the toolbars are customised.
void SetBarDraggedItem(int32_t barNumber, int32_t listIndex);
// The mark's rectangle in its bar (empty without a mark).
TRect BarDropMarkRect();

// The bars' colours from the current toolbar look: the bar's own, the frame of a hot button, the edge lines.
uint32_t CommandBarColor();
// The one-pixel lines along the bars' and the band's edges.
uint32_t CommandBarEdgeColor();
