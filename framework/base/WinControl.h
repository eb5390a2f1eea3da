// TWinControl: a control with a window of its own. It owns the window's life (class registration,
// creation parameters, creation and destruction with the text kept across), holds the child controls,
// arranges the aligned ones, paints its windowless children into its window with their areas clipped
// out, reflects the notifications Windows sends a parent back to the child they concern, and routes
// mouse messages to windowless children.
//
// Files: WinControl.cpp (life, children, class description), WinControlWindow.cpp (the window:
// creation, destruction, showing, bounds, z-order), WinControlAlign.cpp, WinControlPaint.cpp,
// WinControlMessages.cpp (window procedure, mouse routing, reflection, default handler),
// WinControlKeys.cpp (key events, reflected keys, tab order, focus requests).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/runtime/Invariants.h"
#include "framework/base/Control.h"

class TBrush;
class TList;
class TWndProcObject;
class IFormHost;

// The layout of the system's WNDCLASSA.
struct TWindowClassA {
    uint32_t style = 0;
    void* lpfnWndProc = nullptr;
    int32_t cbClsExtra = 0;
    int32_t cbWndExtra = 0;
    HINSTANCE hInstance = nullptr;
    HICON hIcon = nullptr;
    HCURSOR hCursor = nullptr;
    HBRUSH hbrBackground = nullptr;
    const char* lpszMenuName = nullptr;
    const char* lpszClassName = nullptr;
};

// What FillWindowParams fills and CreateWnd and CreateWindowHandle consume.
struct TWindowParams {
    const char* caption = nullptr;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    HWND parentWindow = nullptr;
    void* param = nullptr;  // the creation parameter (MDI children)
    TWindowClassA windowClass;
    char className[64] = {};
};

using TKeyEvent = std::function<void(TObject* sender, uint16_t& key, TShiftState shift)>;
using TKeyPressEvent = std::function<void(TObject* sender, char& key)>;
// Called with the control that painted and its device context.
using TAfterPaintHandler = std::function<void(TWinControl* painted, HDC dc)>;

class TWinControl : public TControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    // TComponent and TControl
    void ReadFromForm(TReader& reader) override;
    TPoint32 GetClientOrigin() override;           // ClientToScreen of 0, 0; the windowless answer without a window
    TRect GetClientRect() override;                // the window's client rectangle; 0, 0, Width, Height without one
    HDC GetDeviceContext(HWND& window) override;   // GetDC of its window (made when missing)
    void WindowProcedure(TMessage& message) override;
    void Invalidate() override;                    // FM_INVALIDATE
    void Repaint() override;                       // Invalidate, then Update
    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;
    void Update() override;                        // UpdateWindow when the window exists
    void Dispatch(TMessage& message) override;
    void DefaultHandler(TMessage& message) override;
    void ChangeScale(int multiplier, int divisor) override;  // children first
    bool PaletteChanged(bool foreground) override;
    void SetZOrder(bool top) override;
    void SetZOrderPosition(int position) override;

    // Sets or clears csParentBackground; a change invalidates.
    virtual void SetParentBackground(bool on);
    // The cursor index for a client point; the arrow here.
    virtual int32_t GetCursorAt(int32_t x, int32_t y);
    // Arranges the aligned children in the rectangle, the asking control first among equals.
    virtual void AlignControls(TControl* control, TRect rect);
    virtual void CreateHandle();
    virtual void FillWindowParams(TWindowParams& params);
    virtual void CreateWindowHandle(const TWindowParams& params);
    virtual void CreateWnd();
    virtual void DestroyWindowHandle();
    virtual void DestroyWnd();
    // Sends WM_PAINT with the device context to the default handler.
    virtual void PaintWindow(HDC dc);
    // The parent form focuses this control; nothing when it is focused or cannot be.
    virtual void SetFocus();
    // The form this control is, when it is one; nil for other controls.
    virtual IFormHost* FormHost() { return nullptr; }

    // Key events: KeyDown and KeyUp raise OnKeyDown and OnKeyUp (a key set to 0 is handled),
    // KeyPress raises OnKeyPress (a character set to 0 is handled).
    virtual void KeyDown(uint16_t& key, TShiftState shift);
    virtual void KeyUp(uint16_t& key, TShiftState shift);
    virtual void KeyPress(char& key);

    // Children: windowless ones first, then windowed ones (in z-order, bottom first).
    int ControlCount() const { return WindowlessCount() + WindowedCount(); }
    TControl* GetControl(int index) const;
    int WindowlessCount() const;
    TControl* Windowless(int index) const;
    int WindowlessIndexOf(const TControl* control) const;
    int WindowedCount() const;
    TWinControl* Windowed(int index) const;
    int WindowedIndexOf(const TWinControl* control) const;
    // It or one of its ancestors is this control.
    bool ContainsControl(const TControl* control) const;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    // Each child's WindowProc until one sets a non-zero result.
    void Broadcast(TMessage& message);
    void NotifyControls(uint32_t message);
    // Moves a windowless child within the windowless list.
    void MoveWindowless(int from, int to);

    // The window. Handle is the window or nil, as it is; GetHandle makes the windows of the parent
    // chain and of this control when they are missing.
    HWND Handle() const { return handle_; }
    HWND GetHandle();
    bool HandleAllocated() const { return handle_ != nullptr; }
    // Destroys the windows of the windowed children, the last first, then its own.
    void DestroyHandle();
    // Destroys and makes the window again, keeping the focus when it had it.
    void RecreateWnd();
    HWND ParentWindow() const { return parentWindow_; }
    // A window hosting a control that has no Parent.
    void SetParentWindow(HWND window);
    bool Showing() const { return showing_; }
    // Showing = Visible and not being read: makes the window when needed, shows or hides it.
    void UpdateShowing();
    // UpdateShowing when every ancestor is showing and the topmost is a form or has a ParentWindow.
    void UpdateControlState();
    // Fills the class of a Windows control class (looked up under the program, the system, then the
    // parameters' instance) for a control built on it; the parameters keep their instance.
    void CreateSubClass(TWindowParams& params, const char* windowsClassName);
    // The procedure of the window class the control was created from.
    void* DefWndProc() const { return defWndProc_; }
    // For controls that make their window themselves (the UTF-16 controls): the new window becomes the
    // handle, and their default handling may go to another procedure.
    void AdoptHandle(HWND window) { handle_ = window; }
    void SetDefWndProc(void* procedure) { defWndProc_ = procedure; }

    // Alignment.
    void DisableAlign();
    void EnableAlign();
    bool AlignDisabled() const { return alignLevel_ != 0; }
    // Nothing without a window; aligns now, or marks the alignment pending while disabled.
    void AlignControl(TControl* control);
    void Realign() { AlignControl(nullptr); }

    // Painting.
    void PaintHandler(TMessage& message);
    // Paints the visible windowless children from first on (from the start for nil) into dc.
    void PaintControls(HDC dc, TControl* first);
    // This control and its windowed children, recursively, repaint at once.
    void RepaintAll();
    // Set by controls that paint themselves (canvases): WM_PAINT goes through PaintHandler even
    // without children.
    void SetCustomPaint(bool on) { customPaint_ = on; }

    // Geometry.
    // Stores the window's rectangle (in the parent window's client coordinates for a child window;
    // the restored rectangle of a minimised one).
    void UpdateBounds();
    void ScrollBy(int32_t dx, int32_t dy);
    // The topmost visible windowless child under a client point that answers FM_HITTEST (disabled ones
    // only when allowed), or nil.
    TControl* ControlAtPos(TPoint32 point, bool allowDisabled);
    // Releases the capture (and the Esc hot key) when this control's window holds it.
    void ReleaseMouseCapture();

    // Focus and tab order.
    bool CanFocus();
    bool Focused() const;
    // The parent form's DefocusControl.
    void RemoveFocus(bool removing);
    int32_t GetTabOrder() const;
    void SetTabOrder(int32_t value);
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool value);
    int TabListCount() const;
    TWinControl* TabListItem(int index) const;
    const char* BrokenInvariant() const;  // Invariants.h (WinControl.cpp)

    // Tab order walking and keyboard cues (Focus.cpp).
    // Edit-like controls are the first choice for the focus of a form that has no active control:
    // edits that can be written to, list boxes and editable combo boxes answer true.
    virtual bool IsEditLike() { return false; }
    // Appends each control of the tab list and, right after it, its own tab order list (depth first).
    virtual void GetTabOrderList(TList& list);
    // The next control of the tab order list after current (from the end or the start when current is
    // not in it), wrapping around, that can take the focus, is not kept from navigation and passes the
    // filters; current itself when nothing else does; nil for an empty list.
    TWinControl* FindNextControl(TWinControl* current, bool forward, bool tabStopsOnly, bool sameParentOnly,
                                 bool editLikeOnly);
    // Focuses the next control: among the children only when tab stops do not matter (arrows).
    void SelectNext(TWinControl* current, bool forward, bool tabStopsOnly);
    // The first edit-like control with a tab stop, else the first edit-like one, becomes the parent
    // form's active control.
    void SelectFirst();
    // Tab and the arrows show the focus rectangles of the parent form, Alt its accelerator underlines.
    void UpdateKeyboardCues(uint16_t key);

    TBrush& Brush() const { return *brush_; }
    bool NoErase() const { return noErase_; }
    void SetNoErase(bool on) { noErase_ = on; }
    bool ForwardKeys() const { return forwardKeys_; }
    void SetForwardKeys(bool on) { forwardKeys_ = on; }

    // The window procedure object's method: WindowProc, then the release of control canvases' and
    // bitmap canvases' device contexts; an exception is stored for the message loop.
    void MainWndProc(TMessage& message);

    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TAfterPaintHandler AfterPaintHandler;

protected:
    // Handlers.
    void WMPaint(TMessage& m);
    void WMEraseBkgnd(TMessage& m);
    void WMSetCursor(TMessage& m);
    // The mouse messages that the edge sizing of a side pane follows.
    void EdgeSizingDispatch(TMessage& m);
    // The drag steps (Dragging.cpp).
    void FMDrag(TMessage& m);
    void FMInvalidate(TMessage& m);
    void FMShowingChanged(TMessage& m);
    void FMRecreateWnd(TMessage& m);
    void FMCursorChanged(TMessage& m);
    void RMKeyDown(TMessage& m);
    void RMKeyUp(TMessage& m);
    void RMChar(TMessage& m);
    void RMSysKeyDown(TMessage& m);
    void RMSysChar(TMessage& m);
    // SC_KEYMENU for a letter: offered to the parent form first (Focus.cpp).
    void WMSysCommand(TMessage& m);
    bool DoKeyDown(TMessage& m);
    bool DoKeyUp(TMessage& m);
    bool DoKeyPress(TMessage& m);
    // Mouse messages for a windowless child go to it, with the point made relative to it.
    bool IsControlMouseMsg(TMessage& m);
    // The control a reflected notification concerns.
    TWinControl* ReflectionTarget(const TMessage& m);
    // Puts the windowed children in the tab order read from the form resource.
    void FixupTabList();
    void UpdateTabOrder(int32_t value);
    void RunAfterPaint(HDC dc);

private:
    friend struct TInvariantProbe<TWinControl>;
    friend intptr_t __stdcall InitialWindowProcedure(HWND, uint32_t, uintptr_t, intptr_t);
    intptr_t BindCreatedWindow(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    void DetachChild(TControl* control);

    TWndProcObject* procObject_ = nullptr;  // owned; calls MainWndProc
    void* defWndProc_ = nullptr;
    TList* windowless_ = nullptr;           // invariant: nil or non-empty; pool lists
    TList* windowed_ = nullptr;             // invariant: nil or non-empty; bottom of the z-order first
    TList* tabList_ = nullptr;              // invariant: the same controls as windowed_, in tab order
    std::unique_ptr<TBrush> brush_;         // owned; its colour follows Color
    HWND handle_ = nullptr;
    HWND parentWindow_ = nullptr;
    bool tabStop_ = false;
    bool showing_ = false;                  // invariant: false while handle_ is nil
    int16_t alignLevel_ = 0;                // invariant: >= 0
    int32_t storedTabOrder_ = -1;
    bool noErase_ = false;
    bool forwardKeys_ = false;
    bool customPaint_ = false;
};

const TTypeInfo* TabOrderType();
const TTypeInfo* KeyEventType();
const TTypeInfo* KeyPressEventType();

// The framework control of the window under a screen point (of the program's main thread), or of
// its nearest parent window that has one; nil when none.
TWinControl* FindWindowControl(TPoint32 screenPoint);
// That control's windowless child at the point, or, with disabled controls allowed, a disabled
// windowed child there; else the windowed control itself.
TControl* FindControlAtPos(TPoint32 screenPoint, bool allowDisabled);
// SetCapture on the control's window, and Esc as a system-wide hot key.
void CaptureMouse(TWinControl* control);
