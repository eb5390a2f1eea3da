// The hot-key manager's answers to the folders below: key texts for styles and the key-combination edit, the
// prefix keys, Esc during mouse captures and the keys that forwarding controls did not use.
#include "commands/hotkeys/HotKeyInstall.h"

#include "commands/hotkeys/HotKeyManager.h"
#include "document/styles/Style.h"
#include "framework/base/ControlServices.h"
#include "framework/FrameworkMessages.h"
#include "framework/controls/HotKey.h"

namespace {
std::string KeyText(int32_t code) { return HotKeyManager().HotKeyText(static_cast<uint32_t>(code)); }
bool PrefixKey(int32_t code) { return HotKeyManager().IsPrefixKey(static_cast<uint32_t>(code)); }

intptr_t ForwardedKey(TWinControl*, TMessage& message) {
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

void InstallHotKeyManager() {
    HotKeyManager();
    TStyleServices styles = Answers<TStyleServices>();
    styles.hotKeyText = KeyText;
    Install<TStyleServices>(styles);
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
