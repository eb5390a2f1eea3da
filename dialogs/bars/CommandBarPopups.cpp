// The overflow pop-up, the category banner and the rich tooltip of the command bars. None of them takes the
// activation: the document keeps the keyboard while the pointer works on the bars.
#include "dialogs/bars/CommandBarPopups.h"

#include <windows.h>

#include <algorithm>

#include "dialogs/bars/BarColors.h"
#include "dialogs/bars/CommandBar.h"
#include "dialogs/bars/CommandBarServices.h"
#include "framework/DesktopUtils.h"
#include "framework/own/RichViewer.h"
#include "graphics/DrawUtils.h"
#include "graphics/GraphicsUnit.h"

namespace {

// A COLORREF holds blue in its high byte, so 0x800000 is a dark blue and not a dark red.
constexpr COLORREF kBannerInk = 0x800000;
constexpr uint32_t kDefaultToolbarGrey = 0xC0C0C0;
constexpr int32_t kTooltipMargin = 7;

// One banner and one tooltip serve every bar in turn: the window's Bar field tells which bar has
// it now, and is null while none does.
TCommandBarCatHintWindow* gBanner = nullptr;
TCommandBarExtHintWindow* gTooltip = nullptr;

HFONT BannerFont() {
    // The negative height asks for a character height of 10 points: at 96 pixels per inch MulDiv
    // gives 13, so -13. The font is made once and shared by measuring and painting, so callers
    // select it out again and must not delete it.
    static HFONT font = CreateFontA(-MulDiv(10, ScreenPixelsPerInchY(), 72), 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET,
                                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
    return font;
}

// Banner texts break lines with a lone carriage return.
std::string WithLineBreaks(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        // "A\rB" becomes "A\r\nB", and a return at the very end gets its line feed too. An
        // existing "\r\n" stays as it is.
        if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')) out += '\n';
    }
    return out;
}

}  // namespace

int32_t TooltipStartWidth() {
    return ScaleToScreenDpi(300);
}

int32_t TooltipMinWidth() {
    return ScaleToScreenDpi(100);
}

// ---------------------------------------------------------------- TExtCommandBarForm

const TClassInfo& TExtCommandBarForm::StaticClass() {
    static const TClassInfo info("TExtCommandBarForm", &TForm::StaticClass(), FormCreator<TExtCommandBarForm>());
    return info;
}

TExtCommandBarForm::TExtCommandBarForm(TComponent* owner) : TForm(owner) {
    SetBorderStyle(bsNone);
    SetBorderIcons(0);
    SetStayTopmost(true);
    Bar = new TCommandBar(this);
    // Set before the bar gets a parent: TCommandBar::CreateWnd looks at this flag to keep a
    // pop-up's bar out of the hover timer's list.
    Bar->IsOverflowBar = true;
    Bar->OverflowAllowed = false;
    Bar->SetParent(this);
    Bar->MoveTo(0, 0);
}

void TExtCommandBarForm::FillWindowParams(TWindowParams& params) {
    TForm::FillWindowParams(params);
    // The style is replaced outright, while the extended style below only gains a bit and keeps
    // what TForm put there.
    params.style = WS_POPUP | WS_CLIPCHILDREN;
    params.exStyle |= WS_EX_TOOLWINDOW;
}

void TExtCommandBarForm::Dispatch(TMessage& m) {
    switch (m.msg) {
        // The click still reaches the bar's buttons; only the activation is refused.
        case WM_MOUSEACTIVATE: m.result = MA_NOACTIVATE; return;
        case WM_ACTIVATE:
            // Activated anyway (a click on a combo box's edit part): the owner bar's window keeps the keyboard.
            if (LOWORD(m.wParam) != WA_INACTIVE && Bar && Bar->OwnerBar && Bar->OwnerBar->HandleAllocated()) {
                // TForm does not see this activation. A deactivation, or an activation while the
                // owner bar has no window, still goes on to it.
                m.result = 0;
                return;
            }
            break;
        default: break;
    }
    TForm::Dispatch(m);
}

// ---------------------------------------------------------------- TCommandBarCatHintWindow

const TClassInfo& TCommandBarCatHintWindow::StaticClass() {
    static const TClassInfo info("TCommandBarCatHintWindow", &TCustomControl::StaticClass(),
                                 ClassCreator<TCommandBarCatHintWindow>());
    return info;
}

TCommandBarCatHintWindow::TCommandBarCatHintWindow(TComponent* owner) : TCustomControl(owner) {}

void TCommandBarCatHintWindow::FillWindowParams(TWindowParams& params) {
    TCustomControl::FillWindowParams(params);
    params.style = WS_POPUP;
    params.windowClass.style |= CS_SAVEBITS;
    params.exStyle = WS_EX_TOOLWINDOW;
}

void TCommandBarCatHintWindow::Dispatch(TMessage& m) {
    if (m.msg == WM_MOUSEACTIVATE) {
        m.result = MA_NOACTIVATE;
        return;
    }
    if (m.msg == WM_ERASEBKGND) {
        // Paint fills the whole client area, so erasing first would only flicker.
        m.result = 1;
        return;
    }
    TCustomControl::Dispatch(m);
    // A click on the banner is a click on its bar (while the toolbars are customised, it picks that bar).
    if (m.msg == WM_LBUTTONUP && Bar) Bar->Click();
}

// The nearest menu up the parent chain wins, starting with the bar's own; null when no control on
// the way has one.
TComponent* BarContextMenu(TControl* bar) {
    for (TControl* control = bar; control; control = control->Parent())
        if (TComponent* menu = control->PopupMenu()) return menu;
    return nullptr;
}

// Bar must be set first, since the text comes from it. The result is kept in Rect, which
// ShowNoActivate uses later; only a banner already on screen moves at once. ShowOverflow also
// calls this with an empty rectangle just to learn the text's width, then takes off the 12 pixels
// of side room added here.
void TCommandBarCatHintWindow::Place(const TRect& popup) {
    Text = Bar ? BarBannerText(*Bar) : std::string();
    const TRect work = GetWorkAreaOf(popup);
    const std::string shown = WithLineBreaks(Text);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, BannerFont());
    // The text may run from the pop-up's left edge to the end of the work area before it wraps.
    // The minimum of 1 keeps the width positive when the pop-up starts beyond that edge.
    RECT r{0, 0, std::max<int32_t>(1, work.right - popup.left), 0};
    DrawTextA(dc, shown.c_str(), static_cast<int>(shown.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // The banner is never narrower than the pop-up: a text 150 wide under a pop-up 200 wide gives
    // max(162, 200) = 200.
    const int32_t width = std::max<int32_t>(r.right - r.left + 12, popup.right - popup.left);
    const int32_t height = r.bottom - r.top + 8;
    int32_t left = popup.left;
    // With the work area ending at 1920 and a pop-up at 1800, a text filling all 120 pixels makes
    // a banner 132 wide, which moves left to 1788. The left edge is checked last, so a banner
    // wider than the work area starts at its left and runs over on the right.
    if (left + width > work.right) left = work.right - width;
    left = std::max(left, work.left);
    Rect = TRect{left, popup.bottom, left + width, popup.bottom + height};
    if (HandleAllocated() && IsWindowVisible(Handle())) {
        SetWindowPos(Handle(), HWND_TOPMOST, Rect.left, Rect.top, width, height, SWP_NOACTIVATE);
        InvalidateRect(Handle(), nullptr, FALSE);
    }
}

void TCommandBarCatHintWindow::ShowNoActivate() {
    HWND window = GetHandle();
    if (!window) return;
    SetWindowPos(window, HWND_TOPMOST, Rect.left, Rect.top, Rect.right - Rect.left, Rect.bottom - Rect.top,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // A new text in a rectangle of unchanged size would otherwise not be repainted.
    InvalidateRect(window, nullptr, FALSE);
}

void TCommandBarCatHintWindow::HideBanner() {
    if (HandleAllocated() && IsWindowVisible(Handle())) ShowWindow(Handle(), SW_HIDE);
}

void TCommandBarCatHintWindow::Paint() {
    HDC dc = Canvas().RequireHandle();
    RECT all;
    ::GetClientRect(Handle(), &all);
    // The bars' colour tells whether their background is the classic grey.
    const bool defaultGrey = CommandBarColor() == BarColorOf(kDefaultToolbarGrey);
    FillRectColor(dc, all, defaultGrey ? 0xE0E0E0u : 0xF0F0F0u);
    const COLORREF line = RGB(128, 128, 128);
    // Lines go on the left, right and bottom only; the top stays open towards the pop-up or bar
    // above.
    FillRectColor(dc, RECT{0, 0, 1, all.bottom}, line);
    FillRectColor(dc, RECT{all.right - 1, 0, all.right, all.bottom}, line);
    FillRectColor(dc, RECT{0, all.bottom - 1, all.right, all.bottom}, line);
    const std::string shown = WithLineBreaks(Text);
    HGDIOBJ old = SelectObject(dc, BannerFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kBannerInk);
    // The 4 pixels on top are half of the 8 that Place adds to the text's height.
    RECT text{0, 4, all.right, all.bottom};
    DrawTextA(dc, shown.c_str(), static_cast<int>(shown.size()), &text, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
}

// ---------------------------------------------------------------- TCommandBarExtHintWindow

const TClassInfo& TCommandBarExtHintWindow::StaticClass() {
    static const TClassInfo info("TCommandBarExtHintWindow", &TCustomControl::StaticClass(),
                                 ClassCreator<TCommandBarExtHintWindow>());
    return info;
}

TCommandBarExtHintWindow::TCommandBarExtHintWindow(TComponent* owner) : TCustomControl(owner) {
    Viewer = new TRichViewer(this);
    Viewer->Margin = kTooltipMargin;
    Viewer->BackColor = kColorInfoBk;
    Viewer->TextColor = kColorInfoText;
    Viewer->FontSize = 9;
    Viewer->SetParent(this);
    Viewer->MoveTo(0, 0);
}

void TCommandBarExtHintWindow::FillWindowParams(TWindowParams& params) {
    TCustomControl::FillWindowParams(params);
    params.style = WS_POPUP | WS_BORDER;
    // CS_SAVEBITS lets the system put back what the tooltip covered, often without the windows
    // below repainting.
    params.windowClass.style |= CS_SAVEBITS | CS_DROPSHADOW;
    params.exStyle = WS_EX_TOOLWINDOW;
}

void TCommandBarExtHintWindow::Dispatch(TMessage& m) {
    if (m.msg == WM_MOUSEACTIVATE) {
        m.result = MA_NOACTIVATE;
        return;
    }
    if (m.msg == WM_NCHITTEST) {
        // Where this window itself is hit, the mouse goes to the window of the same thread beneath
        // it.
        m.result = HTTRANSPARENT;
        return;
    }
    TCustomControl::Dispatch(m);
}

// The narrowest width that does not add a line: a short tooltip stays a compact box instead of a wide strip.
void TCommandBarExtHintWindow::SetTooltipText(const std::string& text) {
    int32_t width = TooltipStartWidth();
    Viewer->SetWidth(width);
    Viewer->SetText(text);
    const int lines = Viewer->LineCount();
    // Say the start is 300, the minimum 100 and the text has two lines: the width falls by 5
    // until, perhaps at 180, a third line appears, and 185 is kept. A text that never gains a line
    // stops at 100. The text is set again at each width so that LineCount answers for that width.
    while (width >= TooltipMinWidth() + 5) {
        width -= 5;
        Viewer->SetWidth(width);
        Viewer->SetText(text);
        if (Viewer->LineCount() > lines) {
            width += 5;
            Viewer->SetWidth(width);
            Viewer->SetText(text);
            break;
        }
    }
    // The line count at the start width still holds here, as the loop undoes a step that adds one.
    // Two lines of 15 with a margin of 7 give 44.
    Viewer->SetHeight(2 * Viewer->Margin + lines * Viewer->LineHeight());
    // The window's text is the tooltip without its codes, for screen readers and test programs.
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        // A caret and the character after it are dropped, except that "^p" becomes a line break:
        // "A^pB" reads "A\r\nB". A caret at the very end is kept as text.
        if (text[i] == '^' && i + 1 < text.size()) {
            if (text[++i] == 'p') plain += "\r\n";
            continue;
        }
        plain += text[i];
    }
    if (HWND window = GetHandle()) SetWindowTextA(window, plain.c_str());
}

void TCommandBarExtHintWindow::ShowAt(int32_t x, int32_t y) {
    HWND window = GetHandle();
    if (!window) return;
    RECT frame{0, 0, Viewer->Width(), Viewer->Height()};
    // The styles must match those in FillWindowParams, or the viewer would be cut off or leave a
    // gap inside the border.
    AdjustWindowRectEx(&frame, WS_POPUP | WS_BORDER, FALSE, WS_EX_TOOLWINDOW);
    SetWindowPos(window, HWND_TOPMOST, x, y, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // The viewer's window may not exist yet: the host has no parent that would make it.
    if (HWND viewer = Viewer->GetHandle()) {
        SetWindowPos(viewer, nullptr, 0, 0, Viewer->Width(), Viewer->Height(),
                     SWP_SHOWWINDOW | SWP_NOZORDER | SWP_NOACTIVATE);
        Viewer->SetText(std::string(Viewer->Text()));
    }
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// Bar is left alone here; ClearBarHotState clears it afterwards, since a tick takes a bar named
// there as still owning the tooltip.
void TCommandBarExtHintWindow::HideTooltip() {
    if (HandleAllocated() && IsWindowVisible(Handle())) ShowWindow(Handle(), SW_HIDE);
}

// ---------------------------------------------------------------- the single windows

TCommandBarCatHintWindow* BarBannerWindow(bool create) {
    // Passing false only looks, so a timer tick or a closing pop-up makes no window, and such
    // callers must expect null.
    if (!gBanner && create) gBanner = new TCommandBarCatHintWindow(nullptr);
    return gBanner;
}

TCommandBarExtHintWindow* BarTooltipWindow(bool create) {
    if (!gTooltip && create) gTooltip = new TCommandBarExtHintWindow(nullptr);
    return gTooltip;
}

std::string BarBannerText(const TCommandBar& bar) {
    const auto text = Answers<TCommandBarServices>().bannerText;
    // Without a service the text is empty, and ShowOverflow then hides the banner instead of
    // showing a blank one.
    return text ? text(bar.BarNumber()) : std::string();
}
