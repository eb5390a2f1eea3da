// TForm: life, the class description, the simple properties and styles, the menu, timers, the MDI
// queries, and the application's records of forms as the forms keep them.
#include "framework/forms/Form.h"

#include <windows.h>

#include "foundation/List.h"
#include "foundation/runtime/PendingException.h"
#include "framework/application/App.h"
#include "framework/base/ControlCanvas.h"
#include "framework/forms/FormInternal.h"
#include "framework/forms/FormMenu.h"
#include "framework/components/FormReader.h"
#include "framework/application/HintWindow.h"
#include "framework/components/PublishedTypes.h"
#include "framework/base/WndProcObject.h"

namespace {

// Forms kept in step with the application's records, their windows and their menus. Each form
// joins the application's list when constructed and leaves it when destroyed, and the helpers
// below tolerate a missing application, except AppForm. Setters whose value shapes the window
// recreate or destroy it, so they compare with the old value first. While resources are read,
// showing is held back by flags and carried out at the end. The MDI queries and the palette steps
// find child forms through the same application list.
bool gFocusMessagesEnabled = true;
bool gKeepCaptionActive = false;

const TTypeInfo* WinControlType() {
    static const TTypeInfo* t = MakeClassType("TWinControl", &TWinControl::StaticClass);
    return t;
}

}  // namespace

// ---------------------------------------------------------------- process-wide switches

bool FocusMessagesEnabled() {
    return gFocusMessagesEnabled;
}

void SetFocusMessagesEnabled(bool on) {
    // A plain switch, not a counter: one call with true turns the messages on again, however many
    // calls turned them off.
    gFocusMessagesEnabled = on;
}

bool KeepCaptionActive() {
    return gKeepCaptionActive;
}

void SetKeepCaptionActive(bool on) {
    gKeepCaptionActive = on;
}

// ---------------------------------------------------------------- the application's records

void JoinAppForms(TForm* form) {
    if (TApp* app = Application()) app->FormList().Add(form);
}

void LeaveAppForms(TForm* form) {
    if (TApp* app = Application()) app->FormList().Remove(form);
}

void MoveAppFormToFront(TForm* form) {
    TApp* app = Application();
    if (!app) return;
    TList& list = app->FormList();
    const int index = list.IndexOf(form);
    // An index of -1 (not recorded) and 0 (already in front) both leave the list alone.
    if (index > 0) list.Move(index, 0);
}

int AppFormCount() {
    TApp* app = Application();
    return app ? app->FormList().Count() : 0;
}

TForm* AppForm(int index) {
    // There is no check for a missing application here: the index must be below AppFormCount,
    // which is 0 without one, so loops bounded by it do not get this far.
    return static_cast<TForm*>(Application()->FormList()[index]);
}

void PushActivatedForm(TForm* form) {
    // Index 0 is the top of the stack. A form already on it is pushed again, which is why
    // ForgetActivatedForm looks for more than one entry.
    if (TApp* app = Application()) app->ActivatedStack().Insert(0, form);
}

TForm* PopActivatedForm() {
    TApp* app = Application();
    if (!app || app->ActivatedStack().Count() == 0) return nullptr;
    auto* form = static_cast<TForm*>(app->ActivatedStack()[0]);
    app->ActivatedStack().Delete(0);
    return form;
}

void ForgetActivatedForm(TForm* form) {
    TApp* app = Application();
    if (!app) return;
    TList& stack = app->ActivatedStack();
    // Going backwards keeps the unvisited indexes valid while entries are deleted: forgetting A in
    // A, B, A deletes index 2, then 0.
    for (int i = stack.Count(); i-- > 0;) {
        if (stack[i] == form) stack.Delete(i);
    }
    // Hiding a dying form hands the activation on; the next form's focus change must not send the
    // deactivation to it, whose derived parts (and their handlers) are gone.
    if (app->ActivatedForm() == form) app->SetActivatedForm(nullptr);
}

void ForgetAppFormRecords(TForm* form) {
    TApp* app = Application();
    if (!app) return;
    if (app->MainForm() == form) app->SetMainForm(nullptr);
    if (app->ActiveForm() == form) app->SetActiveForm(nullptr);
    if (app->ActivatedForm() == form) app->SetActivatedForm(nullptr);
    // The focused control may be any control inside the form and dies with it. The destructor
    // calls this while the children still exist, since they go in the base destructors.
    if (form->ContainsControl(app->ActiveControl())) app->SetActiveControl(nullptr);
}

void RecordFocus(TWinControl* control, TForm* form) {
    TApp* app = Application();
    if (!app) return;
    app->SetActiveControl(control);
    app->SetActiveForm(form);
}

TForm* AppActivatedForm() {
    TApp* app = Application();
    return app ? app->ActivatedForm() : nullptr;
}

void SetAppActivatedForm(TForm* form) {
    if (TApp* app = Application()) app->SetActivatedForm(form);
}

TForm* AppMainForm() {
    TApp* app = Application();
    return app ? app->MainForm() : nullptr;
}

void UpdateAppVisible() {
    if (TApp* app = Application()) app->UpdateVisible();
}

void ReportFormException(TForm* sender) {
    if (TApp* app = Application()) {
        app->HandleException(sender);
    } else {
        StorePendingException();
    }
}

// ---------------------------------------------------------------- published types

const TTypeInfo* BorderIconsType() {
    static const TTypeInfo* element =
        MakeEnumType("TBorderIcon", {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"});
    static const TTypeInfo* t = MakeSetType("TBorderIcons", element);
    return t;
}

const TTypeInfo* FormStyleType() {
    static const TTypeInfo* t = MakeEnumType("TFormStyle", {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"});
    return t;
}

const TTypeInfo* PositionType() {
    static const TTypeInfo* t = MakeEnumType(
        "TPosition", {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter"});
    return t;
}

const TTypeInfo* CloseEventType() {
    static const TTypeInfo* t = MakeMethodType<void(TObject*, TCloseAction&)>("TCloseEvent");
    return t;
}

const TTypeInfo* CloseQueryEventType() {
    static const TTypeInfo* t = MakeMethodType<void(TObject*, bool&)>("TCloseQueryEvent");
    return t;
}

const TClassInfo& TForm::StaticClass() {
    // Built on the first call, so the order in which source files are initialised does not matter.
    // Visible is written through SetVisible, which is what lets a value from a resource wait until
    // loading is over.
    static const TClassInfo info(
        "TForm", &TScrollingWinControl::StaticClass(), FormCreator<TForm>(),
        {Published<&TForm::activeControl_, &TForm::SetActiveControl>("ActiveControl", WinControlType()),
         Published<&TForm::borderIcons_, &TForm::SetBorderIcons>("BorderIcons", BorderIconsType()),
         Published<&TForm::borderStyle_, &TForm::SetBorderStyle>("BorderStyle", FormBorderStyleType()),
         Published<&TForm::GetClientHeight, &TForm::SetClientHeight>("ClientHeight", IntegerType()),
         Published<&TForm::GetClientWidth, &TForm::SetClientWidth>("ClientWidth", IntegerType()),
         Published<&TForm::formStyle_, &TForm::SetFormStyle>("FormStyle", FormStyleType()),
         Published<&TForm::keyPreview_>("KeyPreview", BooleanType()),
         Published<&TForm::position_, &TForm::SetPosition>("Position", PositionType()),
         Published<&TForm::Visible, &TForm::SetVisible>("Visible", BooleanType()),
         Published<&TForm::OnActivate>("OnActivate", NotifyEventType()),
         Published<&TForm::OnClose>("OnClose", CloseEventType()),
         Published<&TForm::OnCloseQuery>("OnCloseQuery", CloseQueryEventType()),
         Published<&TForm::OnDeactivate>("OnDeactivate", NotifyEventType())});
    return info;
}

// ---------------------------------------------------------------- life

TForm::TForm(TComponent* owner) : TScrollingWinControl(owner), canvas_(std::make_unique<TControlCanvas>(this)) {
    SetControlStyle(csAcceptsControls | kDefaultControlStyle);
    SetBounds(0, 0, 320, 240);
    // The base setter is named directly, so the form starts hidden without passing through the
    // delayed showing in TForm::SetVisible.
    TControl::SetVisible(false);
    SetParentColor(false);
    if (Color() == kColorWindow) SetColor(kColorBtnFace);
    // The brush copies the colour after the window colour has been exchanged for the button face;
    // taken earlier, it would paint the old one.
    canvas_->Brush().SetColor(Color());
    canvas_->AssignFont(&Font());
    SetCustomPaint(true);
    // The form is in the list before the application updates its visibility; the destructor
    // likewise takes it out first.
    JoinAppForms(this);
    UpdateAppVisible();
}

// The form gives up its place in the application's records before its window goes, so that nothing
// activates or shows it on the way; the children and owned components go in the base destructors.
// Its last messages go to this class's own procedure: a hook a derived class put in WindowProc would
// reach parts of the object that are gone.
TForm::~TForm() {
    MarkDestroying();
    SetWindowProc([this](TMessage& m) { TForm::WindowProcedure(m); });
    ForgetActivatedForm(this);
    // An MDI child is not hidden first but goes straight to DestroyHandle.
    if (formStyle_ != fsMDIChild) TForm::SetVisible(false);
    DestroyHandle();
    LeaveAppForms(this);
    // Runs after the window is gone, so that anything its last messages recorded is cleared too.
    ForgetAppFormRecords(this);
    UpdateAppVisible();
    // The last form to go takes the hint's window with it, though not the hint object. The count
    // is right only because LeaveAppForms has already run.
    if (AppFormCount() == 0) {
        if (TApp* app = Application()) {
            if (THintWindow* hint = app->HintWindow()) hint->DestroyHandle();
        }
    }
    canvas_.reset();
    if (icon_) DestroyIcon(icon_);
    icon_ = nullptr;
    // The form owns the menu it holds at its end. The member is cleared before the delete, so
    // nothing called during the menu's destruction finds a dying menu through it.
    if (TComponent* menu = menu_) {
        menu_ = nullptr;
        delete menu;
    }
    // Freed only after DestroyHandle, because the MDI client window could still call this
    // procedure while it existed.
    FreeMethodProcedure(clientProc_);
    clientProc_ = nullptr;
}

// TForm itself has no resources; a class below it reads those of its chain, from the class after
// TForm down to its own. Visible set by a resource waits until everything is read and linked.
void TForm::LoadFormResources() {
    if (&ClassInfo() == &TForm::StaticClass()) return;
    formFlags_ |= kCreating;
    try {
        ReadFormResources(this, TForm::StaticClass());
    } catch (...) {
        // Both flags are cleared on failure, or SetVisible would go on merely noting requests and
        // a stale one could show the form later.
        formFlags_ &= static_cast<uint8_t>(~(kCreating | kShowPending));
        throw;
    }
    // The flag must fall before the form is shown: with it still set, SetVisible would only set
    // kShowPending again.
    formFlags_ &= static_cast<uint8_t>(~kCreating);
    if (formFlags_ & kShowPending) {
        formFlags_ &= static_cast<uint8_t>(~kShowPending);
        TForm::SetVisible(true);
    }
}

void TForm::ComponentNotify(TComponent* component, TComponentOperation operation) {
    TScrollingWinControl::ComponentNotify(component, operation);
    if (operation != opRemove) return;
    // Separate tests, not a chain, because one component can be both the active and the focused
    // control.
    if (component == menu_) menu_ = nullptr;
    if (component == activeControl_) activeControl_ = nullptr;
    if (component == focusedControl_) focusedControl_ = nullptr;
}

// ---------------------------------------------------------------- properties

void TForm::SetVisible(bool value) {
    if (formFlags_ & kCreating) {
        if (value) {
            formFlags_ |= kShowPending;
        } else {
            // The last request wins: false during loading cancels an earlier true.
            formFlags_ &= static_cast<uint8_t>(~kShowPending);
        }
        return;
    }
    TControl::SetVisible(value);
}

void TForm::Show() {
    // The qualified call bypasses any SetVisible override in a derived class. During loading it
    // only leaves the pending mark.
    TForm::SetVisible(true);
    BringToFront();
}

void TForm::SetWindowState(TWindowState state) {
    if (state != windowState_) windowState_ = state;
    if (Showing() && HandleAllocated()) {
        static const int kCommands[] = {SW_SHOWNORMAL, SW_MINIMIZE, SW_SHOWMAXIMIZED};
        // Sent even when the state equals the recorded one, so a call also restores a window that
        // has drifted from it. A value above wsMaximized is shown as normal. A form not showing
        // just stores the state.
        ShowWindow(Handle(), kCommands[state <= wsMaximized ? state : wsNormal]);
    }
}

void TForm::SetBorderIcons(TBorderIcons icons) {
    // Setting equal icons must not cost a new window; TFormEx::SetHelpContext relies on this when
    // the help icon is already there.
    if (icons == borderIcons_) return;
    borderIcons_ = icons;
    RecreateWnd();
}

void TForm::SetPosition(TPosition position) {
    if (position == position_) return;
    position_ = position;
    RecreateWnd();
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
    if (style == borderStyle_) return;
    borderStyle_ = style;
    // Automatic scrolling goes with the two frames the user can resize and is switched off for the
    // others.
    SetAutoScroll(style == bsSizeable || style == bsSizeToolWin);
    RecreateWnd();
}

void TForm::SetFormStyle(TFormStyle style) {
    if (style == formStyle_) return;
    // The window is torn down while formStyle_ still has the old value, so code that asks for the
    // style during destruction sees the one the window was made with.
    DestroyHandle();
    formStyle_ = style;
    if (style == fsMDIChild) TForm::SetVisible(true);
    UpdateControlState();
}

void TForm::SetParent(TWinControl* parent) {
    if (parent == Parent() || parent == this) return;
    // A form without a parent has a top-level window, which is dropped before the form moves into
    // another control. Losing the parent runs UpdateControlState instead, after the change.
    if (!Parent()) DestroyHandle();
    TScrollingWinControl::SetParent(parent);
    if (!Parent()) UpdateControlState();
}

void TForm::SetIcon(HICON icon) {
    if (icon == icon_) return;
    // The form takes ownership of the handle: it destroys the icon on replacement and in the
    // destructor, so callers must not destroy it or give it to a second form. The equality test
    // above keeps it from destroying the icon just passed in.
    if (icon_) DestroyIcon(icon_);
    icon_ = icon;
    if (HandleAllocated() && borderStyle_ != bsDialog) {
        HICON shown = icon_;
        if (!shown) {
            // The application's icon is only shown, not stored in icon_, so this form does not
            // destroy it.
            if (TApp* app = Application()) shown = app->Icon();
        }
        SendMessageA(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(shown));
    }
}

// ---------------------------------------------------------------- menu and timers

IFormMenu* TForm::FormMenu() const {
    // Null both when no menu is set and when the component does not implement IFormMenu.
    return dynamic_cast<IFormMenu*>(menu_);
}

// A dialog frame shows no menu bar; an MDI child's menu merges into the frame's through the client.
void TForm::SetMenu(TComponent* menu) {
    // The old menu is detached from the window but not deleted; only the menu held when the form
    // dies is.
    if (IFormMenu* old = FormMenu()) old->SetMenuWindow(nullptr);
    menu_ = menu;
    // Asks to be told of the menu's destruction, so that ComponentNotify can clear menu_ and the
    // destructor does not delete it twice.
    if (menu) NotifyOnFree(menu);
    IFormMenu* current = FormMenu();
    if (current && borderStyle_ != bsDialog) {
        // Without a window the menu is only remembered here. An MDI child installs nothing on its
        // own window.
        if (formStyle_ != fsMDIChild && HandleAllocated()) {
            HMENU handle = current->MenuHandle();
            if (GetMenu(Handle()) != handle) ::SetMenu(Handle(), handle);
            current->SetMenuWindow(Handle());
        }
    } else if (HandleAllocated() && formStyle_ != fsMDIChild) {
        ::SetMenu(Handle(), nullptr);
    }
    RefreshMDIMenu();
}

void TForm::RefreshMDIMenu() {
    if (formStyle_ != fsMDIForm || !clientHandle_ || !HandleAllocated()) return;
    IFormMenu* menu = FormMenu();
    HMENU handle = menu ? menu->MenuHandle() : nullptr;
    if (GetMenu(Handle()) != handle) {
        // An MDI frame's menu is set through the client window, which knows the active child;
        // Windows then requires DrawMenuBar for the change to appear.
        SendMessageA(clientHandle_, WM_MDISETMENU, reinterpret_cast<WPARAM>(handle), 0);
        DrawMenuBar(Handle());
    }
}

void TForm::SetTimer(uintptr_t id, uint32_t milliseconds) {
    if (HWND window = GetHandle()) ::SetTimer(window, id, milliseconds, nullptr);
}

void TForm::KillTimer(uintptr_t id) {
    // Timers belong to the window and end with it, so without one there is nothing to stop. For
    // the same reason a timer does not survive a SetFormStyle that destroys the window.
    if (HandleAllocated()) ::KillTimer(Handle(), id);
}

// ---------------------------------------------------------------- MDI queries

TForm* TForm::GetActiveMDIChild() {
    if (formStyle_ != fsMDIForm || !clientHandle_) return nullptr;
    auto window = reinterpret_cast<HWND>(SendMessageA(clientHandle_, WM_MDIGETACTIVE, 0, 0));
    return dynamic_cast<TForm*>(FindControl(window));
}

int TForm::GetMDIChildCount() {
    if (formStyle_ != fsMDIForm || !clientHandle_) return 0;
    int count = 0;
    for (int i = 0; i < AppFormCount(); ++i) {
        // Counts the MDI children in the whole application list, without asking which frame they
        // belong to.
        if (AppForm(i)->FormStyle() == fsMDIChild) ++count;
    }
    return count;
}

TForm* TForm::GetMDIChild(int index) {
    if (formStyle_ != fsMDIForm || !clientHandle_ || index < 0) return nullptr;
    for (int i = 0; i < AppFormCount(); ++i) {
        TForm* form = AppForm(i);
        if (form->FormStyle() != fsMDIChild) continue;
        // The index counts down over MDI children alone: for frame, A, dialog, B an index of 1
        // skips A and returns B. The order is that of the application list, so MoveAppFormToFront
        // can change which form an index means.
        if (index-- == 0) return form;
    }
    return nullptr;
}

// ---------------------------------------------------------------- palette

// In foreground mode the active MDI child realises first and the steps stop at the first palette
// realised; in background mode every form is asked.
bool TForm::PaletteChanged(bool foreground) {
    bool result = false;
    TForm* active = nullptr;
    // A form that is not an MDI frame skips this block and gives only the base's answer, so asking
    // an MDI child does not recurse further.
    if (formStyle_ == fsMDIForm) {
        active = GetActiveMDIChild();
        if (foreground && active) result = active->PaletteChanged(true);
        for (int i = 0; i < GetMDIChildCount(); ++i) {
            if (foreground && result) break;
            TForm* child = GetMDIChild(i);
            if (child && child != active && child->PaletteChanged(foreground)) result = true;
        }
    }
    if (foreground && result) return true;
    return TScrollingWinControl::PaletteChanged(foreground);
}
