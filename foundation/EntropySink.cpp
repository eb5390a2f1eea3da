// The entropy pool of the encryption service.
#include "foundation/EntropySink.h"

// Each byte advances a running FNV-1a hash and the hash's top byte is folded into the next pool slot, so
// every pool byte ends up depending on all values mixed in before it.
void TEncryptionManager::AddEntropy(uint8_t value) {
    state_ = (state_ ^ value) * 0x100000001b3ull;
    uint8_t& slot = pool_[count_ % kPoolSize];
    slot = static_cast<uint8_t>((slot << 3 | slot >> 5) ^ static_cast<uint8_t>(state_ >> 56));
    ++count_;
}

TEncryptionManager& GetEncryptionManager() {
    static TEncryptionManager manager;
    return manager;
}
