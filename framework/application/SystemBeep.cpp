// The system beep: the sound scheme's entry of the beep's event decides whether it sounds.
#include "framework/application/SystemBeep.h"

#include <windows.h>

#include <string>

namespace {

// Turns a message-beep type into a sound or into silence, as the current user's sound scheme in
// the registry decides. PlaySystemBeep looks the type up in the table, HasSound asks the registry
// or a test hook about the matching event, and Beep passes the type to MessageBeep or its hook.
struct TBeepEvent {
    uint32_t type;
    const char* eventName;
};
const TBeepEvent kBeepEvents[] = {{kBeepExclamation, "Exclamation"},
                                  {kBeepHand, "Hand"},
                                  {kBeepAsterisk, "Asterisk"},
                                  {kBeepQuestion, "Question"}};

// The default value of the scheme's current entry for the event names a sound file.
bool SchemeHasSound(const char* eventName) {
    const std::string key = std::string("AppEvents\\Schemes\\Apps\\.Default\\System\\") + eventName + "\\.Current";
    char value[MAX_PATH] = {};
    DWORD size = sizeof value;
    HKEY k = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
    const LONG r = RegQueryValueExA(k, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(k);
    // A missing key, a failed read, an empty value or one too long for the buffer
    // (ERROR_MORE_DATA) all count as no sound.
    return r == ERROR_SUCCESS && value[0] != '\0';
}

void Beep(uint32_t type) {
    if (Answers<TSystemBeepTestHooks>().messageBeep) {
        Answers<TSystemBeepTestHooks>().messageBeep(type);
    } else {
        MessageBeep(type);
    }
}

bool HasSound(const char* eventName) {
    return Answers<TSystemBeepTestHooks>().schemeHasSound ? Answers<TSystemBeepTestHooks>().schemeHasSound(eventName)
                                                         : SchemeHasSound(eventName);
}

}  // namespace

void PlaySystemBeep(uint32_t type) {
    for (int i = static_cast<int>(std::size(kBeepEvents)); i-- > 0;) {
        if (kBeepEvents[i].type != type) continue;
        if (HasSound(kBeepEvents[i].eventName)) {
            Beep(type);
        } else if (type == kBeepQuestion) {
            // Recurses once at most: 0x20 without a sound becomes 0x30, whose entry either beeps
            // or falls through to the return in silence.
            PlaySystemBeep(kBeepExclamation);
        }
        return;
    }
    Beep(type);
}
