// The hot-key manager's tables: the built-in keys, their texts, the user's overrides, reserved and free keys,
// and the lists of value and symbol keys with their bad lines.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "HotKeyTestSupport.h"
#include "commands/CommandManager.h"
#include "commands/hotkeys/HotKeyInstall.h"
#include "commands/hotkeys/HotKeyManager.h"
#include "foundation/strings/CodePages.h"

using hktest::TManagerScope;
using hktest::Words;

namespace {

// Every built-in key as its text and command, in table order.
const char kBuiltinTable[] =
    "Ctrl+K 0; Ctrl+Shift+K 0; Shift+Alt+K 0; Ctrl+N 100; Ctrl+O 120; Ctrl+W 140; Ctrl+S 180; F2 180; "
    "F12 200; Ctrl+P 280; Ctrl+F2 290; F7 800; Shift+F7 880; Enter 3000; Shift+Enter 3001; "
    "Ctrl+Enter 3002; Tab 3003; Ctrl+Shift+Tab 3003; Ctrl+Shift+Space 3007; Ctrl+Shift+VK 189 3008; "
    "Shift+Alt+VK 189 3009; Ctrl+Alt+VK 189 3011; Ctrl+VK 189 3012; Ctrl+Shift+Enter 3022; Del 3200; "
    "BkSp 3220; Shift+BkSp 3220; Ctrl+BkSp 3240; Ctrl+Del 3260; Ctrl+K, Y 3280; Ctrl+K, BkSp 3300; "
    "Ctrl+K, Del 3320; Ctrl+C 3340; Ctrl+Ins 3340; Ctrl+V 3360; Shift+Ins 3360; Ctrl+Alt+Ins 3380; "
    "Ctrl+X 3420; Shift+Del 3420; Ctrl+F8 3440; Shift+Alt+F8 3445; Ctrl+Alt+F8 3460; Shift+F8 3480; "
    "Ctrl+K, C 3500; Shift+Alt+K, C 3510; Shift+Alt+K, V 3511; Shift+Alt+D 3540; Shift+Alt+T 3560; "
    "Shift+Alt+P 3570; Ctrl+F 3640; Ctrl+H 3641; F3 3645; Shift+F5 3645; Ctrl+Shift+F5 3646; "
    "Ctrl+Shift+Alt+F5 3647; Shift+Alt+F5 3648; Ctrl+Alt+Y 3648; Ctrl+Shift+F12 3680; "
    "Ctrl+Shift+Alt+F12 3700; Ins 3720; Ctrl+A 3740; Ctrl+NumPad 5 3740; Ctrl+K, A 3745; Ctrl+K, T 3760; "
    "Ctrl+K, L 3780; Ctrl+K, E 3785; Ctrl+K, P 3800; Ctrl+K, G 3805; Ctrl+K, I 3810; F5 3820; "
    "Ctrl+Z 3840; Alt+BkSp 3840; Ctrl+Y 3860; Ctrl+Shift+Z 3860; Shift+Alt+BkSp 3860; Ctrl+Shift+U 3920; "
    "Ctrl+Shift+K, U 3925; Ctrl+Shift+K, A 3930; Ctrl+Shift+K, Z 3931; Shift+Alt+Up 3935; "
    "Shift+Alt+Down 3936; Shift+F3 3980; Ctrl+F3 4000; Ctrl+Shift+F3 4020; Alt+VK 61 4120; "
    "Alt+VK 187 4120; Alt+Clear (VK 12) 4220; Ctrl+PgUp 4225; Ctrl+PgDn 4226; Ctrl+G 4500; "
    "Ctrl+NumPad / 4510; Ctrl+NumPad * 4511; Shift+Alt+B 4531; Alt+Left 4546; Alt+Right 4547; "
    "Shift+F9 5000; Ctrl+Alt+F 5051; Ctrl+Alt+D 5052; Shift+Alt+X 5300; Ctrl+Shift+8 6000; "
    "Ctrl+K, Z 6160; Ctrl+Shift+K, P 6170; Ctrl+Shift+K, T 6171; Ctrl+Shift+K, 1 6172; "
    "Ctrl+Shift+K, 2 6173; Ctrl+Shift+K, 0 6174; Ctrl+Shift+Alt+Down 6195; Ctrl+NumPad - 6195; "
    "Ctrl+Shift+Alt+Up 6196; Ctrl+NumPad + 6196; F8 6400; F6 6500; F9 7000; Ctrl+Shift+G 9000; "
    "Shift+Alt+C 9020; Shift+Alt+V 9040; Ctrl+Shift+S 9060; Ctrl+L 9080; Ctrl+E 9081; Ctrl+R 9082; "
    "Ctrl+J 9083; Ctrl+M 9100; Ctrl+Shift+M 9120; Ctrl+T 9140; Ctrl+Shift+T 9160; Shift+Alt+M 9170; "
    "Ctrl+1 9180; Ctrl+5 9200; Ctrl+2 9220; Ctrl+0 9240; Ctrl+Shift+0 9243; Shift+Alt+0 9246; "
    "Ctrl+Q 9260; Ctrl+Shift+B 9320; Ctrl+D 12000; Ctrl+Shift+C 12020; Ctrl+Shift+V 12040; "
    "Ctrl+Shift+F 12060; Ctrl+Shift+P 12080; Ctrl+B 12120; Ctrl+I 12140; Ctrl+U 12160; "
    "Ctrl+Shift+W 12161; Ctrl+K, S 12170; Ctrl+Shift+VK 187 12180; Ctrl+VK 187 12200; Ctrl+VK 219 12220; "
    "Ctrl+VK 221 12240; Ctrl+Shift+VK 188 12260; Ctrl+Shift+VK 190 12280; Shift+Alt+S 12300; "
    "Ctrl+Space 12320; Ctrl+Alt+Left 12340; Ctrl+Alt+Right 12360; Ctrl+Alt+Up 12380; "
    "Ctrl+Alt+Down 12400; Alt+0 90100; Alt+1 90105; Alt+2 90106; Alt+3 90107; Alt+4 90108; Alt+5 90109; "
    "Alt+6 90110; Alt+7 90111; Alt+8 90112; Alt+9 90113; F1 100000; Shift+F1 100070";

// Order matters here. The map comes first because "NumPad +" would otherwise reach the numeric
// NumPad branch, where std::stoi throws on "+". The one-character test comes before the F branch,
// so "F" gives 0x46 and "F2" gives 0x6F + 2 = 0x71. "NumPad 5" gives 96 + 5 = 101. A name that
// fits no branch fails the test and yields 0.
uint32_t ParseKeyName(const std::string& name) {
    static const std::map<std::string, uint32_t> named = {
        {"Enter", 13}, {"Tab", 9}, {"Space", 32}, {"Del", 46}, {"BkSp", 8}, {"Ins", 45}, {"PgUp", 33},
        {"PgDn", 34}, {"Up", 38}, {"Down", 40}, {"Left", 37}, {"Right", 39}, {"Clear (VK 12)", 12},
        {"NumPad *", 106}, {"NumPad +", 107}, {"NumPad -", 109}, {"NumPad /", 111}};
    if (auto it = named.find(name); it != named.end()) return it->second;
    if (name.size() == 1) return static_cast<uint32_t>(name[0]);
    if (name.rfind("VK ", 0) == 0) return static_cast<uint32_t>(std::stoi(name.substr(3)));
    if (name.rfind("NumPad ", 0) == 0) return 96 + static_cast<uint32_t>(std::stoi(name.substr(7)));
    if (name[0] == 'F') return 0x6F + static_cast<uint32_t>(std::stoi(name.substr(1)));
    ADD_FAILURE() << "unknown key name " << name;
    return 0;
}

// "Ctrl+Shift+K, 0" to its code.
uint32_t ParseKeyText(std::string text) {
    uint32_t second = 0;
    // The second stroke is cut off first, so what stays in text is the first stroke with its
    // modifiers. The second stroke is parsed as a bare key name, without modifiers.
    if (size_t comma = text.find(", "); comma != std::string::npos) {
        second = ParseKeyName(text.substr(comma + 2));
        text.resize(comma);
    }
    uint8_t shift = 0;
    // One pass tries the prefixes in this order, so a text must spell its modifiers as Ctrl,
    // Shift, Alt; "Alt+Shift+K" would leave "Shift+K" as an unknown key name. For "Ctrl+Shift+K,
    // 0" the bits add up to 4 + 1 = 5, the key is 0x4B and the second stroke 0x30, which makes
    // 0x304B05.
    for (auto [prefix, bit] : {std::pair<const char*, uint8_t>{"Ctrl+", 4}, {"Shift+", 1}, {"Alt+", 2}}) {
        const std::string p = prefix;
        if (text.rfind(p, 0) == 0 && text.size() > p.size()) {
            shift |= bit;
            text = text.substr(p.size());
        }
    }
    return HotKeyCode(shift, ParseKeyName(text), second);
}

struct TBuiltin {
    std::string text;
    uint32_t code;
    int32_t command;
};

// Cuts kBuiltinTable at "; " into its entries and keeps their order, since the first test compares
// them with the manager's table index by index. The last entry has no separator: end becomes the
// text's size, and at = end + 2 then ends the loop.
std::vector<TBuiltin> Builtins() {
    std::vector<TBuiltin> out;
    std::string all = kBuiltinTable;
    size_t at = 0;
    while (at < all.size()) {
        size_t end = all.find("; ", at);
        if (end == std::string::npos) end = all.size();
        const std::string entry = all.substr(at, end - at);
        // The command is what follows the last space, because key texts hold spaces themselves:
        // "Ctrl+NumPad 5 3740" splits into "Ctrl+NumPad 5" and 3740.
        const size_t space = entry.rfind(' ');
        const std::string text = entry.substr(0, space);
        out.push_back({text, ParseKeyText(text), std::stoi(entry.substr(space + 1))});
        at = end + 2;
    }
    return out;
}

// m is the one manager that the whole process shares. The scope empties its user data before a
// test body runs and puts it back afterwards, so a test starts from the built-in keys alone and
// may change m freely.
class HotKeyTableTest : public testing::Test {
protected:
    THotKeyManager& m = HotKeyManager();
    TManagerScope scope;
};

}  // namespace

TEST_F(HotKeyTableTest, EveryBuiltinKeyFindsItsCommandAndTheTableHoldsThemInOrder) {
    const std::vector<TBuiltin> builtins = Builtins();
    // Both sizes are asserted before the loop, which indexes the two lists in parallel. A key
    // added to the manager's table needs its entry at the same place in kBuiltinTable and a new
    // count here.
    ASSERT_EQ(168u, builtins.size());
    ASSERT_EQ(168u, m.BuiltinKeys.size());
    for (size_t i = 0; i < builtins.size(); ++i) {
        EXPECT_EQ(builtins[i].code, m.BuiltinKeys[i]) << builtins[i].text;
        EXPECT_EQ(builtins[i].command, m.BuiltinCommands[i]) << builtins[i].text;
        EXPECT_EQ(builtins[i].command, m.FindCommandOfKey(builtins[i].code)) << builtins[i].text;
    }
    EXPECT_EQ(3280, m.FindCommandOfKey(0x594B04));
    // Ctrl+K, Q, then F4, then Alt+K. Unbound is -1 and not 0, because 0 is the command the table
    // gives to the three keys that begin a chord.
    for (uint32_t unbound : {0x514B04u, 0x7300u, 0x4B02u}) EXPECT_EQ(-1, m.FindCommandOfKey(unbound)) << unbound;
    // A prefix is the first stroke alone: 0x4B04 is one, while the complete chord 0x594B04 and the
    // plain Ctrl+N are not.
    for (uint32_t prefix : {0x4B04u, 0x4B05u, 0x4B03u}) EXPECT_TRUE(m.IsPrefixKey(prefix)) << prefix;
    for (uint32_t other : {0u, 0x594B04u, 0x4E04u}) EXPECT_FALSE(m.IsPrefixKey(other)) << other;
}

TEST_F(HotKeyTableTest, KeysOfCommandsAndTheirTexts) {
    EXPECT_EQ((std::vector<uint32_t>{0x5304, 0x7100}), m.GetBuiltinKeys(180));
    EXPECT_EQ((std::vector<uint32_t>{0x4204}), m.GetBuiltinKeys(12120));
    EXPECT_EQ((std::vector<uint32_t>{0x4B04, 0x4B05, 0x4B03}), m.GetBuiltinKeys(0));
    // The misses lie below the first command, in gaps between commands (99 before 100, 181 after
    // 180) and above the last one, so the search must end properly on either side.
    for (int32_t none : {-1, 99, 181, 300001}) EXPECT_TRUE(m.GetBuiltinKeys(none).empty()) << none;
    // the first and the last command of the table are found by the binary search
    EXPECT_EQ((std::vector<uint32_t>{0x7001}), m.GetBuiltinKeys(100070));
    struct Case {
        uint32_t code;
        const char* text;
    } cases[] = {{0x594B04, "Ctrl+K, Y"}, {0x304B05, "Ctrl+Shift+K, 0"}, {0, ""}, {0x5304, "Ctrl+S"},
                 {0x7100, "F2"}, {0x2804, "Ctrl+Down"}, {0x6B04, "Ctrl++ (NumPad)"}};
    // HotKeyText has its own spelling for some keys: the keypad plus is "Ctrl++ (NumPad)" here but
    // "Ctrl+NumPad +" in kBuiltinTable. Code 0 gives an empty text, and a key needs no command to
    // have a text, as Ctrl+Down shows.
    for (const Case& c : cases) EXPECT_EQ(c.text, m.HotKeyText(c.code)) << std::hex << c.code;
}

// A buffer is a run of 32-bit words: command, number of keys, the keys, then the next record, with
// a 0 in place of a command as the end mark. A record replaces the whole built-in set of its
// command, so {180, 1, 0x7100, 0} leaves F2 on 180 and takes Ctrl+S away.
TEST_F(HotKeyTableTest, OverrideRecordsReplaceTheBuiltinKeysOfTheirCommand) {
    struct Case {
        const char* what;
        std::vector<uint8_t> buffer;
        uint32_t code;
        int32_t command;
    } cases[] = {
        {"F2 only: Ctrl+S is free", Words({180, 1, 0x7100, 0}), 0x5304, -1},
        {"F2 only: F2 saves", Words({180, 1, 0x7100, 0}), 0x7100, 180},
        {"no keys at all", Words({180, 0, 0}), 0x7100, -1},
        {"records first: Bold's key on Save", Words({180, 1, 0x4204, 0}), 0x4204, 180},
        {"an empty buffer", {}, 0x5304, 180},
        {"four zero bytes", Words({0}), 0x5304, 180},
        // a count that runs past the end stops the walk instead of reading beyond the buffer
        {"a count past the end", Words({180, 1000, 0x4E04, 0}), 0x4E04, 100},
        {"a record cut short", Words({180, 2, 0x7100}), 0x5304, 180},
    };
    for (const Case& c : cases) {
        // The buffer is assigned directly and does not pass through CheckedOverrideBuffer, so the
        // lookup itself has to cope with broken records. It then falls back to the built-in keys.
        m.Overrides = c.buffer;
        EXPECT_EQ(c.command, m.FindCommandOfKey(c.code)) << c.what;
    }
    m.Overrides = Words({180, 1, 0x7100, 0});
    EXPECT_EQ((std::vector<uint32_t>{0x7100}), m.GetCommandKeys(180));
    EXPECT_EQ("F2", m.CommandKeyText(180));
    EXPECT_EQ("Save document (F2)", CommandManager().GetCommandHint(180, true, false, false));
    // A record with count 0 differs from no record: the command has no keys, and its text is empty
    // instead of showing the built-in ones.
    m.Overrides = Words({180, 0, 0});
    EXPECT_EQ("", CommandManager().GetCommandHotKeyText(180));
}

// A change to a command without a record starts from its built-in keys, which is why adding
// Ctrl+F12 to 100 stores Ctrl+N as well. The changed record is written at the front, and the
// others keep their order behind it.
TEST_F(HotKeyTableTest, ChangesStoreOneRecordPerCommandAtTheFront) {
    m.AddCommandKey(100, 0x7B04);  // Ctrl+F12 beside Ctrl+N
    EXPECT_EQ(Words({100, 2, 0x4E04, 0x7B04, 0}), m.Overrides);
    m.RemoveCommandKey(180, 0x5304);
    EXPECT_EQ(Words({180, 1, 0x7100, 100, 2, 0x4E04, 0x7B04, 0}), m.Overrides);
    m.RemoveCommandKey(100, 0x7B04);  // equal to the built-in keys, still a record
    EXPECT_EQ(Words({100, 1, 0x4E04, 180, 1, 0x7100, 0}), m.Overrides);
    m.DeleteOverride(100);
    // No record exists for 4242, so this call must leave the buffer as it is.
    m.DeleteOverride(4242);
    EXPECT_EQ(Words({180, 1, 0x7100, 0}), m.Overrides);
    m.StoreOverride(180, {});
    EXPECT_EQ(Words({180, 0, 0}), m.Overrides);
    EXPECT_EQ(-1, m.FindCommandOfKey(0x5304));
    m.DeleteOverride(180);
    // With the last record gone the buffer still holds its end mark, four zero bytes, and the
    // built-in Ctrl+S works again.
    EXPECT_EQ(Words({0}), m.Overrides);
    EXPECT_EQ(180, m.FindCommandOfKey(0x5304));
}

// CheckedOverrideBuffer returns a well-formed buffer whatever was stored: one record per command
// with the first one winning, only codes from 1 to 0xFFFFFF with the count lowered to match, and
// an end mark last. Reading stops at the first record that does not fit. For the count 0xFFFFFFFF
// a record size worked out in 32 bits would wrap to 4 * 0xFFFFFFFF + 8 = 4 and seem to fit.
TEST_F(HotKeyTableTest, StoredOverridesAreCheckedOnReading) {
    struct Case {
        const char* what;
        std::vector<uint8_t> stored, checked;
    } cases[] = {
        {"nothing stored", {}, Words({0})},
        {"a short tail", {1, 2}, Words({0})},
        {"no end mark", Words({180, 1, 0x7100}), Words({0})},
        {"kept as it is", Words({180, 1, 0x7100, 100, 0, 0}), Words({180, 1, 0x7100, 100, 0, 0})},
        {"a command's second record", Words({180, 1, 0x7100, 180, 1, 0x4E04, 0}), Words({180, 1, 0x7100, 0})},
        {"codes 0 and above 24 bits", Words({180, 3, 0, 0x7100, 0x1000000, 0}), Words({180, 1, 0x7100, 0})},
        {"up to the first that does not fit", Words({180, 1, 0x7100, 100, 50, 0x4E04, 0}),
         Words({180, 1, 0x7100, 0})},
        {"a count near 2^32", Words({180, 0xFFFFFFFF, 0x7100, 0}), Words({0})},
        {"bytes after the end mark", Words({180, 1, 0x7100, 0, 77, 1}), Words({180, 1, 0x7100, 0})},
    };
    for (const Case& c : cases) EXPECT_EQ(c.checked, CheckedOverrideBuffer(c.stored)) << c.what;
    // Cut at any byte, the buffer keeps the records that fit with room for an end mark after them.
    const std::vector<uint8_t> whole = Words({180, 2, 0x7100, 0x4E04, 100, 0, 0});
    for (size_t n = 0; n < whole.size(); ++n) {
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        // The first record takes 4 words, 16 bytes, and needs 4 more for an end mark, hence 20.
        // The second would need 24 + 4 = 28 bytes, the full length, which no cut reaches.
        const std::vector<uint8_t> kept = n >= 20 ? Words({180, 2, 0x7100, 0x4E04, 0}) : Words({0});
        EXPECT_EQ(kept, CheckedOverrideBuffer(cut)) << n;
    }
}

// Modifiers must match exactly: Ctrl+F4 with Shift added is not reserved. A chord is not judged by
// its second key alone either, since F4 is reserved after Ctrl+K but not after Shift+Alt+K, and
// Home is free after Ctrl+K though Ctrl+Home is reserved.
TEST_F(HotKeyTableTest, ReservedKeys) {
    struct Case {
        const char* text;
        uint32_t code;
        bool reserved;
    } cases[] = {
        {"Ctrl+Home", 0x2404, true},        {"Shift+Left", 0x2501, true},   {"Esc", 0x1B00, true},
        {"Ctrl+Shift+PgDn", 0x2205, true},  {"Alt+Left", 0x2502, false},    {"Ctrl+K, F4", 0x734B04, true},
        {"Shift+F10", 0x7901, true},        {"Alt+Space", 0x2002, true},    {"Alt+F4", 0x7302, true},
        {"Ctrl+F6", 0x7504, true},          {"F4", 0x7300, false},          {"Ctrl+K, Home", 0x244B04, false},
        {"Shift+Alt+K, F4", 0x734B03, false}, {"Ctrl+F4 with Shift", 0x7305, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.reserved, IsReservedHotKey(c.code)) << c.text;
}

TEST_F(HotKeyTableTest, FreeKeysInTheirOrderAndWhatTakesThem) {
    std::vector<uint32_t> free;
    m.FindFreeKeys(free, false);
    ASSERT_GE(free.size(), 4u);
    // F4, F10, F11 and Ctrl+3. The table binds the other function keys up to F12, and Ctrl+0,
    // Ctrl+1 and Ctrl+2, so a new built-in key on one of these four changes this list.
    EXPECT_EQ((std::vector<uint32_t>{0x7300, 0x7900, 0x7A00, 0x3304}), std::vector<uint32_t>(free.begin(), free.begin() + 4));
    for (uint32_t code : free) {
        EXPECT_FALSE(IsReservedHotKey(code)) << code;
        EXPECT_EQ(-1, m.FindCommandOfKey(code)) << code;
        // With false as the second argument the list holds single strokes only; the call with true
        // further down adds the chords.
        EXPECT_EQ(0u, code >> 16) << code;
    }
    // no letters without Ctrl, with Shift alone, or with Ctrl+Alt; digits only with Ctrl
    for (uint32_t code : free) {
        const uint32_t shift = code & 0xFF, key = (code >> 8) & 0xFF;
        if (key >= 'A' && key <= 'Z') {
            EXPECT_TRUE(shift != 0 && shift != 1 && shift != 6) << code;
        }
        if (key >= '0' && key <= '9') {
            EXPECT_EQ(4u, shift) << code;
        }
    }
    // a value key, a symbol key or a user's key takes a free one
    m.ComplexKeys[ckFontSize].Add("24\t" + std::to_string(0x7300));
    // Lines keep the key code in decimal, so 0x7900 is written as 30976. F4, F10 and F11 are now
    // taken by three different kinds of owner, which moves Ctrl+3 to the front.
    m.SymbolKeys.Add("Symbol\t169\t" + std::to_string(0x7900));
    m.AddCommandKey(100, 0x7A00);
    std::vector<uint32_t> after;
    m.FindFreeKeys(after, true);
    EXPECT_EQ(0x3304u, after.front());
    bool chords = false;
    for (uint32_t code : after) chords |= (code >> 16) != 0 && (code & 0xFFFF) == 0x4B04;
    EXPECT_TRUE(chords);
    // 0x594B04 is Ctrl+K, Y, built in for 3280: a chord that is in use must be missing even when
    // chords are listed.
    for (uint32_t taken : {0x594B04u, 0x7300u, 0x7900u, 0x7A00u})
        EXPECT_EQ(after.end(), std::find(after.begin(), after.end(), taken)) << taken;
}

// A value line is the value, a tab and the key in decimal. FindComplexCommandKey goes from key to
// line and value, GetComplexCommandKey from value to key. Bad lines stay in the list and still
// count, so the returned indexes are places in the unfiltered list.
TEST_F(HotKeyTableTest, ValueKeysAreFoundFromTheLastLineAndBadLinesSkipped) {
    m.ComplexKeys[ckFont].Add("Arial\t100");
    m.ComplexKeys[ckFont].Add("Courier New\t100");
    m.ComplexKeys[ckFontSize].Add("abc\t200");     // the value does not parse
    m.ComplexKeys[ckFontSize].Add("24\tkey");      // the key does not parse
    m.ComplexKeys[ckFontSize].Add("no tab");
    m.ComplexKeys[ckFontSize].Add("24\t200");
    m.ComplexKeys[ckFontColor].Add("-16777216\t300");
    int kind = -1;
    TVarCommandParam param;
    // Both font lines carry key 100, and the later one wins.
    EXPECT_EQ(1, m.FindComplexCommandKey(100, kind, param));
    EXPECT_EQ(ckFont, kind);
    EXPECT_EQ("Courier New", param.text);
    EXPECT_EQ(3, m.FindComplexCommandKey(200, kind, param));
    EXPECT_EQ(ckFontSize, kind);
    EXPECT_EQ(24, param.value);
    EXPECT_EQ(0, m.FindComplexCommandKey(300, kind, param));
    EXPECT_EQ(static_cast<int32_t>(0xFF000000), param.value);
    EXPECT_EQ(-1, m.FindComplexCommandKey(static_cast<uint32_t>(0x80000000), kind, param));
    // The start value -2 is neither a line nor the -1 of a miss, so the checks below prove that
    // the call sets the index.
    int index = -2;
    TVarCommandParam font{"Arial", 0};
    EXPECT_EQ(100u, m.GetComplexCommandKey(ckFont, font, index));
    EXPECT_EQ(0, index);
    font.text = "arial";  // names compare exactly
    EXPECT_EQ(0u, m.GetComplexCommandKey(ckFont, font, index));
    EXPECT_EQ(-1, index);
    TVarCommandParam size{"", 24};
    EXPECT_EQ(200u, m.GetComplexCommandKey(ckFontSize, size, index));
    EXPECT_EQ(3, index);
    // 7 is outside the four kinds and gives 0, the same answer as a value without a key.
    EXPECT_EQ(0u, m.GetComplexCommandKey(7, size, index));
    // The value is written as a signed number, so 0xFF000000 becomes -16777216, and the key 0x4804
    // becomes 18436.
    m.AddComplexCommandKey(ckHighlight, TVarCommandParam{"", static_cast<int32_t>(0xFF000000)}, 0x4804);
    EXPECT_EQ("-16777216\t18436", m.ComplexKeys[ckHighlight][0]);
}

// A symbol line is font, character and key, parted by tabs. It is good with exactly three fields,
// a font name, a character from 32 to 65535 and a key that parses.
TEST_F(HotKeyTableTest, BadSymbolLinesAreDeletedAtTheFirstLookup) {
    const char* lines[] = {
        "Symbol\t169\t1000",      // good
        "Symbol\t169",            // two fields
        "\t169\t1001",            // empty font
        "Wingdings\t31\t1002",    // below 32
        "Wingdings\t65536\t1003", // above 65535
        "Wingdings\t70\tabc",     // key does not parse
        "Wingdings\t70\t1\t2",    // four fields
        "Wingdings\t70\t1004",    // good
    };
    for (const char* line : lines) m.SymbolKeys.Add(line);
    uint32_t character = 0;
    std::wstring font;
    EXPECT_EQ(7, m.FindSymbolOfKey(1004, character, font));  // the plain lookup changes nothing
    EXPECT_EQ(8, m.SymbolKeys.Count());
    EXPECT_EQ(0, m.FindSymbolDeletingBad(1000, character, font));
    EXPECT_EQ(169u, character);
    EXPECT_EQ(L"Symbol", font);
    ASSERT_EQ(2, m.SymbolKeys.Count());
    EXPECT_EQ("Wingdings\t70\t1004", m.SymbolKeys[1]);
    int index = -2;
    EXPECT_EQ(1004u, m.GetSymbolHotKey(70, L"Wingdings", index));
    EXPECT_EQ(1, index);
    EXPECT_EQ(0u, m.GetSymbolHotKey(70, L"wingdings", index));
    EXPECT_EQ(-1, index);
    // The line with key 1002 was deleted for its character 31, so its key finds nothing.
    EXPECT_EQ(-1, m.FindSymbolDeletingBad(1002, character, font));
}

// A line names its font as UTF-8, or in the ANSI code page as an earlier version kept it: both find their symbol by the
// font's exact name and give that name back, and the key's owner is named in the ANSI code page the boxes show.
TEST_F(HotKeyTableTest, SymbolLinesNameTheirFontsExactlyInEitherSpelling) {
    const std::wstring cafe = L"Caf\u00e9 Sans", mono = L"\x041C\x043E\x043D\x043E";
    std::string cafeAnsi;
    // The second case needs the accented name in ANSI bytes without loss. On code page 1252 the
    // letter is the single byte E9, which is not valid UTF-8 before a space, so the two spellings
    // can be told apart.
    if (!WideToCodePageExact(cafe, kNoCodePage, cafeAnsi))
        GTEST_SKIP() << "the ANSI code page lacks the accented letter";
    struct TCase {
        const char* what;
        std::string line;  // font and character; the key is added
        std::wstring font;
    };
    const TCase cases[] = {
        {"UTF-8, a name the ANSI code page holds", WideToUtf8(cafe) + "\t70", cafe},
        {"in the ANSI code page, kept earlier", cafeAnsi + "\t71", cafe},
        {"UTF-8, a name the ANSI code page cannot hold", WideToUtf8(mono) + "\t72", mono},
    };
    // Count() is read before the line is added, so the keys are 1000, 1001 and 1002, matching the
    // line indexes used below.
    for (const TCase& c : cases) m.SymbolKeys.Add(c.line + "\t" + std::to_string(1000 + m.SymbolKeys.Count()));
    for (int i = 0; i < 3; ++i) {
        const TCase& c = cases[i];
        SCOPED_TRACE(c.what);
        const uint32_t key = 1000 + static_cast<uint32_t>(i);
        int index = -2;
        EXPECT_EQ(key, m.GetSymbolHotKey(70 + static_cast<uint32_t>(i), c.font, index));
        EXPECT_EQ(i, index);
        uint32_t character = 0;
        std::wstring font;
        EXPECT_EQ(i, m.FindSymbolDeletingBad(key, character, font));
        EXPECT_EQ(c.font, font);
        // The expected name goes through WideToCodePage as well, so the check does not depend on
        // what the code page puts in place of letters it lacks.
        EXPECT_EQ("'" + WideToCodePage(c.font, kNoCodePage) + "' symbol #" + std::to_string(70 + i),
                  HotKeyOwnerName(key));
    }
    EXPECT_EQ(3, m.SymbolKeys.Count()) << "no line was taken for a bad one";
}
