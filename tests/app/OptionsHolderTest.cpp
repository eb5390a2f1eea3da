// The options holder and its settings table: defaults of a first run, damaged and out-of-range values,
// the round trip through the registry and an ini file, Control Board tab ids and the writing data.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "app/OptionsHolder.h"
#include "app/SettingsTable.h"
#include "commands/hotkeys/HotKeyManager.h"
#include "commands/toolbars/ToolbarManager.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/zip/Compression.h"
#include "foundation/numbers/DateTimeFormatInfo.h"
#include "foundation/settings/IniFile.h"
#include "foundation/settings/Options.h"
#include "foundation/OptionsScope.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/settings/RegistryStore.h"
#include "foundation/settings/Settings.h"
#include "foundation/strings/TextCodecs.h"
#include "framework/FrameworkSettings.h"

namespace {

// The stores take the root with a backslash at both ends; kRootPath is the same key without them,
// the form RegDeleteTreeA needs for a subkey of HKEY_CURRENT_USER. Change the two together, or
// ClearRegistry would clear a different key from the one the tests write.
const char kRoot[] = "\\Software\\Velmoran Word Processor\\";
const char kRootPath[] = "Software\\Velmoran Word Processor";

// GetTempPathA returns a folder that already ends in a backslash, so the prefix and the name are
// simply appended. A name with a folder in it works too, but nothing creates that folder: the
// failed-write test below relies on this.
std::string TempPath(const std::string& name) {
    char buf[MAX_PATH];
    GetTempPathA(MAX_PATH, buf);
    return std::string(buf) + "VelOptsTest_" + name;
}

// Clears the program's settings key for the test and puts back nothing: tests run in a private prefix.
void ClearRegistry() {
    // The result is ignored on purpose: at the first test the key may not exist yet, and that is
    // as good as cleared.
    RegDeleteTreeA(HKEY_CURRENT_USER, kRootPath);
}

// Records every value written, by key and name, so two writes can be compared.
class TRecordingStore : public TSettingsStorage {
public:
    // The key is only remembered here; each later write joins it to its own name as "key|name",
    // for example "Internal|RunCount". Writing the same pair again replaces the earlier value.
    void OpenKey(const std::string& name) override { key_ = name; }
    // A true is recorded as "1", the same text as the integer 1, so a comparison of two recordings
    // tells values apart but not their types.
    void WriteBool(const std::string& name, bool v) override { values[key_ + "|" + name] = v ? "1" : "0"; }
    void WriteInteger(const std::string& name, int32_t v) override { values[key_ + "|" + name] = std::to_string(v); }
    void WriteString(const std::string& name, const std::string& v) override { values[key_ + "|" + name] = v; }
    std::map<std::string, std::string> values;

private:
    std::string key_;
};

// A store under test as a pair of factories. Writer and reader are separate because an ini file is
// opened in different modes for the two, while the registry uses one function for both.
struct TStoreCase {
    const char* name;
    std::unique_ptr<TSettingsStorage> (*writer)();
    std::unique_ptr<TSettingsStorage> (*reader)();
};

std::unique_ptr<TSettingsStorage> RegistryStore() {
    auto s = std::make_unique<TRegistryEx>();
    s->SetRoot(kRoot);
    return s;
}
// Shares its file name with IniReader. The tests end the writer's block before they make a reader,
// so the two are not open on the file at once.
std::unique_ptr<TSettingsStorage> IniWriter() {
    auto s = std::make_unique<TIniFile>(TempPath("opts.ini"), true);
    s->SetRoot(kRoot);
    return s;
}
std::unique_ptr<TSettingsStorage> IniReader() {
    auto s = std::make_unique<TIniFile>(TempPath("opts.ini"), false);
    s->SetRoot(kRoot);
    return s;
}

// The test parameter is an index into this table. A new row also needs its index added to the
// Values list of INSTANTIATE_TEST_SUITE_P, and a name made of letters, digits and underscores,
// because it becomes part of the test's name.
const TStoreCase kStores[] = {{"registry", RegistryStore, RegistryStore}, {"ini", IniWriter, IniReader}};

class OptionsStores : public ::testing::TestWithParam<int> {
protected:
    // Both stores are emptied whichever one is under test, so each test starts as a first run. The
    // screen size is fixed because some defaults and the main window's placement are worked out
    // from it.
    void SetUp() override {
        ClearRegistry();
        DeleteFileA(TempPath("opts.ini").c_str());
        SetSettingsScreenSize(1920, 1080);
    }
    // Runs even when an ASSERT leaves the test body early, so neither stored values nor the fixed
    // screen size reach the next test.
    void TearDown() override {
        ClearRegistry();
        DeleteFileA(TempPath("opts.ini").c_str());
        SetSettingsScreenSize(0, 0);
    }
    const TStoreCase& Store() const { return kStores[GetParam()]; }
};

}  // namespace

TEST(OptionsHolder, FirstRunGivesTheDefaults) {
    SetSettingsScreenSize(1920, 1080);
    TOptionsHolder holder;
    TOptions o;
    TFrameworkSettings fw;
    // The base class itself serves as a store that holds nothing: reads from it give back the
    // defaults.
    TSettingsStorage none;
    none.SetRoot(kRoot);
    holder.ReadOptions(o, fw, none);
    EXPECT_EQ(o.internal.runCount, 0);
    EXPECT_EQ(o.internal.lastRunVer, 0);
    EXPECT_EQ(o.internal.flags, 80368u);
    EXPECT_EQ(o.internal.ftnCustMarkSymb, 61569);
    EXPECT_EQ(o.internal.openDocDlgFilter, 8);
    // INT32_MAX is a value of its own here, not a size: the range test below shows that it passes
    // the limits unchanged while 66 is cut to 64.
    EXPECT_EQ(o.print.bookletSize, INT32_MAX);
    EXPECT_EQ(o.optionFlags, 2135487u);
    EXPECT_TRUE(o.groupUndo);
    EXPECT_TRUE(o.undoAfterSave);  // edit flag 0x04 is in the default word
    EXPECT_EQ(o.viewFlags, 13094u);
    EXPECT_EQ(o.spotlightFlags, 201u);
    EXPECT_EQ(o.view.fsGui, 128);
    EXPECT_EQ(o.fontSizes, DefaultFontSizes());
    // ASSERT rather than EXPECT, because the next lines index the vector and would read past the
    // end of a shorter one. Slot 0 holds 0xFF000000 even in a palette without colours, so 73
    // entries are 72 colours.
    ASSERT_EQ(o.colors.palette.size(), 73u);
    EXPECT_EQ(o.colors.palette[0], 0xFF000000u);
    EXPECT_EQ(o.colors.palette[19], 0xEE687Bu);
    EXPECT_EQ(o.knownFileExtensions.size(), 42u);
    EXPECT_EQ(o.misc.spellFlags, 496);
    EXPECT_EQ(o.recentFilesCount, 10);
    EXPECT_EQ(o.internal.toc.titleW, L"Table Of Contents");
    EXPECT_EQ(fw.openDlgSize, kDefaultOpenDlgSize);
    EXPECT_EQ(fw.optMsgs[53], 0);
    EXPECT_EQ(fw.colDlgCustCols[0], 0xFFFFFFFFu);
    SetSettingsScreenSize(0, 0);
}

// The two expected words differ in one bit, 13094 - 8998 = 4096 (0x1000). It is set for the ratios
// 1.78 and 1.5 and clear for 1.33 and 1.4, so the shape decides and not the size: 1500x1000 has
// it, 1400x1000 does not.
TEST(OptionsHolder, ViewFlagsDefaultFollowsTheScreenShape) {
    const struct {
        int w, h;
        uint32_t flags;
    } cases[] = {{1920, 1080, 13094}, {1024, 768, 8998}, {1400, 1000, 8998}, {1500, 1000, 13094}};
    for (const auto& c : cases) {
        // Set before the holder is made and read, since the default is worked out from the size in
        // force at that time.
        SetSettingsScreenSize(c.w, c.h);
        TOptionsHolder holder;
        TOptions o;
        TFrameworkSettings fw;
        TSettingsStorage none;
        holder.ReadOptions(o, fw, none);
        EXPECT_EQ(o.viewFlags, c.flags) << c.w << "x" << c.h;
    }
    SetSettingsScreenSize(0, 0);
}

// Stored values outside their range, or wider than their field, take the table's limits; byte and word
// fields with a 32-bit maximum stop at what they hold instead of keeping the low bits.
TEST_P(OptionsStores, OutOfRangeValuesTakeTheTablesLimits) {
    // Limits are not all plain clamps. BookletSize 10 falls to 8 and 2 rises to 4; SpotlightH 10
    // becomes 0 instead of rising to a smallest size; for x and y, INT32_MIN passes through while
    // other negative values become 0. CaretFlags 300 must give 255: keeping its low byte would
    // give 300 - 256 = 44.
    const struct {
        const char* key;
        const char* name;
        int32_t stored;
        int32_t expected;
    } cases[] = {
        {"Internal", "OpenDocDlgFilter", 12, 9},
        {"Internal", "OpenDocDlgFilter", 0, 1},
        {"Print", "BookletSize", 66, 64},
        {"Print", "BookletSize", 10, 8},
        {"Print", "BookletSize", 2, 4},
        {"Print", "BookletSize", INT32_MAX, INT32_MAX},
        {"Internal", "Ftn_CustMarkSymb", 20, 32},
        {"View", "DefZoom", 5, 0},
        {"View", "DefZoom", 10, 10},
        {"View", "DefZoom", -7, -4},
        {"View", "SpotlightH", 10, 0},
        {"View", "SpotlightH", 16, 16},
        {"Edit", "CaretFlags", 300, 255},
        {"View", "FS_GUI", 1000, 255},
        {"View", "Spotlight", 70000, 65535},
        {"Internal\\TOC", "TabLeader", -5, -1},
        {"General", "DocsToKeep", 99, 30},
        {"OverusedWords", "x", -5, 0},
        {"OverusedWords", "y", -1, 0},
        {"OverusedWords", "x", INT32_MIN, INT32_MIN},  // not placed
        {"OverusedWords", "y", 40, 40},
        {"Internal\\FindReplace", "x", -5, 0},
        {"Internal\\FindReplace", "y", INT32_MIN, INT32_MIN},  // not placed
        {"Internal\\FindReplace", "Size", 2, 1},
        {"Internal\\FindReplace", "FindTextFlags", 300, 255},
        {"Internal\\FindReplace", "FindTextFlags", -3, 0},
        {"Internal\\FindReplace", "StringsToFindW", 40, 30},
        {"Internal\\FindReplace", "StringsToReplaceW", -1, 0},
    };
    for (const auto& c : cases) {
        // Removes the value of the case before, so that a result comes from this case's stored
        // number alone.
        ClearRegistry();
        {
            // The block ends the writer's life before the reader is made, so the reader finds
            // finished data.
            auto w = Store().writer();
            w->OpenKey(c.key);
            w->WriteInteger(c.name, c.stored);
        }
        auto r = Store().reader();
        TOptionsHolder holder;
        TOptions o;
        TFrameworkSettings fw;
        holder.ReadOptions(o, fw, *r);
        TRecordingStore rec;
        // Ties together the three records that the settings table reads into and writes from: the
        // options, the framework settings and the holder's find and replace data.
        TSettingsTarget t{&o, &fw, &holder.findReplace};
        // Writing the one key back into the recorder shows the limited value in its stored form,
        // so the loop can check any row of the table without knowing which field it fills.
        WriteSettingsKey(rec, c.key, t);
        // A name that the table does not write gives an empty string here, which fails the
        // comparison instead of passing unnoticed.
        EXPECT_EQ(rec.values[std::string(c.key) + "|" + c.name], std::to_string(c.expected))
            << Store().name << " " << c.name << " " << c.stored;
    }
}

// Stored Control Board words name tabs by their stored ids; bits beyond the table's ids name no tab and change
// nothing, a word with every bit set reads without fault.
TEST_P(OptionsStores, ControlBoardWordsIgnoreIdsOutsideTheTable) {
    // CBTab packs the first board's tab id in the low word and the second board's in the high
    // word; the other words hold one bit per id. In the last case id 7 becomes index 2 and id 6
    // index 10, disabled id 9 becomes bit 6, and ids 6 and 5 become bits 10 and 9. With every bit
    // set, tab 0 stays enabled (0x7FE) and the second board is left without tabs, so its alignment
    // falls back to 0.
    const struct {
        const char* name;
        int32_t cbTab, disabled, second, align;
        uint8_t tab0, tab1;
        uint16_t disabledTabs, secondTabs;
        uint8_t alignBack;
    } cases[] = {
        {"ids beyond the table alone", 12 + (13 << 16), 1 << 12, (1 << 11) | (1 << 15), 2, 0, 0, 0, 0, 0},
        {"find pane on the first board", 10, 0, 0, 0, 8, 0, 0, 0, 0},
        {"every bit set", -1, 0xFFFF, 0xFFFF, 2, 0, 0, 0x7FE, 0, 0},
        {"second board by stored ids", 7 + (6 << 16), 1 << 9, (1 << 6) | (1 << 5), 2, 2, 10, 1 << 6,
         (1 << 10) | (1 << 9), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearRegistry();
        {
            auto w = Store().writer();
            w->OpenKey("View");
            w->WriteInteger("CBTab", c.cbTab);
            w->WriteInteger("DisCBTabs", c.disabled);
            w->WriteInteger("CBTabs2", c.second);
            w->WriteInteger("CBAlign", c.align);
        }
        TOptionsHolder holder;
        TOptions o;
        TFrameworkSettings fw;
        // The temporary reader lives until the end of the full expression, so it outlasts the
        // whole ReadOptions call.
        holder.ReadOptions(o, fw, *Store().reader());
        EXPECT_EQ(o.view.cbTab[0], c.tab0);
        EXPECT_EQ(o.view.cbTab[1], c.tab1);
        EXPECT_EQ(o.view.disCBTabs, c.disabledTabs);
        EXPECT_EQ(o.view.cbTabs2, c.secondTabs);
        EXPECT_EQ(o.view.cbAlign, c.alignBack);
    }
}

TEST_P(OptionsStores, DamagedTextValuesTakeTheirDefaults) {
    {
        auto w = Store().writer();
        w->OpenKey("Internal");
        // Five bytes for a longer table: the first five entries are taken and the rest are 0. A
        // short value is accepted here, unlike DropCapProps below.
        w->WriteString("OptMsgs", "0102030405");
        // Too short for its field, so the default is used whole. The 3 expected in dropCapProps[1]
        // shows it, as the stored bytes 01 02 contain no 3.
        w->WriteString("DropCapProps", "0102");
        w->OpenKey("General");
        // Four 32-bit sizes are 16 bytes, hence 32 hex digits, which BytesToHex writes over the
        // zeros in place.
        std::string sizes(32, '0');
        // Only one 12 is expected back: 1 and 3000 are out of range and the second 12 is a
        // duplicate.
        const uint32_t raw[4] = {12, 1, 12, 3000};
        BytesToHex(reinterpret_cast<const uint8_t*>(raw), sizes.data(), 16);
        w->WriteString("FontSizes", sizes);
        w->OpenKey("ColorScheme");
        // Seven hex digits make no whole number of bytes, so the text is refused and the 73
        // default entries stand.
        w->WriteString("ColPal", "1234567");
        w->OpenKey("Autocorrect");
        // A good value among the damaged ones: it must come back as 5, so a damaged neighbour does
        // not make the reader give up on the rest.
        w->WriteInteger("Flags", 5);
        w->OpenKey("Internal");
        w->WriteString("SaveSelAs_DefDocFmt", "ODT");
        w->OpenKey("DefDocTemplates");
        // The format is stored by name and held as a number: "TXT" reads as 6.
        w->WriteString("DefDocFmt", "TXT");
    }
    auto r = Store().reader();
    TOptionsHolder holder;
    TOptions o;
    TFrameworkSettings fw;
    holder.ReadOptions(o, fw, *r);
    EXPECT_EQ(fw.optMsgs[0], 1);
    EXPECT_EQ(fw.optMsgs[4], 5);
    for (int i = 5; i < kOptionalMessageCount; ++i) EXPECT_EQ(fw.optMsgs[i], 0) << i;
    EXPECT_EQ(o.fontSizes, std::vector<int32_t>{12});
    EXPECT_EQ(o.colors.palette.size(), 73u);
    EXPECT_EQ(o.internal.dropCapProps[0], 1);
    EXPECT_EQ(o.internal.dropCapProps[1], 3);
    EXPECT_EQ(o.misc.autocorrectFlags, 5u);
    EXPECT_EQ(o.internal.saveSelAsDefDocFmt, 0);  // read, never written: RTF
    EXPECT_EQ(o.general.templates.defDocFmt, 6);
}

// A history item whose text is no whole number of UTF-16 units in hex, or holds a character that is no hex digit,
// reads as empty (the history passes it over); the good ones keep their places.
TEST_P(OptionsStores, DamagedFindHistoryItemsReadAsEmpty) {
    ClearRegistry();
    {
        auto w = Store().writer();
        w->OpenKey("Internal\\FindReplace");
        // This count says how many items are read; the items themselves are named by letter,
        // Find_A for the first.
        w->WriteInteger("StringsToFindW", 4);
        // Each UTF-16 unit is stored low byte first: 41 00 is 0x0041, "A", and 42 00 is "B". In
        // the same way 16 04 30 00 in Find_D is U+0416 followed by "0".
        w->WriteString("Find_A", "41004200");
        w->WriteString("Find_B", "410");
        w->WriteString("Find_C", "4x00");
        w->WriteString("Find_D", "16043000");
        w->WriteInteger("StringsToReplaceW", 1);
        w->WriteString("Replace_A", "7A00");
    }
    TOptionsHolder holder;
    TOptions o;
    TFrameworkSettings fw;
    holder.ReadOptions(o, fw, *Store().reader());
    EXPECT_EQ(holder.findReplace.finds, (std::vector<std::wstring>{L"AB", L"", L"", L"\u04160"}));
    EXPECT_EQ(holder.findReplace.replaces, std::vector<std::wstring>{L"z"});
}

// The palette as written and read back: an empty one stays empty ("?"), the defaults are written as nothing, and a
// stored value longer than any palette the editor makes is cut to the most colours a palette holds.
TEST_P(OptionsStores, ThePaletteRoundTripsAndAnOverlongValueIsCut) {
    std::vector<uint32_t> many(1, 0xFF000000u);
    // The product outgrows 24 bits from i = 255 on (255 * 0x010203 = 0x1000000 + 0x00FFFD), so the
    // mask is what keeps the top byte of every colour zero. Multiplication binds tighter than &.
    for (uint32_t i = 0; i < 1000; ++i) many.push_back(i * 0x010203u & 0xFFFFFFu);
    // Slot 0 does not count as a colour, so the most that comes back is 1 + 256 = 257 entries.
    std::vector<uint32_t> cut(many.begin(), many.begin() + 1 + 256);
    // The defaults are taken from a first-run read instead of a copied list, so the test keeps
    // pace with the table.
    const std::vector<uint32_t> defaults = [] {
        TOptions o;
        TFrameworkSettings fw;
        TSettingsStorage none;
        TOptionsHolder().ReadOptions(o, fw, none);
        return o.colors.palette;
    }();
    struct Case {
        const char* name;
        std::vector<uint32_t> written;
        const char* stored;  // nil: not checked
        std::vector<uint32_t> read;
    };
    // An empty text stands for the defaults, so a palette without colours needs the mark "?" to be
    // told apart from them.
    const Case cases[] = {
        {"no colours", {0xFF000000u}, "?", {0xFF000000u}},
        {"the defaults", defaults, "", defaults},
        {"two colours", {0xFF000000u, 0x0000FFu, 0x00FF00u}, nullptr, {0xFF000000u, 0x0000FFu, 0x00FF00u}},
        {"a thousand colours", many, nullptr, cut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TOptions o;
        TFrameworkSettings fw;
        o.colors.palette = c.written;
        TOptionsHolder holder;
        {
            auto w = Store().writer();
            holder.WriteOptions(o, fw, *w);
        }
        auto r = Store().reader();
        // The null check must come first, since a null pointer cannot be compared with a string.
        // The fallback "-" tells a missing value from one stored empty, which is what the defaults
        // case expects.
        if (c.stored) {
            r->OpenKey("ColorScheme");
            EXPECT_EQ(r->ReadString("ColPal", "-"), c.stored);
        }
        TOptions back;
        TFrameworkSettings fwBack;
        holder.ReadOptions(back, fwBack, *r);
        EXPECT_EQ(back.colors.palette, c.read);
    }
}

// What is written reads back the same, but for the run count (one more) and the version that wrote it.
TEST_P(OptionsStores, WriteThenReadGivesTheSameRecord) {
    TOptions o;
    TFrameworkSettings fw;
    // This 6 is not what gets stored. The count written is the one the holder itself loaded plus
    // one: the first holder loaded nothing and stores 1, the reader loads that 1 and stores 2.
    o.internal.runCount = 6;
    o.internal.flags = 0x139F4;
    o.internal.insSymbolFont = "Arial";
    o.internal.toc.titleW = L"Inhalt \u00e9\u20ac";
    o.internal.envelopes.addrFont = std::string(1500, 'x');
    // An ini file keeps one value to a line, so a line break inside a text has to survive in some
    // coded form.
    o.internal.envelopes.csvNames = "a\r\nb";
    o.internal.envelopes.width = 13680;  // a size chosen in the envelope dialog
    o.internal.envelopes.height = 5940;
    o.internal.dropCapProps[7] = 9;
    o.internal.noteKind = 2;
    o.internal.saveSelAsDefDocFmt = 4;
    // The tab choices agree with each other: tab 9 is on the second board, tab 3 is not, and the
    // disabled tab 4 is chosen on neither. Otherwise reading would repair them and the record
    // would not come back the same.
    o.view.cbAlign = 2;
    o.view.cbTab[0] = 3;
    o.view.cbTab[1] = 9;
    o.view.cbTabs2 = (1 << 9) | (1 << 6);
    o.view.disCBTabs = 1 << 4;
    o.view.defZoom = -3;
    o.print.bookletSize = 16;
    o.fontSizes = {10, 20, 30};
    o.colors.palette = {0xFF000000, 0x123456};
    o.knownFileExtensions = {"abc", "rtf"};
    o.misc.langCustomData = {1, 2, 3};
    o.groupUndo = false;
    o.spellViewFlags = svCheckWhileTyping | svShowMarks;
    o.spotlightFlags = 0x0C9;
    o.spotlightCurrentLine = true;
    o.general.flags = 37;
    fw.optMsgs[3] = 0x81;
    fw.colDlgCustCols[2] = 0x00ABCDEF;
    // Two numbers in one integer: 80 in the high word and 60 in the low word.
    fw.openDlgSize = 80 * 65536 + 60;
    // The date formats are shared by the whole process, so leftovers of another test are removed
    // before the test and its own at the end.
    DateTimeFormats().Clear();
    auto& lang = DateTimeFormats().GetLangInfo(0x40C);
    lang.overrides[5] = "yyyy";
    lang.kept = true;

    TOptionsHolder holder;
    // Both holders get the same day, so anything that depends on it is equal in the two
    // recordings.
    holder.today = 1000;
    // The order is state, x, y, width, height. The negative x must survive, and it can because the
    // screen size stays the same between writing and reading.
    holder.mainWindow = {0, -20, 30, 900, 700};
    holder.findReplace.x = 15;
    holder.findReplace.finds = {L"recent \u0416", L"older"};
    holder.findReplace.replaces = {L"x"};
    holder.fontHistory = {"Arial", "Courier New"};
    holder.favSymbols = {"Symbol\t183"};
    holder.userSchemes = {{"Mine", "00112233"}, {"Yours", "44556677"}};
    holder.normalParts.scrollBars = 1;
    holder.previewParts.mouseMode = 3;
    TRecordingStore first;
    holder.WriteOptions(o, fw, first);
    {
        auto w = Store().writer();
        // The second write by the same holder does not raise the run count again, because the
        // count is based on what was loaded and not on what was last written.
        holder.WriteOptions(o, fw, *w);
    }
    auto r = Store().reader();
    TOptions back;
    TFrameworkSettings fwBack;
    // Emptied so that the French entry found at the end can only come from the store.
    DateTimeFormats().Clear();
    holder.ReadOptions(back, fwBack, *r);
    holder.mainWindow = {};
    holder.findReplace = {};
    holder.userSchemes.clear();
    TRecordingStore second;
    TOptionsHolder reader;
    reader.today = 1000;
    // A fresh holder reads into a record that an earlier read already filled, so lists must be
    // replaced and not added to.
    reader.ReadOptions(back, fwBack, *Store().reader());
    reader.WriteOptions(back, fwBack, second);
    EXPECT_EQ(reader.findReplace.finds.front(), L"recent \u0416");
    EXPECT_EQ(reader.userSchemes.size(), 2u);
    EXPECT_EQ(reader.userSchemes[0].name, "Mine");
    EXPECT_EQ(reader.mainWindow.y, 30);
    EXPECT_EQ(reader.previewParts.mouseMode, 3);

    EXPECT_EQ(back.internal.runCount, 1);  // this holder loaded nothing before: 0 + 1
    EXPECT_EQ(back.internal.lastRunVer, 40102000);
    const std::string runCount = "Internal|RunCount";
    EXPECT_EQ(second.values[runCount], "2");
    // The run counts rightly differ, 1 against 2, and were checked above; with them removed the
    // two maps must match in full.
    first.values.erase(runCount);
    second.values.erase(runCount);
    EXPECT_EQ(first.values, second.values) << Store().name;
    EXPECT_EQ(back.internal.toc.titleW, L"Inhalt \u00e9\u20ac");
    EXPECT_EQ(back.internal.envelopes.width, 13680);
    EXPECT_EQ(back.internal.envelopes.height, 5940);
    EXPECT_EQ(back.colors.palette, (std::vector<uint32_t>{0xFF000000, 0x123456}));
    EXPECT_EQ(back.view.cbTab[1], 9);
    EXPECT_FALSE(back.groupUndo);
    EXPECT_TRUE(back.spotlightCurrentLine);
    // The store was read twice without emptying the formats in between, and still there is one
    // language: reading does not add it a second time.
    ASSERT_EQ(DateTimeFormats().langs.size(), 1u);
    EXPECT_EQ(DateTimeFormats().langs[0]->Pattern(5), "yyyy");
    DateTimeFormats().Clear();
}

// The "View" byte that shows or hides the toolbars and the binary layouts are two values: each reads back alone.
TEST_P(OptionsStores, ToolbarLayoutsRoundTripBesideTheViewByte) {
    TOptions o;
    TFrameworkSettings fw;
    o.view.toolbars = 2;
    // A reference into the shared manager, so the checks after reading see what ReadOptions put
    // there.
    TToolbarSettings& bands = ToolbarManager().Settings(tsToolBands);
    bands.Customized = true;
    bands.CommandRows = 5;
    const std::vector<int32_t> list(300, 12120);  // long enough to need several parts
    bands.SetOwnCommands(tbFile, &list);
    ToolbarManager().Settings(tsClassic).ResetToDefaults();
    {
        TOptionsHolder holder;
        auto w = Store().writer();
        holder.WriteOptions(o, fw, *w);
    }
    // Both layouts are turned to the opposite of what was stored. Reading must then customise the
    // one and reset the other; a layout it left alone would fail the test.
    ToolbarManager().Settings(tsToolBands).ResetToDefaults();
    ToolbarManager().Settings(tsClassic).Customized = true;
    TOptions back;
    TFrameworkSettings fwBack;
    TOptionsHolder reader;
    reader.ReadOptions(back, fwBack, *Store().reader());
    EXPECT_EQ(back.view.toolbars, 2);
    EXPECT_TRUE(bands.Customized);
    EXPECT_EQ(bands.CommandRows, 5);
    ASSERT_NE(bands.OwnCommands(tbFile), nullptr);
    EXPECT_EQ(*bands.OwnCommands(tbFile), list);
    EXPECT_FALSE(ToolbarManager().Settings(tsClassic).Customized);
    // The manager outlives the test, so the custom layout is taken out again for the tests that
    // follow.
    bands.ResetToDefaults();
}

// The values are the indexes of kStores, and the function makes each test's name end in "registry"
// or "ini".
INSTANTIATE_TEST_SUITE_P(Stores, OptionsStores, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return kStores[info.param].name; });

TEST(OptionsHolder, ContinuousNumerationOffRestartsTheCounters) {
    TIniFile w(TempPath("num.ini"), true);
    w.SetRoot(kRoot);
    w.OpenKey("General");
    w.WriteInteger("Flags", 0x21);
    // With this Flags word the stored index 40 is passed over and the counter starts at 1.
    w.WriteInteger("NewDoc_Index", 40);
    // The writer is still alive when the reader opens the same file, so the values are saved
    // explicitly.
    w.Save();
    TIniFile r(TempPath("num.ini"), false);
    r.SetRoot(kRoot);
    TOptionsHolder holder;
    TOptions o;
    TFrameworkSettings fw;
    holder.ReadOptions(o, fw, r);
    EXPECT_EQ(o.newDocCounter, 1);
    DeleteFileA(TempPath("num.ini").c_str());
}

// The converter's command line is never empty: a value stored empty reads as the default, a text of its own stays.
TEST(OptionsHolder, AnEmptyConverterCommandLineReadsAsTheDefault) {
    const struct {
        const char* stored;  // null: absent
        const char* read;
    } cases[] = {{"", "\"%1\""}, {nullptr, "\"%1\""}, {"-c1 \"%1\"", "-c1 \"%1\""}};
    for (const auto& c : cases) {
        {
            TIniFile w(TempPath("kindle.ini"), true);
            w.SetRoot(kRoot);
            w.OpenKey("LoadSave");
            // A null leaves the name out of the file, which is a different case from a name stored
            // with empty text; both must give the default.
            if (c.stored) w.WriteString("kindlegen_cmdline", c.stored);
            // The contrast to the command line: here an empty text is a real choice and must stay
            // empty.
            w.WriteString("EbookMargL", "");
            w.Save();
        }
        TIniFile r(TempPath("kindle.ini"), false);
        r.SetRoot(kRoot);
        TOptionsHolder holder;
        TOptions o;
        TFrameworkSettings fw;
        holder.ReadOptions(o, fw, r);
        EXPECT_EQ(o.loadSave.kindlegenCmdline, c.read) << (c.stored ? c.stored : "absent");
        EXPECT_EQ(o.loadSave.ebookMargL, "") << "other texts keep an empty value";
        DeleteFileA(TempPath("kindle.ini").c_str());
    }
}

TEST(OptionsHolder, ControlBoardTabIdsAndRepair) {
    // Memory holds tabs by index and the store by id, and the two conversions must undo each other
    // for all eleven tabs. Index 2 is id 7, for example, and an unknown id such as 11 leads to tab
    // 0.
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(ControlBoardTabIndex(ControlBoardTabId(i)), i);
    EXPECT_EQ(ControlBoardTabId(2), 7);
    EXPECT_EQ(ControlBoardTabIndex(11), 0);
    TOptions o;
    // All eleven tabs are disabled, but tab 0 cannot be: its bit is cleared, 0x7FF becomes 0x7FE,
    // and it stays the chosen tab.
    o.view.disCBTabs = 0x7FF;
    o.view.cbTab[0] = 0;
    RepairControlBoardTabs(o);
    EXPECT_EQ(o.view.disCBTabs, 0x7FE);
    EXPECT_EQ(o.view.cbTab[0], 0);
    // Tab 10 is disabled yet chosen on both boards. The first board moves to tab 9, and the second
    // is given up: its tab list and its alignment both become 0.
    o.view.disCBTabs = 1 << 10;
    o.view.cbTab[0] = 10;
    o.view.cbAlign = 2;
    o.view.cbTabs2 = (1 << 10) | (1 << 9);
    o.view.cbTab[1] = 10;
    RepairControlBoardTabs(o);
    EXPECT_EQ(o.view.cbTab[0], 9);
    EXPECT_EQ(o.view.cbTabs2, 0);
    EXPECT_EQ(o.view.cbAlign, 0);
}

TEST(OptionsHolder, AFailedIniWriteIsReported) {
    // Static, so that the message handler can write to it without a capture.
    static std::string shown;
    TAskUserServices answer;
    answer.msgBox = [](const std::string& text, TMsgKind, uint16_t) {
        shown = text;
        return static_cast<int>(mrOK);
    };
    const TAskUserServices old = Install<TAskUserServices>(answer);
    TOptionsHolder holder;
    // The folder does not exist, so the file cannot be created; the message must name the full
    // path.
    const std::string bad = TempPath("no such folder\\Velmoran.ini");
    EXPECT_FALSE(holder.SaveOptionsToIni(Options(), bad));
    Install<TAskUserServices>(old);
    EXPECT_EQ(shown, "Error writing file \"" + bad + "\".");
}

TEST(OptionsHolder, AnIniWriteReplacesTheWholeFile) {
    const std::string name = TempPath("whole.ini");
    {
        // Leaves a key in the file that the options do not have. If saving merged into the old
        // file, "Stale" would still be there afterwards.
        TIniFile w(name, true);
        w.SetRoot(kRoot);
        w.OpenKey("Stale");
        w.WriteInteger("Old", 1);
        w.Save();
    }
    TOptionsHolder holder;
    ASSERT_TRUE(holder.SaveOptionsToIni(Options(), name));
    TIniFile r(name, false);
    r.SetRoot(kRoot);
    EXPECT_FALSE(r.KeyExists("Stale"));
    EXPECT_TRUE(r.KeyExists("Internal"));
    DeleteFileA(name.c_str());
}

TEST(WritingData, FrontCoding) {
    // A lead byte of 13 plus the number of shared characters replaces the shared start. "C:\Docs\"
    // is 8 characters, giving 21 = 0x15; "C:\" is 3, giving 0x10. One shared character is not
    // coded. The most is 18, giving 0x1F, the last code below the space, so a lead byte cannot be
    // mistaken for the first character of a path; the rest is written out.
    const struct {
        const char* previous;
        const char* path;
        std::string coded;
    } cases[] = {
        {"C:\\Docs\\a.rtf", "C:\\Docs\\b.rtf", std::string(1, '\x15') + "b.rtf"},
        {"C:\\x", "C:\\y", std::string(1, '\x10') + "y"},
        {"Ca", "Cb", "Cb"},
        {"", "C:\\a", "C:\\a"},
        {"C:\\aaaaaaaaaaaaaaaaaaaaaaaaaaa1", "C:\\aaaaaaaaaaaaaaaaaaaaaaaaaaa2",
         std::string(1, '\x1F') + "aaaaaaaaaaaa2"},
    };
    for (const auto& c : cases) {
        const std::string coded = FrontCodePath(c.previous, c.path);
        EXPECT_EQ(coded, c.coded) << c.path;
        // Expanding needs the same previous path that was used for coding, so a list has to be
        // decoded in the order it was coded.
        EXPECT_EQ(ExpandFrontCodedPath(c.previous, coded), c.path);
    }
    EXPECT_EQ(ExpandFrontCodedPath("ab", std::string(1, '\x1F') + "x"), "x");  // damaged: no read past "ab"
}

TEST(WritingData, OldEntriesDropAtTheNextSave) {
    const std::string a = TempPath("wd_a.rtf"), b = TempPath("wd_b.rtf");
    // Both files exist, so age is the one thing that can decide which entry is dropped.
    for (const auto* n : {&a, &b}) {
        HANDLE h = CreateFileA(n->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        CloseHandle(h);
    }
    std::vector<TWritingDataEntry> entries(2);
    entries[0].path = a;
    entries[0].record[0] = 7;
    // Day 10000 is the day of saving. An entry 181 days old is dropped and one of 180 days is
    // kept, so the limit itself still counts as recent.
    entries[0].SetDayKey(10000 - 181);
    entries[1].path = b;
    entries[1].record[0] = 8;
    entries[1].SetDayKey(10000 - 180);
    const auto block = EncodeWritingData(entries, 10000);
    const auto back = DecodeWritingData(block);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].path, b);
    EXPECT_EQ(back[0].record[0], 8);
    EXPECT_EQ(back[0].DayKey(), 10000 - 180);
    // Three bytes that are no stored block give an empty list, not an error.
    EXPECT_TRUE(DecodeWritingData({1, 2, 3}).empty());
    DeleteFileA(a.c_str());
    DeleteFileA(b.c_str());
}

TEST(DateTimeFormats, StoredChoicesOutOfRangeTakeTheFamilyDefaults) {
    SetUserDateLanguageForTest(0x409);
    // Neither the 3 nor the 40 survives: the default time becomes 18 and the last used format 0.
    // There are just 22 formats, so 40 lies past the end.
    TLangDateTimeFormatInfo us(0x409, 0, 3, 40, "");
    EXPECT_EQ(us.defaultTime, 18);
    EXPECT_EQ(us.lastUsed, 0);
    EXPECT_EQ(us.FormatCount(), 22);
    EXPECT_EQ(us.GetFormats(0x01).front().first, "ddddd");
    EXPECT_EQ(us.GetFormats(0x02).front().first, "HH:mm");
    const int32_t others[] = {0x407, 0x40C, 0x809};
    for (int32_t lang : others) {
        // The user's date language is 0x409. For other languages the stored 0 and 1 both become 2,
        // and the patterns "ddddd" and "dddddd" are not offered at all.
        TLangDateTimeFormatInfo other(lang, 0, -1, 1, "");
        EXPECT_EQ(other.defaultDate, 2) << lang;
        EXPECT_EQ(other.lastUsed, 2) << lang;
        // Mask 0x01 gave the dates and 0x02 the times above, so 0x03 goes through both.
        for (const auto& f : other.GetFormats(0x03)) {
            EXPECT_NE(f.first, "ddddd") << lang;
            EXPECT_NE(f.first, "dddddd") << lang;
        }
    }
    // The overrides are one text with a line for each format. Three lines fill the first three
    // places, "c" being number 2, and the list is extended to the full 31.
    TLangDateTimeFormatInfo fr(0x40C, -1, -1, -1, "a\r\nb\r\nc");
    EXPECT_EQ(fr.FormatCount(), 31);
    EXPECT_EQ(fr.overrides.size(), 31u);
    EXPECT_EQ(fr.Pattern(2), "c");
    EXPECT_EQ(fr.defaultTime, 28);
    SetUserDateLanguageForTest(0);
}

TEST(OptionsHolder, MainWindowPositionBelongsToItsScreenResolution) {
    const std::string name = TempPath("wnd.ini");
    SetSettingsScreenSize(1920, 1080);
    {
        TOptionsHolder holder;
        // State 1 is minimised, and the width of 5000 is more than the screen has; neither may
        // come back as it is.
        holder.mainWindow = {1, 10, 20, 5000, 300};
        TIniFile w(name, true);
        holder.WriteOptions(Options(), FrameworkSettings(), w);
        w.Save();
    }
    // At the resolution of the save the position returns, with the width cut to 1920. At another
    // one the window is placed afresh, a sixth of the screen in and two thirds of it in size: 1280
    // / 6 = 213, 1024 / 6 = 170, 1280 * 2 / 3 = 853, 1024 * 2 / 3 = 682.
    const struct {
        int w, h;
        TMainWndPlacement expected;
    } cases[] = {{1920, 1080, {0, 10, 20, 1920, 300}}, {1280, 1024, {0, 213, 170, 853, 682}}};
    for (const auto& c : cases) {
        SetSettingsScreenSize(c.w, c.h);
        TIniFile r(name, false);
        r.SetRoot(kRoot);
        TOptionsHolder holder;
        // These minimums are no larger than any expected size, so they do not change the results.
        holder.mainMinWidth = 400;
        holder.mainMinHeight = 300;
        TOptions o;
        TFrameworkSettings fw;
        holder.ReadOptions(o, fw, r);
        EXPECT_EQ(holder.mainWindow.state, c.expected.state) << c.w;  // minimised comes back normal
        EXPECT_EQ(holder.mainWindow.x, c.expected.x) << c.w;
        EXPECT_EQ(holder.mainWindow.y, c.expected.y) << c.w;
        EXPECT_EQ(holder.mainWindow.cx, c.expected.cx) << c.w;  // at most the screen's width
        EXPECT_EQ(holder.mainWindow.cy, c.expected.cy) << c.w;
    }
    SetSettingsScreenSize(0, 0);
    DeleteFileA(name.c_str());
}

TEST(OptionsHolder, ViewPartsOfOldVersionsFollowTheScreen) {
    // The file holds DocBarAlign 4 but no toolbars value. On 1920x1080 the 4 is replaced by 0 for
    // version 29999999 and kept for 30002000. On 1280x700 the 4 is kept, and toolbars is 2 for
    // version 0 but 1 for 30000000.
    const struct {
        int w, h;
        int32_t version;
        uint8_t toolbars, docBarAlign;
    } cases[] = {{1920, 1080, 0, 1, 0},        {1280, 700, 0, 2, 4},        {1280, 700, 30000000, 1, 4},
                 {1920, 1080, 30002000, 1, 4}, {1920, 1080, 29999999, 1, 0}};
    for (const auto& c : cases) {
        SetSettingsScreenSize(c.w, c.h);
        const std::string name = TempPath("ver.ini");
        {
            TIniFile w(name, true);
            w.SetRoot(kRoot);
            w.OpenKey("Internal");
            w.WriteInteger("LastRunVer", c.version);
            w.OpenKey("View");
            w.WriteInteger("DocBarAlign", 4);
            w.Save();
        }
        TIniFile r(name, false);
        r.SetRoot(kRoot);
        TOptionsHolder holder;
        TOptions o;
        TFrameworkSettings fw;
        holder.ReadOptions(o, fw, r);
        EXPECT_EQ(o.view.toolbars, c.toolbars) << c.w << " " << c.version;
        EXPECT_EQ(o.view.docBarAlign, c.docBarAlign) << c.w << " " << c.version;
        DeleteFileA(name.c_str());
    }
    SetSettingsScreenSize(0, 0);
}

TEST(EbookMeta, MissingFilesDropOnlyWhereTheProgramsDriveSaysSo) {
    const std::string kept = TempPath("meta_a.rtf");
    HANDLE h = CreateFileA(kept.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(h);
    // The first program path shares the drive of the temporary folder. The others count on Q:
    // being a different drive from that one.
    const struct {
        std::string program;
        bool portable;
        size_t entries;
    } cases[] = {
        {TempPath("Velmoran.exe"), false, 1},  // the missing file lies on the program's drive
        {"Q:\\Programs\\Velmoran.exe", false, 2},  // on another drive, perhaps unplugged: kept
        {"Q:\\Programs\\Velmoran.exe", true, 1},   // a portable program keeps no missing file
    };
    for (const auto& c : cases) {
        OverrideProgramLocation(c.program, c.portable);
        // The length is given because the block contains a zero byte; without it the string would
        // end after "title". Seven is five letters, the zero and the x.
        std::vector<TEbookMetaEntry> entries = {{kept, std::string("title\0x", 7)}, {TempPath("meta_gone.rtf"), "y"}};
        const auto back = DecodeEbookMeta(EncodeEbookMeta(entries));
        // Ended before the ASSERT, so a failure does not leave a false program location for later
        // tests.
        ClearProgramLocationOverride();
        ASSERT_EQ(back.size(), c.entries) << c.program << c.portable;
        EXPECT_EQ(back[0].path, kept);
        EXPECT_EQ(back[0].block, std::string("title\0x", 7));
    }
    // 78 9C is the usual start of a zlib stream, so this one begins well and then breaks off; it
    // must give no entries.
    EXPECT_TRUE(DecodeEbookMeta({0x78, 0x9C, 1}).empty());
    DeleteFileA(kept.c_str());
}

namespace {

// The stored block (deflated) of the first n bytes of a block's inflated content.
std::vector<uint8_t> CutStored(const std::vector<uint8_t>& stored, size_t n) {
    // The cut is made in the inflated content, which is then deflated again. The decoder thus gets
    // a whole compressed stream with short content, so its own parsing is tested and not the
    // inflater.
    auto inflated = InflateToStream(stored.data(), stored.size());
    const auto* p = static_cast<const uint8_t*>(inflated->Memory());
    auto deflated = DeflateToStream(p, std::min<size_t>(n, static_cast<size_t>(inflated->Size())));
    const auto* q = static_cast<const uint8_t*>(deflated->Memory());
    return std::vector<uint8_t>(q, q + deflated->Size());
}

size_t InflatedSize(const std::vector<uint8_t>& stored) {
    return static_cast<size_t>(InflateToStream(stored.data(), stored.size())->Size());
}

// Every cut of a stored block of two entries decodes to fewer than both until the whole, never fewer than a
// shorter cut did, and each entry it gives passes the check.
template <class Decode, class Check>
void ExpectCutsGiveOnlyWholeEntries(const std::vector<uint8_t>& block, Decode decode, Check check) {
    const size_t whole = InflatedSize(block);
    size_t last = 0;
    // The end is included: n equal to whole is the uncut block, the one case where both entries
    // must appear. One byte less must already lose the second entry.
    for (size_t n = 0; n <= whole; ++n) {
        const auto back = decode(CutStored(block, n));
        if (n < whole) {
            EXPECT_LE(back.size(), 1u) << n;
        } else {
            EXPECT_EQ(back.size(), 2u);
        }
        // Moving the cut on by a byte may add an entry but must not lose one that was already
        // complete.
        EXPECT_GE(back.size(), last) << n;
        last = back.size();
        for (const auto& e : back) check(e, n);
    }
}

// An entry whose file is missing can be dropped for that reason, so the files are created to leave
// the cut as the only cause. Each handle is closed at once, leaving an empty file.
void CreateEmptyFiles(const std::vector<std::string>& paths) {
    for (const std::string& path : paths)
        CloseHandle(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
}

}  // namespace

// Cut at any byte, a stored block gives the entries that lie wholly before the cut, more as the cut moves on.
TEST(WritingData, ACutBlockGivesOnlyTheEntriesBeforeTheCut) {
    const std::string a = TempPath("wd_cut_a.rtf"), b = TempPath("wd_cut_b.rtf");
    CreateEmptyFiles({a, b});
    std::vector<TWritingDataEntry> entries(2);
    entries[0].path = a;
    // Dated the same day as the save, so neither entry is dropped for its age.
    entries[0].SetDayKey(10000);
    entries[1].path = b;
    entries[1].SetDayKey(10000);
    ExpectCutsGiveOnlyWholeEntries(EncodeWritingData(entries, 10000), DecodeWritingData,
                                   [](const TWritingDataEntry& e, size_t n) { EXPECT_EQ(e.DayKey(), 10000) << n; });
    DeleteFileA(a.c_str());
    DeleteFileA(b.c_str());
}

TEST(EbookMeta, ACutBlockGivesOnlyTheEntriesBeforeTheCut) {
    const std::string a = TempPath("meta_cut_a.rtf"), b = TempPath("meta_cut_b.rtf");
    CreateEmptyFiles({a, b});
    std::vector<TEbookMetaEntry> entries = {{a, "first"}, {b, "second"}};
    // The expected text is chosen by path, so the check does not depend on the order in which the
    // entries come back.
    ExpectCutsGiveOnlyWholeEntries(EncodeEbookMeta(entries), DecodeEbookMeta, [&](const TEbookMetaEntry& e, size_t n) {
        EXPECT_EQ(e.block, e.path == a ? "first" : "second") << n;
    });
    DeleteFileA(a.c_str());
    DeleteFileA(b.c_str());
}

TEST(OptionsHolder, ViewPartsBecomeCurrent) {
    {
        TOptionsScope options;
        TOptionsHolder holder;
        // The first four values are the ruler, the vertical ruler, the scroll bars and the status
        // bar; the fifth is not checked here.
        holder.ApplyViewParts({0, 1, 2, 0, 4});
        EXPECT_FALSE(Options().view.ruler);
        EXPECT_TRUE(Options().view.verticalRuler);
        EXPECT_EQ(Options().view.scrollBars, 2);
        EXPECT_FALSE(Options().view.statusBar);
    }
    TOptionsScope options;
    // With toolbar style 1 the alignment is reported as 0, whatever is stored. The stored 2 is not
    // lost: it counts again once the style is 0.
    Options().view.toolbarStyle = 1;
    Options().view.toolbarAlign = 2;
    EXPECT_EQ(ToolbarAlign(), 0);
    Options().view.toolbarStyle = 0;
    EXPECT_EQ(ToolbarAlign(), 2);
}

TEST(OptionsHolder, TheInitialFolderIsTheCurrentOne) {
    char old[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, old);
    const std::string folder = TempPath("initdir");
    CreateDirectoryA(folder.c_str(), nullptr);
    SetCurrentDirectoryA(folder.c_str());
    TOptionsHolder holder;
    TRecordingStore rec;
    holder.WriteOptions(Options(), FrameworkSettings(), rec);
    // Windows does not remove a folder that is a process's current one, so the old folder has to
    // be restored first.
    SetCurrentDirectoryA(old);
    RemoveDirectoryA(folder.c_str());
    // The folder is written with a backslash at its end, although the current folder was set
    // without one.
    EXPECT_EQ(rec.values["Internal|InitDir"], folder + "\\");
}

TEST(OptionsHolder, ApplyingOptionsCutsHistoriesAndTellsThePartsThatFollow) {
    static int calls;
    // A static keeps its value when the tests are repeated in one process, so it is set back to
    // zero here.
    calls = 0;
    auto handler = [] { ++calls; };
    AddApplyOptionsHandler(handler);
    TOptionsScope options;
    // This limit also applies to the find history: of three texts only the first, "a", stays.
    Options().recentFilesCount = 1;
    TOptionsHolder holder;
    holder.findReplace.finds = {L"a", L"b", L"c"};
    holder.ApplyOptions();
    RemoveApplyOptionsHandler(handler);
    // The second call comes after the handler was removed, so a count of 1 at the end proves both
    // that it was called and that the removal took effect.
    holder.ApplyOptions();
    EXPECT_EQ(holder.findReplace.finds, std::vector<std::wstring>{L"a"});
    EXPECT_EQ(calls, 1);
}

TEST(OptionsHolder, TheCommandLineChoosesTheStores) {
    const std::string ini = TempPath("choice.ini");
    HANDLE h = CreateFileA(ini.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(h);
    const std::string missing = TempPath("missing.ini");
    // Without switches a normal program uses the registry and a portable one the ini file. A
    // missing ini file matters for loading only: asked for with -lsi it is reported as missing,
    // while a portable program falls back to the registry. Saving still chooses the ini file, and
    // the last case shows -lsr and -ssr overruling a portable program.
    const struct {
        std::vector<std::string> params;
        bool portable;
        TStoreChoice load, save;
    } cases[] = {
        {{}, false, scRegistry, scRegistry},
        {{"-dls", "-dss"}, false, scNone, scNone},
        {{"-lsi", "-sfn", ini}, false, scIni, scRegistry},
        {{"-lsi", "-sfn", missing}, false, scMissingIni, scRegistry},
        {{"-ssi", "-sfn", missing}, false, scRegistry, scIni},
        {{"-sfn", ini}, true, scIni, scIni},
        {{"-sfn", missing}, true, scRegistry, scIni},
        {{"-lsr", "-ssr", "-sfn", ini}, true, scRegistry, scRegistry},
    };
    for (const auto& c : cases) {
        OverrideProgramLocation(TempPath("Velmoran.exe"), c.portable);
        const auto load = ChooseLoadStore(c.params);
        const auto save = ChooseSaveStore(c.params);
        ClearProgramLocationOverride();
        EXPECT_EQ(load.store, c.load) << c.params.size() << c.portable;
        EXPECT_EQ(save.store, c.save) << c.params.size() << c.portable;
    }
    EXPECT_EQ(ChooseLoadStore({"-lsi", "-sfn", ini}).iniName, ini);
    DeleteFileA(ini.c_str());
}

// The hot keys' user data is stored with the options, in the root key after "General", and comes back with them.
TEST_P(OptionsStores, HotKeyOverridesTravelWithTheOptions) {
    constexpr int32_t kSave = 180;
    const uint32_t ctrlQ = HotKeyCode(4, 'Q');
    THotKeyManager& keys = HotKeyManager();
    // A copy of the user data, put back at the end because the manager is shared with other tests.
    const std::vector<uint8_t> saved = keys.Overrides;
    keys.AddCommandKey(kSave, ctrlQ);
    ASSERT_EQ(kSave, keys.FindCommandOfKey(ctrlQ));
    TOptions o;
    TFrameworkSettings fw;
    TOptionsHolder holder;
    {
        auto w = Store().writer();
        holder.WriteOptions(o, fw, *w);
    }
    // The key is taken away and the next line makes sure it is gone, so finding the command again
    // afterwards can only be the work of ReadOptions.
    keys.DeleteOverride(kSave);
    ASSERT_NE(kSave, keys.FindCommandOfKey(ctrlQ));
    TOptions back;
    TFrameworkSettings fwBack;
    holder.ReadOptions(back, fwBack, *Store().reader());
    EXPECT_EQ(kSave, keys.FindCommandOfKey(ctrlQ)) << Store().name;
    keys.Overrides = saved;
}
