// The user's changes to command keys: one byte buffer of records (command, count, codes), ended by a 32-bit 0.
#include <algorithm>
#include <cstring>
#include <set>

#include "commands/hotkeys/HotKeyManager.h"
#include "foundation/streams/ByteReader.h"

namespace {
void PutWord(std::vector<uint8_t>& out, uint32_t value) {
    uint8_t bytes[4];
    std::memcpy(bytes, &value, 4);
    out.insert(out.end(), bytes, bytes + 4);
}
}  // namespace

// Stored data comes from other versions and hand edits: a count running past the end would make every walk
// read beyond the buffer, so the buffer is rebuilt from the records that fit.
std::vector<uint8_t> CheckedOverrideBuffer(const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> out;
    std::set<int32_t> seen;
    const size_t size = bytes.size();
    TByteReader r(bytes.data(), size);
    size_t at = 0;
    while (size >= 4 && at + 8 <= size - 4) {
        const int32_t command = static_cast<int32_t>(r.U32At(at));
        const uint32_t n = r.U32At(at + 4);
        if (n > (size - 4 - at - 8) / 4) break;
        if (seen.insert(command).second) {
            std::vector<uint32_t> codes;
            for (uint32_t i = 0; i < n; ++i) {
                const uint32_t code = r.U32At(at + 8 + 4 * static_cast<size_t>(i));
                if (code != 0 && code <= 0xFFFFFF) codes.push_back(code);
            }
            PutWord(out, static_cast<uint32_t>(command));
            PutWord(out, static_cast<uint32_t>(codes.size()));
            for (uint32_t code : codes) PutWord(out, code);
        }
        at += 8 + 4 * static_cast<size_t>(n);
    }
    PutWord(out, 0);
    return out;
}

void THotKeyManager::removeRecord(int32_t command) {
    size_t offset;
    uint32_t count;
    if (!overrideOf(command, offset, count)) return;
    const auto first = Overrides.begin() + static_cast<std::ptrdiff_t>(offset);
    Overrides.erase(first, first + static_cast<std::ptrdiff_t>(8 + 4 * static_cast<size_t>(count)));
}

void THotKeyManager::StoreOverride(int32_t command, const std::vector<uint32_t>& keys) {
    if (Overrides.size() < 4) Overrides.assign(4, 0);
    removeRecord(command);
    std::vector<uint8_t> record;
    PutWord(record, static_cast<uint32_t>(command));
    PutWord(record, static_cast<uint32_t>(keys.size()));
    for (uint32_t code : keys) PutWord(record, code);
    Overrides.insert(Overrides.begin(), record.begin(), record.end());
}

void THotKeyManager::AddCommandKey(int32_t command, uint32_t code) {
    std::vector<uint32_t> keys = GetCommandKeys(command);
    keys.push_back(code);
    StoreOverride(command, keys);
}

void THotKeyManager::RemoveCommandKey(int32_t command, uint32_t code) {
    std::vector<uint32_t> keys = GetCommandKeys(command);
    keys.erase(std::remove(keys.begin(), keys.end(), code), keys.end());
    StoreOverride(command, keys);
}

void THotKeyManager::DeleteOverride(int32_t command) { removeRecord(command); }
