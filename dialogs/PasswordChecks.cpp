#include "dialogs/PasswordChecks.h"

#include "foundation/streams/EncryptionManager.h"
#include "foundation/settings/Options.h"

namespace {

const char kBlank[] = "Please specify a non-blank password.";

}  // namespace

bool CheckOpenPassword(const std::string& password, TPasswordRefusal& refusal) {
    if (!password.empty()) return true;
    refusal = TPasswordRefusal{};
    refusal.Message = kBlank;
    return false;
}

bool CheckSavePassword(const std::string& password, const std::string& retype, TPasswordRefusal& refusal) {
    refusal = TPasswordRefusal{};
    if (password.empty()) {
        refusal.Message = kBlank;
        refusal.ClearRetype = true;
        return false;
    }
    if (static_cast<int>(password.size()) < kMinSavePasswordLength) {
        refusal.Message = "The password cannot be shorter than " + std::to_string(kMinSavePasswordLength) +
                          " characters.";
        refusal.ClearPassword = refusal.ClearRetype = true;
        return false;
    }
    if (retype.empty()) {
        refusal.Message = "Please reenter password.";
        refusal.FocusRetype = true;
        return false;
    }
    if (password != retype) {
        refusal.Message = "Both password entries must match.";
        refusal.Warning = true;
        refusal.ClearPassword = refusal.ClearRetype = true;
        return false;
    }
    return true;
}

bool PasswordReuse(bool saving) {
    return (Options().loadSave.reuseEncPass & (saving ? kReuseSavePassword : kReuseOpenPassword)) != 0;
}

void SetPasswordReuse(bool saving, bool on) {
    uint8_t& bits = Options().loadSave.reuseEncPass;
    const uint8_t bit = saving ? kReuseSavePassword : kReuseOpenPassword;
    bits = static_cast<uint8_t>(on ? bits | bit : bits & ~bit);
}

void RememberPassword(bool saving, const std::string& password) {
    std::string& slot = saving ? Options().loadSave.savePassword : Options().loadSave.openPassword;
    slot = GetEncryptionManager().ProtectString(password);
}

std::string SuggestedSavePassword() {
    if (!PasswordReuse(true) || Options().loadSave.savePassword.empty()) return {};
    return GetEncryptionManager().UnprotectString(Options().loadSave.savePassword);
}

void FeedKeyEntropy(uint32_t& lastTick, uint32_t now) {
    const int32_t since = static_cast<int32_t>(now) - static_cast<int16_t>(lastTick & 0xFFFF);
    GetEncryptionManager().AddEntropy(static_cast<uint8_t>(since));
    lastTick = now;
}

void FeedMouseEntropy(int32_t x, int32_t y) {
    GetEncryptionManager().AddEntropy(static_cast<uint8_t>(x + y));
}
