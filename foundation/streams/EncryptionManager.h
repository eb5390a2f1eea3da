// The cipher of encrypted documents: two PC1 stream states with a running checksum, the hash and key derivation
// built on them, an entropy pool fed by user input, and a session key that keeps passwords in memory protected.
#pragma once
#include <array>
#include <cstdint>
#include <string>

// One PC1 stream state (128-bit key). si and x1a2 carry over from byte to byte; both are 0 after a key setup.
struct TPC1State {
    uint8_t Key[16] = {};
    uint16_t Si = 0;
    uint16_t X1a2 = 0;
};

// One round of the keystream computation: t is replaced, the round's result returned.
uint16_t PC1Code(TPC1State& state, int round, uint16_t& t);
// The byte XORed with the state's next keystream byte; the key is left as it is.
uint8_t PC1CipherByte(TPC1State& state, uint8_t value);

using TCipherBlock = std::array<uint8_t, 16>;

// The encrypted header: signature, then key blocks A and B.
constexpr int kEncryptedHeaderSize = 42;
constexpr int kEncryptedSignatureSize = 10;
extern const char kEncryptedSignature[kEncryptedSignatureSize + 1];  // "987D Divar"
constexpr int kCheckBlockSize = 16;
constexpr int kKeyDerivationRounds = 2048;

class TEncryptionManager {
public:
    static constexpr int kPoolSize = 32;

    TEncryptionManager();

    void MixKeyA(uint8_t value);
    void MixKeyB(uint8_t value);
    // In place; a stream may go through in pieces of any size.
    void EncryptBuffer(uint8_t* data, int32_t n);
    void DecryptBuffer(uint8_t* data, int32_t n);
    TCipherBlock Hash(const void* data, int32_t n);
    // The key of a password: its hash, hashed again kKeyDerivationRounds times; progress on the status bar.
    TCipherBlock PasswordKey(const std::string& password, bool showProgress);

    // Key setup of one document. header: kEncryptedHeaderSize bytes, written / read.
    void BeginEncryption(uint8_t* header, const std::string& password, bool showProgress);
    void BeginDecryption(const uint8_t* header, const std::string& password);
    // The checksum of the bytes enciphered (or deciphered) since the key setup.
    const TCipherBlock& Checksum() const { return checksum_; }

    void SetSessionKey(const TCipherBlock& value);
    // Valid within this run only; same length as the text.
    std::string ProtectString(const std::string& text);
    std::string UnprotectString(const std::string& text);

    // Mixes one byte of user input into the pool.
    void AddEntropy(uint8_t value);
    // How many bytes were mixed in so far.
    uint64_t EntropyCount() const { return count_; }
    const std::array<uint8_t, kPoolSize>& Pool() const { return pool_; }
    // Tests: a known pool and a known session seed.
    void SetPoolForTest(const std::array<uint8_t, kPoolSize>& pool) { pool_ = pool; }
    const TPC1State& StateA() const { return a_; }
    const TPC1State& StateB() const { return b_; }

private:
    void ResetStates(const TCipherBlock& keyA, const TCipherBlock& keyB);

    TPC1State a_, b_;
    int32_t checksumIndex_ = 0;  // invariant: 0 <= checksumIndex_ < 16
    std::array<uint8_t, kPoolSize> pool_{};
    int32_t poolIndex_ = 0;  // invariant: 0 <= poolIndex_ < kPoolSize
    TCipherBlock seed_{};
    TCipherBlock checksum_{};
    uint64_t count_ = 0;
};

// The process-wide manager, created on first use; main thread only.
TEncryptionManager& GetEncryptionManager();
