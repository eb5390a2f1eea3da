// The generated category and reason tables and the built-in hot-key resource.
#include "commands/CommandTables.h"

#include "foundation/streams/ByteReader.h"
#include "foundation/program/Resources.h"
#include "framework/interaction/KeyShortcut.h"

#include "CommandTables.inc"

const TCommandCategory& CommandCategory(int index) {
    return kCategoryTable[index >= 0 && index < kCommandCategoryCount ? index : 0];
}

const char* ExtraCategoryName(int index) {
    constexpr int count = static_cast<int>(sizeof(kExtraCategoryNames) / sizeof(kExtraCategoryNames[0]));
    return index >= 0 && index < count ? kExtraCategoryNames[index] : "";
}

static_assert(sizeof(kReasonTexts) / sizeof(kReasonTexts[0]) == kReasonCount);

std::string ReasonText(uint8_t code) {
    if (code < kReasonCount) return kReasonTexts[code];
    return "it is not available yet";
}

namespace {
const TResourceBlock& HotKeyTable() {
    static const TResourceBlock block = LoadRawResource("HOTKEYTABLE", "HOTKEYTABLE");
    return block;
}

// The table's words: the key codes of its entries, then their commands; 0 past its end.
uint32_t HotKeyTableWord(size_t index) {
    const TResourceBlock& table = HotKeyTable();
    return TByteReader(table.data, table.size).U32At(4 * index);
}
}  // namespace

int DefaultHotKeyCount() { return static_cast<int>(HotKeyTable().size / 8); }

uint32_t DefaultHotKeyCode(int index) {
    if (index < 0 || index >= DefaultHotKeyCount()) return 0;
    return HotKeyTableWord(static_cast<size_t>(index));
}

int32_t DefaultHotKeyCommand(int index) {
    if (index < 0 || index >= DefaultHotKeyCount()) return 0;
    return static_cast<int32_t>(HotKeyTableWord(static_cast<size_t>(DefaultHotKeyCount() + index)));
}

uint32_t FirstDefaultHotKey(int32_t id) {
    if (id == 0) return 0;
    int count = DefaultHotKeyCount();
    for (int i = 0; i < count; ++i)
        if (DefaultHotKeyCommand(i) == id) return DefaultHotKeyCode(i);
    return 0;
}

std::string HotKeyText(uint32_t code) {
    if (code == 0) return "";
    std::string text = KeyShortcutText(MakeKeyShortcut((code >> 8) & 0xFF, static_cast<uint8_t>(code & 0xFF)));
    uint32_t second = (code >> 16) & 0xFF;
    if (second) text += ", " + KeyShortcutText(MakeKeyShortcut(second, 0));
    return text;
}
