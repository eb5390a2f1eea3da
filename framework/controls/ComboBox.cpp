// TComboBox: window styles, items kept across re-creation, the drop-down's width and height, the
// notifications, and owner drawing.
#include "framework/controls/ComboBox.h"

#include <windows.h>
#include <commctrl.h>
#undef GetObject

#include <algorithm>

#include "foundation/numbers/Units.h"
#include "framework/application/App.h"
#include "framework/base/ControlCanvas.h"
#include "framework/forms/Form.h"
#include "framework/components/PropInfo.h"
#include "framework/components/PublishedTypes.h"
#include "framework/controls/Utf16Controls.h"
#include "graphics/Brush.h"
#include "graphics/DrawUtils.h"
#include "graphics/Font.h"

namespace {

// Set while the item chosen with the keyboard is selected again: that selection is no new choice.
bool gRestoringSelection = false;

const TTypeInfo* ComboBoxStyleType() {
    static const TTypeInfo* t = MakeEnumType(
        "TComboBoxStyle", {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"});
    return t;
}

// Posted after the list closed: a list that put its old selection back when it closed gets the
// keyboard's choice again.
UINT ReselectMessage() {
    // The system gives one number per name, outside the range of the ordinary window and control
    // messages. It is 0 if the registration failed.
    static const UINT message = RegisterWindowMessageA("VelmoranComboReselect");
    return message;
}

// Tells a selection made with the keys from one made with the mouse, since both arrive as
// CBN_SELCHANGE. GetKeyState is negative while a key is down.
bool ArrowKeyHeld() {
    for (int key : {VK_DOWN, VK_UP, VK_HOME, VK_END, VK_PRIOR, VK_NEXT}) {
        if (GetKeyState(key) < 0) return true;
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------- TComboBoxStrings

const std::string& TComboBoxStrings::Get(int index) const {
    // The result refers to a single buffer that the next Get overwrites, so a caller that needs
    // two items at once must copy the first.
    item_ = ReadWindowItem(comboBox_->GetHandle(), CB_GETLBTEXTLEN, CB_GETLBTEXT, index);
    return item_;
}

int TComboBoxStrings::GetCount() const {
    return static_cast<int>(SendMessageA(comboBox_->GetHandle(), CB_GETCOUNT, 0, 0));
}

void* TComboBoxStrings::GetObject(int index) const {
    return reinterpret_cast<void*>(SendMessageA(comboBox_->GetHandle(), CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

void TComboBoxStrings::PutObject(int index, void* obj) {
    SendMessageA(comboBox_->GetHandle(), CB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(obj));
}

// Returns the position the window chose. With CBS_SORT that is the sorted place and not
// necessarily the end; a failure gives a negative number.
int TComboBoxStrings::Add(const std::string& s) {
    return static_cast<int>(SendMessageA(comboBox_->GetHandle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str())));
}

// CB_INSERTSTRING puts the item exactly at the index, even in a sorted combo box.
void TComboBoxStrings::Insert(int index, const std::string& s) {
    SendMessageA(comboBox_->GetHandle(), CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(s.c_str()));
}

void TComboBoxStrings::Delete(int index) {
    SendMessageA(comboBox_->GetHandle(), CB_DELETESTRING, static_cast<WPARAM>(index), 0);
}

void TComboBoxStrings::Clear() {
    // A UTF-16 combo box keeps its text as UTF-16: the 8-bit round trip would lose characters.
    if (HWND window = comboBox_->GetHandle(); window && IsWindowUnicode(window)) {
        const std::wstring text = GetControlTextW(comboBox_);
        SendMessageW(window, CB_RESETCONTENT, 0, 0);
        SetControlTextW(comboBox_, text);
        comboBox_->Update();
        return;
    }
    // CB_RESETCONTENT empties the edit part together with the list, so the text is read before it
    // and set again after it.
    const std::string text = comboBox_->GetCaption();
    SendMessageA(comboBox_->GetHandle(), CB_RESETCONTENT, 0, 0);
    comboBox_->SetText(text);
    comboBox_->Update();
}

// Painting stays off from the call with true until the one with false, so the calls have to come
// in pairs; the final repaint shows all changes at once.
void TComboBoxStrings::SetUpdateState(bool updating) {
    HWND window = comboBox_->GetHandle();
    SendMessageA(window, WM_SETREDRAW, updating ? 0 : 1, 0);
    if (!updating) comboBox_->Repaint();
}

// ---------------------------------------------------------------- TComboBox

const TClassInfo& TComboBox::StaticClass() {
    static const TClassInfo info(
        "TComboBox", &TWinControl::StaticClass(), ClassCreator<TComboBox>(),
        {Published<&TComboBox::ItemsObject, &TComboBox::SetItems>("Items", StringsType()),
         Published<&TComboBox::style_, &TComboBox::SetStyle>("Style", ComboBoxStyleType()),
         Published<&TComboBox::GetItemHeight, &TComboBox::SetItemHeight>("ItemHeight", IntegerType()),
         Published<&TComboBox::dropDownCount_>("DropDownCount", IntegerType()),
         Published<&TComboBox::OnChange>("OnChange", NotifyEventType()),
         Published<&TComboBox::OnDrawItem>("OnDrawItem", DrawItemEventType()),
         Published<&TComboBox::OnMeasureItem>("OnMeasureItem", MeasureItemEventType())});
    return info;
}

TComboBox::TComboBox(TComponent* owner)
    : TWinControl(owner), items_(std::make_unique<TComboBoxStrings>(this)), canvas_(std::make_unique<TControlCanvas>(this)) {
    SetControlStyle(csCaptureMouse | csDoubleClicks | csFixedHeight);
    SetBounds(Left(), Top(), 145, 25);
    SetTabStop(true);
    SetParentColor(false);
}

// The base class destroys the window after this part of the object is gone; the edit part would then pass its
// last messages to a combo box that no longer exists, so it gets its own procedure back first.
TComboBox::~TComboBox() {
    if (editHandle_ && editPrevious_ && IsWindow(editHandle_))
        SetWindowLongPtrA(editHandle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editPrevious_));
    editHandle_ = nullptr;
    editPrevious_ = nullptr;
}

void TComboBox::SetItems(TStrings* items) {
    if (items) items_->Assign(items);
}

void TComboBox::FillWindowParams(TWindowParams& params) {
    TWinControl::FillWindowParams(params);
    CreateSubClass(params, "COMBOBOX");
    static const uint32_t kStyles[] = {CBS_DROPDOWN, CBS_SIMPLE, CBS_DROPDOWNLIST,
                                       CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE};
    // Both owner-drawn styles are drop-down lists as well and have no edit part. A style value
    // beyond the table falls back to entry 0.
    params.style |= kStyles[style_ <= csOwnerDrawVariable ? style_ : 0];
    if (sorted_) params.style |= CBS_SORT;
    // With CBS_HASSTRINGS the window stores the strings of owner-drawn items too; without it
    // CB_GETLBTEXT would give back the item data in place of the text.
    params.style |= WS_VSCROLL | CBS_AUTOHSCROLL | CBS_HASSTRINGS;
    params.exStyle |= WS_EX_CLIENTEDGE;
}

void TComboBox::CreateWnd() {
    TWinControl::CreateWnd();
    if (!HandleAllocated()) return;
    if (savedItems_) {
        // The copy is moved to a local first, so savedItems_ is already empty while the items are
        // filled in and the copy is freed afterwards.
        std::unique_ptr<TStringList> saved = std::move(savedItems_);
        items_->Assign(saved.get());
    }
    if (style_ == csDropDown) SubclassEdit();
}

void TComboBox::DestroyWnd() {
    // The items exist only in the window, so they are copied before it goes and CreateWnd puts
    // them back. A component that is itself being destroyed needs no copy.
    if (HandleAllocated() && !(ComponentState() & csDestroying) && items_->Count() > 0) {
        savedItems_ = std::make_unique<TStringList>();
        savedItems_->Assign(items_.get());
    }
    if (editHandle_ && editPrevious_ && IsWindow(editHandle_)) {
        SetWindowLongPtrA(editHandle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editPrevious_));
    }
    // The edit part goes with the window, so its handle and procedure must not outlive it here.
    editHandle_ = nullptr;
    editPrevious_ = nullptr;
    TWinControl::DestroyWnd();
}

void TComboBox::AfterFormLoad() {
    TWinControl::AfterFormLoad();
    itemHeight_ = ScaleForLargeFont(itemHeight_);
}

void TComboBox::SetStyle(TComboBoxStyle value) {
    if (value == style_) return;
    style_ = value;
    SetControlStyle(ControlStyle() | csFixedHeight);
    // The system reads the combo box type when the window is created, so a change needs a new
    // window; DestroyWnd and CreateWnd carry the items across.
    if (HandleAllocated()) RecreateWnd();
}

void TComboBox::SetSorted(bool value) {
    if (value == sorted_) return;
    sorted_ = value;
    if (HandleAllocated()) RecreateWnd();
}

int32_t TComboBox::GetItemHeight() {
    if (style_ == csOwnerDrawFixed || style_ == csOwnerDrawVariable || !HandleAllocated()) return itemHeight_;
    // Index 0 asks for the height of the list's items; -1 would mean the selection field.
    return static_cast<int32_t>(SendMessageA(Handle(), CB_GETITEMHEIGHT, 0, 0));
}

void TComboBox::SetItemHeight(int32_t value) {
    // Zero and negative heights are ignored. The window is not told here: it gets the value when
    // it asks with RM_MEASUREITEM.
    if (value > 0) itemHeight_ = value;
}

void TComboBox::Change() {
    Changed();
    if (OnChange) OnChange(this);
}

int32_t TComboBox::GetItemIndex() {
    // The answer is -1 when nothing is selected, which the callers test for before they fetch an
    // item.
    return static_cast<int32_t>(SendMessageA(GetHandle(), CB_GETCURSEL, 0, 0));
}

void TComboBox::SetItemIndex(int32_t index) {
    // An index of -1 clears the selection. CB_SETCURSEL sends no CBN_SELCHANGE, so a change made
    // in code does not look like the user's.
    SendMessageA(GetHandle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

std::string TComboBox::GetSelectedText() {
    const int32_t i = GetItemIndex();
    return i >= 0 ? items_->Get(i) : std::string();
}

void* TComboBox::GetSelectedObject() {
    const int32_t i = GetItemIndex();
    return i >= 0 ? items_->GetObject(i) : nullptr;
}

bool TComboBox::GetDroppedDown() {
    return SendMessageA(GetHandle(), CB_GETDROPPEDSTATE, 0, 0) != 0;
}

void TComboBox::SetDroppedDown(bool value) {
    SendMessageA(GetHandle(), CB_SHOWDROPDOWN, value ? TRUE : FALSE, 0);
}

void TComboBox::SetSelLength(int32_t n) {
    DWORD start = 0;
    SendMessageA(GetHandle(), CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), 0);
    // The start stays and the end moves: with the selection starting at 3 and n = 4, the new one
    // runs from 3 up to but not including 7.
    SendMessageA(Handle(), CB_SETEDITSEL, 0, MAKELPARAM(start, start + n));
}

void TComboBox::SetSelText(const std::string& text) {
    if (style_ != csDropDown && style_ != csSimple) return;
    // The handle itself is not used; the call makes sure that the window, and with it editHandle_,
    // has been set up.
    GetHandle();
    if (editHandle_) SendMessageA(editHandle_, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void TComboBox::Clear() {
    // The text is emptied first because clearing the items puts back whatever text it finds.
    SetText("");
    items_->Clear();
}

void TComboBox::DropDown() {
    // The items are measured in the main form's font if there is one, otherwise in the combo box's
    // own.
    TWinControl* measuring = Application() && Application()->MainForm()
                                 ? static_cast<TWinControl*>(Application()->MainForm())
                                 : static_cast<TWinControl*>(this);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, measuring->Font().RequireHandle());
    int32_t widest = 0;
    const int32_t count = items_->Count();
    for (int32_t i = 0; i < count; ++i) {
        const std::string text = items_->Get(i);
        SIZE size{};
        GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
        widest = std::max<int32_t>(widest, size.cx);
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    int32_t width = widest + ScaleToScreenDpi(6);
    if (count > dropDownCount_) width += GetSystemMetrics(SM_CXVSCROLL);
    // The list is never narrower than the control. With a widest item of 200, a margin of 6, a
    // scroll bar of 17 and more items than dropDownCount_, it gets 223 in a control 145 wide; a
    // widest item of 100 without a scroll bar gives 106, so 145 is used.
    droppedWidth_ = std::max(width, Width());
    SendMessageA(Handle(), CB_SETDROPPEDWIDTH, static_cast<WPARAM>(droppedWidth_), 0);
    if (OnDropDown) OnDropDown(this);
}

void TComboBox::DropDownNotified() {
    // Cleared before DropDown, since its handler may move the focus; the CBN_SETFOCUS and
    // CBN_KILLFOCUS cases set it again, and it is read at the end.
    focusChanged_ = false;
    DropDown();
    // An empty list still gets the height of one row.
    const int32_t n = std::max(1, std::min(items_->Count(), dropDownCount_));
    const OSVERSIONINFOA version = [] {
        OSVERSIONINFOA v{};
        v.dwOSVersionInfoSize = sizeof v;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        GetVersionExA(&v);
#pragma GCC diagnostic pop
        return v;
    }();
    // The rows, the closed control and a border: 8 items of 16 in a control 25 high want 8 * 16 +
    // 25 + 2 = 155.
    const int32_t wanted = n * GetItemHeight() + Height() + 2;
    bool resize = version.dwMajorVersion < 6;
    if (!resize) {
        SendMessageA(Handle(), CB_SETMINVISIBLE, static_cast<WPARAM>(n), 0);
        // A system that keeps the drop-down's height from the window's own gets that height instead.
        RECT dropped{};
        SendMessageA(Handle(), CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
        resize = dropped.bottom - dropped.top < wanted;
    }
    if (resize) {
        // The height given to a combo box window includes its list. The window is hidden while it
        // is resized and then shown again, so the step in between is not seen.
        SetWindowPos(Handle(), nullptr, 0, 0, Width(), wanted,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_HIDEWINDOW);
        SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    if (focusChanged_) {
        // Both messages are posted because the list is not open yet during CBN_DROPDOWN; they run
        // after this notification has returned. The list is closed only if the combo box no longer
        // has the focus.
        PostMessageA(Handle(), WM_CANCELMODE, 0, 0);
        if (!hasFocus_) PostMessageA(Handle(), CB_SHOWDROPDOWN, FALSE, 0);
    }
    // A keyboard choice from an earlier drop-down must not count for this one.
    keyboardSelecting_ = false;
}

void TComboBox::DrawItem(int32_t index, const TRect& rect, TOwnerDrawState state) {
    if (OnDrawItem) {
        OnDrawItem(this, index, rect, state);
        return;
    }
    canvas_->FillRect(rect);
    if (index < items_->Count()) canvas_->TextOut(rect.left + 2, rect.top, items_->Get(index));
}

void TComboBox::MeasureItem(int32_t index, int32_t& height) {
    if (OnMeasureItem) OnMeasureItem(this, index, height);
}

void TComboBox::WMDrawItem(TMessage& m) {
    PaintOwnerDrawnItem(*this, *canvas_, reinterpret_cast<const void*>(m.lParam),
                        [this](int32_t index, const TRect& rect, TOwnerDrawState state) { DrawItem(index, rect, state); },
                        true);
    m.result = 1;
}

void TComboBox::Dispatch(TMessage& m) {
    // The number is known only at run time and so cannot be a case label. The test for 0 keeps a
    // failed registration from catching WM_NULL.
    if (m.msg == ReselectMessage() && m.msg != 0) {
        const auto index = static_cast<int32_t>(m.wParam);
        // Things may have changed since the message was posted: it does nothing if the list is
        // open again, the item is already selected or the items have become fewer.
        if (!GetDroppedDown() && GetItemIndex() != index && index < items_->Count()) {
            gRestoringSelection = true;
            SetItemIndex(index);
            gRestoringSelection = false;
        }
        return;
    }
    // The parts ask their colours of the combo box: its font's and its own.
    if (m.msg >= WM_CTLCOLORMSGBOX && m.msg <= WM_CTLCOLORSTATIC) {
        HDC dc = reinterpret_cast<HDC>(m.wParam);
        SetTextColor(dc, ResolveColor(Font().GetColor()));
        SetBkColor(dc, ResolveColor(Brush().GetColor()));
        // The system fills the part's background with the returned brush but does not take it
        // over; it stays with the control.
        m.result = reinterpret_cast<intptr_t>(Brush().RequireHandle());
        return;
    }
    switch (m.msg) {
        case RM_COMMAND:
            switch (HIWORD(m.wParam)) {
                case CBN_SELCHANGE:
                    // The index is remembered at each step with the keys, because closing the list
                    // by a click elsewhere arrives as CBN_SELENDCANCEL and not as a choice.
                    if (GetDroppedDown() && ArrowKeyHeld()) {
                        keyboardSelecting_ = true;
                        savedIndex_ = GetItemIndex();
                    }
                    break;
                case CBN_DBLCLK: DblClick(); break;
                case CBN_SETFOCUS:
                    hasFocus_ = true;
                    focusChanged_ = true;
                    break;
                case CBN_KILLFOCUS:
                    hasFocus_ = false;
                    focusChanged_ = true;
                    break;
                case CBN_EDITCHANGE: Change(); break;
                case CBN_DROPDOWN: DropDownNotified(); break;
                case CBN_SELENDOK: {
                    // A selection that is only being restored must not raise the events a second
                    // time.
                    if (gRestoringSelection) break;
                    const int32_t index = GetItemIndex();
                    if (index < 0) break;
                    // The text is set before the events, so the handlers already see the chosen
                    // item's text.
                    SetText(items_->Get(index));
                    Click();
                    Change();
                    break;
                }
                case CBN_SELENDCANCEL:
                    // Say the list opened on item 2 and the arrow keys moved to 4, then the user
                    // clicks elsewhere: 4 is selected and the events are raised. The window may
                    // still go back to 2 as it closes, so the posted message checks once more
                    // afterwards.
                    if (keyboardSelecting_ && GetDroppedDown()) {
                        keyboardSelecting_ = false;
                        gRestoringSelection = true;
                        SetItemIndex(savedIndex_);
                        Click();
                        Change();
                        gRestoringSelection = false;
                        PostMessageA(Handle(), ReselectMessage(), static_cast<WPARAM>(savedIndex_), 0);
                    }
                    break;
            }
            return;
        case RM_DRAWITEM: WMDrawItem(m); return;
        case RM_MEASUREITEM: {
            auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(m.lParam);
            // The handler receives the stored height by reference, so without a handler, or with
            // one that leaves it alone, itemHeight_ is used.
            int32_t height = itemHeight_;
            if (style_ == csOwnerDrawFixed || style_ == csOwnerDrawVariable) MeasureItem(static_cast<int32_t>(item->itemID), height);
            item->itemHeight = static_cast<UINT>(height);
            m.result = 1;
            return;
        }
        case WM_DRAWITEM:
        case WM_MEASUREITEM:
        case WM_DELETEITEM:
            DefaultHandler(m);
            return;
        case WM_CHAR:
            if (DoKeyPress(m)) return;
            if ((m.wParam == VK_RETURN || m.wParam == VK_ESCAPE) && GetDroppedDown()) {
                // With the list open, Enter and Esc only close it; the key is not passed on.
                SetDroppedDown(false);
                return;
            }
            DefaultHandler(m);
            return;
        case WM_GETDLGCODE:
            DefaultHandler(m);
            // While the list is open the dialog must leave all keys to the combo box, otherwise
            // Enter and Esc would go to its buttons and not reach the WM_CHAR case.
            if (GetDroppedDown()) m.result |= DLGC_WANTALLKEYS;
            return;
        case FM_CANCELMODE:
            // The message carries a control in lParam; the list closes unless it is this one.
            if (reinterpret_cast<TControl*>(m.lParam) != this && HandleAllocated()) SetDroppedDown(false);
            return;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            TWinControl::Dispatch(m);
            IFormHost* host = ParentFormHost(this);
            // The base has handled the click by now. If another control is the active one after
            // that, a capture still held would keep drawing the mouse input, so it is released.
            if (host && host->ActiveControl() != this && GetMouseCapture()) SetMouseCapture(false);
            return;
        }
    }
    TWinControl::Dispatch(m);
}
