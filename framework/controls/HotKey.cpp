// THotKey: key presses turned into hot-key codes and their texts.
#include "framework/controls/HotKey.h"

#include <windows.h>

#include "framework/interaction/KeyShortcut.h"
#include "framework/interaction/ShiftState.h"

namespace {

// Turns key presses into a hot-key code and shows its text in a read-only edit. The low byte of a
// code holds these modifier flags, the next byte the first key, the third byte an optional second
// key. Dispatch passes key-down messages to KeyPressed, which shows held modifiers, stores a
// finished code through SetHotKey or, after a prefix key, waits for a second stroke. hotKey_ and
// waitingSecondKey_ carry that state between messages, and losing the focus drops an unfinished
// stroke.
constexpr uint8_t kFlagShift = 1;
constexpr uint8_t kFlagAlt = 2;
constexpr uint8_t kFlagCtrl = 4;

bool IsModifierKey(uint32_t key) {
    return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU;
}

uint8_t HeldModifiers() {
    uint8_t flags = 0;
    if (GetKeyState(VK_SHIFT) < 0) flags |= kFlagShift;
    if (GetKeyState(VK_MENU) < 0) flags |= kFlagAlt;
    if (GetKeyState(VK_CONTROL) < 0) flags |= kFlagCtrl;
    return flags;
}

// The key types one printable character in the current keyboard state.
bool TypesCharacter(uint32_t key) {
    BYTE state[256] = {};
    if (!GetKeyboardState(state)) return false;
    WORD chars[2] = {};
    const UINT scan = MapVirtualKeyA(key, MAPVK_VK_TO_VSC);
    const int n = ToAscii(key, scan, state, chars, 0);
    // Ctrl with a letter yields a control character below 32 and a dead key a negative count, so
    // neither counts as typing.
    return n == 1 && (chars[0] & 0xFF) >= 32;
}

}  // namespace

std::string HotKeyCodeText(int32_t code) {
    if (Answers<THotKeyEditServices>().hotKeyText) return Answers<THotKeyEditServices>().hotKeyText(code);
    if (code == 0) return {};
    // For Ctrl+K, C the code is 0x434B04: flags 0x04, first key 0x4B, second key 0x43.
    const auto flags = static_cast<uint8_t>(code & 0xFF);
    const auto first = static_cast<uint8_t>((code >> 8) & 0xFF);
    const auto second = static_cast<uint8_t>((code >> 16) & 0xFF);
    std::string text = KeyShortcutText(MakeKeyShortcut(first, flags));
    if (second) text += ", " + KeyShortcutText(second);
    return text;
}

const TClassInfo& THotKey::StaticClass() {
    static const TClassInfo info("THotKey", &TEdit::StaticClass(), ClassCreator<THotKey>());
    return info;
}

THotKey::THotKey(TComponent* owner) : TEdit(owner) {
    SetReadOnly(true);
    SetAutoSelect(false);
    SetText(NoneText);
}

void THotKey::ShowText(const std::string& text) {
    SetText(text);
    if (Parent() && HandleAllocated()) {
        const auto end = static_cast<WPARAM>(text.size());
        SendMessageA(Handle(), EM_SETSEL, end, static_cast<LPARAM>(end));
    }
}

void THotKey::ShowModifiers(uint8_t flags) {
    std::string text;
    if (flags & kFlagCtrl) text += "Ctrl+";
    if (flags & kFlagShift) text += "Shift+";
    if (flags & kFlagAlt) text += "Alt+";
    ShowText(text.empty() ? NoneText : text);
}

void THotKey::SetHotKey(int32_t code) {
    // The lock keys and Esc cannot be a first key: pressing one clears the hot key. The second key
    // is not checked.
    const auto first = (code >> 8) & 0xFF;
    if (first == VK_CAPITAL || first == VK_ESCAPE || first == VK_NUMLOCK || first == VK_SCROLL) code = 0;
    hotKey_ = code;
    waitingSecondKey_ = false;
    const std::string text = code ? HotKeyCodeText(code) : std::string();
    ShowText(text.empty() ? NoneText : text);
}

void THotKey::KeyPressed(uint32_t pressed, uint8_t flags) {
    // Keypad 5 without Num Lock arrives as Clear: it is kept as keypad 5, and types nothing.
    const uint32_t key = pressed == VK_CLEAR && flags != kFlagAlt ? VK_NUMPAD5 : pressed;
    if (waitingSecondKey_) {
        // A modifier alone keeps the wait going. Any other key goes into the third byte without
        // its modifiers: 0x4B04 with C becomes 0x434B04.
        if (!IsModifierKey(key)) SetHotKey(hotKey_ | static_cast<int32_t>((key & 0xFF) << 16));
        return;
    }
    if (IsModifierKey(key)) {
        // A new combination begins, so the old key is dropped; ModifierReleased updates the text
        // only while hotKey_ is 0.
        hotKey_ = 0;
        ShowModifiers(flags);
        return;
    }
    // Asks about the key as it arrived, because VK_NUMPAD5 could type a digit where Clear types
    // nothing. Ctrl+Space is let in by name, since it can still yield a blank.
    const bool taken = !TypesCharacter(pressed) || (flags & kFlagAlt) || (key == VK_SPACE && flags == kFlagCtrl);
    // A plain character leaves the present hot key as it is.
    if (!taken) return;
    const int32_t code = flags | static_cast<int32_t>((key & 0xFF) << 8);
    const auto& isPrefix = Answers<THotKeyEditServices>().isPrefixKey;
    if (isPrefix && isPrefix(code)) {
        if (AllowTwoStroke) {
            hotKey_ = code;
            waitingSecondKey_ = true;
            ShowText(HotKeyCodeText(code) + ", ");
        } else {
            hotKey_ = 0;
            waitingSecondKey_ = false;
            ShowText(NoneText);
        }
        return;
    }
    SetHotKey(code);
}

void THotKey::ModifierReleased() {
    // Without this, letting go of Ctrl after Ctrl+K would replace the finished text.
    if (hotKey_ != 0 || waitingSecondKey_) return;
    ShowModifiers(HeldModifiers());
}

void THotKey::Dispatch(TMessage& m) {
    switch (m.msg) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            // Bit 29 says that Alt was down for this very message, and is added to what the key
            // state reports.
            KeyPressed(static_cast<uint32_t>(m.wParam), HeldModifiers() | ((m.lParam & (1 << 29)) ? kFlagAlt : 0));
            m.result = 0;
            return;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            if (IsModifierKey(static_cast<uint32_t>(m.wParam))) ModifierReleased();
            m.result = 0;
            return;
        // Swallowed so that an Alt combination typed here does not also act as a menu access key.
        case WM_SYSCHAR:
            m.result = 0;
            return;
        case WM_GETDLGCODE:
            TEdit::Dispatch(m);
            // Makes a dialog hand Tab to this control as a key press and not move the focus.
            m.result |= DLGC_WANTTAB;
            return;
    }
    TEdit::Dispatch(m);
}

// Leaving drops a first stroke still waiting for its second; the framework may swallow the message
// itself while it moves the focus, so this comes first.
void THotKey::WindowProcedure(TMessage& m) {
    if (m.msg == WM_KILLFOCUS) {
        if (waitingSecondKey_) {
            hotKey_ = 0;
            waitingSecondKey_ = false;
        }
        // Clears away a leftover such as "Ctrl+" when no key followed.
        if (hotKey_ == 0) ShowText(NoneText);
    }
    TEdit::WindowProcedure(m);
}
