// What the document item panes share: the list's look, the hover highlight, the hint over a row too wide for the
// pane, the keys that forget the typed text and the drawing of a row with its typed part inverted.
#include "dialogs/panes/DocItemPanel.h"

#include <windows.h>

#include "document/Doc.h"
#include "document/DocPos.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"
#include "framework/components/ClassRegistry.h"
#include "layout/view/HighlightMode.h"

namespace {

// ShowHintNow uses this offset as well as DrawRow, so that the hint's text lies over the row's own
// text. Changing it moves both.
constexpr int32_t kTextLeft = 3;
constexpr UINT_PTR kHintReshowTimer = 0x4849;  // apart from any timer of the list itself

}  // namespace

const TClassInfo& TPaneHintWindow::StaticClass() {
    static const TClassInfo info("TPaneHintWindow", &THintWindow::StaticClass(), ClassCreator<TPaneHintWindow>());
    return info;
}

TPaneHintWindow::TPaneHintWindow(TComponent* owner) : THintWindow(owner) {
    Canvas().Font().SetName("Arial");
}

void TPaneHintWindow::Paint() {
    // A FontHeight of 0 keeps the font's own height. ShowHintNow sets it from the list's font
    // before each activation, so the hint's text has the size of the row's.
    if (FontHeight != 0) Canvas().Font().SetHeight(FontHeight);
    HDC dc = Canvas().RequireHandle();
    const TRect client = GetClientRect();
    RECT r{client.left, client.top, client.right, client.bottom};
    HBRUSH back = CreateSolidBrush(GetSysColor(COLOR_INFOBK));
    FillRect(dc, &r, back);
    DeleteObject(back);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
    const std::wstring& text = Text();
    r.left += 1;
    // DT_NOPREFIX keeps an ampersand in a name as a plain character instead of an underline mark.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

const TClassInfo& TDocItemPanel::StaticClass() {
    // There is no creator because the class is abstract: a registry could not make one, only its
    // descendants.
    static const TClassInfo info("TDocItemPanel", &TNonFlickListBox::StaticClass(), nullptr);
    return info;
}

TDocItemPanel::TDocItemPanel(TComponent* owner) : TNonFlickListBox(owner) {
    Font().SetName("Arial");
    Font().SetSize(9);
    SetStyle(lbOwnerDrawFixed);
    SetItemHeight(ScaleForLargeFont(20));
    SetIntegralHeight(true);
    SetMultiSelect(true);
    SelectAllOnCtrlA = true;
    NoFocusRect = true;
    // Until ready_ is set, a click is neither remembered nor followed by a refresh request, so a
    // list still being filled cannot overwrite the remembered row.
    OnClick = [this](TObject*) {
        if (ready_) Remember();
        if (ready_ && OnRequestRefresh) OnRequestRefresh();
    };
    OnDblClick = [this](TObject*) { GoToSelected(); };
    OnExit = [this](TObject*) { ClearTyped(); };
}

TDocItemPanel::~TDocItemPanel() {
    // The highlight lives in the document, not in the pane, so it would outlast the pane. While
    // hovering_ is set, doc_ must therefore still point to a live document here.
    if (hovering_ && doc_) CancelHighlightMode(*doc_);
}

// In a multi-selection list the caret row may be unselected, so it counts only when selected. With
// rows 2 and 5 selected, a caret on 5 gives 5 and a caret on 3 gives 2. HasItems decides emptiness
// rather than the row count.
int32_t TDocItemPanel::HighlightedRow() {
    if (!HasItems()) return -1;
    const int32_t caret = static_cast<int32_t>(SendMessageA(Handle(), LB_GETCARETINDEX, 0, 0));
    if (caret >= 0 && caret < Items().Count() && GetSelected(caret)) return caret;
    for (int32_t i = 0; i < Items().Count(); ++i)
        if (GetSelected(i)) return i;
    return -1;
}

// Only rows whose state differs are touched. Row -1 clears the whole selection and leaves the
// caret row where it was.
void TDocItemPanel::SelectOnly(int32_t row) {
    for (int32_t i = 0; i < Items().Count(); ++i)
        if (GetSelected(i) != (i == row)) SetSelected(i, i == row);
    if (row >= 0) SendMessageA(Handle(), LB_SETCARETINDEX, static_cast<WPARAM>(row), FALSE);
}

// Remember comes after the selection because the highlighted row is what it records. The refresh
// is requested here because selecting rows by message raises no click notice, so OnClick does not
// run.
void TDocItemPanel::SelectTyped(int32_t row) {
    SelectOnly(row);
    SetTopIndex(TopIndexFor(row));
    Remember();
    if (OnRequestRefresh) OnRequestRefresh();
}

void TDocItemPanel::KeyDown(uint16_t& key, TShiftState shift) {
    switch (key) {
        case VK_PRIOR:
        case VK_NEXT:
        case VK_END:
        case VK_HOME:
        case VK_UP:
        case VK_DOWN: ClearTyped(); break;
        case VK_DELETE:
            // Only Delete without modifier keys is the pane's command. It is used up by zeroing
            // the key, and the inherited handler does not see it.
            if (shift == 0) {
                DeleteKey();
                key = 0;
                return;
            }
            break;
        default: break;
    }
    TNonFlickListBox::KeyDown(key, shift);
}

void TDocItemPanel::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft || button == mbRight) ClearTyped();
    TNonFlickListBox::MouseDown(button, shift, x, y);
}

void TDocItemPanel::MouseMove(TShiftState shift, int x, int y) {
    TNonFlickListBox::MouseMove(shift, x, y);
    // Windows sends one leave notice per request, so tracking_ stays set until WM_MOUSELEAVE
    // arrives in Dispatch, and the next move then asks again. A failed request leaves it false and
    // is retried on the next move.
    if (!tracking_ && HandleAllocated()) {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, Handle(), 0};
        tracking_ = TrackMouseEvent(&track) != 0;
    }
    ShowHintFor(ItemAtPos(TPoint32{x, y}));
    HoverAt(x, y);
}

// Runs on every mouse move. A row of -1 stands both for no row under the pointer and for hovering
// not being allowed, such as during a mouse capture or while a header or footer is edited, and
// either one ends a running highlight.
void TDocItemPanel::HoverAt(int32_t x, int32_t y) {
    if (!doc_) return;
    const bool allowed = (Options().viewFlags & vfHoverHighlight) && GetCapture() == nullptr &&
                         GetActiveWindow() != nullptr && Enabled() && ready_ && !doc_->EditedHeaderFooter;
    const int32_t row = allowed ? ItemAtPos(TPoint32{x, y}) : -1;
    TDocRangeRec range{};
    if (row < 0 || !ItemRange(row, range)) {
        EndHover();
        return;
    }
    // Moves within the highlighted row stop here, so the highlight is not started again for each
    // pixel.
    if (row == hoverRow_ && hovering_) return;
    // A range that starts at the caret would only flash the caret.
    if (CompareDocPos(range.StartPos, doc_->CaretPos) == 0) {
        EndHover();
        return;
    }
    const TDocRangeRec shown = ShownRange(range);
    hoverRow_ = row;
    hovering_ = true;
    BeginHighlightMode(*doc_, nullptr, &shown, false);
}

void TDocItemPanel::EndHover() {
    hoverRow_ = -1;
    if (!hovering_) return;
    hovering_ = false;
    if (doc_) CancelHighlightMode(*doc_);
}

void TDocItemPanel::HideHint() {
    if (hint_ && hint_->HandleAllocated()) hint_->ReleaseHandle();
}

bool TDocItemPanel::HintShown() const {
    return hint_ && hint_->HandleAllocated() && IsWindowVisible(hint_->Handle());
}

void TDocItemPanel::ShowHintFor(int32_t row) {
    if (row == hintRow_) return;
    // Taking the row over before the timer starts makes further moves within it return at the top,
    // so they do not restart the pause.
    if (hintReshowMs_ > 0 && HintShown() && HandleAllocated()) {
        hintRow_ = row;
        HideHint();
        SetTimer(Handle(), kHintReshowTimer, hintReshowMs_, nullptr);
        return;
    }
    ShowHintNow(row);
}

// The row under the pointer once the pause has passed: the pointer may have moved on, or left the pane.
void TDocItemPanel::ReshowHint() {
    // A window timer repeats until it is killed, and one showing per pause is wanted.
    KillTimer(Handle(), kHintReshowTimer);
    POINT p{};
    GetCursorPos(&p);
    ::ScreenToClient(Handle(), &p);
    RECT client{};
    ::GetClientRect(Handle(), &client);
    ShowHintNow(PtInRect(&client, p) ? ItemAtPos(TPoint32{p.x, p.y}) : -1);
}

void TDocItemPanel::ShowHintNow(int32_t row) {
    hintRow_ = row;
    const std::wstring text = row >= 0 && hint_ && HandleAllocated() ? HintText(row) : std::wstring();
    // An empty text covers row -1, a pane without a hint window and a row that HintText gives
    // nothing for. All of them take down a hint that is still up.
    if (text.empty()) return HideHint();
    HDC dc = GetDC(Handle());
    // A fresh device context holds the system font, so the list's font is selected for measuring.
    // The old one must go back before the context is released.
    HGDIOBJ old = SelectObject(dc, Font().RequireHandle());
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(Handle(), dc);
    RECT client{};
    ::GetClientRect(Handle(), &client);
    // The text needs 6 pixels beside its own width to count as fitting: in a client area 200 wide,
    // a text of 194 gets no hint and one of 195 does.
    if (size.cx + 6 <= client.right - client.left) return HideHint();
    const TRect item = ItemRect(row);
    // The window starts 2 pixels left of the row's text, which leaves room for a one-pixel border
    // and the pixel that Paint adds. It also starts one pixel above the row and is 2 taller, so a
    // row 20 high gets a hint 22 high.
    POINT origin{item.left + kTextLeft - 2, item.top - 1};
    ::ClientToScreen(Handle(), &origin);
    hint_->FontHeight = Font().GetHeight();
    const int32_t border = GetSystemMetrics(SM_CXBORDER);
    hint_->ActivateHint(
        TRect{origin.x, origin.y, origin.x + size.cx + 2 * border + 2, origin.y + (item.bottom - item.top) + 2},
        text);
}

void TDocItemPanel::Dispatch(TMessage& m) {
    if (m.msg == WM_MOUSELEAVE) {
        tracking_ = false;
        // Forgetting the row lets the same row show its hint again when the pointer comes back.
        // The timer must go too, or a pending hint would be handled after the leave.
        hintRow_ = -1;
        KillTimer(Handle(), kHintReshowTimer);
        HideHint();
        EndHover();
    } else if (m.msg == WM_TIMER && m.wParam == kHintReshowTimer) {
        ReshowHint();
        return;
    } else if (m.msg == WM_KILLFOCUS) {
        ClearTyped();
    }
    TNonFlickListBox::Dispatch(m);
}

bool TDocItemPanel::DrawRow(const TRect& rect, TOwnerDrawState state, const std::wstring& text, size_t typed) {
    HDC dc = Canvas().Handle();
    // The selected look needs real items, so a row drawn while HasItems is false stays plain even
    // if the list reports it selected.
    const bool selected = (state & ODS_SELECTED) != 0 && HasItems();
    RECT r{rect.left, rect.top, rect.right, rect.bottom};
    HBRUSH back = CreateSolidBrush(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    FillRect(dc, &r, back);
    DeleteObject(back);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : Enabled() ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int32_t y = rect.top + (rect.bottom - rect.top - metrics.tmHeight) / 2;
    int32_t x = rect.left + kTextLeft;
    // A typed length beyond the text counts as nothing typed. With "Chapter" and 3, "Cha" is drawn
    // and its rectangle inverted over the full row height, then x moves on by its width and "pter"
    // follows.
    if (typed > 0 && typed <= text.size()) {
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(typed), &size);
        TextOutW(dc, x, y, text.c_str(), static_cast<int>(typed));
        RECT typedRect{x, rect.top, x + size.cx, rect.bottom};
        InvertRect(dc, &typedRect);
        x += size.cx;
    } else {
        typed = 0;
    }
    TextOutW(dc, x, y, text.c_str() + typed, static_cast<int>(text.size() - typed));
    return selected;
}
