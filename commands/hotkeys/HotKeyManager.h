// The hot-key manager: the built-in keys, the user's changes to them, the keys of fonts, sizes, colours and
// symbols, and the turning of key presses into commands, styles and symbols.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/CommandIds.h"
#include "commands/hotkeys/HotKeyLines.h"

struct TMessage;
struct TVarCommandParam;
class TMenuItem;

// Hot-key code: byte 0 the first stroke's shift bits (1 Shift, 2 Alt, 4 Ctrl), byte 1 its virtual key,
// byte 2 a second stroke's virtual key (0 for one stroke). 0 is no hot key.
constexpr uint32_t HotKeyCode(uint8_t shift, uint32_t key, uint32_t second = 0) {
    return shift | (key & 0xFF) << 8 | (second & 0xFF) << 16;
}

// The system-wide hot keys: Esc while a capture or a long operation runs, and the one command key.
constexpr int32_t kEscHotKeyId = 50;
constexpr int32_t kSystemWideCommands[] = {kCmdShowNextMisspelling};

// The bits of THotKeyManager::HotKeyFlags.
enum THotKeyFlag : uint8_t {
    hfActedOn = 1,    // the key found a command, style, symbol or value; or Alt+X entry started
    hfExecuting = 2,  // a chord is being looked up and run: commands can tell keys from clicks
};

// The kinds of the complex command lists.
enum TComplexKind : int { ckFont = 0, ckFontSize = 1, ckFontColor = 2, ckHighlight = 3 };

// Taken by Windows or by the document's caret keys; never given to a command.
bool IsReservedHotKey(uint32_t code);

class THotKeyManager {
public:
    THotKeyManager();
    ~THotKeyManager();
    THotKeyManager(const THotKeyManager&) = delete;
    THotKeyManager& operator=(const THotKeyManager&) = delete;

    // ---- lookup (HotKeyManager.cpp)
    bool IsPrefixKey(uint32_t code) const;
    int32_t FindCommandOfKey(uint32_t code) const;      // -1 when none; a prefix key gives 0
    std::vector<uint32_t> GetCommandKeys(int32_t command) const;
    std::vector<uint32_t> GetBuiltinKeys(int32_t command) const;
    void FindFreeKeys(std::vector<uint32_t>& list, bool withChords);
    std::string HotKeyText(uint32_t code) const;
    std::string MenuCaptionWithKey(const TMenuItem& item, const std::string& caption) const;
    // The text of a command's first key; "" when it has none.
    std::string CommandKeyText(int32_t command) const;

    // ---- the user's overrides (HotKeyOverrides.cpp); each change takes effect at once
    void StoreOverride(int32_t command, const std::vector<uint32_t>& keys);
    void AddCommandKey(int32_t command, uint32_t code);
    void RemoveCommandKey(int32_t command, uint32_t code);
    void DeleteOverride(int32_t command);

    // ---- complex and symbol lists (HotKeyLists.cpp)
    int FindComplexCommandKey(uint32_t code, int& kind, TVarCommandParam& param) const;
    uint32_t GetComplexCommandKey(int kind, const TVarCommandParam& param, int& index) const;
    void AddComplexCommandKey(int kind, const TVarCommandParam& param, uint32_t code);
    // Symbol lines name their font as UTF-8; a line kept by an earlier version names it in the ANSI code page and
    // still reads. Font names here are the exact names.
    uint32_t GetSymbolHotKey(uint32_t character, const std::wstring& fontName, int& index) const;
    int FindSymbolOfKey(uint32_t code, uint32_t& character, std::wstring& fontName) const;
    // Walks the symbol list from its last line, deleting malformed lines; the index of the line with the key.
    int FindSymbolDeletingBad(uint32_t code, uint32_t& character, std::wstring& fontName);

    // ---- keyboard entry (HotKeyExecution.cpp, HotKeyMessages.cpp): non-zero means consumed
    intptr_t HandleKey(uint8_t shiftState, uint32_t virtualKey);
    bool ExecuteHotKey(uint32_t code);
    void CNKeyDown(TMessage& message);
    void WMSysKeyDown(TMessage& message);
    void WMSysKeyUp(TMessage& message);
    void WMSysChar(TMessage& message);
    // Asked by the document window for each character message: true when the system composed it from an Alt
    // entry of its own (AltKeypadKey), which is cleared.
    bool SwallowsCharacter();

    // ---- system-wide hot keys (HotKeyMessages.cpp)
    void RegisterSystemHotKeys(const int32_t* commands, int lastIndex);
    void UnregisterSystemHotKeys();
    void RegisterEscKey();
    void UnregisterEscKey();

    std::vector<uint32_t> BuiltinKeys;      // the 168 codes of "HOTKEYTABLE"
    std::vector<int32_t> RegisteredIds;     // identifiers registered as system-wide hot keys
    std::vector<int32_t> BuiltinCommands;   // parallel to BuiltinKeys, ascending
    uint32_t Chord = 0;                     // the chord being built; a prefix key while a second stroke waits
    // Records: command, count n, n codes; ended by a 32-bit 0. invariant: never shorter than 4 bytes.
    std::vector<uint8_t> Overrides;
    THotKeyLines ComplexKeys[4];            // "parameter<TAB>code"
    THotKeyLines SymbolKeys;                // "font<TAB>character<TAB>code", the font as UTF-8
    TStringList FavSymbols;                 // kept for the symbol dialog
    uint8_t HotKeyFlags = 0;
    bool AltKeypadKey = false;              // the system's own Alt+keypad entry: the next character is ignored
    bool AltEntryActive = false;
    bool EscRegistered = false;
    void* EscWindow = nullptr;              // the window Esc was registered for: it is released from the same one
    void* SystemKeysWindow = nullptr;       // likewise for the system-wide keys
    std::string AltEntryText;               // decimal digits, or "X" and hexadecimal digits
    int32_t TooltipHelpTopic = 0;
    uint32_t CtrlTapTime = 0, CtrlTapCount = 0;  // the document window's double-Ctrl gesture

private:
    // The keys of a list's lines as last parsed; a line that cannot give a key holds kNoLineKey.
    struct TLineKeys {
        uint32_t version = 0;
        std::vector<uint32_t> keys;
        bool allValid = false;
    };
    const TLineKeys& complexKeys(int kind) const;
    const TLineKeys& symbolKeys() const;
    mutable TLineKeys complexCache_[4], symbolCache_;

    int builtinIndexOf(uint32_t code) const;
    bool overrideOf(int32_t command, size_t& offset, uint32_t& count) const;
    void removeRecord(int32_t command);
};

// The one instance.
THotKeyManager& HotKeyManager();

// The override buffer as read from the settings: records kept in order up to the first that does not fit,
// a command's second record and codes 0 or above 0xFFFFFF dropped, always ended by four zero bytes.
std::vector<uint8_t> CheckedOverrideBuffer(const std::vector<uint8_t>& bytes);
