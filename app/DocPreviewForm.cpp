// The document viewer paints into an off-screen bitmap of the client's size and copies it in one piece; pages are
// laid out only as far as the view has gone.
#include "app/DocPreviewForm.h"

#include <windows.h>

#include <algorithm>
#include <memory>

#include "document/Doc.h"
#include "framework/base/ControlCanvas.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/ScrollBar.h"
#include "framework/own/Panel.h"
#include "framework/themes/BorderStyle.h"
#include "graphics/Canvas.h"
#include "graphics/GraphicsTypes.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"
#include "print/DocPreviewer.h"

namespace {
constexpr int32_t kStep = 40;      // pixels an arrow key scrolls
constexpr int32_t kSideGap = 10;   // pixels kept beside a page wider than the area
}  // namespace

const TClassInfo& TDocPreviewForm::StaticClass() {
    static const TClassInfo info("TDocPreviewForm", &TForm::StaticClass(), FormCreator<TDocPreviewForm>(), {}, {});
    return info;
}

TDocPreviewForm::TDocPreviewForm(TComponent* owner) : TForm(owner) {
    VertBar = new TScrollBar95(this);
    VertBar->SetKind(sbVertical);
    VertBar->SmallChange = kStep;
    VertBar->SetParent(this);
    VertBar->OnChange = [this](TObject*) { ScrollTo(VertBar->Position()); };
    HorzBar = new TScrollBar95(this);
    HorzBar->SmallChange = kStep;
    HorzBar->SetParent(this);
    HorzBar->OnChange = [this](TObject*) { ScrollToX(HorzBar->Position()); };
    Corner = new TPanel(this);
    Corner->SetBevelOuter(bvNone);
    // The form paints no background of its own, so the corner fills itself.
    Corner->SetParentBackground(false);
    Corner->SetColor(kColorBtnFace);
    Corner->SetParent(this);
}

TDocPreviewForm::~TDocPreviewForm() = default;

TRect TDocPreviewForm::ViewArea() {
    const int32_t right = std::max(1, GetClientWidth() - GetSystemMetrics(SM_CXVSCROLL));
    const int32_t bottom = std::max(1, GetClientHeight() - GetSystemMetrics(SM_CYHSCROLL));
    return TRect{0, 0, right, bottom};
}

void TDocPreviewForm::PlaceBars() {
    const TRect area = ViewArea();
    const int32_t barWidth = GetSystemMetrics(SM_CXVSCROLL), barHeight = GetSystemMetrics(SM_CYHSCROLL);
    VertBar->SetBounds(area.right, 0, barWidth, area.bottom);
    HorzBar->SetBounds(0, area.bottom, area.right, barHeight);
    Corner->SetBounds(area.right, area.bottom, barWidth, barHeight);
}

void TDocPreviewForm::PrepareForArea() {
    const TRect area = ViewArea();
    if (!document_ || (area.Width() == preparedWidth_ && area.Height() == preparedHeight_)) return;
    document_->PreparePageView(area.Width(), area.Height(), 100);
    preparedWidth_ = area.Width();
    preparedHeight_ = area.Height();
    scrollY_ = std::clamp(scrollY_, 0, document_->PageViewScrollLimit(area.Height()));
    scrollX_ = std::clamp(scrollX_, 0, std::max(0, ContentWidth() - area.Width()));
}

// The pages are centred across the area; a page wider than it widens what scrolls across.
int32_t TDocPreviewForm::ContentWidth() {
    const int32_t width = ViewArea().Width();
    if (!document_ || !document_->Doc || document_->Doc->GetPageCount() == 0) return width;
    const TPage* first = document_->Doc->GetPage(0);
    return first ? std::max(width, first->ViewBounds.Width() + 2 * kSideGap) : width;
}

// The ranges follow the pages laid out so far: the vertical one grows as the view goes down.
void TDocPreviewForm::UpdateBars() {
    if (!document_) return;
    const TRect area = ViewArea();
    const int32_t limit = document_->PageViewScrollLimit(area.Height());
    VertBar->SetPageSize(area.Height());
    VertBar->LargeChange = static_cast<int16_t>(std::clamp(area.Height() - kStep, 1, 0x7FFF));
    VertBar->SetParams(scrollY_, 0, limit + area.Height() - 1);
    HorzBar->SetPageSize(area.Width());
    HorzBar->LargeChange = static_cast<int16_t>(std::clamp(area.Width() - kStep, 1, 0x7FFF));
    HorzBar->SetParams(scrollX_, 0, ContentWidth() - 1);
}

void TDocPreviewForm::Prepare(TDocPreviewer& document, const TRect& workArea) {
    document_ = &document;
    SetBorderStyle(bsNone);
    SetCaption("Preview");
    SetBounds(workArea.left, workArea.top, workArea.Width(), workArea.Height());
    SetWindowState(wsMaximized);
}

void TDocPreviewForm::Paint() {
    const TRect area = ViewArea();
    const int32_t width = area.Width(), height = area.Height();
    HDC target = Canvas().RequireHandle();
    if (!document_) return;
    PrepareForArea();
    HDC dc = CreateCompatibleDC(target);
    HBITMAP bitmap = CreateCompatibleBitmap(target, width, height);
    HGDIOBJ old = SelectObject(dc, bitmap);
    firstPageShown_ = document_->PaintPageView(dc, -scrollX_, 0, ContentWidth() - scrollX_, height, scrollY_);
    BitBlt(target, 0, 0, width, height, dc, 0, 0, SRCCOPY);
    UpdateBars();
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

void TDocPreviewForm::ScrollTo(int32_t y) {
    if (!document_) return;
    PrepareForArea();
    const int32_t height = ViewArea().Height();
    // Pages not laid out yet lie below the limit: going down lays out what the view reaches.
    y = std::max(0, y);
    document_->PaintPageView(nullptr, 0, 0, 0, height, y);
    y = std::min(y, document_->PageViewScrollLimit(height));
    if (y == scrollY_) return;
    scrollY_ = y;
    UpdateBars();
    Invalidate();
}

void TDocPreviewForm::ScrollToX(int32_t x) {
    if (!document_) return;
    PrepareForArea();
    x = std::clamp(x, 0, std::max(0, ContentWidth() - ViewArea().Width()));
    if (x == scrollX_) return;
    scrollX_ = x;
    UpdateBars();
    Invalidate();
}

void TDocPreviewForm::KeyDown(uint16_t& key, TShiftState shift) {
    TForm::KeyDown(key, shift);
    const int32_t page = std::max(1, ViewArea().Height() - kStep);
    switch (key) {
        case VK_ESCAPE: SetModalResult(mrCancel); break;
        case VK_PRIOR: ScrollTo(scrollY_ - page); break;
        case VK_NEXT: ScrollTo(scrollY_ + page); break;
        case VK_HOME: ScrollTo(0); break;
        case VK_END: ScrollTo(INT32_MAX / 2); break;
        case VK_UP: ScrollTo(scrollY_ - kStep); break;
        case VK_DOWN: ScrollTo(scrollY_ + kStep); break;
        case VK_LEFT: ScrollToX(scrollX_ - kStep); break;
        case VK_RIGHT: ScrollToX(scrollX_ + kStep); break;
        default: return;
    }
    key = 0;
}

void TDocPreviewForm::Dispatch(TMessage& message) {
    if (message.msg == WM_ERASEBKGND) {
        message.result = 1;
        return;
    }
    if (message.msg == WM_MOUSEWHEEL) {
        ScrollTo(scrollY_ - GET_WHEEL_DELTA_WPARAM(message.wParam) / WHEEL_DELTA * 3 * kStep);
        return;
    }
    TForm::Dispatch(message);
    if (message.msg == WM_SIZE) {
        PlaceBars();
        PrepareForArea();
        UpdateBars();
        Invalidate();
    }
}

void RegisterDocPreviewClasses() {
    RegisterClassList({&TDocPreviewForm::StaticClass()});
}

void ShowDocPreviewWindow(TDocPreviewer& document) {
    if (!document.Doc) return;
    RegisterDocPreviewClasses();
    std::unique_ptr<TDocPreviewForm> form(NewForm<TDocPreviewForm>(nullptr));
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    form->SetKeyPreview(true);
    form->Prepare(document, TRect{work.left, work.top, work.right, work.bottom});
    form->ShowModal();
}
