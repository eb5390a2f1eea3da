// TCommandBarComboBox: a bar's zoom, style, outline, font or size box. A choice from the list or Enter in the
// edit part applies the text through the command system; Esc puts the document's value back. Either way the
// keyboard returns to the document. The application is posted, so the list has closed before the command runs.
#include "dialogs/bars/CommandBar.h"

#include <windows.h>
#include <commctrl.h>
#include <utility>

#include "dialogs/bars/CommandBarPopups.h"
#include "dialogs/bars/CommandBarServices.h"
#include "foundation/CommandIds.h"
#include "foundation/strings/StringList.h"

namespace {

UINT ApplyMessage() {
    static const UINT message = RegisterWindowMessageA("VelmoranCommandBarComboApply");
    return message;
}

void FocusDocument() {
    if (Answers<TCommandBarServices>().focusDocument) Answers<TCommandBarServices>().focusDocument();
}

constexpr UINT_PTR kListSubclassId = 1;

int32_t gSettledHeight = 0;  // the height the first box window took for itself; 0 before any

// While its box is placed, the hidden list is neither moved nor sized with it: the box places and sizes its list
// when it drops down, and under Wine the resize of that hidden top-level window was half of what resizing a box
// cost. The subclass goes with the list's window, or with the box's (TCommandBarComboBox::ReleaseList).
LRESULT CALLBACK ListWhileBoxPlaced(HWND list, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR placing) {
    if (msg == WM_WINDOWPOSCHANGING && *reinterpret_cast<const bool*>(placing) && !IsWindowVisible(list)) {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        if (!(pos->flags & SWP_SHOWWINDOW)) pos->flags |= SWP_NOMOVE | SWP_NOSIZE;
    }
    if (msg == WM_NCDESTROY) RemoveWindowSubclass(list, ListWhileBoxPlaced, kListSubclassId);
    return DefSubclassProc(list, msg, wParam, lParam);
}

}  // namespace

const TClassInfo& TCommandBarComboBox::StaticClass() {
    static const TClassInfo info("TCommandBarComboBox", &TAdvComboBox::StaticClass(),
                                 ClassCreator<TCommandBarComboBox>());
    return info;
}

TCommandBarComboBox::TCommandBarComboBox(TComponent* owner) : TAdvComboBox(owner) {}

TCommandBarComboBox::~TCommandBarComboBox() {
    ReleaseList();
}

// A box placed before its window had the control's default height, taller than the window then takes: the window
// is centred again with the height it took, as a later build would place it, once its hidden list is watched (a
// move of the box would move the list too). Only the process's first box window moves for it; later ones are placed
// with the learnt height before their window is made.
void TCommandBarComboBox::CreateWnd() {
    if (rowHeight_ > 0) CentreInRow();
    TAdvComboBox::CreateWnd();
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (GetComboBoxInfo(Handle(), &info) && info.hwndList &&
        SetWindowSubclass(info.hwndList, ListWhileBoxPlaced, kListSubclassId, reinterpret_cast<DWORD_PTR>(&placing_)))
        list_ = info.hwndList;
    if (Height() > 0) gSettledHeight = Height();
    if (rowHeight_ > 0) CentreInRow();
    if (std::exchange(itemsWaiting_, false)) RefreshItems();
    if (std::exchange(textWaiting_, false)) RefreshText();
}

void TCommandBarComboBox::DestroyWnd() {
    ReleaseList();
    TAdvComboBox::DestroyWnd();
}

// The list's subclass points at this box: it goes before the box does.
void TCommandBarComboBox::ReleaseList() {
    if (list_ && IsWindow(list_)) RemoveWindowSubclass(list_, ListWhileBoxPlaced, kListSubclassId);
    list_ = nullptr;
}

int32_t TCommandBarComboBox::SettledHeight() const {
    return HandleAllocated() || gSettledHeight <= 0 ? Height() : gSettledHeight;
}

void TCommandBarComboBox::PlaceInRow(int32_t left, int32_t rowTop, int32_t rowHeight, int32_t width) {
    rowTop_ = rowTop;
    rowHeight_ = rowHeight;
    struct TPlacing {
        bool& flag;
        explicit TPlacing(bool& placing) : flag(placing) { flag = true; }
        ~TPlacing() { flag = false; }
    } placing(placing_);
    const int32_t height = SettledHeight();
    SetBounds(left, rowTop + (rowHeight - height) / 2, width, height);
}

void TCommandBarComboBox::CentreInRow() {
    const int32_t height = SettledHeight();
    const int32_t top = rowTop_ + (rowHeight_ - height) / 2;
    if (top != Top() || height != Height()) PlaceInRow(Left(), rowTop_, rowHeight_, Width());
}

bool TCommandBarComboBox::WaitsForWindow() const {
    const auto* bar = dynamic_cast<const TCommandBar*>(Parent());
    return !HandleAllocated() && bar && bar->IsOverflowBar;
}

void TCommandBarComboBox::RefreshItems(bool force) {
    if (force) listWanted_ = true;
    if (!listWanted_ && Style() != csDropDownList) return;
    if (WaitsForWindow()) {
        itemsWaiting_ = true;
        return;
    }
    std::vector<std::wstring> items;
    if (Answers<TCommandBarServices>().comboItems) Answers<TCommandBarServices>().comboItems(Command(), items);
    if (items == shownItems_) return;
    shownItems_ = items;
    const std::wstring text = GetTextW();
    TWideStringList list;
    list.SetCapacity(static_cast<int>(items.size()));
    for (const std::wstring& item : items) list.Add(item);
    SetItemsW(list);
    if (Style() == csDropDown) SetTextW(text);
}

// Once: the wheel reaches both the edit part and the box, and each notch would build the list again to compare.
void TCommandBarComboBox::FillForUse() {
    if (!listWanted_) RefreshItems(true);
}

void TCommandBarComboBox::DropDown() {
    auto* bar = dynamic_cast<TCommandBar*>(Parent());
    ClearBarHotState(bar);
    // On a pop-up the box's list must show above it.
    if (bar && bar->IsOverflowBar && bar->OwnerBar && bar->OwnerBar->OverflowForm()) {
        HWND popup = bar->OwnerBar->OverflowForm()->Handle();
        SetWindowPos(popup, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    RefreshItems(true);
    TAdvComboBox::DropDown();
}

void TCommandBarComboBox::RefreshText() {
    if (WaitsForWindow()) {
        textWaiting_ = true;
        return;
    }
    const std::wstring text =
        Answers<TCommandBarServices>().comboText ? Answers<TCommandBarServices>().comboText(Command()) : std::wstring();
    if (Style() == csDropDownList) {
        int32_t index = -1;
        for (size_t i = 0; i < shownItems_.size(); ++i)
            if (shownItems_[i] == text) index = static_cast<int32_t>(i);
        if (index != GetItemIndex()) SetItemIndex(index);
        return;
    }
    // Reading the window's text back costs more than the whole state refresh: it is read only after the user
    // may have typed into it.
    if (!textTouched_ && text == shownText_) return;
    if (text != GetTextW()) SetTextW(text);
    shownText_ = text;
    textTouched_ = false;
}

void TCommandBarComboBox::Apply(const std::wstring& text) {
    textTouched_ = true;
    if (Answers<TCommandBarServices>().applyCombo) Answers<TCommandBarServices>().applyCombo(Command(), text);
    FocusDocument();
    RefreshText();
}

void TCommandBarComboBox::Dispatch(TMessage& m) {
    if (m.msg == FM_MOUSEENTER && !IsMenuModeActive() && !(HandleAllocated() && GetDroppedDown()))
        StartBarHover(dynamic_cast<TCommandBar*>(Parent()), this);
    if (m.msg == FM_MOUSELEAVE && !IsMenuModeActive()) ClearBarHotState(dynamic_cast<TCommandBar*>(Parent()));
    if (m.msg == FM_HINTSHOW && IsBarShowingTooltip(dynamic_cast<TCommandBar*>(Parent()))) {
        m.result = 1;
        return;
    }
    if (m.msg == RM_COMMAND && (HIWORD(m.wParam) == CBN_SELCHANGE || HIWORD(m.wParam) == CBN_EDITCHANGE))
        textTouched_ = true;
    // The keys and the wheel step through the list: it is filled before they first reach it.
    if ((m.msg == RM_COMMAND && HIWORD(m.wParam) == CBN_SETFOCUS) || m.msg == WM_MOUSEWHEEL) FillForUse();
    if (m.msg == RM_COMMAND && HIWORD(m.wParam) == CBN_SELENDOK) {
        textTouched_ = true;
        TAdvComboBox::Dispatch(m);
        const int32_t index = static_cast<int32_t>(SendMessageA(Handle(), CB_GETCURSEL, 0, 0));
        if (index >= 0 && index < static_cast<int32_t>(shownItems_.size()))
            PostMessageA(Handle(), ApplyMessage(), static_cast<WPARAM>(index), 1);
        return;
    }
    if (m.msg == ApplyMessage() && m.msg != 0) {
        if (m.lParam == 1) {
            const auto index = static_cast<size_t>(m.wParam);
            if (index < shownItems_.size()) Apply(shownItems_[index]);
        } else {
            Apply(m.lParam == 2 ? pendingText_ : GetTextW());
        }
        return;
    }
    TAdvComboBox::Dispatch(m);
}

intptr_t TCommandBarComboBox::ComboWndProc(TMessage& m, HWND part, void* previous) {
    if (m.msg == WM_MOUSEWHEEL) FillForUse();
    if (m.msg == WM_CHAR || m.msg == WM_KEYDOWN || m.msg == WM_PASTE || m.msg == WM_CUT || m.msg == WM_CLEAR ||
        m.msg == WM_UNDO || m.msg == WM_KILLFOCUS)
        textTouched_ = true;
    // With the list open, Enter takes the text as typed and Esc closes the list (which puts back the text it had
    // when it opened).
    if (m.msg == WM_KEYDOWN && (m.wParam == VK_RETURN || m.wParam == VK_ESCAPE) && GetDroppedDown()) {
        pendingText_ = GetTextW();
        SetDroppedDown(false);
        if (m.wParam == VK_RETURN) PostMessageA(Handle(), ApplyMessage(), 0, 2);
        return 0;
    }
    if (m.msg == WM_KEYDOWN && !GetDroppedDown()) {
        if (m.wParam == VK_RETURN) {
            PostMessageA(Handle(), ApplyMessage(), 0, 0);
            return 0;
        }
        if (m.wParam == VK_ESCAPE) {
            RefreshText();
            FocusDocument();
            return 0;
        }
    }
    // The characters of Enter and Esc would only beep.
    if (m.msg == WM_CHAR && (m.wParam == VK_RETURN || m.wParam == VK_ESCAPE)) return 0;
    return TAdvComboBox::ComboWndProc(m, part, previous);
}
