// The key messages the windows hand the manager, the typing of characters by code with Alt, and the keys that
// work while another program has the focus.
//
// Alt entry: with NumLock on and a document open, Alt held with keypad digits collects a decimal code, Alt+X
// followed by keypad digits and the letters A-F a hexadecimal one; releasing Alt hands the text to the document
// window. AltKeypadKey tells the document window that the system composes a character of its own from the keys
// just pressed, which it must not type twice.
#include <windows.h>

#include "foundation/CommandIds.h"
#include "commands/CommandManager.h"
#include "document/services/DocServices.h"
#include "commands/hotkeys/HotKeyManager.h"
#include "commands/hotkeys/HotKeyServices.h"
#include "foundation/streams/EncryptionManager.h"
#include "framework/FrameworkMessages.h"
#include "framework/interaction/ShiftState.h"
#include "tools/KeyboardLayouts.h"

namespace {
bool NumLockOn() { return (GetKeyState(VK_NUMLOCK) & 1) != 0; }
bool IsKeypadDigit(uint32_t key) { return key >= VK_NUMPAD0 && key <= VK_NUMPAD9; }
bool IsModifier(uint32_t key) { return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU; }
constexpr intptr_t kExtendedKey = 1 << 24;

bool DocumentActive() {
    return ShellActiveDoc() != nullptr;
}

HWND MainWindow() {
    const THotKeyServices& services = Answers<THotKeyServices>();
    return services.mainWindow ? static_cast<HWND>(services.mainWindow()) : nullptr;
}
}  // namespace

void THotKeyManager::CNKeyDown(TMessage& message) {
    const uint32_t key = static_cast<uint32_t>(message.wParam);
    GetEncryptionManager().AddEntropy(static_cast<uint8_t>(key));
    AltKeypadKey = false;  // a plain key-down: no character of the system's Alt entry follows
    const THotKeyServices& services = Answers<THotKeyServices>();
    if (key == VK_ESCAPE && services.fullScreen && services.fullScreen()) {
        CommandManager().ExecuteCommand(kCmdFullScreen);
        message.result = 1;
        return;
    }
    message.result = HandleKey(ShiftStateOfKeyData(message.lParam), key);
}

void THotKeyManager::WMSysKeyDown(TMessage& message) {
    const uint32_t key = static_cast<uint32_t>(message.wParam);
    GetEncryptionManager().AddEntropy(static_cast<uint8_t>(key));
    HotKeyFlags &= static_cast<uint8_t>(~hfActedOn);
    const uint8_t shift = ShiftStateOfKeyData(message.lParam) & 7;
    const bool altOnly = shift == ssAlt, numLock = NumLockOn();
    // The grey arrows and Ins share their keys with the keypad's; only the keypad composes a character.
    const bool keypad = !(message.lParam & kExtendedKey);
    const bool navigation = (key >= VK_PRIOR && key <= VK_DOWN) || key == VK_CLEAR || key == VK_INSERT;
    if (key != VK_MENU)
        AltKeypadKey = altOnly && keypad && ((!numLock && navigation) || (numLock && IsKeypadDigit(key)));
    if (!AltEntryActive && altOnly && numLock && (IsKeypadDigit(key) || key == 'X') && DocumentActive()) {
        AltEntryActive = true;
        if (key == 'X') {
            AltEntryText = "X";
            HotKeyFlags |= hfActedOn;
        } else {
            AltEntryText = std::string(1, static_cast<char>('0' + key - VK_NUMPAD0));
        }
        message.result = 1;
        return;
    }
    if (AltEntryActive && altOnly && numLock) {
        if (IsKeypadDigit(key)) {
            AltEntryText += static_cast<char>('0' + key - VK_NUMPAD0);
            message.result = 1;
            return;
        }
        if (!AltEntryText.empty() && AltEntryText[0] == 'X' && key >= 'A' && key <= 'F') {
            AltEntryText += static_cast<char>(key);
            HotKeyFlags |= hfActedOn;
            message.result = 1;
            return;
        }
    }
    // Alt's own auto-repeat while it is held belongs to the entry.
    if (key == VK_MENU) return;
    AltEntryActive = false;
    message.result = IsModifier(key) ? 0 : HandleKey(shift, key);
}

void THotKeyManager::WMSysKeyUp(TMessage& message) {
    if (!AltEntryActive) return;
    if (message.wParam == VK_MENU) {
        AltEntryActive = false;
        const std::string text = AltEntryText;
        AltEntryText.clear();
        if (Answers<THotKeyServices>().insertCharByCode) Answers<THotKeyServices>().insertCharByCode(text);
    }
    message.result = 1;
}

void THotKeyManager::WMSysChar(TMessage& message) {
    uint32_t ch = static_cast<uint32_t>(message.wParam);
    GetEncryptionManager().AddEntropy(static_cast<uint8_t>(ch));
    // Its key-down was acted on already, or it belongs to an Alt entry in progress (Wine's translation gives the
    // keypad digits characters): nothing more, and no menu mnemonic either.
    if ((HotKeyFlags & hfActedOn) || AltEntryActive) {
        message.result = 1;
        return;
    }
    uint32_t key;
    if (ch < 128) {
        key = ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch;  // virtual keys of letters are the capitals
    } else {
        TLayoutManager& layouts = LayoutManager();
        layouts.Refresh();
        const int index = layouts.CurrentIndex();
        HKL layout = index >= 0 ? static_cast<HKL>(layouts.Layout(index)->layout) : GetKeyboardLayout(0);
        key = static_cast<uint8_t>(VkKeyScanExA(static_cast<CHAR>(ch & 0xFF), layout) & 0xFF);
    }
    message.result = HandleKey(ShiftStateOfKeyData(message.lParam), key);
}

bool THotKeyManager::SwallowsCharacter() {
    const bool swallow = AltKeypadKey;
    AltKeypadKey = false;
    return swallow;
}

// A command's first key, first stroke only, goes to the system; a refusal (another program has the key) is
// not reported, and the identifier is remembered all the same so that it is released later.
void THotKeyManager::RegisterSystemHotKeys(const int32_t* commands, int lastIndex) {
    UnregisterSystemHotKeys();
    HWND window = MainWindow();
    SystemKeysWindow = window;
    for (int i = 0; i <= lastIndex; ++i) {
        const std::vector<uint32_t> keys = GetCommandKeys(commands[i]);
        if (keys.empty()) continue;
        const uint32_t code = keys.front();
        UINT modifiers = 0;
        if (code & 1) modifiers |= MOD_SHIFT;
        if (code & 4) modifiers |= MOD_CONTROL;
        if (code & 2) modifiers |= MOD_ALT;
        RegisterHotKey(window, commands[i], modifiers, (code >> 8) & 0xFF);
        RegisteredIds.push_back(commands[i]);
    }
}

void THotKeyManager::UnregisterSystemHotKeys() {
    HWND window = static_cast<HWND>(SystemKeysWindow);
    for (auto it = RegisteredIds.rbegin(); it != RegisteredIds.rend(); ++it) UnregisterHotKey(window, *it);
    RegisteredIds.clear();
}

// Released from the window it was registered for: the main window may have changed in between, and a key
// left registered takes Esc from every program on the desktop.
void THotKeyManager::RegisterEscKey() {
    if (EscRegistered) return;
    EscWindow = MainWindow();
    RegisterHotKey(static_cast<HWND>(EscWindow), kEscHotKeyId, 0, VK_ESCAPE);
    EscRegistered = true;
}

void THotKeyManager::UnregisterEscKey() {
    if (!EscRegistered) return;
    UnregisterHotKey(static_cast<HWND>(EscWindow), kEscHotKeyId);
    EscRegistered = false;
    EscWindow = nullptr;
}
