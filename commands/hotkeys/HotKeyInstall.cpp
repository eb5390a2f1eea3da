// The hot-key manager's answers to the folders below: key texts for styles and the key-combination edit, the
// prefix keys, Esc during mouse captures and the keys that forwarding controls did not use.
#include "commands/hotkeys/HotKeyInstall.h"

#include "commands/CommandManager.h"
#include "commands/CommandServices.h"
#include "commands/hotkeys/HotKeyManager.h"
#include "dialogs/format/FormatPalette.h"
#include "dialogs/styles/StyleHotKeys.h"
#include "document/styles/Style.h"
#include "foundation/numbers/Format.h"
#include "foundation/strings/CodePages.h"
#include "framework/FrameworkMessages.h"
#include "framework/base/ControlServices.h"
#include "framework/controls/HotKey.h"

namespace {
// Connects the hot-key manager to the rest of the program, in both directions.
// InstallHotKeyManager fills the service entries through which styles, the key-combination edit
// and controls reach the manager, and the small functions here adapt its unsigned key codes to
// their signed ones. HotKeyMessage and ForwardedKey bring window messages to it. HotKeyOwnerName
// and ReleaseHotKey look a key up in the same order, so the owner that is named is also the one
// that loses the key.
std::string KeyText(int32_t code) { return HotKeyManager().HotKeyText(static_cast<uint32_t>(code)); }
bool PrefixKey(int32_t code) { return HotKeyManager().IsPrefixKey(static_cast<uint32_t>(code)); }
bool ReservedKey(int32_t code) { return IsReservedHotKey(static_cast<uint32_t>(code)); }

std::string KeyOwner(int32_t key) {
    return HotKeyOwnerName(static_cast<uint32_t>(key));
}

void ReleaseKey(int32_t key) {
    // The release comes first in the condition and so happens in any case; the update is requested
    // only when a command lost its key.
    if (ReleaseHotKey(static_cast<uint32_t>(key)) && Answers<TCommandServices>().requestUIUpdate)
        Answers<TCommandServices>().requestUIUpdate();
}

intptr_t ForwardedKey(TWinControl*, TMessage& message) {
    // Works on a copy with a cleared result, so the caller's message stays unchanged and the
    // answer travels only in the return value; 0 means the key was not used.
    TMessage m = message;
    m.result = 0;
    switch (message.msg) {
        case RM_KEYDOWN: HotKeyManager().CNKeyDown(m); break;
        case RM_SYSKEYDOWN: HotKeyManager().WMSysKeyDown(m); break;
        case RM_SYSCHAR: HotKeyManager().WMSysChar(m); break;
        default: return 0;
    }
    return m.result;
}
}  // namespace

// The owner in the order a typed key finds it: a command, a parameterised command, a Format Palette item, a
// symbol.
std::string HotKeyOwnerName(uint32_t code) {
    THotKeyManager& manager = HotKeyManager();
    // A lookup result of 0 marks a prefix key, not a command, so only values above 0 name an owner
    // here.
    if (const int32_t command = manager.FindCommandOfKey(code); command > 0)
        return CommandManager().GetCommandHint(command, false, false, true);
    int kind = 0;
    TVarCommandParam param;
    if (manager.FindComplexCommandKey(code, kind, param) >= 0) return CommandManager().FormatCommandParam(kind, param);
    if (const int item = FormatPalette().IndexOfHotKey(static_cast<int32_t>(code)); item >= 0)
        return PaletteItemOwnerName(item);
    uint32_t character = 0;
    std::wstring font;
    if (manager.FindSymbolOfKey(code, character, font) >= 0)  // shown in the ANSI code page, as the boxes are
        return Format("'%s' symbol #%d", {WideToCodePage(font, kNoCodePage), static_cast<int32_t>(character)});
    return {};
}

// Takes the key from the first owner found and then stops, so a key bound in two places keeps its
// second binding after one call. A key without an owner changes nothing and returns false.
bool ReleaseHotKey(uint32_t code) {
    THotKeyManager& manager = HotKeyManager();
    if (const int32_t command = manager.FindCommandOfKey(code); command > 0) {
        manager.RemoveCommandKey(command, code);
        return true;
    }
    int kind = 0;
    TVarCommandParam param;
    if (const int index = manager.FindComplexCommandKey(code, kind, param); index >= 0) {
        // The index counts within the list of this one kind, so kind and index must come from the
        // same lookup.
        manager.ComplexKeys[kind].Delete(index);
        return false;
    }
    if (const int item = FormatPalette().IndexOfHotKey(static_cast<int32_t>(code)); item >= 0) {
        SetPaletteHotKey(item, 0);
        return false;
    }
    uint32_t character = 0;
    std::wstring font;
    if (const int index = manager.FindSymbolOfKey(code, character, font); index >= 0) manager.SymbolKeys.Delete(index);
    return false;
}

// Unlike ForwardedKey, this writes into the caller's message: the result is cleared first, so a
// message without a case returns 0, and the handlers then set it in place.
intptr_t HotKeyMessage(TMessage& message) {
    THotKeyManager& manager = HotKeyManager();
    message.result = 0;
    switch (message.msg) {
        case 0x0100: manager.CNKeyDown(message); break;     // WM_KEYDOWN
        case RM_KEYDOWN: manager.CNKeyDown(message); break;
        case 0x0104: manager.WMSysKeyDown(message); break;  // WM_SYSKEYDOWN
        case RM_SYSKEYDOWN: manager.WMSysKeyDown(message); break;
        case 0x0105: manager.WMSysKeyUp(message); break;    // WM_SYSKEYUP
        case 0x0106: manager.WMSysChar(message); break;     // WM_SYSCHAR
        case RM_SYSCHAR: manager.WMSysChar(message); break;
        default: break;
    }
    return message.result;
}

// Each service record is copied, given its new entries and installed again, so entries set earlier
// by others survive.
void InstallHotKeyManager() {
    // Called for its effect alone: the manager exists before any of the entries below can be used.
    HotKeyManager();
    TStyleServices styles = Answers<TStyleServices>();
    styles.hotKeyText = KeyText;
    Install<TStyleServices>(styles);
    TStyleHotKeyServices styleKeys = Answers<TStyleHotKeyServices>();
    styleKeys.isReserved = ReservedKey;
    styleKeys.keyText = KeyText;
    styleKeys.keyOwner = KeyOwner;
    styleKeys.releaseKey = ReleaseKey;
    Install<TStyleHotKeyServices>(styleKeys);
    THotKeyEditServices edit = Answers<THotKeyEditServices>();
    edit.hotKeyText = KeyText;
    edit.isPrefixKey = PrefixKey;
    Install<THotKeyEditServices>(edit);
    TControlServices controls = Answers<TControlServices>();
    controls.registerEscKey = [] { HotKeyManager().RegisterEscKey(); };
    controls.unregisterEscKey = [] { HotKeyManager().UnregisterEscKey(); };
    controls.forwardedKey = ForwardedKey;
    Install<TControlServices>(controls);
}
