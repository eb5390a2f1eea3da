/*
 * Paints a window's share of the frozen main-window picture in two layers: the button-face colour
 * over the client area, then the matching part of the bitmap. The result tells the caller whether
 * painting is done.
 */
#include "docwindow/FrozenDisplay.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "framework/application/App.h"
#include "framework/forms/Form.h"
#include "layout/paint/DisplayFreeze.h"

bool PaintFrozenDisplay(HWND window, HDC dc) {
    HBITMAP copy = DisplaySnapshot();
    if (!copy) return false;
    RECT client;
    ::GetClientRect(window, &client);
    // What the copy does not cover (a window grown since) shows the dialog colour, not old pixels.
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    TForm* frame = Application() ? Application()->MainForm() : nullptr;
    POINT origin{0, 0}, frameOrigin{0, 0};
    ::ClientToScreen(window, &origin);
    if (frame && frame->HandleAllocated()) ::ClientToScreen(frame->Handle(), &frameOrigin);
    BITMAP size{};
    GetObjectW(copy, sizeof size, &size);
    // The copy is indexed from the main form's client corner: a window at screen x 300 with the
    // form at 100 reads from column 200.
    const int32_t left = origin.x - frameOrigin.x, top = origin.y - frameOrigin.y;
    const int32_t width = std::min<int32_t>(client.right, size.bmWidth - left);
    const int32_t height = std::min<int32_t>(client.bottom, size.bmHeight - top);
    // Nothing can be copied here, but the background is already filled, so the window counts as
    // painted.
    if (width <= 0 || height <= 0 || left < 0 || top < 0) return true;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, copy);
    BitBlt(dc, 0, 0, width, height, source, left, top, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
    return true;
}
