// The hot-key manager's tables and lookups: the built-in keys, the keys of a command, reserved and free keys,
// and the texts of keys.
#include "commands/hotkeys/HotKeyManager.h"
#include "dialogs/format/FormatPalette.h"

#include "commands/CommandManager.h"
#include "commands/CommandTables.h"
#include "commands/hotkeys/HotKeyServices.h"
#include "foundation/streams/ByteReader.h"
#include "framework/menus/Menu.h"

namespace {

// The 32-bit word at offset of the overrides; 0 past their end.
uint32_t Word(const std::vector<uint8_t>& buffer, size_t offset) {
    return TByteReader(buffer.data(), buffer.size()).U32At(offset);
}

// Shift bits in the order FindFreeKeys offers them: none, Ctrl, Shift, Ctrl+Shift, Ctrl+Alt,
// Shift+Alt, all three. Alt alone (2) is left out, so it is never proposed.
constexpr uint8_t kFreeKeyShifts[] = {0, 4, 1, 5, 6, 3, 7};
}  // namespace

THotKeyManager& HotKeyManager() {
    static THotKeyManager manager;
    return manager;
}

// The four zero bytes are the end mark alone: no command is overridden yet. Keys and commands are
// pushed in step, because one index must pair them everywhere else.
THotKeyManager::THotKeyManager() : Overrides(4, 0) {
    const int count = DefaultHotKeyCount();
    BuiltinKeys.reserve(count);
    BuiltinCommands.reserve(count);
    for (int i = 0; i < count; ++i) {
        BuiltinKeys.push_back(DefaultHotKeyCode(i));
        BuiltinCommands.push_back(DefaultHotKeyCommand(i));
    }
}

THotKeyManager::~THotKeyManager() = default;

// Windows keeps Esc, the caret keys without Alt and a few window keys; a chord is judged by its second key.
bool IsReservedHotKey(uint32_t code) {
    const uint32_t shift = code & 0xFF, key = (code >> 8) & 0xFF, second = (code >> 16) & 0xFF;
    // Tests the first stroke even of a chord; 33 to 40 run from Page Up to the Down arrow.
    if (!(shift & 2) && (key == 27 || (key >= 33 && key <= 40))) return true;
    // A chord keeps the first stroke's shift bits with the second key: 0x735104 reduces to 0x7304,
    // Ctrl+F4, and is reserved. The others below are Shift+F10, Ctrl+F6, Alt+Space and Alt+F4.
    const uint32_t reduced = second ? (shift | second << 8) : (code & 0xFFFF);
    return reduced == 0x7901 || reduced == 0x7504 || reduced == 0x7304 || reduced == 0x2002 || reduced == 0x7302;
}

// The first three table entries are the keys that open a chord, so their place in the table
// matters.
bool THotKeyManager::IsPrefixKey(uint32_t code) const {
    if (code == 0) return false;
    for (size_t i = 0; i < 3 && i < BuiltinKeys.size(); ++i)
        if (BuiltinKeys[i] == code) return true;
    return false;
}

// The record of a command: its offset and count. Every walk stops where a record would pass the end.
bool THotKeyManager::overrideOf(int32_t command, size_t& offset, uint32_t& count) const {
    const size_t size = Overrides.size();
    size_t at = 0;
    // The size test comes first because size - 4 is unsigned and would wrap. With 20 bytes holding
    // one two-code record, the walk goes from 0 to 16 and stops at the end mark.
    while (size >= 4 && at + 8 <= size - 4) {
        const uint32_t n = Word(Overrides, at + 4);
        // Dividing the room left, instead of multiplying n, keeps a huge count from overflowing.
        if (n > (size - at - 8) / 4) return false;
        if (static_cast<int32_t>(Word(Overrides, at)) == command) {
            offset = at;
            count = n;
            return true;
        }
        at += 8 + 4 * static_cast<size_t>(n);
    }
    return false;
}

int THotKeyManager::builtinIndexOf(uint32_t code) const {
    for (int i = static_cast<int>(BuiltinKeys.size()) - 1; i >= 0; --i)
        if (BuiltinKeys[i] == code) return i;
    return -1;
}

// The user's records win over the built-in keys. If two records hold the same code the one nearer
// the front answers, and StoreOverride inserts at the front, so the latest change prevails.
int32_t THotKeyManager::FindCommandOfKey(uint32_t code) const {
    const size_t size = Overrides.size();
    size_t at = 0;
    while (size >= 4 && at + 8 <= size - 4) {
        const uint32_t n = Word(Overrides, at + 4);
        if (n > (size - at - 8) / 4) break;
        for (uint32_t i = 0; i < n; ++i)
            if (Word(Overrides, at + 8 + 4 * i) == code) return static_cast<int32_t>(Word(Overrides, at));
        at += 8 + 4 * static_cast<size_t>(n);
    }
    const int index = builtinIndexOf(code);
    if (index < 0) return -1;
    const int32_t command = BuiltinCommands[index];
    size_t offset;
    uint32_t count;
    // The user gave the command other keys: the built-in one is no longer its.
    if (overrideOf(command, offset, count)) return -1;
    return command;
}

std::vector<uint32_t> THotKeyManager::GetCommandKeys(int32_t command) const {
    size_t offset;
    uint32_t count;
    // A record with count 0 still counts: the command then has no keys at all, whereas
    // DeleteOverride brings the built-in ones back.
    if (!overrideOf(command, offset, count)) return GetBuiltinKeys(command);
    std::vector<uint32_t> keys;
    keys.reserve(count);
    for (uint32_t i = 0; i < count; ++i) keys.push_back(Word(Overrides, offset + 8 + 4 * i));
    return keys;
}

// Binary search, so BuiltinCommands must stay ascending. It may land anywhere in a run of equal
// commands; stepping back to the run's start keeps table order, which decides the key that menus
// show first.
std::vector<uint32_t> THotKeyManager::GetBuiltinKeys(int32_t command) const {
    std::vector<uint32_t> keys;
    int lower = 0, upper = static_cast<int>(BuiltinCommands.size()) - 1, found = -1;
    while (lower <= upper) {
        const int middle = (lower + upper) / 2;
        if (BuiltinCommands[middle] == command) {
            found = middle;
            break;
        }
        if (BuiltinCommands[middle] < command)
            lower = middle + 1;
        else
            upper = middle - 1;
    }
    if (found < 0) return keys;
    while (found > 0 && BuiltinCommands[found - 1] == command) --found;
    for (int i = found; i < static_cast<int>(BuiltinCommands.size()) && BuiltinCommands[i] == command; ++i)
        keys.push_back(BuiltinKeys[i]);
    return keys;
}

// Appends to the list without clearing it, single strokes before chords.
void THotKeyManager::FindFreeKeys(std::vector<uint32_t>& list, bool withChords) {
    auto tryKey = [&](uint32_t code) {
        // A prefix key yields 0, not -1, so it is not offered; a built-in key whose command was
        // overridden is.
        if (IsReservedHotKey(code) || FindCommandOfKey(code) != -1) return;
        int kind;
        TVarCommandParam param;
        uint32_t character;
        std::wstring font;
        if (FindComplexCommandKey(code, kind, param) >= 0 || FindSymbolOfKey(code, character, font) >= 0) return;
        if (FormatPalette().IndexOfHotKey(static_cast<int32_t>(code)) >= 0) return;  // a Format Palette item's
        list.push_back(code);
    };
    auto tryKeys = [&](uint8_t shift, uint32_t prefix) {
        // Letters plain or with Shift type text, and Ctrl+Alt is AltGr on many layouts; as a
        // second stroke any letter will do.
        const bool letters = prefix || !(shift == 0 || shift == 1 || shift == 2 || shift == 6);
        // The prefix already fills the low two bytes: 0x5104 followed by A gives 0x415104.
        auto code = [&](uint32_t key) { return prefix ? prefix | key << 16 : HotKeyCode(shift, key); };
        if (letters)
            for (uint32_t key = 'A'; key <= 'Z'; ++key) tryKey(code(key));
        if (prefix || shift == 4)
            for (uint32_t key = '0'; key <= '9'; ++key) tryKey(code(key));
        for (uint32_t key = 0x70; key <= 0x7B; ++key) tryKey(code(key));
    };
    for (uint8_t shift : kFreeKeyShifts) tryKeys(shift, 0);
    if (withChords)
        for (size_t i = 0; i < 3 && i < BuiltinKeys.size(); ++i) tryKeys(0, BuiltinKeys[i]);
}

// The :: is needed: without it the method would call itself.
std::string THotKeyManager::HotKeyText(uint32_t code) const { return ::HotKeyText(code); }

std::string THotKeyManager::CommandKeyText(int32_t command) const {
    const std::vector<uint32_t> keys = GetCommandKeys(command);
    return keys.empty() ? std::string() : ::HotKeyText(keys.front());
}

std::string THotKeyManager::MenuCaptionWithKey(const TMenuItem& item, const std::string& caption) const {
    const std::string key = CommandKeyText(item.Tag());
    return key.empty() ? caption : caption + "\t" + key;
}
