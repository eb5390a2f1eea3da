// The PC1 cipher (128-bit key) and the encryption manager built on it.
//
// PC1 derives each keystream byte from the eight big-endian words of the key and two words (si, x1a2) that carry
// over from byte to byte; enciphering then XORs the plain byte into every key byte, so the stream depends on all
// bytes before it. A document runs two such streams one after the other (state A on the plain text, state B on
// A's output); each depends only on its own input, so the buffers may be cut anywhere.
#include "foundation/streams/EncryptionManager.h"

#include <windows.h>

#include <cstring>

#include "foundation/numbers/DateTime.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/interaction/Progress.h"

extern "C" BOOLEAN WINAPI SystemFunction036(PVOID buffer, ULONG length);  // RtlGenRandom

const char kEncryptedSignature[kEncryptedSignatureSize + 1] = "987D Divar";

namespace {

constexpr uint8_t kHashKey[16] = {0x7A, 0x41, 0xC0, 0x9E, 0x3D, 0x58, 0xB2, 0x6F,
                                  0x14, 0xE7, 0xA0, 0xD9, 0x3C, 0x5B, 0x8E, 0x21};
constexpr int kHashExtraRounds = 160;

// One keystream round on the state's two persistent words: t is replaced, the round's result returned.
inline uint16_t PC1Round(uint16_t& si, uint16_t& x1a2, int round, uint16_t& t) {
    x1a2 = static_cast<uint16_t>(si + static_cast<uint16_t>(x1a2 + round) * 0x4E35u + t * 0x015Au);
    si = static_cast<uint16_t>(t * 0x015Au);
    t = static_cast<uint16_t>(t * 0x4E35u + 1);
    return static_cast<uint16_t>(t ^ x1a2);
}

inline void MixKey(uint8_t* key, uint8_t value) {
    uint64_t word;
    const uint64_t mask = 0x0101010101010101ull * value;
    std::memcpy(&word, key, 8);
    word ^= mask;
    std::memcpy(key, &word, 8);
    std::memcpy(&word, key + 8, 8);
    word ^= mask;
    std::memcpy(key + 8, &word, 8);
}

inline uint8_t Encipher(TPC1State& s, uint8_t p) {
    const uint8_t c = PC1CipherByte(s, p);
    MixKey(s.Key, p);
    return c;
}

inline uint8_t Decipher(TPC1State& s, uint8_t c) {
    const uint8_t p = PC1CipherByte(s, c);
    MixKey(s.Key, p);
    return p;
}

}  // namespace

uint16_t PC1Code(TPC1State& s, int round, uint16_t& t) {
    return PC1Round(s.Si, s.X1a2, round, t);
}

uint8_t PC1CipherByte(TPC1State& s, uint8_t value) {
    const uint8_t* k = s.Key;
    uint16_t si = s.Si, x1a2 = s.X1a2;
    uint16_t x = 0, inter = 0;
    // The rounds on locals: the words stay in registers.
    for (int i = 0; i < 8; ++i) {
        x ^= static_cast<uint16_t>(k[2 * i] << 8 | k[2 * i + 1]);
        inter ^= PC1Round(si, x1a2, i, x);
    }
    s.Si = si;
    s.X1a2 = x1a2;
    return static_cast<uint8_t>(value ^ (inter >> 8) ^ (inter & 0xFF));
}

// ---------------------------------------------------------------- the manager

// The seed: the creation time, the mouse position and the free space of the program's drive, so the session key
// differs from run to run. The pool starts from the system's random generator as well, so key blocks are never
// predictable even when no user input fed it (batch conversion).
TEncryptionManager::TEncryptionManager() {
    const double now = Now();
    std::memcpy(seed_.data(), &now, 8);
    POINT cursor{};
    GetCursorPos(&cursor);
    const uint16_t x = static_cast<uint16_t>(cursor.x), y = static_cast<uint16_t>(cursor.y);
    std::memcpy(seed_.data() + 8, &x, 2);
    std::memcpy(seed_.data() + 10, &y, 2);
    ULARGE_INTEGER free{};
    const std::string& module = ProgramFile();
    const char root[4] = {module.empty() ? '\0' : module[0], ':', '\\', 0};
    if (module.size() > 1 && module[1] == ':' && GetDiskFreeSpaceExA(root, &free, nullptr, nullptr)) {
        const uint32_t low = static_cast<uint32_t>(free.QuadPart);
        std::memcpy(seed_.data() + 12, &low, 4);
    }
    SystemFunction036(pool_.data(), kPoolSize);
}

void TEncryptionManager::MixKeyA(uint8_t value) {
    MixKey(a_.Key, value);
}

void TEncryptionManager::MixKeyB(uint8_t value) {
    MixKey(b_.Key, value);
}

// The two passes run in one loop: each state sees its own stream in the same order, and the processor overlaps
// the two independent chains of multiplications. The states are worked on as locals, which the byte stores
// cannot alias.
void TEncryptionManager::EncryptBuffer(uint8_t* data, int32_t n) {
    TPC1State a = a_, b = b_;
    TCipherBlock sum = checksum_;
    int32_t index = checksumIndex_;
    for (int32_t i = 0; i < n; ++i) {
        const uint8_t p = data[i];
        sum[index] ^= p;
        index = (index + 1) & 15;
        data[i] = Encipher(b, Encipher(a, p));
    }
    a_ = a;
    b_ = b;
    checksum_ = sum;
    checksumIndex_ = index;
}

void TEncryptionManager::DecryptBuffer(uint8_t* data, int32_t n) {
    TPC1State a = a_, b = b_;
    TCipherBlock sum = checksum_;
    int32_t index = checksumIndex_;
    for (int32_t i = 0; i < n; ++i) {
        const uint8_t p = Decipher(a, Decipher(b, data[i]));
        data[i] = p;
        sum[index] ^= p;
        index = (index + 1) & 15;
    }
    a_ = a;
    b_ = b;
    checksum_ = sum;
    checksumIndex_ = index;
}

// Each data byte (and then 160 bytes of the output itself) steers state A, keyed with the fixed hash key; the
// output slots take the keystream in turn. State A is left as it was.
TCipherBlock TEncryptionManager::Hash(const void* data, int32_t n) {
    const TPC1State saved = a_;
    std::memcpy(a_.Key, kHashKey, 16);
    a_.Si = a_.X1a2 = 0;
    TCipherBlock out{};
    int c = 0;
    auto step = [&](uint8_t d) {
        out[c] = static_cast<uint8_t>(out[c] ^ PC1CipherByte(a_, out[c]));
        MixKeyA(d);
        c = (c + 1) & 15;
    };
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (int32_t i = 0; i < n; ++i) step(bytes[i]);
    for (int i = 0; i < kHashExtraRounds; ++i) step(out[c]);
    a_ = saved;
    return out;
}

TCipherBlock TEncryptionManager::PasswordKey(const std::string& password, bool showProgress) {
    const TProgressServices& progress = Answers<TProgressServices>();
    showProgress = showProgress && progress.beginProgress;
    if (showProgress) progress.beginProgress(kKeyDerivationRounds, "Initializing encryption ...");
    TCipherBlock k = Hash(password.data(), static_cast<int32_t>(password.size()));
    for (int i = 0; i < kKeyDerivationRounds; ++i) {
        k = Hash(k.data(), 16);
        if (showProgress && progress.setProgressPosition) progress.setProgressPosition(i + 1);
    }
    if (showProgress && progress.endProgress) progress.endProgress();
    return k;
}

void TEncryptionManager::ResetStates(const TCipherBlock& keyA, const TCipherBlock& keyB) {
    std::memcpy(a_.Key, keyA.data(), 16);
    std::memcpy(b_.Key, keyB.data(), 16);
    a_.Si = a_.X1a2 = b_.Si = b_.X1a2 = 0;
}

void TEncryptionManager::BeginEncryption(uint8_t* header, const std::string& password, bool showProgress) {
    std::memcpy(header, kEncryptedSignature, kEncryptedSignatureSize);
    const TCipherBlock blockA = Hash(pool_.data(), 16);
    const TCipherBlock blockB = Hash(pool_.data() + 16, 16);
    const TCipherBlock k = PasswordKey(password, showProgress);
    ResetStates(k, k);
    uint8_t* a = header + kEncryptedSignatureSize;
    uint8_t* b = a + 16;
    std::memcpy(a, blockA.data(), 16);
    std::memcpy(b, blockB.data(), 16);
    EncryptBuffer(a, 16);
    EncryptBuffer(b, 16);
    ResetStates(blockA, blockB);
    checksum_ = {};
    checksumIndex_ = 0;
}

void TEncryptionManager::BeginDecryption(const uint8_t* header, const std::string& password) {
    const TCipherBlock k = PasswordKey(password, false);
    ResetStates(k, k);
    TCipherBlock blockA, blockB;
    std::memcpy(blockA.data(), header + kEncryptedSignatureSize, 16);
    std::memcpy(blockB.data(), header + kEncryptedSignatureSize + 16, 16);
    DecryptBuffer(blockA.data(), 16);
    DecryptBuffer(blockB.data(), 16);
    ResetStates(blockA, blockB);
    checksum_ = {};
    checksumIndex_ = 0;
}

void TEncryptionManager::SetSessionKey(const TCipherBlock& value) {
    const TCipherBlock h = Hash(value.data(), 16);
    ResetStates(h, h);
}

std::string TEncryptionManager::ProtectString(const std::string& text) {
    SetSessionKey(seed_);
    std::string copy = text;
    EncryptBuffer(reinterpret_cast<uint8_t*>(copy.data()), static_cast<int32_t>(copy.size()));
    return copy;
}

std::string TEncryptionManager::UnprotectString(const std::string& text) {
    SetSessionKey(seed_);
    std::string copy = text;
    DecryptBuffer(reinterpret_cast<uint8_t*>(copy.data()), static_cast<int32_t>(copy.size()));
    return copy;
}

void TEncryptionManager::AddEntropy(uint8_t value) {
    pool_[poolIndex_] ^= static_cast<uint8_t>(value ^ static_cast<uint8_t>(GetTickCount()));
    poolIndex_ = (poolIndex_ + 1) % kPoolSize;
    ++count_;
}

TEncryptionManager& GetEncryptionManager() {
    static TEncryptionManager manager;
    return manager;
}
