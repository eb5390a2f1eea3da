// THintWindow: its window, font, painting, sizing and placement on the screen.
#include "framework/application/HintWindow.h"

#include <windows.h>

#include "framework/forms/CurrentScreen.h"
#include "framework/FrameworkMessages.h"
#include "graphics/Brush.h"
#include "graphics/Font.h"
#include "graphics/GraphicsUnit.h"

namespace {

// Measuring and painting share these flags, so the lines break in the same places in both;
// DT_NOPREFIX keeps an ampersand as a plain character.
constexpr UINT kHintTextFlags = DT_LEFT | DT_NOPREFIX | DT_WORDBREAK;

bool IsWordBreak(wchar_t c) {
    return c == L' ' || c == L'\r' || c == L'\n';
}

// When the measuring call fails the width stays 0, and the piece then counts as fitting.
int32_t PieceWidth(HDC dc, const std::wstring& text, size_t start, size_t length) {
    SIZE size = {0, 0};
    GetTextExtentPoint32W(dc, text.data() + start, static_cast<int>(length), &size);
    return size.cx;
}

// DT_CALCRECT draws nothing: it sets the bottom to the text's height, narrows the right edge for
// short text and widens it past maxWidth for a word that cannot wrap.
TRect MeasureWrapped(HDC dc, const std::wstring& text, int32_t maxWidth) {
    RECT r = {0, 0, maxWidth, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, kHintTextFlags | DT_CALCRECT);
    return {r.left, r.top, r.right, r.bottom};
}

}  // namespace

const TClassInfo& THintWindow::StaticClass() {
    static const TClassInfo info("THintWindow", &TCustomControl::StaticClass(), ClassCreator<THintWindow>());
    return info;
}

int32_t HintTextMargin() {
    // At 96 dots per inch this gives 4 pixels, at 144 it gives 6.
    return MulDiv(4, ScreenPixelsPerInchY(), 96);
}

THintWindow::THintWindow(TComponent* owner) : TCustomControl(owner) {
    SetColor(kColorInfoBk);
    TFont& font = Canvas().Font();
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        const LOGFONTA& lf = metrics.lfStatusFont;
        TFontDescription d;
        // The description starts from the font's present data, so the fields not set below keep
        // their values.
        font.GetData(d);
        d.height = lf.lfHeight;
        // Weights from 700 up count as bold; a semibold 600 becomes regular.
        d.style = static_cast<uint8_t>((lf.lfWeight > 699 ? fsBold : 0) | (lf.lfItalic ? fsItalic : 0) |
                                       (lf.lfUnderline ? fsUnderline : 0) | (lf.lfStrikeOut ? fsStrikeOut : 0));
        d.charset = lf.lfCharSet;
        font.SetData(d);
        font.SetName(std::string(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE)));
    } else {
        font.SetSize(8);
    }
    Canvas().Brush().SetStyle(bsClear);
}

// The base class fills the parameters first; the window styles are then replaced whole, while the
// class style only gains bits.
void THintWindow::FillWindowParams(TWindowParams& params) {
    TCustomControl::FillWindowParams(params);
    params.style = WS_POPUP | WS_BORDER;
    params.windowClass.style |= CS_SAVEBITS | CS_DROPSHADOW;
    params.exStyle = WS_EX_TOOLWINDOW;
}

void THintWindow::Dispatch(TMessage& m) {
    if (m.msg == WM_NCHITTEST) {
        m.result = HTTRANSPARENT;
        return;
    }
    TCustomControl::Dispatch(m);
}

// The margins taken off here are those CalcHintRect added, which leaves the text the width it was
// measured with.
void THintWindow::Paint() {
    TControlCanvas& canvas = Canvas();
    canvas.Font().SetColor(kColorInfoText);
    const int32_t margin = HintTextMargin();
    const TRect client = GetClientRect();
    RECT r = {client.left + margin, client.top + margin, client.right - margin, client.bottom - margin};
    DrawTextW(canvas.RequireHandle(), hintText_.c_str(), static_cast<int>(hintText_.size()), &r, kHintTextFlags);
}

// The rectangle grows by the border; then it is pushed back onto the current screen, the bottom and
// right edges first so that a hint larger than the screen keeps its top-left corner visible.
void THintWindow::ActivateHint(TRect rect, const std::wstring& text) {
    // One pixel of border on each side: at 96 dots per inch, text 100 wide is sized to 108, the
    // window becomes 110, and its client area is 108 again.
    rect.right += 2;
    rect.bottom += 2;
    const TPoint32 origin = ScreenOrigin();
    const int32_t bottomLimit = origin.y + ScreenHeight();
    if (rect.bottom > bottomLimit) {
        // On a screen ending at 1080, a bottom of 1090 shifts by 12 to 1078, two pixels clear of
        // the edge.
        const int32_t shift = rect.bottom - bottomLimit + 2;
        rect.top -= shift;
        rect.bottom -= shift;
    }
    const int32_t rightLimit = origin.x + ScreenWidth() - 2;
    if (rect.right > rightLimit) {
        const int32_t shift = rect.right - rightLimit + 2;
        rect.left -= shift;
        rect.right -= shift;
    }
    if (rect.left < origin.x) {
        const int32_t shift = origin.x - rect.left;
        rect.left += shift;
        rect.right += shift;
    }
    if (rect.top < origin.y) {
        const int32_t shift = origin.y - rect.top;
        rect.top += shift;
        rect.bottom += shift;
    }
    HWND window = GetHandle();
    if (!window) return;
    // The comparison uses the rectangle after growing and shifting, as that is what the window was
    // given; a hidden window goes on to be shown.
    if (text == hintText_ && IsWindowVisible(window)) {
        RECT bounds;
        GetWindowRect(window, &bounds);
        if (bounds.left == rect.left && bounds.top == rect.top && bounds.right == rect.right &&
            bounds.bottom == rect.bottom)
            return;
    }
    // The text is stored before the window shows, because Paint reads it from here.
    hintText_ = text;
    SetWindowPos(window, HWND_TOPMOST, rect.left, rect.top, rect.Width(), rect.Height(),
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
}

void THintWindow::ShowExactlyAt(const TRect& rect) {
    HWND window = GetHandle();
    if (!window) return;
    RECT before{};
    GetWindowRect(window, &before);
    SetWindowPos(window, HWND_TOPMOST, rect.left, rect.top, rect.Width(), rect.Height(),
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    if (before.right - before.left == rect.Width()) {
        InvalidateRect(window, nullptr, TRUE);
        UpdateWindow(window);
    }
}

// The context borrowed for measuring goes back at once: the application measures from its hint timer,
// outside any control's message, after which the borrowed contexts would otherwise be given back.
TRect THintWindow::CalcHintRect(int32_t maxWidth, std::wstring& text, void*) {
    HDC dc = Canvas().RequireHandle();
    TRect r = MeasureWrapped(dc, text, maxWidth);
    // Only a word too long to wrap makes the result wider than maxWidth; text is then changed and
    // measured again on the same context.
    if (r.right > maxWidth) {
        BreakLongHintWords(dc, text, maxWidth);
        r = MeasureWrapped(dc, text, maxWidth);
    }
    Canvas().FreeHandle();
    const int32_t margin = HintTextMargin();
    r.right += 2 * margin;
    r.bottom += 2 * margin;
    return r;
}

// A piece starts after each space or line break, where word wrapping may break anyway. The first
// character of a piece always stays in it, so a width narrower than one character still ends.
void BreakLongHintWords(HDC dc, std::wstring& text, int32_t maxWidth) {
    // start is the first character of the current piece, i the one being tested.
    size_t start = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (IsWordBreak(text[i])) {
            ++i;
            start = i;
            continue;
        }
        // With characters 10 wide and maxWidth 35, "abcdefgh" reaches 40 at "d" and again at "g",
        // and becomes "abc def gh".
        if (i > start && PieceWidth(dc, text, start, i + 1 - start) > maxWidth) {
            text.insert(i, 1, L' ');
            ++i;
            start = i;
            continue;
        }
        ++i;
    }
}

bool THintWindow::IsHintMsg(const tagMSG& message) {
    const UINT m = message.message;
    // The key range includes releases, while WM_MOUSEMOVE itself is left out, so moving the mouse
    // does not end the hint here.
    return (m >= WM_KEYDOWN && m <= WM_SYSDEADCHAR) || m == FM_ACTIVATE || m == FM_DEACTIVATE || m == FM_APPKEYDOWN ||
           m == FM_APPSYSCOMMAND || m == WM_COMMAND || (m > WM_MOUSEMOVE && m <= WM_MOUSEWHEEL);
}

void THintWindow::ReleaseHandle() {
    DestroyHandle();
}
