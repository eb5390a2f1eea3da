// The level-text editor: measured character by character so that the caret and clicks land between characters
// and placeholder boxes alike; painted off screen so that typing does not flicker.
#include "dialogs/lists/LevelTextEdit.h"

#include <windows.h>

#include <algorithm>

#include "framework/FrameworkMessages.h"
#include "framework/components/ClassRegistry.h"
#include "tools/clipboard/ClipboardManager.h"

const uint32_t kLevelNumberColors[9] = {0xC0C0C0, 0x00FFFF, 0x00FF00, 0xFF80FF, 0xFF99CC,
                                        0xFFCC99, 0x00A6FF, 0x00CC99, 0x99CCFF};

namespace {

constexpr int32_t kTextLeft = 3;

// Made once and shared by all editors, so no caller may delete it. Measure and Paint both use it,
// which keeps the measured widths true to what is drawn.
HFONT EditorFont() {
    static HFONT font = CreateFontW(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    return font;
}

// Codes below 32 in the level text are not characters but stand for level numbers: code 0 is level
// 1, code 1 is level 2. Typing and pasting therefore must not let control characters in.
bool IsPlaceholder(wchar_t c) {
    return c < 32;
}

}  // namespace

const TClassInfo& TLevelTextEdit::StaticClass() {
    static const TClassInfo info("TLevelTextEdit", &TCustomControl::StaticClass(), ClassCreator<TLevelTextEdit>());
    return info;
}

TLevelTextEdit::TLevelTextEdit(TComponent* owner) : TCustomControl(owner) {
    SetTabStop(true);
}

void TLevelTextEdit::FillWindowParams(TWindowParams& params) {
    TCustomControl::FillWindowParams(params);
    // Without these styles a change of size does not invalidate the whole window, which spares
    // some flicker.
    params.windowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

std::wstring TLevelTextEdit::DisplayOf(wchar_t c, uint32_t* color) const {
    if (!IsPlaceholder(c)) return std::wstring(1, c);
    // Codes from 8 up share the last colour, which keeps the index inside the table.
    uint32_t box = kLevelNumberColors[std::min<size_t>(c, 8)];
    std::wstring text = GetDisplay ? GetDisplay(c, box) : std::to_wstring(c + 1);
    // A placeholder with no text still gets a box wide enough to see and click.
    if (text.empty()) text = L" ";
    // Written for placeholders only; for a plain character the caller's value stays as it was.
    if (color) *color = box;
    return text;
}

// Fills widths_ with one entry per character of Chars. Layout, hit testing and painting all rely
// on it, so it must run again after every change to Chars; Relayout sees to that.
void TLevelTextEdit::Measure() {
    widths_.assign(Chars.size(), 0);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, EditorFont());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    fontHeight_ = metrics.tmHeight;
    for (size_t i = 0; i < Chars.size(); ++i) {
        const std::wstring shown = DisplayOf(Chars[i], nullptr);
        SIZE size{};
        GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
        // The two extra pixels are the box's margins, one on each side; Paint starts the text one
        // pixel in to match.
        widths_[i] = size.cx + (IsPlaceholder(Chars[i]) ? 2 : 0);
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
}

// Scrolls by whole characters so that the caret is in view, beginning at the position asked for.
// With a width of 100 the room is 94; ten characters of 20 pixels show four at a time, since five
// need 100. With the caret at 10 and a start at 0, the view moves on to 6, where characters 6 to 9
// fit and the caret stands after the last.
void TLevelTextEdit::Relayout(size_t firstVisible) {
    // Chars may have become shorter since the caret was placed.
    CaretIndex = std::min(CaretIndex, Chars.size());
    Measure();
    const int32_t room = Width() - 2 * kTextLeft;
    // The characters that fit from first on: the first one always, then each while the sum stays in the room.
    const auto lastFitting = [&](size_t first) {
        size_t last = first;
        int32_t sum = first < widths_.size() ? widths_[first] : 0;
        while (last + 1 < widths_.size() && sum + widths_[last + 1] <= room) sum += widths_[++last];
        return last;
    };
    FirstVisible = std::min(firstVisible, Chars.empty() ? 0 : Chars.size() - 1);
    // Moves back while everything from the previous character to the end still fits, so that
    // deleting at the end does not leave blank space with text hidden on the left.
    while (FirstVisible > 0) {
        int32_t sum = 0;
        for (size_t i = FirstVisible - 1; i < widths_.size(); ++i) sum += widths_[i];
        if (sum > room) break;
        --FirstVisible;
    }
    if (CaretIndex < FirstVisible) FirstVisible = CaretIndex;
    // The caret may stand just behind the last character that fits, hence the plus one. The last
    // condition stops the loop at the final character.
    while (!Chars.empty() && CaretIndex > lastFitting(FirstVisible) + 1 && FirstVisible + 1 < Chars.size())
        ++FirstVisible;
    Invalidate();
    PlaceCaret();
}

size_t TLevelTextEdit::IndexAt(int32_t x) const {
    int32_t left = kTextLeft;
    for (size_t i = FirstVisible; i < widths_.size(); ++i) {
        // The left half of a character puts the caret before it, the right half behind it. For a
        // first character 10 pixels wide, starting at 3, x = 7 gives its own index and x = 8 the
        // next one.
        if (x < left + widths_[i] / 2) return i;
        left += widths_[i];
    }
    return widths_.size();
}

void TLevelTextEdit::PlaceCaret() {
    // Windows has one caret per message queue; without the flag this could move the caret of
    // another control.
    if (!caret_ || !HandleAllocated()) return;
    int32_t x = kTextLeft;
    for (size_t i = FirstVisible; i < CaretIndex && i < widths_.size(); ++i) x += widths_[i];
    SetCaretPos(x, (Height() - fontHeight_) / 2);
}

void TLevelTextEdit::Edited() {
    // The layout is renewed first, so an OnChange handler finds widths and caret already matching
    // the new text.
    Relayout(FirstVisible);
    if (OnChange) OnChange(this);
}

void TLevelTextEdit::Insert(const std::wstring& text) {
    // The test comes before the subtraction because the sizes are unsigned: a text already over
    // the limit would otherwise give a huge room. Text that is too long is cut, so with three
    // places free the first three characters of five go in.
    const size_t room = kMaxLevelText > Chars.size() ? kMaxLevelText - Chars.size() : 0;
    const std::wstring taken = text.substr(0, room);
    if (taken.empty()) {
        MessageBeep(0);
        return;
    }
    Chars.insert(std::min(CaretIndex, Chars.size()), taken);
    CaretIndex += taken.size();
    Edited();
}

void TLevelTextEdit::Paste() {
    TClipboardManager* clipboard = ClipboardManager();
    if (!clipboard) return;
    std::wstring text;
    {
        // The inner block closes the clipboard before Insert runs, so OnChange handlers do not run
        // while it is held open.
        TClipboardOpenScope open(*clipboard, 500);
        if (!open.Opened()) return;
        uint32_t format = CF_UNICODETEXT;
        void* data = clipboard->GetDataWithFallback(format);
        if (data && (format == CF_UNICODETEXT || format == CF_TEXT)) {
            if (const void* p = GlobalLock(data)) {
                if (format == CF_UNICODETEXT) {
                    text.assign(static_cast<const wchar_t*>(p));
                } else {
                    const auto* ansi = static_cast<const char*>(p);
                    const int n = MultiByteToWideChar(CP_ACP, 0, ansi, -1, nullptr, 0);
                    // The count includes the terminating null: "abc" gives 4 and needs 3
                    // characters. 1 means empty text and 0 a failed conversion, and both leave the
                    // text empty.
                    if (n > 1) {
                        text.resize(static_cast<size_t>(n - 1));
                        MultiByteToWideChar(CP_ACP, 0, ansi, -1, text.data(), n);
                    }
                }
                GlobalUnlock(data);
            }
        }
    }
    // Cuts at the first control character, since one taken into Chars would turn into a
    // placeholder. Of several lines only the first is pasted: "a)" and a line break followed by
    // "b" gives "a)".
    const size_t end = std::find_if(text.begin(), text.end(), [](wchar_t c) { return c < 32; }) - text.begin();
    text.resize(std::min({end, kMaxLevelText}));
    if (!text.empty()) Insert(text);
}

void TLevelTextEdit::Paint() {
    HDC target = Canvas().Handle();
    const int32_t w = Width(), h = Height();
    HDC dc = CreateCompatibleDC(target);
    // Made to match the target, not the memory DC, whose initial bitmap is monochrome. The size is
    // at least 1 by 1 even when the control has no extent.
    HBITMAP bitmap = CreateCompatibleBitmap(target, std::max(1, w), std::max(1, h));
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    HBRUSH back = CreateSolidBrush(window);
    RECT all{0, 0, w, h};
    FillRect(dc, &all, back);
    DeleteObject(back);
    // The sunken border in two steps.
    const auto line = [dc](int x1, int y1, int x2, int y2, COLORREF color) {
        HPEN pen = CreatePen(PS_SOLID, 1, color);
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, x1, y1, nullptr);
        LineTo(dc, x2, y2);
        SelectObject(dc, old);
        DeleteObject(pen);
    };
    // LineTo leaves out its end point, so a line to w ends at pixel w - 1.
    line(0, h - 1, 0, 0, 0x808080), line(0, 0, w, 0, 0x808080);
    line(1, h - 2, 1, 1, 0x404040), line(1, 1, w - 1, 1, 0x404040);
    line(w - 2, 1, w - 2, h - 2, 0xC0C0C0), line(1, h - 2, w - 1, h - 2, 0xC0C0C0);
    HGDIOBJ oldFont = SelectObject(dc, EditorFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    int32_t x = kTextLeft;
    const int32_t top = (h - fontHeight_) / 2;
    for (size_t i = FirstVisible; i < Chars.size() && i < widths_.size(); ++i) {
        // Only whole characters are drawn, except that the first one always is, however wide. This
        // is the rule of lastFitting in Relayout, and the two must stay alike or the caret could
        // stand where nothing is drawn.
        if (x + widths_[i] > w - kTextLeft && i > FirstVisible) break;
        uint32_t color = 0;
        const std::wstring shown = DisplayOf(Chars[i], &color);
        if (IsPlaceholder(Chars[i])) {
            HBRUSH box = CreateSolidBrush(color);
            RECT r{x, top, x + widths_[i], top + fontHeight_};
            FillRect(dc, &r, box);
            DeleteObject(box);
            TextOutW(dc, x + 1, top, shown.c_str(), static_cast<int>(shown.size()));
        } else {
            TextOutW(dc, x, top, shown.c_str(), static_cast<int>(shown.size()));
        }
        x += widths_[i];
    }
    SelectObject(dc, oldFont);
    // The caret is drawn by inverting pixels, so copying over a visible one would leave a stray
    // mark at its next blink.
    if (caret_) HideCaret(Handle());
    BitBlt(target, 0, 0, w, h, dc, 0, 0, SRCCOPY);
    if (caret_) ShowCaret(Handle());
    // A bitmap has to be out of the DC before it can be deleted.
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

void TLevelTextEdit::Dispatch(TMessage& m) {
    switch (m.msg) {
        // Without this answer a dialog would take the arrow keys to move between its controls.
        case WM_GETDLGCODE: m.result = DLGC_WANTARROWS | DLGC_WANTCHARS; return;
        case WM_SETFOCUS:
            TCustomControl::Dispatch(m);
            // The height comes from the last Measure, so a layout should have run before the focus
            // arrives.
            CreateCaret(Handle(), nullptr, 1, fontHeight_);
            caret_ = true;
            PlaceCaret();
            ShowCaret(Handle());
            return;
        case WM_KILLFOCUS:
            TCustomControl::Dispatch(m);
            if (caret_) {
                HideCaret(Handle());
                DestroyCaret();
                caret_ = false;
            }
            return;
        case WM_SETCURSOR:
            if (LOWORD(m.lParam) == HTCLIENT) {
                ::SetCursor(LoadCursor(nullptr, IDC_IBEAM));
                m.result = 1;
                return;
            }
            break;
        case WM_LBUTTONDOWN:
            // Set before the focus is taken, so the caret made by WM_SETFOCUS appears at the click
            // at once. The PlaceCaret below serves the case where the control already had the
            // focus.
            CaretIndex = IndexAt(static_cast<int16_t>(LOWORD(m.lParam)));
            if (CanFocus()) SetFocus();
            PlaceCaret();
            return;
        case WM_KEYDOWN: {
            const bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
            switch (m.wParam) {
                case VK_BACK:
                case VK_DELETE:
                    // Shift+Delete erases nothing here and goes on to the base class.
                    if (m.wParam == VK_DELETE && shift) break;
                    if (m.wParam == VK_BACK ? CaretIndex == 0 : CaretIndex >= Chars.size()) {
                        MessageBeep(0);
                    } else {
                        // Backspace is a step to the left followed by the same erasing as Delete.
                        if (m.wParam == VK_BACK) --CaretIndex;
                        Chars.erase(CaretIndex, 1);
                        Edited();
                    }
                    return;
                case VK_HOME:
                    CaretIndex = 0;
                    Relayout(FirstVisible);
                    return;
                case VK_END:
                    CaretIndex = Chars.size();
                    Relayout(FirstVisible);
                    return;
                case VK_LEFT:
                    if (CaretIndex > 0) --CaretIndex;
                    Relayout(FirstVisible);
                    return;
                case VK_RIGHT:
                    if (CaretIndex < Chars.size()) ++CaretIndex;
                    Relayout(FirstVisible);
                    return;
                case VK_INSERT:
                    if (shift) Paste();
                    return;
                case 'V':
                    // A plain V passes on and is inserted when it arrives as WM_CHAR.
                    if (ctrl) {
                        Paste();
                        return;
                    }
                    break;
            }
            break;
        }
        case WM_CHAR: {
            wchar_t c = static_cast<wchar_t>(m.wParam);
            if (c < 32) return;  // Backspace and the control keys came as key downs
            // A window that is not Unicode gets the character as a byte of the ANSI code page,
            // which has to be converted: on code page 1252, 0x80 becomes the euro sign.
            if (!IsWindowUnicode(Handle()) && m.wParam < 256) {
                const char ansi = static_cast<char>(m.wParam);
                MultiByteToWideChar(CP_ACP, 0, &ansi, 1, &c, 1);
            }
            if (Chars.size() >= kMaxLevelText) {
                MessageBeep(0);
                return;
            }
            Insert(std::wstring(1, c));
            return;
        }
    }
    TCustomControl::Dispatch(m);
}
