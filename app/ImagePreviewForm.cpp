// The picture viewer. The sizeable window keeps the picture's proportions while an edge is dragged (the dragged
// edge decides which side follows), never narrower than 120 pixels of content; the borderless one shows the
// picture at its own size, with the window's scroll bars where it is larger than the screen, and scrolls it by
// the bars and keys.
#include "app/ImagePreviewForm.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "foundation/files/FileNames.h"
#include "framework/FrameworkMessages.h"
#include "framework/base/ControlCanvas.h"
#include "framework/components/ClassRegistry.h"
#include "framework/themes/BorderStyle.h"
#include "graphics/Canvas.h"
#include "graphics/Picture.h"

namespace {

// The floor for the picture's own width, frame and border not counted; both the first placement
// and every edge drag keep to it.
constexpr int32_t kMinContentWidth = 120;
// Kept free on each of the four sides, so it is subtracted twice per axis when the first size is
// worked out.
constexpr int32_t kScreenMargin = 50;
// Sideways steps halve this again: 32 pixels vertically, 16 horizontally.
constexpr int32_t kLineStep = 2 * 16;  // the vertical line step, doubled

}  // namespace

const TClassInfo& TImagePreviewForm::StaticClass() {
    static const TClassInfo info("TImagePreviewForm", &TForm::StaticClass(), FormCreator<TImagePreviewForm>(), {},
                                 {});
    return info;
}

TImagePreviewForm::TImagePreviewForm(TComponent* owner) : TForm(owner) {}

TImagePreviewForm::~TImagePreviewForm() {
    // The shell hands the icon over to its caller, so the form must destroy it. The picture is
    // only borrowed and is left alone.
    if (icon_) DestroyIcon(icon_);
}

// Works out the first client size from plain numbers, without touching a window. Example: a 4000 x
// 3000 picture in a 1920 x 1040 area with a 16 x 39 frame and border 6 has room for 1792 x 889;
// the height is tighter (factor about 3.37), so the content becomes 1185 x 889, the client 1197 x
// 901, and the window is to be maximised.
TViewerPlacement SizeableViewerPlacement(int32_t pictureWidth, int32_t pictureHeight, int32_t areaWidth,
                                         int32_t areaHeight, int32_t frameWidth, int32_t frameHeight, int32_t border) {
    TViewerPlacement placement;
    if (pictureWidth <= 0 || pictureHeight <= 0) return placement;
    // At least 1, because the room is a divisor below and a small area could make it zero or
    // negative.
    const int32_t roomW = std::max(1, areaWidth - frameWidth - 2 * kScreenMargin - 2 * border);
    const int32_t roomH = std::max(1, areaHeight - frameHeight - 2 * kScreenMargin - 2 * border);
    const double factor = std::max(static_cast<double>(pictureWidth) / roomW, static_cast<double>(pictureHeight) / roomH);
    int32_t w = pictureWidth, h = pictureHeight;
    // Pictures are only shrunk here, by the tighter axis; one that fits keeps its size. Adding 0.5
    // rounds to the nearest pixel, and a very thin side never drops to 0.
    if (factor > 1) {
        w = std::max(1, static_cast<int32_t>(pictureWidth / factor + 0.5));
        h = std::max(1, static_cast<int32_t>(pictureHeight / factor + 0.5));
        placement.maximised = true;
    }
    // From the picture's own size: the width scaled down to a few pixels would distort the proportions.
    if (w < kMinContentWidth) {
        // A 40 x 20 picture, for example, gets 120 x 60.
        h = std::max(1, MulDiv(pictureHeight, kMinContentWidth, pictureWidth));
        w = kMinContentWidth;
    }
    placement.clientWidth = w + 2 * border;
    placement.clientHeight = h + 2 * border;
    return placement;
}

// Sets the form up before it is shown. Only the picture's address is kept, so the picture must
// outlive the form. The mode and border are stored first because the placement, the picture's
// rectangle and the caption depend on them.
void TImagePreviewForm::Prepare(TPicture& picture, const std::string& path, bool sizeable, const TRect& workArea) {
    picture_ = &picture;
    sizeable_ = sizeable;
    border_ = sizeable ? 6 : 0;
    SHFILEINFOW info{};
    if (!path.empty() &&
        SHGetFileInfoW(WideFileName(path).c_str(), 0, &info, sizeof info, SHGFI_ICON | SHGFI_SMALLICON) && info.hIcon)
        icon_ = info.hIcon;
    // The window only refers to the icon and does not take it over, so the handle has to stay
    // valid while the window uses it.
    if (icon_ && HandleAllocated()) SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
    if (!sizeable) {
        SetBorderStyle(bsNone);
        SetBounds(workArea.left, workArea.top, workArea.Width(), workArea.Height());
        SetWindowState(wsMaximized);
        SetCaption("Preview");
        UpdateScrollBars();
        return;
    }
    SetBorderStyle(bsSizeable);
    // The frame counts on both sides, the caption once. These are system metrics for a sizeable
    // window, used because the client size has to be chosen before the window has its final size.
    const int32_t frameW = 2 * GetSystemMetrics(SM_CXSIZEFRAME);
    const int32_t frameH = 2 * GetSystemMetrics(SM_CYSIZEFRAME) + GetSystemMetrics(SM_CYSMCAPTION);
    const TViewerPlacement placement = SizeableViewerPlacement(picture.GetWidth(), picture.GetHeight(),
                                                               workArea.Width(), workArea.Height(), frameW, frameH,
                                                               border_);
    // The client size comes first: centring reads the outer width and height, which follow from
    // it.
    SetClientWidth(placement.clientWidth);
    SetClientHeight(placement.clientHeight);
    SetLeft(workArea.left + (workArea.Width() - Width()) / 2);
    SetTop(workArea.top + (workArea.Height() - Height()) / 2);
    // Comes after the bounds, so that the centred size is already set when the window is
    // maximised.
    if (placement.maximised) SetWindowState(wsMaximized);
    UpdateCaption();
}

// Sizeable: stretched into the client less the border, proportions kept, centred. Borderless: at its own size,
// centred when smaller than the window, else from the scroll position.
TRect TImagePreviewForm::PictureRect() {
    // The empty rectangle also makes the click test in Dispatch fail and leaves the whole client
    // to the ground colour in Paint.
    if (!picture_ || picture_->GetWidth() <= 0 || picture_->GetHeight() <= 0) return {};
    const int32_t cw = GetClientWidth(), ch = GetClientHeight();
    const int32_t pw = picture_->GetWidth(), ph = picture_->GetHeight();
    if (!sizeable_) {
        // Each axis is decided separately. A picture 3000 wide in a client of 1920, scrolled by
        // 500, runs from -500 to 2500, while its height may still be centred.
        const int32_t left = pw < cw ? (cw - pw) / 2 : -scrollX_;
        const int32_t top = ph < ch ? (ch - ph) / 2 : -scrollY_;
        return {left, top, left + pw, top + ph};
    }
    // Fits by width first, then by height if that came out too tall; small pictures are enlarged
    // too. Example: 400 x 400 in a client of 812 x 612 with border 6 has 800 x 600 to fill; 800 x
    // 800 is too tall, so it becomes 600 x 600 at left 106, top 6.
    const int32_t aw = std::max(1, cw - 2 * border_), ah = std::max(1, ch - 2 * border_);
    int32_t w = aw, h = MulDiv(ph, aw, pw);
    if (h > ah) {
        h = ah;
        w = MulDiv(pw, ah, ph);
    }
    const int32_t left = border_ + (aw - w) / 2, top = border_ + (ah - h) / 2;
    return {left, top, left + w, top + h};
}

int32_t TImagePreviewForm::ZoomPercent() {
    if (!picture_ || picture_->GetWidth() <= 0) return 100;
    // Taken from the rectangle actually drawn, so the caption agrees with the screen: 600 pixels
    // for a picture 400 wide gives 150.
    return MulDiv(PictureRect().Width(), 100, picture_->GetWidth());
}

void TImagePreviewForm::UpdateCaption() {
    if (!sizeable_) return;
    char caption[64];
    std::snprintf(caption, sizeof caption, "Preview (zoom: %d%%)", ZoomPercent());
    SetCaption(caption);
}

void TImagePreviewForm::Paint() {
    TControlCanvas& canvas = Canvas();
    HDC dc = canvas.RequireHandle();
    RECT client{0, 0, GetClientWidth(), GetClientHeight()};
    const TRect at = PictureRect();
    // The ground round the picture only, so that the picture does not flicker.
    const int saved = SaveDC(dc);
    // The exclusion must be undone by RestoreDC before the picture is drawn, or the picture itself
    // would be clipped away.
    ExcludeClipRect(dc, at.left, at.top, at.right, at.bottom);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    RestoreDC(dc, saved);
    if (picture_ && picture_->GetGraphic()) {
        SetStretchBltMode(dc, HALFTONE);
        // Windows asks for the brush origin to be set again after choosing HALFTONE, otherwise the
        // brush pattern may be misaligned.
        SetBrushOrgEx(dc, 0, 0, nullptr);
        canvas.DrawStretched(at, picture_->GetGraphic());
    }
}

// A bar shows only while the picture is larger than the client that way; the two bars take room from each other,
// so the ranges are set twice.
void TImagePreviewForm::UpdateScrollBars() {
    if (sizeable_ || !picture_ || !HandleAllocated()) return;
    for (int round = 0; round < 2; ++round) {
        for (const int bar : {SB_HORZ, SB_VERT}) {
            SCROLLINFO info{};
            info.cbSize = sizeof info;
            info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
            // The maximum is inclusive, hence the -1. Windows hides a bar whose page covers the
            // range: 1920 pixels in a client of 1920 give maximum 1919 and page 1920, so no bar.
            info.nMax = (bar == SB_HORZ ? picture_->GetWidth() : picture_->GetHeight()) - 1;
            info.nPage = static_cast<UINT>(std::max(1, bar == SB_HORZ ? GetClientWidth() : GetClientHeight()));
            info.nPos = bar == SB_HORZ ? scrollX_ : scrollY_;
            SetScrollInfo(Handle(), bar, &info, TRUE);
        }
        // Brings the position back into range when the client has grown and less scrolling is
        // left.
        ScrollTo(scrollX_, scrollY_);
    }
}

// Turns a scroll bar code into a target position. Targets may lie outside the picture, since
// ScrollTo clamps them.
void TImagePreviewForm::ScrollBarMoved(int bar, int code) {
    const bool across = bar == SB_HORZ;
    const int32_t line = across ? kLineStep / 2 : kLineStep;
    const int32_t page = std::max(1, across ? GetClientWidth() : GetClientHeight());
    const int32_t now = across ? scrollX_ : scrollY_;
    int32_t to = now;
    switch (code) {
        case SB_LINEUP: to = now - line; break;
        case SB_LINEDOWN: to = now + line; break;
        case SB_PAGEUP: to = now - page; break;
        case SB_PAGEDOWN: to = now + page; break;
        case SB_TOP: to = 0; break;
        // Only has to exceed the real limit; ScrollTo cuts it down to the end of the picture.
        case SB_BOTTOM: to = INT32_MAX / 2; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            // The message carries just 16 bits of the thumb position, so the full value is asked
            // for. If that fails, the target stays at the present position and nothing moves.
            SCROLLINFO info{};
            info.cbSize = sizeof info;
            info.fMask = SIF_TRACKPOS;
            if (GetScrollInfo(Handle(), bar, &info)) to = info.nTrackPos;
            break;
        }
        default: return;
    }
    if (across)
        ScrollTo(to, scrollY_);
    else
        ScrollTo(scrollX_, to);
}

// Bars, keys and size changes all move the picture through here, which keeps the offsets within
// range. A picture 3000 wide in a client of 1920 scrolls from 0 to 1080; one that fits stays at 0.
// An unchanged position returns early, without a repaint.
void TImagePreviewForm::ScrollTo(int32_t x, int32_t y) {
    if (!picture_) return;
    const int32_t maxX = std::max(0, picture_->GetWidth() - GetClientWidth());
    const int32_t maxY = std::max(0, picture_->GetHeight() - GetClientHeight());
    x = std::clamp(x, 0, maxX);
    y = std::clamp(y, 0, maxY);
    if (x == scrollX_ && y == scrollY_) return;
    scrollX_ = x;
    scrollY_ = y;
    if (!sizeable_ && HandleAllocated()) {
        SetScrollPos(Handle(), SB_HORZ, scrollX_, TRUE);
        SetScrollPos(Handle(), SB_VERT, scrollY_, TRUE);
    }
    Invalidate();
}

void TImagePreviewForm::KeyDown(uint16_t& key, TShiftState shift) {
    // The inherited handling goes first and may change the key; what is tested below is its
    // result. Setting the key to 0 marks it as used.
    TForm::KeyDown(key, shift);
    if (key == VK_ESCAPE) {
        key = 0;
        SetModalResult(mrCancel);
        return;
    }
    if (sizeable_) return;
    switch (key) {
        case VK_PRIOR:
        case VK_HOME: ScrollTo(scrollX_, 0); break;
        case VK_NEXT:
        // The full height is more than can be scrolled, so the clamp stops at the bottom edge.
        case VK_END: ScrollTo(scrollX_, picture_ ? picture_->GetHeight() : 0); break;
        case VK_UP: ScrollTo(scrollX_, scrollY_ - kLineStep); break;
        case VK_DOWN: ScrollTo(scrollX_, scrollY_ + kLineStep); break;
        case VK_LEFT: ScrollTo(scrollX_ - kLineStep / 2, scrollY_); break;
        case VK_RIGHT: ScrollTo(scrollX_ + kLineStep / 2, scrollY_); break;
        default: return;
    }
    key = 0;
}

// The dragged edge decides: a left or right edge sets the height, a top or bottom edge the width, a corner the
// smaller of the two fits.
void TImagePreviewForm::KeepProportions(int edge, RECT& window) {
    // Rewrites the proposed window rectangle in place during a drag. With a 400 x 200 picture and
    // 28 x 51 of frame and border, dragging the right edge to a width of 628 gives content 600 x
    // 300 and a window height of 351.
    if (!picture_ || picture_->GetWidth() <= 0 || picture_->GetHeight() <= 0) return;
    RECT frame{0, 0, 0, 0};
    // Adjusting an empty rectangle yields the frame's thickness alone, for the window's present
    // styles.
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(Handle(), GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(Handle(), GWL_EXSTYLE)));
    const int32_t extraW = (frame.right - frame.left) + 2 * border_;
    const int32_t extraH = (frame.bottom - frame.top) + 2 * border_;
    const int32_t pw = picture_->GetWidth(), ph = picture_->GetHeight();
    const int32_t maxW = GetSystemMetrics(SM_CXMAXTRACK), maxH = GetSystemMetrics(SM_CYMAXTRACK);
    int32_t w = std::max<int32_t>(kMinContentWidth, window.right - window.left - extraW);
    int32_t h = std::max<int32_t>(1, window.bottom - window.top - extraH);
    switch (edge) {
        case WMSZ_LEFT:
        case WMSZ_RIGHT: h = MulDiv(w, ph, pw); break;
        case WMSZ_TOP:
        // The height is worked out again because the minimum may have widened the picture: for 400
        // x 200, a height of 50 asks for width 100, gets 120, and so becomes 60.
        case WMSZ_BOTTOM: w = std::max(kMinContentWidth, MulDiv(h, pw, ph)); h = MulDiv(w, ph, pw); break;
        default: {
            // For 400 x 200 dragged to 600 x 200, the width would need a height of 300, so the
            // height decides and the result is 400 x 200.
            const int32_t byWidth = MulDiv(w, ph, pw);
            if (byWidth <= h)
                h = byWidth;
            else
                w = std::max(kMinContentWidth, MulDiv(h, pw, ph)), h = MulDiv(w, ph, pw);
        }
    }
    // The system's largest window size caps the width first, then the height, each time with the
    // other side recalculated.
    if (w + extraW > maxW) w = maxW - extraW, h = MulDiv(w, ph, pw);
    if (h + extraH > maxH) h = maxH - extraH, w = MulDiv(h, pw, ph);
    const int32_t totalW = w + extraW, totalH = h + extraH;
    // The side opposite the dragged edge stays put. Without this, dragging the left or top edge
    // would push the window's far side along.
    if (edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT)
        window.left = window.right - totalW;
    else
        window.right = window.left + totalW;
    if (edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT)
        window.top = window.bottom - totalH;
    else
        window.bottom = window.top + totalH;
}

void TImagePreviewForm::Dispatch(TMessage& message) {
    switch (message.msg) {
        case WM_SIZING:
            if (sizeable_) {
                KeepProportions(static_cast<int>(message.wParam), *reinterpret_cast<RECT*>(message.lParam));
                // TRUE tells Windows that the rectangle was changed and is to be used.
                message.result = TRUE;
                return;
            }
            break;
        case WM_SIZE:
            // The inherited handling runs first, so that the caption and bars are worked out after
            // the form has dealt with its new size.
            TForm::Dispatch(message);
            UpdateCaption();
            UpdateScrollBars();
            Invalidate();
            return;
        case WM_HSCROLL:
        case WM_VSCROLL:
            // A zero lParam means the window's own bars; messages from scroll bar controls go on
            // to the inherited handling.
            if (!sizeable_ && !message.lParam) {
                ScrollBarMoved(message.msg == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(message.wParam));
                message.result = 0;
                return;
            }
            break;
        case WM_LBUTTONUP: {
            const TRect at = PictureRect();
            // The coordinates are signed 16-bit values; without the casts, a release left of or
            // above the client while the mouse is captured would read as a large positive number.
            const POINT p{static_cast<int16_t>(LOWORD(message.lParam)), static_cast<int16_t>(HIWORD(message.lParam))};
            if (p.x >= at.left && p.x < at.right && p.y >= at.top && p.y < at.bottom) {
                // The press ends first: it took the mouse and Esc, which must go back before the viewer goes.
                TForm::Dispatch(message);
                SetModalResult(mrCancel);
                return;
            }
            break;
        }
        // Paint covers the whole client itself, so erasing first would only cause flicker.
        case WM_ERASEBKGND: message.result = 1; return;
    }
    TForm::Dispatch(message);
}

void RegisterImagePreviewClasses() {
    RegisterClassList({&TImagePreviewForm::StaticClass()});
}

// Returns only when the viewer is closed, so the caller's picture need only last for this call;
// the form is freed on return. An empty picture opens nothing.
void ShowPicturePreview(TPicture& picture, const std::string& path, bool sizeable) {
    if (picture.GetWidth() <= 0 || picture.GetHeight() <= 0) return;
    RegisterImagePreviewClasses();
    std::unique_ptr<TImagePreviewForm> form(NewForm<TImagePreviewForm>(nullptr));
    RECT work{};
    // This is the work area of the primary monitor, without the taskbar.
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Lets the form see the keys before a focused control does, so Esc and the scroll keys reach
    // KeyDown.
    form->SetKeyPreview(true);
    form->Prepare(picture, path, sizeable, TRect{work.left, work.top, work.right, work.bottom});
    form->ShowModal();
}
