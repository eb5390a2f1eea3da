// The encryption service's entropy pool: small unpredictable values (the low bytes of new GDI handles and the
// like) are mixed in as the program runs, for the cipher of the encrypted format to draw on later.
#pragma once
#include <array>
#include <cstdint>

class TEncryptionManager {
public:
    static constexpr int kPoolSize = 32;

    // Mixes one byte into the pool.
    void AddEntropy(uint8_t value);
    // How many bytes were mixed in so far.
    uint64_t EntropyCount() const { return count_; }
    const std::array<uint8_t, kPoolSize>& Pool() const { return pool_; }

private:
    std::array<uint8_t, kPoolSize> pool_{};
    uint64_t state_ = 0xcbf29ce484222325ull;  // running FNV-1a hash of everything mixed in
    uint64_t count_ = 0;
};

// The process-wide service, created on first use; main thread only.
TEncryptionManager& GetEncryptionManager();
