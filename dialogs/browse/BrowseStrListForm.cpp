// The pop-up string list's window: its size from the strings and the screen, the raised border, the scroll-button
// rows drawn from "NAVBTNS" in the look's menu colours, and the mouse, keys and caret over TBrowseListState.
#include "dialogs/browse/BrowseStrListForm.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "foundation/numbers/Units.h"
#include "foundation/strings/StringList.h"
#include "framework/application/App.h"
#include "framework/application/HoverTick.h"
#include "framework/base/ControlCanvas.h"
#include "framework/components/ClassRegistry.h"
#include "framework/forms/CurrentScreen.h"
#include "framework/forms/Form.h"
#include "framework/themes/ToolbarLook.h"
#include "graphics/DrawUtils.h"

namespace {

// Set by the constructor and cleared by the destructor, so a list that has been closed stays here
// until it is destroyed.
TBrowseStrListForm* gOpenBrowseList = nullptr;
TBrowseListMemory gLastBrowseList;

uint32_t BrowseColor(TColorValue color) {
    return ResolveColor(color) & 0xFFFFFF;
}

// Weighted brightness from 0 (black) to 255 (white); red is in the low byte.
int32_t BrowseLightness(uint32_t rgb) {
    return static_cast<int32_t>((rgb & 0xFF) * 30 + (rgb >> 8 & 0xFF) * 59 + (rgb >> 16 & 0xFF) * 11) / 100;
}

// The right and bottom edges are outside, so a point on the edge shared by two neighbouring
// buttons belongs to one of them only.
bool BrowseInside(const TRect& r, int32_t x, int32_t y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace

const TClassInfo& TBrowseStrListForm::StaticClass() {
    static const TClassInfo info("TBrowseStrListForm", &TPopupStayOnTopForm::StaticClass(), nullptr);
    return info;
}

// The order matters: the row height must be known before the state is made, because it decides
// whether the list scrolls, and the rectangles below depend on that answer.
TBrowseStrListForm::TBrowseStrListForm(const TStringList& strings, TPoint32 point, TBrowseChoice onChoose)
    : TPopupStayOnTopForm(nullptr), onChoose_(std::move(onChoose)) {
    SetKeepCaptionActive(true);
    SetBorderStyle(bsNone);
    SetBorderIcons(0);
    SetStayTopmost(true);
    gOpenBrowseList = this;
    MakeButtonStrip();

    TControlCanvas& canvas = Canvas();
    int32_t tallest = 0;
    for (int i = 0; i < strings.Count(); ++i) {
        // An empty string is measured as "A", so its row is as high as a line of text.
        tallest = std::max(tallest, static_cast<int32_t>(canvas.MeasureText(strings[i].empty() ? "A" : strings[i]).cy));
        textWidth_ = std::max(textWidth_, canvas.TextWidth(strings[i]));
    }
    // Three pixels above the text and three below; Paint and the caret use the same margins.
    itemHeight_ = std::max(tallest, canvas.GetCharHeight()) + 6;
    // Strings wider than two thirds of the screen do not widen the window; Paint shortens them.
    textWidth_ = std::min(textWidth_, ScreenWidth() * 2 / 3);
    state_ = std::make_unique<TBrowseListState>(strings, itemHeight_, ScreenHeight(), gLastBrowseList);

    // 3 pixels of border and 17 of margin on each side of the text.
    const int32_t width = textWidth_ + 40;
    const int32_t height = state_->FormHeight();
    const int32_t listTop = state_->Scrolling() ? itemHeight_ + 3 : 3;
    list_ = TRect{3, listTop, 3 + textWidth_ + 34, listTop + itemHeight_ * state_->Rows()};
    if (state_->Scrolling()) {
        const int32_t h = itemHeight_;
        const int32_t right = textWidth_ + 37;
        // Two square buttons and a wide one fill the top row; the bottom row mirrors it. With a
        // text width of 200 and 20-pixel rows, the top buttons span 3-23, 23-43 and 43-237, the
        // bottom ones 3-197, 197-217 and 217-237.
        buttons_[bbFirst] = TRect{3, 3, 3 + h, 3 + h};
        buttons_[bbPageUp] = TRect{3 + h, 3, 3 + 2 * h, 3 + h};
        buttons_[bbLineUp] = TRect{3 + 2 * h, 3, right, 3 + h};
        const int32_t bottom = height - h - 3;
        const int32_t lineDownRight = 3 + textWidth_ - 2 * h + 34;
        buttons_[bbLineDown] = TRect{3, bottom, lineDownRight, bottom + h};
        buttons_[bbPageDown] = TRect{lineDownRight, bottom, lineDownRight + h, bottom + h};
        buttons_[bbLast] = TRect{lineDownRight + h, bottom, right, bottom + h};
    }
    // The size is set first because Place reads it back to keep the window on the screen.
    SetBounds(0, 0, width, height);
    Place(point);
    // A held scroll button repeats on the main window's hover tick while the list is open.
    SetHoverTick(this, [this] { RepeatTick(); });
}

TBrowseStrListForm::~TBrowseStrListForm() {
    // The next list takes back this top and selection, so they are saved while the state still
    // exists.
    gLastBrowseList = state_->Memory();
    // The tick's callback holds a pointer to this form and must not outlive it.
    ClearHoverTick(this);
    if (strip_) DeleteObject(strip_);
    if (gOpenBrowseList == this) gOpenBrowseList = nullptr;
    SetKeepCaptionActive(false);
}

// The strip's white becomes the menu background; any other colour the menu text above and the disabled text below.
void TBrowseStrListForm::MakeButtonStrip() {
    HINSTANCE module = GetModuleHandleA(nullptr);
    auto source = static_cast<HBITMAP>(LoadImageA(module, "NAVBTNS", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    // Without the picture strip_ stays null, and Paint draws the button rows without glyphs.
    if (!source) return;
    BITMAP info{};
    GetObjectA(source, sizeof(info), &info);
    const int32_t w = info.bmWidth, h = info.bmHeight;
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    // A negative height asks for the top row first, so row y of the vector is row y of the
    // picture.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, source, 0, static_cast<UINT>(h), pixels.data(), &bi, DIB_RGB_COLORS);
    DeleteObject(source);
    const TToolbarLook look = CurrentToolbarLook();
    // A system colour has red in the low byte, a 32-bit bitmap pixel has blue there, so the two
    // are swapped: 0x0000FF becomes 0xFF0000.
    auto bgr = [](uint32_t rgb) { return (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF); };
    const uint32_t back = bgr(BrowseColor(look.menuBackground));
    const uint32_t text = bgr(BrowseColor(look.menuText));
    const uint32_t disabled = bgr(BrowseColor(look.menuDisabledText));
    // Twice the height: the upper half holds the enabled glyphs, the lower half the disabled ones.
    std::vector<uint32_t> doubled(static_cast<size_t>(w) * h * 2);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const bool white = (pixels[static_cast<size_t>(y) * w + x] & 0xFFFFFF) == 0xFFFFFF;
            doubled[static_cast<size_t>(y) * w + x] = white ? back : text;
            doubled[static_cast<size_t>(y + h) * w + x] = white ? back : disabled;
        }
    bi.bmiHeader.biHeight = -2 * h;
    void* bits = nullptr;
    strip_ = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!strip_ || !bits) return;
    std::copy(doubled.begin(), doubled.end(), static_cast<uint32_t*>(bits));
    // Six glyphs side by side in the order of TBrowseButton: a strip 96 pixels wide gives 16 each,
    // and button b starts at b * 16.
    glyphWidth_ = w / 6;
    glyphHeight_ = h;
}

void TBrowseStrListForm::Place(TPoint32 point) {
    const int32_t w = Width(), h = Height();
    int32_t x = point.x, y = point.y;
    const TPoint32 origin = ScreenOrigin();
    const int32_t right = origin.x + ScreenWidth(), bottom = origin.y + ScreenHeight();
    if (x == kBrowseListCentred) {
        // The screen's rectangle serves for centring when the main window does not exist yet.
        RECT main{origin.x, origin.y, right, bottom};
        if (Application() && Application()->MainForm() && Application()->MainForm()->HandleAllocated())
            GetWindowRect(static_cast<HWND>(Application()->MainForm()->Handle()), &main);
        x = main.left + (main.right - main.left - w) / 2;
        y = main.top + (main.bottom - main.top - h) / 2;
    } else {
        if (x + w > right)
            x = right - w;
        else if (x < 0)
            x = 0;
        // A list that would pass the bottom goes above the point if it is shorter than the space
        // there, else it is set against the bottom edge. With the bottom at 1080, a 300-pixel list
        // at 900 moves to 600; a 900-pixel one at 200 moves to 180.
        if (y + h > bottom)
            y = h >= y ? bottom - h : y - h;
        else if (y < 0)
            y = 0;
    }
    SetBounds(x, y, w, h);
}

TRect TBrowseStrListForm::ItemRect(int32_t index) const {
    // When the list scrolls, the upper button row takes the first place. With 20-pixel rows and
    // top item 5, item 7 starts at 3 + (2 + 1) * 20 = 63.
    const int32_t top = 3 + (index - state_->Top() + (state_->Scrolling() ? 1 : 0)) * itemHeight_;
    return TRect{3, top, Width() - 3, top + itemHeight_};
}

// The inverse of ItemRect for the visible rows; -1 on the border, on the button rows and past the
// last item.
int32_t TBrowseStrListForm::ItemAt(int32_t x, int32_t y) const {
    if (!BrowseInside(list_, x, y)) return -1;
    const int32_t index = state_->Top() + (y - list_.top) / itemHeight_;
    return index < state_->Count() ? index : -1;
}

TBrowseButton TBrowseStrListForm::ButtonAt(int32_t x, int32_t y) const {
    // The button rectangles are only filled in for a list that scrolls.
    if (!state_->Scrolling()) return bbNone;
    for (int b = bbFirst; b <= bbLast; ++b)
        if (BrowseInside(buttons_[b], x, y)) return static_cast<TBrowseButton>(b);
    return bbNone;
}

void TBrowseStrListForm::PlaceCaret() {
    // The prefix is checked first because its length decides where the caret stands.
    state_->CheckPrefix();
    // The caret belongs to the window with the focus; without it there is none of ours to move.
    if (!HandleAllocated() || GetFocus() != static_cast<HWND>(Handle())) return;
    int32_t x = list_.left + 17;
    if (!state_->Prefix().empty() && state_->Count() > 0) {
        // Measures the start of the string as it is shown, not the characters as they were typed.
        x += Canvas().TextWidth(state_->Text(state_->Selected()).substr(0, state_->Prefix().size()));
    }
    SetCaretPos(x, list_.top + (state_->Selected() - state_->Top()) * itemHeight_ + 3);
}

// Hides the list and gives the focus back before the callback runs, so the callback finds the
// former window in place. The state is still read after Release, which therefore must not free the
// form at once.
void TBrowseStrListForm::Choose() {
    // Shared with CloseList: whichever comes first closes the list, and later calls do nothing.
    if (closing_) return;
    closing_ = true;
    TBrowseChoice choose = onChoose_;
    const int32_t index = state_->Selected();
    Hide();
    Release();
    // The window that had the focus may have been destroyed while the list was open.
    if (previousFocus_ && IsWindow(previousFocus_)) ::SetFocus(previousFocus_);
    if (choose && state_->Count() > 0) choose(index);
}

// Closes as Choose does, but without calling back.
void TBrowseStrListForm::CloseList() {
    if (closing_) return;
    closing_ = true;
    Hide();
    Release();
    if (previousFocus_ && IsWindow(previousFocus_)) ::SetFocus(previousFocus_);
}

void TBrowseStrListForm::KeyDown(uint16_t key) {
    const int32_t before = state_->Selected();
    switch (state_->Key(key)) {
        case bkChoose: Choose(); return;
        case bkClose: CloseList(); return;
        case bkHandled:
            // A key moves the top only together with the selection, so comparing the selection is
            // enough to know whether to repaint.
            if (state_->Selected() != before) Invalidate();
            PlaceCaret();
            return;
        default: return;
    }
}

void TBrowseStrListForm::Character(char c) {
    // Enter, Escape and Backspace also arrive as characters; the first two were already handled as
    // keys.
    if (static_cast<unsigned char>(c) <= 31) return;
    const int32_t before = state_->Selected();
    if (!state_->Type(c)) {
        MessageBeep(0xFFFFFFFF);
        // Type has dropped the prefix, so the caret goes back to the start of the text.
        PlaceCaret();
        return;
    }
    if (state_->Selected() != before) Invalidate();
    PlaceCaret();
}

void TBrowseStrListForm::MouseDown(int32_t x, int32_t y) {
    if (const int32_t item = ItemAt(x, y); item >= 0) {
        // Pressing only selects; the choice is made when the button is released.
        state_->Select(item);
        Invalidate();
        PlaceCaret();
    } else if (const TBrowseButton button = ButtonAt(x, y); button != bbNone && state_->ButtonEnabled(button)) {
        pressed_ = button;
        repeatCount_ = 0;
        // With the capture, the release reaches this window even when the pointer has left it.
        SetCapture(static_cast<HWND>(Handle()));
        Invalidate();
    }
    // Set for a press anywhere in the window, so MouseUp can ignore the release of a press that
    // began elsewhere.
    mouseDownInside_ = true;
}

void TBrowseStrListForm::MouseMove(int32_t x, int32_t y) {
    // The selection follows the pointer even with no mouse button down, except while a scroll
    // button is held.
    if (pressed_ != bbNone) return;
    if (const int32_t item = ItemAt(x, y); item >= 0 && item != state_->Selected()) {
        state_->Select(item);
        Invalidate();
        PlaceCaret();
    }
}

void TBrowseStrListForm::MouseUp(int32_t x, int32_t y) {
    if (!mouseDownInside_) return;
    mouseDownInside_ = false;
    if (pressed_ == bbNone) {
        // Choose takes the selected item, which MouseDown and MouseMove have kept under the
        // pointer.
        if (ItemAt(x, y) >= 0) Choose();
        return;
    }
    const TBrowseButton button = pressed_;
    // A quick click scrolls here, on release. A line button held for two ticks or more has already
    // moved, so its release adds no step; the other buttons scroll on release in either case.
    const bool stepped = (button == bbLineUp || button == bbLineDown) && repeatCount_ >= 2;
    if (ButtonAt(x, y) == button && !stepped) state_->Scroll(button);
    ReleaseCapture();
    pressed_ = bbNone;
    repeatCount_ = 0;
    Invalidate();
    PlaceCaret();
}

void TBrowseStrListForm::RepeatTick() {
    if (pressed_ == bbNone) return;
    POINT p{};
    // The tick brings no mouse position, so it is asked for here.
    GetCursorPos(&p);
    ::ScreenToClient(static_cast<HWND>(Handle()), &p);
    // Off the button the repeat pauses; the count is kept and goes on when the pointer returns.
    if (ButtonAt(p.x, p.y) != pressed_) return;
    // The first tick only counts, which gives a short delay; from the second on, each tick scrolls
    // once.
    if (++repeatCount_ >= 2) {
        const int32_t top = state_->Top();
        state_->Scroll(pressed_);
        // At the end of the list the top no longer moves, and nothing is repainted.
        if (state_->Top() != top) {
            Invalidate();
            PlaceCaret();
        }
    }
}

// Messages that return are finished here; those that break also go to the base form.
void TBrowseStrListForm::Dispatch(TMessage& m) {
    switch (m.msg) {
        case WM_KEYDOWN:
            KeyDown(static_cast<uint16_t>(m.wParam));
            m.result = 0;
            return;
        case WM_CHAR:
            Character(static_cast<char>(m.wParam));
            m.result = 0;
            return;
        // Asks for all keys, so that arrows, Enter and Escape reach the list instead of serving
        // dialog navigation.
        case WM_GETDLGCODE: m.result = DLGC_WANTALLKEYS | DLGC_WANTCHARS; return;
        // Reported as erased, because Paint fills the whole window itself; erasing first would
        // flicker.
        case WM_ERASEBKGND: m.result = 1; return;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // The coordinates are signed: while the mouse is captured they can be negative, left
            // of or above the window.
            MouseDown(static_cast<int16_t>(LOWORD(m.lParam)), static_cast<int16_t>(HIWORD(m.lParam)));
            m.result = 0;
            return;
        case WM_MOUSEMOVE:
            MouseMove(static_cast<int16_t>(LOWORD(m.lParam)), static_cast<int16_t>(HIWORD(m.lParam)));
            break;
        case WM_LBUTTONUP:
            MouseUp(static_cast<int16_t>(LOWORD(m.lParam)), static_cast<int16_t>(HIWORD(m.lParam)));
            m.result = 0;
            return;
        case WM_SETFOCUS:
            // The caret is shared by the thread's windows, so it is made when the focus comes and
            // destroyed when it goes. Its height is the row's without the two margins.
            CreateCaret(static_cast<HWND>(Handle()), nullptr, 1, std::max(1, itemHeight_ - 6));
            ShowCaret(static_cast<HWND>(Handle()));
            PlaceCaret();
            break;
        case WM_KILLFOCUS: DestroyCaret(); break;
        default: break;
    }
    TPopupStayOnTopForm::Dispatch(m);
}

void TBrowseStrListForm::Paint() {
    TControlCanvas& canvas = Canvas();
    HDC dc = canvas.RequireHandle();
    const int32_t w = Width(), h = Height();
    const TToolbarLook look = CurrentToolbarLook();
    const uint32_t back = BrowseColor(look.menuBackground);
    // The raised border and the frame inside it.
    FillRectColor(dc, RECT{0, 0, w, 1}, GetSysColor(COLOR_BTNFACE));
    FillRectColor(dc, RECT{0, 0, 1, h}, GetSysColor(COLOR_BTNFACE));
    FillRectColor(dc, RECT{1, 1, w - 1, 2}, GetSysColor(COLOR_WINDOW));
    FillRectColor(dc, RECT{1, 1, 2, h - 1}, GetSysColor(COLOR_WINDOW));
    FillRectColor(dc, RECT{0, h - 1, w, h}, GetSysColor(COLOR_3DDKSHADOW));
    FillRectColor(dc, RECT{w - 1, 0, w, h}, GetSysColor(COLOR_3DDKSHADOW));
    FillRectColor(dc, RECT{1, h - 2, w - 1, h - 1}, GetSysColor(COLOR_BTNSHADOW));
    FillRectColor(dc, RECT{w - 2, 1, w - 1, h - 1}, GetSysColor(COLOR_BTNSHADOW));
    // The third pixel of the border; everything inside starts at 3.
    FrameRectColor(dc, RECT{2, 2, w - 2, h - 2}, GetSysColor(COLOR_BTNFACE));

    if (state_->Scrolling()) {
        FillRectColor(dc, RECT{3, 3, w - 3, 3 + itemHeight_}, back);
        FillRectColor(dc, RECT{3, h - itemHeight_ - 3, w - 3, h - 3}, back);
        HDC memory = strip_ ? CreateCompatibleDC(dc) : nullptr;
        HGDIOBJ old = memory ? SelectObject(memory, strip_) : nullptr;
        // Glyphs grow with the screen's resolution: at one and a half times the default, a
        // 16-pixel glyph is drawn 24 wide.
        const int32_t gw = MulDiv(glyphWidth_, ScreenDpi(), kDefaultScreenDpi);
        const int32_t gh = MulDiv(glyphHeight_, ScreenDpi(), kDefaultScreenDpi);
        for (int b = bbFirst; b <= bbLast; ++b) {
            const TRect& r = buttons_[b];
            if (pressed_ == b) FrameRectColor(dc, RECT{r.left, r.top, r.right, r.bottom}, BrowseColor(look.menuText));
            if (!memory) continue;
            const bool enabled = state_->ButtonEnabled(static_cast<TBrowseButton>(b));
            // Centred in the button; a disabled one is taken from the lower half of the strip.
            StretchBlt(dc, r.left + (r.Width() - gw) / 2, r.top + (r.Height() - gh) / 2, gw, gh, memory,
                       b * glyphWidth_, enabled ? 0 : glyphHeight_, glyphWidth_, glyphHeight_, SRCCOPY);
        }
        if (memory) {
            // The strip must be taken out of the context, since a bitmap still selected cannot be
            // deleted later.
            SelectObject(memory, old);
            DeleteDC(memory);
        }
    }
    // A look whose selection colours would hide the text (a light bar under white text) gives way to the system's.
    uint32_t selectionBack = BrowseColor(look.selectionBackground), selectionText = BrowseColor(look.selectionText);
    // White text (255) on a bar of lightness 200 differs by 55, under 90, so both colours are
    // replaced. They change together, as the system's two are meant for each other.
    if (std::abs(BrowseLightness(selectionBack) - BrowseLightness(selectionText)) < 90) {
        selectionBack = GetSysColor(COLOR_HIGHLIGHT) & 0xFFFFFF;
        selectionText = GetSysColor(COLOR_HIGHLIGHTTEXT) & 0xFFFFFF;
    }
    SetBkMode(dc, TRANSPARENT);
    for (int32_t i = state_->Top(); i < state_->Top() + state_->Rows() && i < state_->Count(); ++i) {
        const TRect r = ItemRect(i);
        const bool selected = i == state_->Selected();
        FillRectColor(dc, RECT{r.left, r.top, r.right, r.bottom}, selected ? selectionBack : back);
        canvas.Brush().SetColor(selected ? selectionBack : back);  // the clipped text fills its rectangle too
        canvas.Font().SetColor(selected ? selectionText : BrowseColor(look.menuText));
        // A copy, so that shortening it leaves the list's own string whole.
        std::string text = state_->Text(i);
        // This is textWidth_ + 6, so a string that set the window's width is never cut; only those
        // beyond the two-thirds limit can be.
        const int32_t room = w - 34;
        if (canvas.TextWidth(text) > room) {
            while (!text.empty() && canvas.TextWidth(text + "...") > room) text.pop_back();
            text += "...";
        }
        canvas.TextRect(r, r.left + 17, r.top + 3, text);
    }
    // Below the last item of a short list.
    const int32_t end = ItemRect(std::min(state_->Top() + state_->Rows(), state_->Count())).top;
    // In a scrolling list the items end above the lower button row.
    const int32_t listBottom = state_->Scrolling() ? h - itemHeight_ - 3 : h - 3;
    if (end < listBottom) FillRectColor(dc, RECT{3, end, w - 3, listBottom}, back);
}

TBrowseStrListForm* ShowBrowseList(const TStringList& strings, TPoint32 point, TBrowseChoice onChoose) {
    // Without strings nothing opens, and a list already open is left alone.
    if (strings.Count() == 0) return nullptr;
    HWND focus = GetFocus();
    // One list at a time: the open one closes without a choice.
    if (gOpenBrowseList) gOpenBrowseList->CloseList();
    auto* form = new TBrowseStrListForm(strings, point, std::move(onChoose));
    form->SetPreviousFocus(focus);
    form->Show();
    HWND window = static_cast<HWND>(form->Handle());
    // Only the stacking order changes here; the position and size from Place are kept.
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(window);
    // Taking the focus creates the caret, through WM_SETFOCUS.
    SetFocus(window);
    // The form releases itself when it closes, so the caller must not delete it.
    return form;
}

TBrowseStrListForm* OpenBrowseList() {
    return gOpenBrowseList;
}
