// The hot-key manager's user data in the settings: one table entry each, written and read back through the
// registry and an ini file, and damaged stored data checked on reading.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/SettingsTable.h"
#include "commands/hotkeys/HotKeyManager.h"
#include "foundation/settings/IniFile.h"
#include "foundation/settings/Options.h"
#include "foundation/settings/RegistryStore.h"
#include "foundation/settings/Settings.h"
#include "framework/FrameworkSettings.h"

namespace {

// Writes the hot key manager's lists to a settings store and reads them back, once through the
// registry and once through an ini file, chosen by the test parameter. Write and Read each open a
// store of their own and pass the whole settings table through it, so data travels from the
// manager to storage and back into the same manager. As that manager is shared by the whole
// program, the fixture empties it after each test and deletes the stored data before and after.
const char kRoot[] = "\\Software\\Velmoran Word Processor Hot Key Test\\";
// The same key without the outer backslashes, as RegDeleteTreeA takes a path relative to
// HKEY_CURRENT_USER.
const char kRootPath[] = "Software\\Velmoran Word Processor Hot Key Test";

std::string IniPath() {
    char buf[MAX_PATH];
    GetTempPathA(MAX_PATH, buf);
    return std::string(buf) + "VelHotKeySettingsTest.ini";
}

// Packs 32-bit words in the machine's byte order, the form in which the manager keeps its override
// table.
std::vector<uint8_t> Words(std::initializer_list<uint32_t> words) {
    std::vector<uint8_t> bytes(4 * words.size());
    size_t at = 0;
    for (uint32_t w : words) {
        std::memcpy(bytes.data() + at, &w, 4);
        at += 4;
    }
    return bytes;
}

std::vector<std::string> Lines(const TStringList& list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
    return lines;
}

void Fill(TStringList& list, const std::vector<std::string>& lines) {
    list.Clear();
    for (const auto& line : lines) list.Add(line);
}

// Kind 0 is the registry, anything else the ini file. Only the ini file is told whether it will be
// written.
std::unique_ptr<TSettingsStorage> Store(int kind, bool write) {
    std::unique_ptr<TSettingsStorage> s;
    if (kind == 0)
        s = std::make_unique<TRegistryEx>();
    else
        s = std::make_unique<TIniFile>(IniPath(), write);
    s->SetRoot(kRoot);
    return s;
}

class HotKeySettings : public ::testing::TestWithParam<int> {
protected:
    // Clearing beforehand too keeps leftovers of an interrupted run from being read as stored
    // settings.
    void SetUp() override {
        RegDeleteTreeA(HKEY_CURRENT_USER, kRootPath);
        DeleteFileA(IniPath().c_str());
    }
    void TearDown() override {
        RegDeleteTreeA(HKEY_CURRENT_USER, kRootPath);
        DeleteFileA(IniPath().c_str());
        m.Overrides.assign(4, 0);
        for (auto& list : m.ComplexKeys) list.Clear();
        m.SymbolKeys.Clear();
        m.FavSymbols.Clear();
    }
    // The store is destroyed on return, so a following Read opens it anew and cannot see data held
    // only in the old object.
    void Write() {
        auto store = Store(GetParam(), true);
        WriteSettingsKey(*store, "", target);
    }
    void Read() {
        auto store = Store(GetParam(), false);
        ReadSettingsKey(*store, "", target);
    }

    THotKeyManager& m = HotKeyManager();
    TOptions options;
    TFrameworkSettings framework;
    TSettingsTarget target{&options, &framework};
};

}  // namespace

TEST_P(HotKeySettings, AllFourKindsWrittenThenReadAreEqual) {
    // Each record is a command, a key count and that many keys: 180 has one key, 100 has two, 845
    // has none. The last zero ends the table.
    const std::vector<uint8_t> overrides = Words({180, 1, 0x7100, 100, 2, 0x4E04, 0x594B04, 845, 0, 0});
    const std::vector<std::string> complex[4] = {{"Arial\t1234", "Courier New\t-5"}, {"24\t2000"}, {},
                                                 {"-16777216\t77"}};
    std::vector<std::string> symbols = {"Symbol\t169\t1000", "Wingdings\t70\t1004"};
    // Three hundred more lines make the value long, so that storing it in one piece is tested as
    // well.
    for (int i = 0; i < 300; ++i) symbols.push_back("Font " + std::to_string(i) + "\t" + std::to_string(32 + i) + "\t9");
    const std::vector<std::string> favourites = {"Arial\t8364", "Symbol\t97"};
    m.Overrides = overrides;
    for (int i = 0; i < 4; ++i) Fill(m.ComplexKeys[i], complex[i]);
    Fill(m.SymbolKeys, symbols);
    Fill(m.FavSymbols, favourites);
    Write();
    // Stale contents show that reading replaces each list and does not add to it.
    m.Overrides = Words({0});
    for (auto& list : m.ComplexKeys) list.Add("stale\t1");
    m.SymbolKeys.Clear();
    m.FavSymbols.Add("stale");
    Read();
    EXPECT_EQ(overrides, m.Overrides);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(complex[i], Lines(m.ComplexKeys[i])) << i;
    EXPECT_EQ(symbols, Lines(m.SymbolKeys));
    EXPECT_EQ(favourites, Lines(m.FavSymbols));
    // each entry is a long value of its own: the table lists it once
    for (const char* name : {"HotKeyOverridesEx", "ComplexCmdHotKeys0", "ComplexCmdHotKeys3", "SymbolHotKeys",
                             "FavSymbols"})
        EXPECT_NE(nullptr, FindSetting("", name)) << name;
}

TEST_P(HotKeySettings, AbsentAndDamagedOverridesReadAsCheckedBuffers) {
    Read();
    // With nothing stored the table is still one zero word, not an empty buffer.
    EXPECT_EQ(Words({0}), m.Overrides);
    EXPECT_EQ(0, m.SymbolKeys.Count());
    {
        // a count that runs past the end, then a record the walk must not reach
        auto store = Store(GetParam(), true);
        const std::vector<uint8_t> damaged = Words({180, 1, 0x7100, 100, 99, 0x4E04, 0});
        store->OpenKey("");
        store->WriteBinary("HotKeyOverridesEx", damaged.data(), static_cast<int32_t>(damaged.size()));
    }
    Read();
    // Command 100 claims 99 keys with only two words left, so the table is cut before it and
    // closed with a zero. The sound record for 180 is kept.
    EXPECT_EQ(Words({180, 1, 0x7100, 0}), m.Overrides);
}

// The values are the kinds that Store understands.
INSTANTIATE_TEST_SUITE_P(Stores, HotKeySettings, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "registry" : "ini"; });
