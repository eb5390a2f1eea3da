// The document viewer paints into an off-screen bitmap of the client's size and copies it in one piece; pages are
// laid out only as far as the view has gone.
#include "app/DocPreviewForm.h"

#include <windows.h>

#include <algorithm>
#include <memory>

#include "framework/base/ControlCanvas.h"
#include "framework/components/ClassRegistry.h"
#include "framework/themes/BorderStyle.h"
#include "graphics/Canvas.h"
#include "print/DocPreviewer.h"

namespace {
constexpr int32_t kStep = 40;  // pixels an arrow key scrolls
}  // namespace

const TClassInfo& TDocPreviewForm::StaticClass() {
    static const TClassInfo info("TDocPreviewForm", &TForm::StaticClass(), FormCreator<TDocPreviewForm>(), {}, {});
    return info;
}

TDocPreviewForm::TDocPreviewForm(TComponent* owner) : TForm(owner) {}
TDocPreviewForm::~TDocPreviewForm() = default;

void TDocPreviewForm::Prepare(TDocPreviewer& document, const TRect& workArea) {
    document_ = &document;
    SetBorderStyle(bsNone);
    SetCaption("Preview");
    SetBounds(workArea.left, workArea.top, workArea.Width(), workArea.Height());
    SetWindowState(wsMaximized);
}

void TDocPreviewForm::Paint() {
    const int32_t width = std::max(1, GetClientWidth()), height = std::max(1, GetClientHeight());
    HDC target = Canvas().RequireHandle();
    if (!document_) return;
    if (width != preparedWidth_ || height != preparedHeight_) {
        document_->PreparePageView(width, height, 100);
        preparedWidth_ = width;
        preparedHeight_ = height;
        scrollY_ = std::clamp(scrollY_, 0, document_->PageViewScrollLimit(height));
    }
    HDC dc = CreateCompatibleDC(target);
    HBITMAP bitmap = CreateCompatibleBitmap(target, width, height);
    HGDIOBJ old = SelectObject(dc, bitmap);
    firstPageShown_ = document_->PaintPageView(dc, 0, 0, width, height, scrollY_);
    BitBlt(target, 0, 0, width, height, dc, 0, 0, SRCCOPY);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

void TDocPreviewForm::ScrollTo(int32_t y) {
    if (!document_) return;
    const int32_t height = std::max(1, GetClientHeight());
    if (preparedHeight_ < 0) {
        document_->PreparePageView(std::max(1, GetClientWidth()), height, 100);
        preparedWidth_ = GetClientWidth();
        preparedHeight_ = height;
    }
    // Pages not laid out yet lie below the limit: going down lays out what the view reaches.
    y = std::max(0, y);
    document_->PaintPageView(nullptr, 0, 0, 0, height, y);
    y = std::min(y, document_->PageViewScrollLimit(height));
    if (y == scrollY_) return;
    scrollY_ = y;
    Invalidate();
}

void TDocPreviewForm::KeyDown(uint16_t& key, TShiftState shift) {
    TForm::KeyDown(key, shift);
    const int32_t page = std::max(1, GetClientHeight() - kStep);
    switch (key) {
        case VK_ESCAPE: SetModalResult(mrCancel); break;
        case VK_PRIOR: ScrollTo(scrollY_ - page); break;
        case VK_NEXT: ScrollTo(scrollY_ + page); break;
        case VK_HOME: ScrollTo(0); break;
        case VK_END: ScrollTo(INT32_MAX / 2); break;
        case VK_UP: ScrollTo(scrollY_ - kStep); break;
        case VK_DOWN: ScrollTo(scrollY_ + kStep); break;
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
