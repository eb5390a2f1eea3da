// TControl: the base of everything that occupies a rectangle on a form: bounds and alignment,
// visibility, colour, font, caption, cursor, hint and the mouse events; every message goes through one
// replaceable hook (WindowProc) to the class's handlers (Dispatch).
//
// Files: Control.cpp (life, properties, class description), ControlBounds.cpp (bounds, alignment,
// scaling), ControlMessages.cpp (the window procedure, the handlers, text), ControlMouse.cpp (mouse
// messages, capture, context menus), ControlPaint.cpp (invalidation, painting, z-order, palettes).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/program/WinAdditions.h"
#include "framework/components/Component.h"
#include "framework/FrameworkMessages.h"
#include "framework/interaction/ShiftState.h"
#include "graphics/GdiHandles.h"
#include "graphics/GraphicsTypes.h"

class TFont;
class TWinControl;
class IFormHost;

enum TAlign : uint8_t { alNone = 0, alTop = 1, alBottom = 2, alLeft = 3, alRight = 4, alClient = 5 };

// Bits of ControlStyle, set by each class's constructor.
enum TControlStyleBits : uint16_t {
    csAcceptsControls = 0x001,   // holds child controls: its window clips them and is a control parent
    csCaptureMouse = 0x002,      // captures the mouse while the left button is down
    csClickEvents = 0x004,
    csOpaque = 0x008,            // paints its whole rectangle
    csDoubleClicks = 0x010,      // otherwise double clicks arrive as button-down messages
    csFixedWidth = 0x020,        // not changed by scaling
    csFixedHeight = 0x040,
    csParentBackground = 0x080,  // paints the parent's themed background behind it
    csNoPopupSearch = 0x100,     // the search for a context menu stops here
    csNoNavigation = 0x200,      // never focused by Tab or arrow navigation
};
constexpr uint16_t kDefaultControlStyle = csCaptureMouse | csClickEvents | csDoubleClicks;

// Bits of ControlState: run-time state.
enum TControlStateBits : uint16_t {
    csLButtonDown = 0x001,
    csClicked = 0x002,          // a click is pending
    csPalette = 0x004,          // the control realised its palette
    csReadingState = 0x008,     // being read from a form resource
    csAlignmentNeeded = 0x010,  // an alignment of the children waits for EnableAlign
    csFocusing = 0x020,         // a focus change is in progress
    csNoScrollRange = 0x080,    // left out of the parent's automatic scroll range
    csKeepSizeOnAlign = 0x100,  // Align between sides keeps Width and Height
};

// Bits of the scaling flags: set explicitly since the last scaling.
enum TScalingFlagBits : uint8_t { sfLeft = 1, sfTop = 2, sfWidth = 4, sfHeight = 8 };

enum TDragMode : uint8_t { dmManual = 0, dmAutomatic = 1 };
enum TDragState : uint8_t { dsDragEnter = 0, dsDragLeave = 1, dsDragMove = 2 };

// Cursor indices of the application's cursor table.
constexpr int32_t kCursorNone = 0;
constexpr int32_t kCursorArrow = 1;
constexpr int32_t kCursorHorizontalSize = 5;
constexpr int32_t kCursorNoDrop = 7;
constexpr int32_t kCursorTextDrag = 8;
constexpr int32_t kCursorHand = 20;

class TDragObject;

using TWndMethod = std::function<void(TMessage&)>;
using TMouseEvent = std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y)>;
using TDragDropEvent = std::function<void(TObject* sender, TObject* source, int x, int y)>;
using TDragOverEvent =
    std::function<void(TObject* sender, TObject* source, int x, int y, TDragState state, bool& accept)>;
using TStartDragEvent = std::function<void(TObject* sender, TDragObject*& dragObject)>;
using TEndDragEvent = std::function<void(TObject* sender, TObject* target, int x, int y)>;

// The edge-sizing state of a side pane (EdgeSizing.h), made on first use.
struct TEdgeSizing;

class TControl : public TComponent {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    // TComponent
    void ReadFromForm(TReader& reader) override;
    void AttachToParent(TComponent* parent) override;  // a windowed parent becomes Parent
    TComponent* ParentComponent() const override;      // Parent
    void ComponentNotify(TComponent* component, TComponentOperation operation) override;

    // The screen position of the client origin: a windowless control adds Left and Top to its
    // parent's client origin.
    virtual TPoint32 GetClientOrigin();
    // A windowless control answers 0, 0, Width, Height.
    virtual TRect GetClientRect();
    // A windowless control: its parent's context with the origin moved to Left, Top and the clip
    // limited to its size; window receives the window to give the context back to (ReleaseDC). Nil
    // without a parent.
    virtual HDC GetDeviceContext(HWND& window);
    virtual void SetDragMode(TDragMode mode);
    // Leaves the old parent's child list and joins the new one's.
    virtual void SetParent(TWinControl* parent);
    // The default message processing; WindowProc is this until someone replaces it.
    virtual void WindowProcedure(TMessage& message);
    // The parent repaints the control's rectangle (erasing unless the control is opaque).
    virtual void Invalidate();
    virtual void Repaint();
    virtual void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height);
    // The parent's window paints what is invalid now.
    virtual void Update();

    // The class's handler for the message number, or DefaultHandler. Overrides handle their own
    // numbers and pass the rest to their base class's Dispatch.
    virtual void Dispatch(TMessage& message);
    // A windowless control answers WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH from its text.
    virtual void DefaultHandler(TMessage& message);

    // Overridden by classes without further slots of their own.
    virtual void ChangeScale(int multiplier, int divisor);
    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual TComponent* GetPopupMenu();
    virtual void SetZOrder(bool top);
    // The palette the control shows; none here.
    virtual HPALETTE GetPalette();
    // Realises the control's palette (as a background palette unless foreground); true when one was.
    virtual bool PaletteChanged(bool foreground);
    // Called before Visible changes; nothing here.
    virtual void VisibleChanging();

    // Passes a message record through WindowProc and answers its result.
    intptr_t Perform(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);

    const TWndMethod& WindowProc() const { return windowProc_; }
    void SetWindowProc(TWndMethod proc) { windowProc_ = std::move(proc); }

    TWinControl* Parent() const { return parent_; }

    // Bounds, in the parent's client coordinates (a top-level form: the screen's).
    int32_t Left() const { return left_; }
    int32_t Top() const { return top_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    void SetLeft(int32_t value);
    void SetTop(int32_t value);
    void SetWidth(int32_t value);
    void SetHeight(int32_t value);
    void MoveTo(int32_t left, int32_t top);
    TRect GetBoundsRect() const;
    void SetBoundsRect(const TRect& rect);
    int32_t GetClientWidth();
    int32_t GetClientHeight();
    // Changes Width and Height by the difference between the wanted and the current client size.
    void SetClientSize(int32_t width, int32_t height);
    void SetClientWidth(int32_t width);
    void SetClientHeight(int32_t height);
    TPoint32 ClientToScreen(TPoint32 point);
    TPoint32 ScreenToClient(TPoint32 point);
    uint8_t ScalingFlags() const { return scalingFlags_; }
    void SetScalingFlags(uint8_t flags) { scalingFlags_ = flags; }

    TAlign Align() const { return align_; }
    // A change between the top or bottom side and the left or right side swaps Width and Height
    // (not while loading, not with csKeepSizeOnAlign); then, changed or not, the parent realigns.
    void SetAlign(TAlign value);
    // The parent realigns its children for this one.
    void RequestAlign();

    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);

    // Text and caption: through WM_GETTEXT and WM_SETTEXT, so a windowed control uses its window's.
    int32_t GetTextLen();
    int32_t GetTextBuf(char* buffer, int32_t size);
    void SetText(const std::string& text);
    std::string GetCaption();
    // Sets the text only when it differs from the current caption (exact comparison).
    void SetCaption(const std::string& caption);

    TColorValue Color() const { return color_; }
    // A different colour is stored, clears ParentColor and sends FM_COLORCHANGED.
    void SetColor(TColorValue color);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool value);
    TFont& Font() const { return *font_; }
    TFont* GetFont() const { return font_.get(); }
    // Copies into the control's own font; nothing for nil.
    void SetFont(TFont* font);
    // Sends FM_FONTCHANGED; the font's change notice calls it.
    void FontChanged();

    int32_t Cursor() const { return cursor_; }
    void SetCursor(int32_t index);
    int32_t DragCursor() const { return dragCursor_; }
    void SetDragCursor(int32_t index) { dragCursor_ = index; }
    TDragMode DragMode() const { return dragMode_; }
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& hint) { hint_ = hint; }
    TComponent* PopupMenu() const { return popupMenu_; }
    // Stored and watched: the menu being freed clears it.
    void SetPopupMenu(TComponent* menu);

    uint16_t ControlStyle() const { return controlStyle_; }
    void SetControlStyle(uint16_t style) { controlStyle_ = style; }
    uint16_t ControlState() const { return controlState_; }
    void SetControlState(uint16_t state) { controlState_ = state; }

    // Mouse capture: this control holds it (GetCaptureControl).
    bool GetMouseCapture();
    // Turning it off always releases the Esc hot key, even when the control did not hold the capture.
    void SetMouseCapture(bool on);
    // The parent form sends FM_CANCELMODE to its active control.
    void SendCancelMode(TControl* sender);
    // FM_CHANGED with this control, up the parent chain.
    void Changed();
    TEdgeSizing& GetEdgeSizing();

    // Dragging (Dragging.cpp). BeginDrag: nothing while a control drags; a pending press ends as a
    // release at the pointer first. Immediate: the drag is under way at once, without the threshold.
    void BeginDrag(bool immediate);
    void EndDrag(bool drop);
    bool Dragging() const;
    // The end-drag step: OnEndDrag.
    void DoEndDrag(TObject* target, int32_t x, int32_t y);
    // With OnDragOver, accept starts true and the event may change it; without one it is false.
    virtual void DragOver(TObject* source, int32_t x, int32_t y, TDragState state, bool& accept);
    virtual void DragDrop(TObject* source, int32_t x, int32_t y);
    // The record when one was made, else nil (asking must not make one).
    TEdgeSizing* EdgeSizingRecord() const { return edgeSizing_.get(); }
    // Shows the first context menu found from this control up its parents (an ancestor with
    // csNoPopupSearch ends the search) at a client point; true when one was shown.
    bool ShowContextMenu(TPoint32 clientPoint);
    // The z-order among the parent's children: windowless ones among the windowless, windowed ones
    // among the windowed (whose positions count after the windowless); clamped.
    virtual void SetZOrderPosition(int position);
    void BringToFront() { SetZOrder(true); }
    void SendToBack() { SetZOrder(false); }
    // Invalidates the control's rectangle on the parent, when visible and the parent has a window.
    void InvalidateControl(bool isVisible, bool isOpaque);
    // A visible opaque control earlier in the parent's windowless list covers the whole rectangle.
    bool BackgroundClipped();

    // Events, raised with the control as Sender.
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TDragDropEvent OnDragDrop;
    TDragOverEvent OnDragOver;
    TStartDragEvent OnStartDrag;
    TEndDragEvent OnEndDrag;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    // Takes over the mouse wheel: the key and button state (Shift 1, Ctrl 4, left 8, right 16), the
    // absolute distance (120 a notch), the direction (-1 away from the user, else +1) and the lines
    // per notch (-1: a page).
    std::function<void(uint8_t keys, int32_t distance, int32_t direction, int32_t lines)> WheelHandler;
    // Answers FM_HINTSHOW instead of the default handling.
    TWndMethod HintHandler;
    // The control to which wheel messages are redirected, or nil.
    TControl* WheelTarget = nullptr;

protected:
    friend class TWinControl;
    void SetParentField(TWinControl* parent) { parent_ = parent; }
    // Stores the four values without any notice (a windowed control follows its window this way).
    void StoreBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
        left_ = left;
        top_ = top;
        width_ = width;
        height_ = height;
    }

    // Handlers.
    void WMLButtonDown(TMessage& m);
    void WMLButtonDblClk(TMessage& m);
    void WMNCLButtonDown(TMessage& m);
    void WMRButtonDown(TMessage& m);
    void WMRButtonDblClk(TMessage& m);
    void WMMButtonDown(TMessage& m);
    void WMMButtonDblClk(TMessage& m);
    void WMMouseMove(TMessage& m);
    void WMLButtonUp(TMessage& m);
    void WMRButtonUp(TMessage& m);
    void WMMButtonUp(TMessage& m);
    void WMCancelMode(TMessage& m);
    void WMMouseWheel(TMessage& m);
    void FMParentColorChanged(TMessage& m);

    std::string text_;  // the caption of a windowless control, and of a windowed one without a window

private:
    // A form resource's PopupMenu: only a context menu is taken; a name of anything else reads as nil.
    void SetPublishedPopupMenu(TComponent* menu);
    void DoMouseDown(TMessage& m, TMouseButton button, TShiftState extra);
    void DoMouseUp(TMessage& m, TMouseButton button);

    TWinControl* parent_ = nullptr;  // not owned
    TWndMethod windowProc_;
    int32_t left_ = 0;
    int32_t top_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    uint16_t controlStyle_ = kDefaultControlStyle;
    bool visible_ = true;
    bool enabled_ = true;
    bool parentColor_ = true;
    TAlign align_ = alNone;
    TDragMode dragMode_ = dmManual;
    std::unique_ptr<TFont> font_;  // owned; its change notice calls FontChanged
    TColorValue color_ = kColorWindow;
    int32_t cursor_ = kCursorNone;
    int32_t dragCursor_ = kCursorTextDrag;
    TComponent* popupMenu_ = nullptr;  // watched through NotifyOnFree
    std::string hint_;
    std::unique_ptr<TEdgeSizing> edgeSizing_;  // owned; nil until GetEdgeSizing
    uint16_t controlState_ = 0;
    uint8_t scalingFlags_ = 0;
};

// The published types of controls.
const TTypeInfo* AlignType();
const TTypeInfo* MouseEventType();
const TTypeInfo* MouseMoveEventType();
const TTypeInfo* DragDropEventType();
const TTypeInfo* DragOverEventType();
const TTypeInfo* EndDragEventType();

// Perform on a control that may be nil: nil answers 0.
intptr_t PerformOn(TControl* control, uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);

// The top of the control's parent chain when that is a form (its FormHost is set), else nil.
TWinControl* GetParentForm(const TControl* control);
IFormHost* ParentFormHost(const TControl* control);

// The control that holds the mouse capture: the windowed control whose window holds it, or the
// windowless child of it recorded as the capture control.
TControl* GetCaptureControl();
// Releases the capture (and the Esc hot key), then captures for the control: a windowless one with
// a parent through its parent's window, a windowed one through its own. Nil only releases.
void SetCaptureControl(TControl* control);

// Tells whether a control was freed while code that called into it was running: the guard watches
// one control for its scope, and ~TControl clears every guard that watches it.
class TControlLifeGuard {
public:
    explicit TControlLifeGuard(TControl* control);
    ~TControlLifeGuard();
    TControlLifeGuard(const TControlLifeGuard&) = delete;
    TControlLifeGuard& operator=(const TControlLifeGuard&) = delete;
    bool Alive() const { return control_ != nullptr; }

private:
    friend class TControl;
    TControl* control_;
    TControlLifeGuard* previous_;
};
