// TListBoxEx and TNonFlickListBox: the own scroll bar following the list, and the erasing below the items.
#include "framework/panels/ListBoxEx.h"

#include <windows.h>

#include "framework/panels/PanelServices.h"
#include "framework/panels/ScrollBarEx.h"

const TClassInfo& TListBoxEx::StaticClass() {
    static const TClassInfo info("TListBoxEx", &TListBox::StaticClass(), ClassCreator<TListBoxEx>());
    return info;
}

TListBoxEx::TListBoxEx(TComponent* owner) : TListBox(owner), scrollBar_(new TScrollBarEx(this)) {
    scrollBar_->Vertical = true;
    scrollBar_->SetVisible(false);
    scrollBar_->OnChange = [this](TObject*) { SetTopIndex(scrollBar_->Position); };
    WheelTarget = scrollBar_;
}

TListBoxEx::~TListBoxEx() = default;

void TListBoxEx::FillWindowParams(TWindowParams& params) {
    TListBox::FillWindowParams(params);
    params.style &= ~static_cast<uint32_t>(WS_VSCROLL);
}

bool TListBoxEx::NeedsScrollBar() {
    const int32_t itemHeight = GetItemHeight();
    return itemHeight > 0 && Height() / itemHeight < Items().Count();
}

void TListBoxEx::PlaceScrollBar() {
    const int32_t itemHeight = GetItemHeight();
    const int32_t count = Items().Count();
    const int32_t visible = itemHeight > 0 ? Height() / itemHeight : count;
    if (Columns() > 1 || visible >= count || !Parent()) {
        scrollBar_->SetVisible(false);
        return;
    }
    scrollBar_->Max = count;
    scrollBar_->LargeChange = visible - 1;
    scrollBar_->PageSize = visible;
    scrollBar_->Position = GetTopIndex();
    const int32_t clientHeight = GetClientHeight();
    const int32_t barWidth = GetSystemMetrics(SM_CXVSCROLL);
    scrollBar_->Layout(clientHeight);
    if (scrollBar_->Parent() != Parent()) scrollBar_->SetParent(Parent());
    scrollBar_->SetBounds(Left() + Width() - (Width() - GetClientWidth()) / 2 - barWidth,
                          Top() + (Height() - clientHeight) / 2, barWidth, clientHeight);
    scrollBar_->SetVisible(true);
    scrollBar_->BringToFront();
    scrollBar_->Invalidate();
}

void TListBoxEx::Dispatch(TMessage& m) {
    switch (m.msg) {
        case WM_PAINT:
            TListBox::Dispatch(m);
            PlaceScrollBar();
            return;
        case FM_VISIBLECHANGED:
            TListBox::Dispatch(m);
            if (!Visible()) scrollBar_->SetVisible(false);
            return;
    }
    TListBox::Dispatch(m);
}

// ---------------------------------------------------------------- TNonFlickListBox

const TClassInfo& TNonFlickListBox::StaticClass() {
    static const TClassInfo info("TNonFlickListBox", &TListBoxEx::StaticClass(), ClassCreator<TNonFlickListBox>());
    return info;
}

TNonFlickListBox::TNonFlickListBox(TComponent* owner) : TListBoxEx(owner) {}

// The items paint their own background, so only the rest of the client area is erased: no flicker
// when the list repaints.
void TNonFlickListBox::Dispatch(TMessage& m) {
    if (m.msg != WM_ERASEBKGND || !HandleAllocated()) {
        TListBoxEx::Dispatch(m);
        return;
    }
    RECT client{};
    ::GetClientRect(Handle(), &client);
    const int32_t itemsHeight = (Items().Count() - GetTopIndex()) * GetItemHeight();
    HRGN region = CreateRectRgnIndirect(&client);
    HRGN items = CreateRectRgn(0, 0, client.right, itemsHeight);
    CombineRgn(region, region, items, RGN_DIFF);
    TColorValue color = static_cast<TColorValue>(BackgroundColor & 0xFFFFFF);
    if (BackgroundColor == kListWindowBackground) color = kColorWindow;
    else if (BackgroundColor == kListPaletteBackground) color = PaletteBackgroundColor();
    HBRUSH brush = CreateSolidBrush(ResolveColor(color));
    FillRgn(reinterpret_cast<HDC>(m.wParam), region, brush);
    DeleteObject(brush);
    DeleteObject(items);
    DeleteObject(region);
    m.result = 1;
}
