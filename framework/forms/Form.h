// TForm: the top-level window of the system: the main window (an MDI frame), each document window
// (an MDI child), every dialog and pop-up. A form is built empty, filled from the form resources of
// its class chain, scaled to the system font and linked; it tracks the active and the focused control,
// runs the focus change, moves the focus with Tab and the arrows, shows itself modally with every
// other window disabled, and closes through a close query and a close action.
//
// Make a form of a class with resources through NewForm<T>(owner): C++ cannot read a derived class's
// resources inside the base constructor, so the reading follows the construction.
//
// Files: Form.cpp (life, class description, properties, styles, menu, timers, MDI queries),
// FormWindow.cpp (window parameters and creation, the MDI client, the window messages, painting,
// showing), FormScaling.cpp (reading, scaling, linking), FormFocus.cpp (the focus change, activation,
// dialog keys), FormClose.cpp (close query and close action), FormModal.cpp (the modal loop).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/interaction/AskUser.h"
#include "framework/themes/BorderStyle.h"
#include "framework/forms/FormHost.h"
#include "framework/base/ScrollingWinControl.h"

class TControlCanvas;
class TWndProcObject;
class IFormMenu;

enum TBorderIconBits : uint8_t { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
// A byte set of TBorderIconBits.
using TBorderIcons = uint8_t;
enum TFormStyle : uint8_t { fsNormal = 0, fsMDIChild = 1, fsMDIForm = 2, fsStayOnTop = 3 };
enum TPosition : uint8_t { poDesigned = 0, poDefault = 1, poDefaultPosOnly = 2, poDefaultSizeOnly = 3, poScreenCenter = 4 };
enum TWindowState : uint8_t { wsNormal = 0, wsMinimized = 1, wsMaximized = 2 };
enum TCloseAction : uint8_t { caNone = 0, caHide = 1, caFree = 2, caMinimize = 3 };

using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;
using TCloseQueryEvent = std::function<void(TObject* sender, bool& canClose)>;

class TForm : public TScrollingWinControl, public IFormHost {
    VELMORAN_COMPONENT_CLASS()
public:
    // The empty form with its defaults (320 by 240, invisible, sizeable, the button-face colour); it
    // joins the application's list of forms. Nothing is read from resources here: see NewForm.
    explicit TForm(TComponent* owner);
    ~TForm() override;

    // Reads the form resources of the class chain below TForm into this form and shows it when a
    // resource asked for that. NewForm calls it once, right after construction.
    void LoadFormResources();

    // TComponent, TControl and TWinControl
    void AfterFormLoad() override;
    void ReadFromForm(TReader& reader) override;
    void ComponentNotify(TComponent* component, TComponentOperation operation) override;
    TRect GetClientRect() override;
    void SetParent(TWinControl* parent) override;
    void WindowProcedure(TMessage& message) override;
    void Dispatch(TMessage& message) override;
    void DefaultHandler(TMessage& message) override;
    void AlignControls(TControl* control, TRect rect) override;
    void FillWindowParams(TWindowParams& params) override;
    void CreateWindowHandle(const TWindowParams& params) override;
    void CreateWnd() override;
    void DestroyWindowHandle() override;
    void PaintWindow(HDC dc) override;
    void SetFocus() override;
    void ChangeScale(int multiplier, int divisor) override;
    bool PaletteChanged(bool foreground) override;
    IFormHost* FormHost() override { return this; }

    // IFormHost
    // Asked with every key message of a control of the form before the control sees it; true ends
    // the message there. The form answers false.
    bool PreviewChildKey(TControl* control, TMessage& message) override;
    bool KeyPreviewStep(TWinControl* control, TMessage& message) override;
    void SendCancelMode(TControl* sender) override;
    void DefocusControl(TWinControl* control, bool removing) override;
    bool SetFocusedControl(TWinControl* control) override;
    void FocusControl(TWinControl* control) override;
    TWinControl* ActiveControl() const override { return activeControl_; }

    // ---- focus (FormFocus.cpp)

    // A different control is stored; a form that is active and not loading focuses it at once.
    void SetActiveControl(TWinControl* control);
    // SetFocus on ActiveControl's window (the form's own without one); FM_UIACTIVATE to whoever got it.
    void FocusActiveControl();
    // The control that has the focus within the form; the form itself when no other has.
    TWinControl* FocusedControl() { return focusedControl_ ? focusedControl_ : this; }
    bool Active() const { return active_; }
    // Active: with no ActiveControl, the first edit-like control with a tab stop becomes it; then
    // FocusActiveControl.
    void SetActive(bool active);
    // Raise OnActivate and OnDeactivate (FM_ACTIVATE and FM_DEACTIVATE).
    virtual void Activate();
    virtual void Deactivate();

    // ---- showing and styles (Form.cpp, FormWindow.cpp)

    // While the form is created from its resources only the wish is noted; it shows afterwards.
    void SetVisible(bool value);
    // Visible and brought to the front.
    void Show();
    TWindowState WindowState() const { return windowState_; }
    void SetWindowState(TWindowState state);
    TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons icons);
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    // Scroll ranges follow the children exactly for the sizeable styles; the window is made again.
    void SetBorderStyle(TFormBorderStyle style);
    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle style);
    TPosition Position() const { return position_; }
    void SetPosition(TPosition position);
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool on) { keyPreview_ = on; }
    // Shown topmost without activation (floating pop-ups).
    bool StayTopmost() const { return stayTopmost_; }
    void SetStayTopmost(bool on) { stayTopmost_ = on; }
    // While read, the value waits for the scaling; otherwise the window's client size.
    void SetClientWidth(int32_t width);
    void SetClientHeight(int32_t height);
    int32_t GetClientWidth() { return TControl::GetClientWidth(); }
    int32_t GetClientHeight() { return TControl::GetClientHeight(); }
    // The title in full Unicode (a file name outside the code page). The window procedure is 8-bit, so the text is
    // written and read past it, and a maximised MDI child puts it in the frame's title too; without a window only
    // the 8-bit caption holds it. An empty text goes back to the 8-bit caption alone.
    void SetUnicodeCaption(const std::wstring& caption);
    std::wstring UnicodeCaption() const;
    // The form's icon (nil: the application's); the form destroys it.
    HICON Icon() const { return icon_; }
    void SetIcon(HICON icon);
    // The canvas on the form: drawing through it borrows the window's context, except in OnPaint.
    TControlCanvas& Canvas() const { return *canvas_; }

    // ---- menu and timers (Form.cpp)

    // The main menu: a component implementing IFormMenu, watched and freed with the form; nil for none.
    TComponent* Menu() const { return menu_; }
    void SetMenu(TComponent* menu);
    // An MDI frame gives its client window the menu (WM_MDISETMENU).
    void RefreshMDIMenu();
    // Windows timers of the form's window (WM_TIMER, no callback).
    void SetTimer(uintptr_t id, uint32_t milliseconds);
    void KillTimer(uintptr_t id);

    // ---- MDI (Form.cpp)

    // The MDI client window of an MDI frame; nil otherwise.
    HWND ClientHandle() const { return clientHandle_; }
    TForm* GetActiveMDIChild();
    int GetMDIChildCount();
    TForm* GetMDIChild(int index);

    // ---- closing (FormClose.cpp, FormModal.cpp)

    // The close query, then the close action (see FormClose.cpp); a modal form only sets ModalResult.
    void Close();
    // MDI children of a frame first; then OnCloseQuery.
    bool CloseQuery();
    // Frees the form once the message loop reaches the message posted now (FM_RELEASE).
    void Release();
    // Shows the form with every other window of the thread disabled, runs the message loop until
    // ModalResult is set and the form agrees to close, and answers ModalResult.
    int ShowModal();
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result) { modalResult_ = result; }
    bool IsModal() const { return (formFlags_ & kModal) != 0; }

    TNotifyEvent OnActivate;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TNotifyEvent OnDeactivate;
    // Called by PaintWindow with the canvas on the paint message's context; not published.
    TNotifyEvent OnPaint;

    // The bits of the form flags.
    static constexpr uint8_t kCreating = 1;      // being created from form resources
    static constexpr uint8_t kShowPending = 2;   // Visible was set during that creation
    static constexpr uint8_t kShowingChange = 4; // a change of the showing state is in progress
    static constexpr uint8_t kModal = 8;         // shown modally
    static constexpr uint8_t kMDIWindow = 16;    // its window was made as an MDI child
    uint8_t FormFlags() const { return formFlags_; }

protected:
    // Calls OnPaint.
    virtual void Paint();
    // The modal loop's closing step: the close query and action; caNone keeps the form open.
    void CloseModal();

private:
    void FMShowingChanged(TMessage& m);
    void FMDialogKey(TMessage& m);
    void FMAppSysCommand(TMessage& m);
    void WMNCCreate(TMessage& m);
    void WMDestroy(TMessage& m);
    void WMSize(TMessage& m);
    void RenewFrameTitle();
    void WMShowWindow(TMessage& m);
    void WMPaintIconic(TMessage& m);
    void ClientWndProc(TMessage& m);
    void CreateMDIClient();
    IFormMenu* FormMenu() const;
    // FM_ENTER, FM_EXIT, FM_ACTIVATE or FM_DEACTIVATE to the control; false when another focus change
    // took over while it was handled.
    bool SendFocusMessage(TWinControl* control, uint32_t message);
    void ScaleChildren(int multiplier, int divisor);

    TWinControl* activeControl_ = nullptr;   // not owned; a control of this form or nil
    TWinControl* focusedControl_ = nullptr;  // not owned; nil means the form itself
    TBorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
    TFormBorderStyle borderStyle_ = bsSizeable;
    TWindowState windowState_ = wsNormal;
    uint8_t rememberedState_ = 0;            // WM_SHOWWINDOW: 0 none, 1 normal, 2 minimised, 3 maximised
    bool keyPreview_ = false;
    bool active_ = false;                    // invariant: true only between WM_ACTIVATE on and off
    TFormStyle formStyle_ = fsNormal;
    TPosition position_ = poDesigned;
    uint8_t formFlags_ = 0;
    std::unique_ptr<TControlCanvas> canvas_;  // owned
    TComponent* menu_ = nullptr;              // watched; freed with the form
    int modalResult_ = mrNone;
    HWND clientHandle_ = nullptr;             // the MDI client of an MDI frame
    int32_t keptClientWidth_ = 0;             // read from the resource, applied after the scaling
    int32_t keptClientHeight_ = 0;
    void* clientDefProc_ = nullptr;           // the MDI client's procedure before ours
    TWndProcObject* clientProc_ = nullptr;    // owned; routes the MDI client to ClientWndProc
    HICON icon_ = nullptr;                    // owned; destroyed with the form
    bool stayTopmost_ = false;
    std::wstring unicodeCaption_;  // empty: the 8-bit caption is the whole title
};

// Makes a form of class T (constructor T(TComponent* owner)) and reads its resources; the form is
// freed again when the reading raises.
template <class T>
T* NewForm(TComponent* owner) {
    std::unique_ptr<T> form(new T(owner));
    form->LoadFormResources();
    return form.release();
}

// The virtual constructor for the class registry of a form class with resources.
template <class T>
TClassInfo::TCreator FormCreator() {
    return [](TComponent* owner) -> TComponent* { return NewForm<T>(owner); };
}

// Process-wide: every focus change raises FocusCount (UtilityWindow.h). While focus messages are off
// (the application hands a system command to the main form), forms drop WM_ACTIVATE, WM_SETFOCUS and
// WM_KILLFOCUS. While the caption is kept active, every form draws its caption as active.
bool FocusMessagesEnabled();
void SetFocusMessagesEnabled(bool on);
bool KeepCaptionActive();
void SetKeepCaptionActive(bool on);

// Puts the mouse pointer on the centre of the first default button among the control's children,
// searched from the last to the first and depth first into windowed children; true when one was
// found. A default button is a windowed control whose WM_GETDLGCODE answer has DLGC_DEFPUSHBUTTON.
bool MoveCursorToDefaultButton(TWinControl* control);

// The published types of forms.
const TTypeInfo* BorderIconsType();
const TTypeInfo* FormStyleType();
const TTypeInfo* PositionType();
const TTypeInfo* CloseEventType();
const TTypeInfo* CloseQueryEventType();
