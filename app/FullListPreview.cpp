// The full list previews. The button never takes the activation, so the thumbnail's window keeps the keyboard;
// the pop-up takes it, so that a click elsewhere or a key closes it.
#include "app/FullListPreview.h"

#include <windows.h>

#include <algorithm>

#include "app/MainForm.h"
#include "dialogs/bars/CommandBar.h"
#include "dialogs/bars/ToolbarImages.h"
#include "dialogs/lists/ListPreviewSources.h"
#include "foundation/CommandIds.h"
#include "framework/DesktopUtils.h"
#include "framework/themes/ToolbarLook.h"
#include "graphics/DrawUtils.h"

namespace {

constexpr int32_t kPreviewButtonCommand = 1000000024;  // the toolbar picture of the button

// Both pointers are set by the constructors and cleared by the destructors. Dismiss also clears
// gPreview before its form is freed, so a non-null gPreview means a preview that is still open.
TFullListPreviewButtonForm* gButton = nullptr;
TFullListPreviewForm* gPreview = nullptr;

// Called last in both Paint methods, so the frame lies over whatever was drawn before it. The
// brush belongs to the system and must not be deleted.
void FrameClient(TForm& form) {
    HDC dc = form.Canvas().RequireHandle();
    HBRUSH frame = GetSysColorBrush(COLOR_WINDOWFRAME);
    RECT r{0, 0, form.GetClientWidth(), form.GetClientHeight()};
    FrameRect(dc, &r, frame);
}

// The work area of the monitor that holds most of the main window; the primary one's without it.
TRect MainWorkArea() {
    TMainForm* main = MainForm();
    if (!main || !main->HandleAllocated()) return GetWorkArea();
    MONITORINFO info{};
    // GetMonitorInfo fails unless the size is filled in first.
    info.cbSize = sizeof info;
    if (!GetMonitorInfoA(MonitorFromWindow(main->Handle(), MONITOR_DEFAULTTONEAREST), &info)) return GetWorkArea();
    return {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
}

// Null for a control that is no window or has no handle yet; ListPreviewStep then passes over its
// source.
HWND HandleOf(TControl* control) {
    auto* windowed = dynamic_cast<TWinControl*>(control);
    return windowed && windowed->HandleAllocated() ? windowed->Handle() : nullptr;
}

}  // namespace

TFullListPreviewForm* FullListPreview() {
    return gPreview;
}

TFullListPreviewButtonForm* FullListPreviewButton() {
    return gButton;
}

// The size never changes, only the place. With work running from 0 to 1000, a rectangle from 900
// to 1100 gets min(900, 800) = 800 and ends at 1000. One 1200 wide gets min(left, -200), which max
// lifts to 0: the outer max makes the left and top edges win, and the excess hangs out on the
// right or bottom.
TRect KeepInsideWorkArea(const TRect& rect, const TRect& work) {
    const int32_t width = rect.right - rect.left, height = rect.bottom - rect.top;
    const int32_t left = std::max(std::min(rect.left, work.right - width), work.left);
    const int32_t top = std::max(std::min(rect.top, work.bottom - height), work.top);
    return {left, top, left + width, top + height};
}

// ---------------------------------------------------------------- the button

const TClassInfo& TFullListPreviewButtonForm::StaticClass() {
    static const TClassInfo info("TFullListPreviewButtonForm", &TForm::StaticClass(),
                                 FormCreator<TFullListPreviewButtonForm>());
    return info;
}

TFullListPreviewButtonForm::TFullListPreviewButtonForm(TComponent* owner) : TForm(owner) {
    SetBorderStyle(bsNone);
    SetBorderIcons(0);
    SetStayTopmost(true);
    int32_t side = ScaleToScreenDpi(26);
    // Button and picture sides must both be odd or both be even, so that the space left over
    // splits equally. A side of 27 with a picture of 16 becomes 28, leaving 6 on each side.
    if ((side & 1) != (ToolbarImageSize() & 1)) ++side;
    Button = new TCommandBarButton(this);
    Button->SetParent(this);
    Button->SetHint("Full preview");
    Button->ImageIndex = ImageIndexOfCommand(kPreviewButtonCommand);
    // Without a picture of its own the button borrows the one of Print Preview.
    if (Button->ImageIndex <= 0) Button->ImageIndex = ImageIndexOfCommand(kCmdPrintPreview);
    Button->SetBounds(0, 0, side, side);
    Button->OnClick = [](TObject*) { OpenFullListPreview(); };
    SetClientSize(side, side);
    gButton = this;
}

TFullListPreviewButtonForm::~TFullListPreviewButtonForm() {
    // Guards against a form that is no longer the current one clearing the pointer to its
    // successor.
    if (gButton == this) gButton = nullptr;
}

void TFullListPreviewButtonForm::FillWindowParams(TWindowParams& params) {
    TForm::FillWindowParams(params);
    // The style is replaced outright, dropping what TForm chose, while the extended bits are added
    // to its own. WS_EX_TOOLWINDOW keeps the window off the taskbar.
    params.style = WS_POPUP | WS_CLIPCHILDREN;
    params.exStyle |= WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
}

void TFullListPreviewButtonForm::Dispatch(TMessage& m) {
    // MA_NOACTIVATE still lets the click through to the button. Returning here keeps TForm from
    // giving another answer.
    if (m.msg == WM_MOUSEACTIVATE) {
        m.result = MA_NOACTIVATE;
        return;
    }
    TForm::Dispatch(m);
}

void TFullListPreviewButtonForm::Paint() {
    FrameClient(*this);
}

// ---------------------------------------------------------------- the pop-up

const TClassInfo& TFullListPreviewForm::StaticClass() {
    static const TClassInfo info("TFullListPreviewForm", &TForm::StaticClass(), FormCreator<TFullListPreviewForm>());
    return info;
}

TFullListPreviewForm::TFullListPreviewForm(TComponent* owner) : TForm(owner) {
    SetBorderStyle(bsNone);
    SetBorderIcons(0);
    SetColor(0xFFFFFF);
    gPreview = this;
}

TFullListPreviewForm::~TFullListPreviewForm() {
    if (gPreview == this) gPreview = nullptr;
}

void TFullListPreviewForm::FillWindowParams(TWindowParams& params) {
    TForm::FillWindowParams(params);
    params.style = WS_POPUP;
    params.exStyle |= WS_EX_TOOLWINDOW;
}

// Closing frees the form once its message is done: the next click on the button makes a new one.
void TFullListPreviewForm::Dismiss() {
    if (gPreview != this) return;
    // Cleared before hiding, because hiding a focused window can send WM_KILLFOCUS, which comes
    // back here through Dispatch. The nested call then stops at the test above, and Release runs
    // only once.
    gPreview = nullptr;
    SetVisible(false);
    Release();
}

void TFullListPreviewForm::Dispatch(TMessage& m) {
    switch (m.msg) {
        case WM_KILLFOCUS:
        case WM_KEYDOWN:
        // The message still goes on to TForm below, which relies on Dismiss not freeing the form
        // on the spot.
        case WM_SYSKEYDOWN: Dismiss(); break;
        default: break;
    }
    TForm::Dispatch(m);
}

void TFullListPreviewForm::Paint() {
    // The source is not owned and can go away while the pop-up is open, so the pointer is checked
    // against the registered ones before it is followed.
    if (Source && IsListPreviewSource(Source) && Source->Paint)
        Source->Paint(Canvas().RequireHandle(), TRect{0, 0, GetClientWidth(), GetClientHeight()});
    FrameClient(*this);
}

// ---------------------------------------------------------------- the idle step and the click

void ListPreviewStep(TPoint32 cursor, HWND under) {
    if (gPreview) return;
    // The cursor went on to the button: it stays where it is.
    if (gButton && gButton->Visible() && gButton->HandleAllocated() &&
        (under == gButton->Handle() || IsChild(gButton->Handle(), under)))
        return;
    const auto& sources = ListPreviewSources();
    // Searched from the last source to the first; the first hit wins and ends the step.
    for (auto it = sources.rbegin(); it != sources.rend(); ++it) {
        TListPreviewSource* source = *it;
        const HWND control = HandleOf(source->Control);
        TPoint32 position{};
        TRect rect{};
        // The window under the cursor must be the source's control itself, not a child of it.
        // HitTest fills in the button's position and the pop-up's rectangle.
        if (!control || under != control || !source->HitTest || !source->HitTest(cursor, position, rect)) continue;
        // The constructor stores the new form in gButton, so the result needs no assignment.
        if (!gButton) new TFullListPreviewButtonForm(MainForm());
        // Compared before Position is overwritten. Source and PreviewRect are refreshed even when
        // the button stays put, so a click serves the latest hit, while the window is only touched
        // when it moves or was hidden.
        const bool moved = position.x != gButton->Position.x || position.y != gButton->Position.y;
        gButton->Source = source;
        gButton->Position = position;
        gButton->PreviewRect = rect;
        if (moved || !gButton->Visible()) {
            gButton->SetBounds(position.x, position.y, gButton->Width(), gButton->Height());
            gButton->SetVisible(true);  // top-most: shown without taking the activation
        }
        return;
    }
    if (gButton && gButton->Visible()) gButton->SetVisible(false);
}

void ListPreviewIdleStep() {
    if (GetCapture() || gPreview) return;
    POINT p{};
    if (!GetCursorPos(&p)) return;
    ListPreviewStep({p.x, p.y}, WindowFromPoint(p));
}

void OpenFullListPreview() {
    // The click can come after the source has gone, hence the check before anything is shown.
    if (!gButton || !gButton->Source || !IsListPreviewSource(gButton->Source)) return;
    gButton->SetVisible(false);
    // Does nothing when no preview is open; otherwise the destructor clears gPreview before the
    // new form sets it.
    delete gPreview;
    auto* preview = new TFullListPreviewForm(MainForm());
    preview->Source = gButton->Source;
    const TRect& r = gButton->PreviewRect;
    const TRect grown{r.left - 1, r.top - 1, r.right + 1, r.bottom + 1};
    const TRect placed = KeepInsideWorkArea(grown, MainWorkArea());
    preview->SetBounds(placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top);
    preview->SetVisible(true);
    // Closing depends on this: WM_KILLFOCUS and key messages reach only the window that has the
    // focus.
    if (preview->HandleAllocated()) SetFocus(preview->Handle());
}
