// TListBox: window styles, selection, item geometry, recreation with the items kept, keys, automatic
// dragging and owner drawing; TListBoxStrings reaches the items through the window.
#include "framework/controls/ListBox.h"

#include <windows.h>
#include <commctrl.h>
#undef GetObject

#include "foundation/numbers/Units.h"
#include "framework/base/ControlCanvas.h"
#include "framework/base/ControlServices.h"
#include "framework/components/PropInfo.h"
#include "framework/components/PublishedTypes.h"
#include "graphics/Brush.h"
#include "graphics/Font.h"

namespace {

const TTypeInfo* ListBoxStyleType() {
    static const TTypeInfo* t = MakeEnumType("TListBoxStyle", {"lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable"});
    return t;
}

}  // namespace

const TTypeInfo* DrawItemEventType() {
    static const TTypeInfo* t =
        MakeMethodType<void(TObject*, int32_t, const TRect&, TOwnerDrawState)>("TDrawItemEvent");
    return t;
}

const TTypeInfo* MeasureItemEventType() {
    static const TTypeInfo* t = MakeMethodType<void(TObject*, int32_t, int32_t&)>("TMeasureItemEvent");
    return t;
}

// Each call assigns the control's font and brush afresh before any highlight, so the colours of a
// selected item do not carry over to the next one. The draw callback paints through the canvas
// while it is attached to the item's context.
void PaintOwnerDrawnItem(TWinControl& control, TControlCanvas& canvas, const void* drawItem,
                         const std::function<void(int32_t index, const TRect& rect, TOwnerDrawState state)>& draw,
                         bool focusRect) {
    const auto* item = static_cast<const DRAWITEMSTRUCT*>(drawItem);
    canvas.AttachContext(item->hDC);
    canvas.AssignFont(&control.Font());
    canvas.AssignBrush(&control.Brush());
    if (item->itemState & ODS_SELECTED) {
        canvas.Brush().SetColor(SystemColor(COLOR_HIGHLIGHT));
        canvas.Font().SetColor(SystemColor(COLOR_HIGHLIGHTTEXT));
    }
    const TRect rect{item->rcItem.left, item->rcItem.top, item->rcItem.right, item->rcItem.bottom};
    // itemID is unsigned; Windows sends -1 for an empty list that has the focus. The cast makes
    // that negative, so only the background and the focus rectangle are drawn.
    if (static_cast<int>(item->itemID) >= 0) {
        draw(static_cast<int32_t>(item->itemID), rect, item->itemState);
    } else {
        canvas.FillRect(rect);
    }
    if ((item->itemState & ODS_FOCUS) && focusRect) canvas.DrawFocusRect(rect);
    // The context belongs to the message being handled, so the canvas must let go of it before
    // returning.
    canvas.AttachContext(nullptr);
}

// ---------------------------------------------------------------- TListBoxStrings

const std::string& TListBoxStrings::Get(int index) const {
    // The reference returned is to item_, which the next Get overwrites: copy the first text
    // before asking for a second.
    item_ = ReadWindowItem(listBox_->GetHandle(), LB_GETTEXTLEN, LB_GETTEXT, index);
    return item_;
}

int TListBoxStrings::GetCount() const {
    return static_cast<int>(SendMessageA(listBox_->GetHandle(), LB_GETCOUNT, 0, 0));
}

void* TListBoxStrings::GetObject(int index) const {
    return listBox_->GetItemData(index);
}

void TListBoxStrings::PutObject(int index, void* obj) {
    listBox_->SetItemData(index, obj);
}

// A list box has no message that replaces a text, so the item is deleted and inserted again. The
// selection and the object are read first because the deletion loses them.
void TListBoxStrings::Put(int index, const std::string& s) {
    const int32_t selected = listBox_->GetItemIndex();
    void* obj = GetObject(index);
    Delete(index);
    InsertObject(index, s, obj);
    listBox_->SetItemIndex(selected);
}

// In a sorted list the window picks the place, so the index returned need not be the last. A
// failure comes back as the negative LB_ERR or LB_ERRSPACE.
int TListBoxStrings::Add(const std::string& s) {
    return static_cast<int>(SendMessageA(listBox_->GetHandle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str())));
}

// LB_INSERTSTRING keeps the given place even in a sorted list; -1 appends.
void TListBoxStrings::Insert(int index, const std::string& s) {
    SendMessageA(listBox_->GetHandle(), LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(s.c_str()));
}

void TListBoxStrings::Delete(int index) {
    listBox_->DeleteString(index);
}

void TListBoxStrings::Clear() {
    SendMessageA(listBox_->GetHandle(), LB_RESETCONTENT, 0, 0);
}

// Nothing is drawn while redraw is off, so switching it on again needs a repaint to show what
// changed in between.
void TListBoxStrings::SetUpdateState(bool updating) {
    HWND window = listBox_->GetHandle();
    SendMessageA(window, WM_SETREDRAW, updating ? 0 : 1, 0);
    if (!updating) listBox_->Repaint();
}

// ---------------------------------------------------------------- TListBox

const TClassInfo& TListBox::StaticClass() {
    static const TClassInfo info(
        "TListBox", &TWinControl::StaticClass(), ClassCreator<TListBox>(),
        {Published<&TListBox::ItemsObject, &TListBox::SetItems>("Items", StringsType()),
         Published<&TListBox::columns_, &TListBox::SetColumns>("Columns", IntegerType()),
         Published<&TListBox::GetItemHeight, &TListBox::SetItemHeight>("ItemHeight", IntegerType()),
         Published<&TListBox::style_, &TListBox::SetStyle>("Style", ListBoxStyleType()),
         Published<&TListBox::integralHeight_, &TListBox::SetIntegralHeight>("IntegralHeight", BooleanType()),
         Published<&TListBox::multiSelect_, &TListBox::SetMultiSelect>("MultiSelect", BooleanType()),
         Published<&TListBox::OnDrawItem>("OnDrawItem", DrawItemEventType()),
         Published<&TListBox::OnMeasureItem>("OnMeasureItem", MeasureItemEventType())});
    return info;
}

TListBox::TListBox(TComponent* owner)
    : TWinControl(owner), items_(std::make_unique<TListBoxStrings>(this)), canvas_(std::make_unique<TControlCanvas>(this)) {
    SetControlStyle(csDoubleClicks);
    SetBounds(Left(), Top(), 121, 97);
    SetTabStop(true);
    SetParentColor(false);
}

TListBox::~TListBox() = default;

// The texts are copied and the argument stays the caller's. Null leaves the present items alone
// rather than clearing them.
void TListBox::SetItems(TStrings* items) {
    if (items) items_->Assign(items);
}

// These styles are read when the window is made, which is why the setters of the fields used here
// go through StyleChanged.
void TListBox::FillWindowParams(TWindowParams& params) {
    TWinControl::FillWindowParams(params);
    CreateSubClass(params, "LISTBOX");
    params.style &= ~static_cast<uint32_t>(WS_BORDER);
    // LBS_NOTIFY brings the selection and double-click notifications that Dispatch turns into
    // events. LBS_HASSTRINGS makes an owner-drawn list keep its texts, which TListBoxStrings reads
    // back from the window.
    params.style |= WS_HSCROLL | WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS;
    if (style_ == lbOwnerDrawFixed) params.style |= LBS_OWNERDRAWFIXED;
    if (style_ == lbOwnerDrawVariable) params.style |= LBS_OWNERDRAWVARIABLE;
    if (sorted_) params.style |= LBS_SORT;
    if (multiSelect_) params.style |= extendedSelect_ ? LBS_EXTENDEDSEL : LBS_MULTIPLESEL;
    if (!integralHeight_) params.style |= LBS_NOINTEGRALHEIGHT;
    if (columns_ != 0) params.style |= LBS_MULTICOLUMN;
    params.exStyle |= WS_EX_CLIENTEDGE;
    params.windowClass.style &= ~static_cast<uint32_t>(CS_HREDRAW | CS_VREDRAW);
}

void TListBox::CreateWnd() {
    // Taken before the window exists, since a list box with integral height may round itself down
    // to whole items while it is made.
    const TRect bounds = GetBoundsRect();
    TWinControl::CreateWnd();
    if (!HandleAllocated()) return;
    // An integral height must not shrink the control.
    SetWindowPos(Handle(), nullptr, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SetColumnWidth();
    if (savedItems_) {
        // Moving the saved list out leaves savedItems_ empty, so the same texts are not restored a
        // second time. The items go in first because the top index and the selection refer to
        // them.
        std::unique_ptr<TStringList> saved = std::move(savedItems_);
        items_->Assign(saved.get());
        SetTopIndex(savedTopIndex_);
        SetItemIndex(savedItemIndex_);
    }
}

// The items live in the window, so they must be copied out before the base class destroys it.
// Nothing is saved for an empty list or when the control itself is being destroyed.
void TListBox::DestroyWnd() {
    if (HandleAllocated() && !(ComponentState() & csDestroying) && items_->Count() > 0) {
        savedItems_ = std::make_unique<TStringList>();
        savedItems_->Assign(items_.get());
        savedTopIndex_ = GetTopIndex();
        savedItemIndex_ = GetItemIndex();
    }
    TWinControl::DestroyWnd();
}

void TListBox::AfterFormLoad() {
    TWinControl::AfterFormLoad();
    // Written straight to the field, so no window is recreated here. A second call would scale an
    // already scaled height.
    itemHeight_ = ScaleForLargeFont(itemHeight_);
}

// Recreation carries the items over through DestroyWnd and CreateWnd. Without a window there is
// nothing to do: FillWindowParams picks up the new fields later.
void TListBox::StyleChanged() {
    if (HandleAllocated()) RecreateWnd();
}

void TListBox::SetColumnWidth() {
    // A width of 121 with 3 columns gives (121 - 4) / 3 = 39 pixels each.
    if (columns_ > 0 && Width() > 0 && HandleAllocated())
        SendMessageA(Handle(), LB_SETCOLUMNWIDTH, static_cast<WPARAM>((Width() - 4) / columns_), 0);
}

void TListBox::SetColumns(int32_t value) {
    if (value == columns_) return;
    // Only a change between zero and non-zero alters LBS_MULTICOLUMN and needs a new window: 0 to
    // 2 recreates it, 2 to 3 just sets the column width.
    const bool recreate = (columns_ == 0) != (value == 0);
    columns_ = value;
    if (recreate) {
        StyleChanged();
    } else {
        SetColumnWidth();
    }
}

// In the standard style the system derives the height from the font, so the first item is
// measured. The stored height serves owner-drawn styles, a missing window or a failed measurement.
int32_t TListBox::GetItemHeight() {
    if (style_ == lbStandard && HandleAllocated()) {
        RECT r{};
        if (SendMessageA(Handle(), LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r)) != LB_ERR) return r.bottom - r.top;
    }
    return itemHeight_;
}

// A new window is needed because a fixed owner-drawn list asks for its item height just once,
// while it is created.
void TListBox::SetItemHeight(int32_t value) {
    if (value <= 0 || value == itemHeight_) return;
    itemHeight_ = value;
    StyleChanged();
}

void TListBox::SetStyle(TListBoxStyle value) {
    if (value == style_) return;
    style_ = value;
    StyleChanged();
}

void TListBox::SetIntegralHeight(bool value) {
    if (value == integralHeight_) return;
    integralHeight_ = value;
    StyleChanged();
}

void TListBox::SetMultiSelect(bool value) {
    if (value == multiSelect_) return;
    multiSelect_ = value;
    StyleChanged();
}

void TListBox::SetSorted(bool value) {
    if (value == sorted_) return;
    sorted_ = value;
    StyleChanged();
}

void TListBox::SetExtendedSelect(bool value) {
    if (value == extendedSelect_) return;
    extendedSelect_ = value;
    StyleChanged();
}

// For a bad index the window answers LB_ERR, which arrives here as a pointer of value -1, not as
// null.
void* TListBox::GetItemData(int32_t index) {
    return reinterpret_cast<void*>(SendMessageA(GetHandle(), LB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

void TListBox::SetItemData(int32_t index, void* data) {
    SendMessageA(GetHandle(), LB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(data));
}

void TListBox::DeleteString(int32_t index) {
    SendMessageA(GetHandle(), LB_DELETESTRING, static_cast<WPARAM>(index), 0);
}

void TListBox::ResetContent() {
    SendMessageA(GetHandle(), LB_RESETCONTENT, 0, 0);
}

// Gives -1 when a single-select list has no selection. In a multi-select list it is the item with
// the focus rectangle, whether selected or not.
int32_t TListBox::GetItemIndex() {
    return static_cast<int32_t>(SendMessageA(GetHandle(), LB_GETCURSEL, 0, 0));
}

void TListBox::SetItemIndex(int32_t index) {
    if (index == GetItemIndex()) {
        // In a multi-select list the focus may stand on the item while nothing is selected, so an
        // equal index is not enough to stop: with index 0 focused and no selection, item 0 still
        // gets selected.
        if (!multiSelect_ || index < 0 || GetSelCount() > 0) return;
    }
    if (!multiSelect_) {
        SendMessageA(GetHandle(), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
        return;
    }
    // Selects the one item and clears the others; an index of -1 clears them all.
    for (int32_t i = items_->Count() - 1; i >= 0; --i) {
        SendMessageA(Handle(), LB_SETSEL, i == index ? TRUE : FALSE, i);
    }
}

// LB_GETSELCOUNT answers LB_ERR (-1) for a single-select list.
int32_t TListBox::GetSelCount() {
    return static_cast<int32_t>(SendMessageA(GetHandle(), LB_GETSELCOUNT, 0, 0));
}

bool TListBox::GetSelected(int32_t index) {
    // The comparison with zero keeps LB_ERR (-1) from counting as selected.
    return SendMessageA(GetHandle(), LB_GETSEL, static_cast<WPARAM>(index), 0) > 0;
}

// LB_SETSEL works on multi-select lists only, and there an index of -1 means every item.
void TListBox::SetSelected(int32_t index, bool value) {
    SendMessageA(GetHandle(), LB_SETSEL, value ? TRUE : FALSE, index);
}

int32_t TListBox::GetTopIndex() {
    return static_cast<int32_t>(SendMessageA(GetHandle(), LB_GETTOPINDEX, 0, 0));
}

void TListBox::SetTopIndex(int32_t index) {
    if (index != GetTopIndex()) SendMessageA(Handle(), LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
}

std::string TListBox::GetSelectedText() {
    const int32_t i = GetItemIndex();
    return i >= 0 ? items_->Get(i) : std::string();
}

void* TListBox::GetSelectedObject() {
    const int32_t i = GetItemIndex();
    return i >= 0 ? items_->GetObject(i) : nullptr;
}

// Items above the top index are scrolled out, so the search starts there. Testing both axes makes
// it work with several columns too. A point outside the client area or on no item gives -1.
int32_t TListBox::ItemAtPos(TPoint32 point) {
    const TRect client = GetClientRect();
    if (point.x < client.left || point.x >= client.right || point.y < client.top || point.y >= client.bottom) return -1;
    const int32_t count = items_->Count();
    for (int32_t i = GetTopIndex(); i < count; ++i) {
        const TRect r = ItemRect(i);
        if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) return i;
    }
    return -1;
}

// An index equal to the count gives the place just after the last item: with 3 items 16 high and
// the last at 32 to 48, index 3 gives 48 to 64. Testing 0 first keeps an empty list from asking
// for item -1. A larger index gives an empty rectangle.
TRect TListBox::ItemRect(int32_t index) {
    RECT r{};
    const int32_t count = items_->Count();
    if (index == 0 || index < count) {
        SendMessageA(GetHandle(), LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    } else if (index == count) {
        SendMessageA(GetHandle(), LB_GETITEMRECT, static_cast<WPARAM>(index - 1), reinterpret_cast<LPARAM>(&r));
        const LONG h = r.bottom - r.top;
        r.top += h;
        r.bottom += h;
    }
    return {r.left, r.top, r.right, r.bottom};
}

// Works out the top index that shows the item with the least scrolling, without scrolling itself.
// With top 4, a client height of 80 and items of 16, five fit: index 2 gives 2, index 6 keeps 4,
// and index 10 gives 10 - 5 + 1 = 6.
int32_t TListBox::TopIndexFor(int32_t index) {
    const int32_t top = GetTopIndex();
    if (index < top) return index;
    const int32_t itemHeight = GetItemHeight();
    if (itemHeight <= 0) return top;
    const int32_t visible = GetClientHeight() / itemHeight;
    if (index >= top + visible) return index - visible + 1;
    return top;
}

// A handler replaces the default drawing entirely, background included. Either way this relies on
// WMDrawItem having the canvas attached to the item's context.
void TListBox::DrawItem(int32_t index, const TRect& rect, TOwnerDrawState state) {
    if (OnDrawItem) {
        OnDrawItem(this, index, rect, state);
        return;
    }
    canvas_->FillRect(rect);
    if (index < items_->Count()) canvas_->TextOut(rect.left + 2, rect.top, items_->Get(index));
}

// Without a handler the height stays as the caller set it, which is itemHeight_.
void TListBox::MeasureItem(int32_t index, int32_t& height) {
    if (OnMeasureItem) OnMeasureItem(this, index, height);
}

void TListBox::WMDrawItem(TMessage& m) {
    PaintOwnerDrawnItem(*this, *canvas_, reinterpret_cast<const void*>(m.lParam),
                        [this](int32_t index, const TRect& rect, TOwnerDrawState state) { DrawItem(index, rect, state); },
                        !NoFocusRect);
    m.result = 1;
}

// With automatic dragging a press on a selection of a multi-select list keeps it and may start a drag;
// other presses select first.
bool TListBox::AutoDragPress(TMessage& m) {
    const TControlServices& services = Answers<TControlServices>();
    // Set by hand because a press handled here does not go on to the base WindowProcedure.
    SetControlState(ControlState() | csLButtonDown);
    if (m.msg == WM_LBUTTONDBLCLK) {
        Dispatch(m);
        return true;
    }
    const bool shift = (m.wParam & MK_SHIFT) != 0;
    const bool ctrl = (m.wParam & MK_CONTROL) != 0;
    // Shift alone extends a range, so it is left to the list box; a plain or Ctrl press may grab
    // the existing selection.
    if (multiSelect_ && (!shift || ctrl)) {
        // The halves are signed: 0xFFFF must read as -1, not 65535.
        const TPoint32 point{static_cast<int16_t>(LOWORD(m.lParam)), static_cast<int16_t>(HIWORD(m.lParam))};
        const int32_t index = ItemAtPos(point);
        if (index >= 0 && GetSelected(index)) {
            // The press is not dispatched, since the list box would then change the selection that
            // is to be dragged.
            if (services.beginAutoDrag) services.beginAutoDrag(this, m);
            return true;
        }
    }
    Dispatch(m);
    // After a Ctrl or Shift press in a multi-select list the user is still choosing items, so no
    // drag starts.
    if (!multiSelect_ || (!ctrl && !shift)) {
        if (services.beginAutoDrag) services.beginAutoDrag(this, m);
    }
    return true;
}

void TListBox::WindowProcedure(TMessage& m) {
    if (DragMode() == dmAutomatic && (m.msg == WM_LBUTTONDOWN || m.msg == WM_LBUTTONDBLCLK) && AutoDragPress(m)) return;
    TWinControl::WindowProcedure(m);
}

void TListBox::Dispatch(TMessage& m) {
    switch (m.msg) {
        case RM_COMMAND:
            switch (HIWORD(m.wParam)) {
                // Windows sends this for the user's changes only; setting the selection through
                // SetItemIndex raises neither Changed nor Click.
                case LBN_SELCHANGE:
                    Changed();
                    Click();
                    break;
                case LBN_DBLCLK: DblClick(); break;
            }
            return;
        case RM_DRAWITEM: WMDrawItem(m); return;
        case RM_MEASUREITEM: {
            auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(m.lParam);
            int32_t height = itemHeight_;
            // A variable list asks for each item as it is added. A fixed one asks once for all,
            // with no meaningful item index, so it takes itemHeight_ without calling the handler.
            if (style_ == lbOwnerDrawVariable) MeasureItem(static_cast<int32_t>(item->itemID), height);
            item->itemHeight = static_cast<UINT>(height);
            m.result = 1;
            return;
        }
        case RM_KEYDOWN: {
            const TShiftState shift = ShiftStateOfKeyData(m.lParam) & (ssShift | ssAlt | ssCtrl);
            // The modifiers must be exactly Ctrl, so Ctrl+Shift+A and Ctrl+Alt+A pass on. Index -1
            // selects every item, and Click is called here because LB_SETSEL sends no
            // notification.
            if (SelectAllOnCtrlA && m.wParam == 'A' && shift == ssCtrl) {
                SendMessageA(Handle(), LB_SETSEL, TRUE, -1);
                Click();
                m.result = 1;
                return;
            }
            if (EnterAsDblClick && m.wParam == VK_RETURN) {
                DblClick();
                m.result = 1;
                return;
            }
            break;
        }
        case WM_SIZE:
            // The base class handles the new size first, since SetColumnWidth divides up Width().
            TWinControl::Dispatch(m);
            SetColumnWidth();
            return;
    }
    TWinControl::Dispatch(m);
}
