// The toolbar layouts: defaults by style and screen, the stored records read back, damaged and hostile values,
// and the widths the bars are laid out with.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "commands/toolbars/ToolbarManager.h"
#include "commands/toolbars/ToolbarSettings.h"
#include "dialogs/bars/BarMetrics.h"
#include "foundation/CommandIds.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Settings.h"
#include "framework/forms/CurrentScreen.h"

namespace {

// Stored numbers of some bars (the categories' numbers).
constexpr int32_t kFontNumber = 3;
// Records carry these numbers, not the tb... values that index BarWidths and fill DisabledBars:
// the Font bar is 2 in memory and 3 in a record.
constexpr int32_t kCustom3Number = 10;
constexpr int32_t kHelpNumber = 26;
constexpr int32_t kDocBarNumber = 27;

// A value made of records, written as the stored form says: 16-bit tag, 16-bit length, data.
class TValue {
public:
    // The length stated is four times the count of integers, so {kFontNumber, kCmdBold,
    // kCmdItalic} gives 12. The object itself comes back, which lets calls chain into one value
    // whose records keep the order of the calls.
    TValue& Record(uint16_t tag, std::vector<int32_t> ints) {
        return Raw(tag, reinterpret_cast<const uint8_t*>(ints.data()), ints.size() * 4);
    }
    // Passing statedLength makes the header claim something other than what follows, for instance
    // 0xFFFF over four bytes; SIZE_MAX means the true length. The header field has 16 bits, so
    // more than 65535 bytes of data cannot be stated truly.
    TValue& Raw(uint16_t tag, const uint8_t* data, size_t length, size_t statedLength = SIZE_MAX) {
        const uint16_t header[2] = {tag, static_cast<uint16_t>(statedLength == SIZE_MAX ? length : statedLength)};
        bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(header), reinterpret_cast<const uint8_t*>(header) + 4);
        bytes.insert(bytes.end(), data, data + length);
        return *this;
    }
    std::vector<uint8_t> bytes;
};

// The screen the defaults are taken on, put back afterwards.
class TScreenScope {
public:
    // The earlier DPI is read in the initialiser, before the body replaces it. The screen size is
    // not remembered: the destructor sets it to zero by zero.
    TScreenScope(int32_t width, int dpi) : dpi_(ScreenDpi()) {
        SetCurrentScreen({0, 0}, width, 800);
        SetScreenDpi(dpi);
    }
    ~TScreenScope() {
        SetCurrentScreen({0, 0}, 0, 0);
        SetScreenDpi(dpi_);
    }

private:
    int dpi_;
};

// Keeps every value in memory, by key and name, as the registry and the ini file would.
class TMemoryStore : public TSettingsStorage {
public:
    // Must come before the reads and writes it is meant for, since its name becomes the first half
    // of their map key, as in "Toolbars|Count".
    void OpenKey(const std::string& name) override { key_ = name; }
    // A stored number goes through ClampSetting with the limits, while the default for a missing
    // name is returned as given. The stored text must be a number that fits an int, because
    // std::stoi throws otherwise.
    int32_t ReadInteger(const std::string& name, int32_t min, int32_t max, int32_t def) override {
        auto it = values.find(key_ + "|" + name);
        return it == values.end() ? def : ClampSetting(std::stoi(it->second), min, max);
    }
    std::string ReadString(const std::string& name, const std::string& def) override {
        auto it = values.find(key_ + "|" + name);
        return it == values.end() ? def : it->second;
    }
    // Integers are kept as decimal text, so a test can compare a count with "0" and ReadInteger
    // can parse it back.
    void WriteInteger(const std::string& name, int32_t v) override { values[key_ + "|" + name] = std::to_string(v); }
    void WriteString(const std::string& name, const std::string& v) override { values[key_ + "|" + name] = v; }
    // Looking up a missing name with [] adds an empty string, so a comparison with "0" holds only
    // if the number was really written.
    std::map<std::string, std::string> values;

private:
    std::string key_;
};

}  // namespace

TEST(ToolbarSettings, DefaultsFollowTheStyleAndTheScreenWidth) {
    // The width counts as at 96 dpi: 1600 at 120 dpi is 1600 * 96 / 120 = 1280. Tool bands get
    // small buttons at 1300 and normal ones at 1344, so the switch lies between the two; the
    // classic style stays small even at 2560.
    struct {
        uint8_t style;
        int32_t width;
        int dpi;
        uint8_t buttonSize, rows, brightness;
        uint32_t color;
        std::vector<uint8_t> disabled;
    } const cases[] = {
        {tsToolBands, 1600, 96, bbsNormal, 3, 1, 0xFFFFFF, {tbCustom1, tbCustom2, tbCustom3}},
        {tsToolBands, 1300, 96, bbsSmall, 3, 1, 0xFFFFFF, {tbCustom1, tbCustom2, tbCustom3}},
        {tsToolBands, 1600, 120, bbsSmall, 3, 1, 0xFFFFFF, {tbCustom1, tbCustom2, tbCustom3}},  // 1280 at 96 dpi
        {tsToolBands, 1680, 120, bbsNormal, 3, 1, 0xFFFFFF, {tbCustom1, tbCustom2, tbCustom3}},  // 1344
        {tsClassic, 2560, 96, bbsSmall, 2, 4, 0xC0C0C0, {}},
    };
    for (const auto& c : cases) {
        // Declared before the settings, so that they take their defaults from this case's screen
        // and are gone before the screen is put back.
        TScreenScope screen(c.width, c.dpi);
        TToolbarSettings s(c.style);
        EXPECT_EQ(s.ButtonSize, c.buttonSize) << c.width << " at " << c.dpi;
        EXPECT_EQ(s.CommandRows, c.rows);
        EXPECT_EQ(s.IconBrightness, c.brightness);
        EXPECT_EQ(s.BackgroundColor, c.color);
        EXPECT_EQ(s.DisabledBars, c.disabled);
        EXPECT_FALSE(s.Customized);
        EXPECT_TRUE(s.CompactSpacing && s.Banners && s.AdvancedTooltips);
    }
}

// An uncustomised layout is saved as no bytes and a count of 0. Reading that count back must not
// mark the layout customised, or a plain save and load would change its state.
TEST(ToolbarSettings, AnEmptyValueKeepsTheDefaultsAndIsWrittenEmpty) {
    TMemoryStore store;
    TToolbarSettings s(tsToolBands);
    s.LoadFromStorage(store, "Toolbars");
    EXPECT_FALSE(s.Customized);
    s.SaveToStorage(store, "Toolbars");
    EXPECT_EQ(store.values["Toolbars|Count"], "0");
    s.LoadFromStorage(store, "Toolbars");
    EXPECT_FALSE(s.Customized);
    EXPECT_TRUE(s.SaveToBytes().empty());
}

// Rows and brightness fall back to the style's own default, but the button size does not: 9 gives
// bbsLarge in both styles. The value still counts as customised although none of its numbers was
// usable.
TEST(ToolbarSettings, OutOfRangeOptionBytesTakeTheStylesDefaults) {
    for (uint8_t style : {tsToolBands, tsClassic}) {
        TToolbarSettings s(style);
        // The four bytes are the 32-bit integer 7, lowest byte first; seven rows are too many,
        // while other tests here have 4 and 5 accepted.
        const uint8_t seven[4] = {7, 0, 0, 0};
        const uint8_t nine[4] = {9, 0, 0, 0};
        s.LoadFromBytes(TValue().Raw(trCommandRows, seven, 4).Raw(trIconBrightness, nine, 4).Raw(trButtonSize, nine, 4).bytes);
        EXPECT_TRUE(s.Customized);
        EXPECT_EQ(s.CommandRows, style == tsClassic ? 2 : 3);
        EXPECT_EQ(s.IconBrightness, style == tsClassic ? 4 : 1);
        EXPECT_EQ(s.ButtonSize, bbsLarge);
    }
    // The range has a lower end too: zero rows are refused like seven and give the tool-band
    // default of 3.
    TToolbarSettings zero(tsToolBands);
    zero.LoadFromBytes(TValue().Record(trCommandRows, {0}).bytes);
    EXPECT_EQ(zero.CommandRows, 3);
}

TEST(ToolbarSettings, DisabledBarsNeverHoldTheDocumentBar) {
    TToolbarSettings s(tsToolBands);
    // Four numbers leave one bar: the document bar is dropped, 99 names no bar, and the repeated
    // Font bar is kept once.
    s.LoadFromBytes(TValue().Record(trDisabledBars, {kDocBarNumber, kFontNumber, 99, kFontNumber}).bytes);
    EXPECT_EQ(s.DisabledBars, std::vector<uint8_t>{tbFont});
    EXPECT_FALSE(s.IsBarDisabled(tbDocumentBar));
    EXPECT_FALSE(s.IsBarDisabled(tbCustom1));  // the record replaced the defaults
}

TEST(ToolbarSettings, TheFirstListOfABarWins) {
    TToolbarSettings s(tsToolBands);
    s.LoadFromBytes(TValue()
                        .Record(trBarCommands, {kFontNumber, kCmdBold, kCmdItalic})
                        .Record(trBarCommands, {kFontNumber, kCmdUnderline})
                        .bytes);
    // Stops the test here when there is no list, because the next line dereferences the pointer.
    ASSERT_NE(s.OwnCommands(tbFont), nullptr);
    EXPECT_EQ(*s.OwnCommands(tbFont), (std::vector<int32_t>{kCmdBold, kCmdItalic}));
    EXPECT_EQ(s.EffectiveCommands(tbFont), (std::vector<int32_t>{kCmdBold, kCmdItalic}));
}

// The records hold pairs of bar number and value. A refused width leaves the field at 0, which
// makes GetBarWidth work out the bar's default. Bar widths of 30 and 36 show the limit: the first
// is refused, the second taken. The side band differs, since its 10 is raised to 36 instead of
// being ignored.
TEST(ToolbarSettings, WidthsBelowTheLeastAreNotTaken) {
    TToolbarSettings s(tsToolBands);
    s.LoadFromBytes(TValue()
                        .Record(trBarWidths, {kFontNumber, 30, kCustom3Number, 36, kHelpNumber, 400, 77, 200})
                        .Record(trSideBarRows, {kFontNumber, 0, kCustom3Number, 4})
                        .Record(trSideBandWidth, {10})
                        .bytes);
    EXPECT_EQ(s.BarWidths[tbFont], 0);
    EXPECT_EQ(s.BarWidths[tbCustom3], 36);
    EXPECT_EQ(s.BarWidths[tbHelp], 0);  // the Help bar takes the band's spare room, never a width of its own
    EXPECT_EQ(s.SideBarRows[tbFont], 0);
    EXPECT_EQ(s.SideBarRows[tbCustom3], 4);
    EXPECT_EQ(s.SideBandWidth, 36);
}

// A list record too short for a bar number or not made of whole identifiers, and a combo-width record not made
// of whole records, are skipped whole; the records after them are still read.
TEST(ToolbarSettings, RecordsOfTheWrongLengthAreSkippedWhole) {
    // The first four bytes read as 3, the Font bar's stored number, so a reader that used the
    // start of a bad record would give that bar a list. Length 2 is short of a bar number, 6
    // leaves half an identifier after it, and 13 leaves one byte over after two identifiers.
    const uint8_t junk[13] = {3, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    struct {
        uint16_t tag;
        size_t length;
    } const cases[] = {{trBarCommands, 0}, {trBarCommands, 2}, {trBarCommands, 6}, {trBarCommands, 13},
                       {trComboWidths, 13}, {trComboWidths, 11}};
    for (const auto& c : cases) {
        TToolbarSettings s(tsToolBands);
        // The good record at the end asks for 5 rows, not the default 3, so it shows that reading
        // went on at the right place after the skipped one.
        s.LoadFromBytes(TValue().Raw(c.tag, junk, c.length).Record(trCommandRows, {5}).bytes);
        EXPECT_EQ(s.OwnCommands(tbFont), nullptr) << c.tag << " " << c.length;
        EXPECT_TRUE(s.ComboWidths.empty()) << c.tag << " " << c.length;
        EXPECT_EQ(s.CommandRows, 5) << c.tag << " " << c.length;
    }
}

TEST(ToolbarSettings, HostileValuesLeaveASoundLayout) {
    // Read as records, the zeros are 65536 / 4 = 16384 headers with tag 0 and length 0. They
    // change no setting, yet a value that is not empty marks the layout customised.
    std::vector<uint8_t> zeros(65536, 0);
    TToolbarSettings a(tsToolBands);
    a.LoadFromBytes(zeros);
    EXPECT_TRUE(a.Customized);
    EXPECT_EQ(a.CommandRows, 3);
    EXPECT_EQ(a.DisabledBars.size(), 3u);

    // A record that runs past the end stops the reading; what came before stays.
    std::vector<uint8_t> cut = TValue().Record(trCommandRows, {4}).Record(trBarCommands, {kFontNumber, 1, 2, 3}).bytes;
    // The rows record takes 8 bytes and the list record 4 + 16, 28 in all. With 23 left, the
    // list's header still states 16 bytes but only 11 follow it.
    cut.resize(cut.size() - 5);
    TToolbarSettings b(tsToolBands);
    b.LoadFromBytes(cut);
    EXPECT_EQ(b.CommandRows, 4);
    EXPECT_EQ(b.OwnCommands(tbFont), nullptr);

    // A record that claims more than the value holds.
    const uint8_t few[4] = {1, 0, 0, 0};
    TToolbarSettings c(tsToolBands);
    // The four bytes present would make a whole bar number, but the header claims 65535, so the
    // record must be dropped and not read as far as it goes.
    c.LoadFromBytes(TValue().Raw(trBarCommands, few, 4, 0xFFFF).bytes);
    EXPECT_EQ(c.OwnCommands(tbFile), nullptr);

    // Unknown tags and records too short for their value are passed over.
    const uint8_t one[1] = {0};
    TToolbarSettings d(tsToolBands);
    // The one-byte Banners record holds 0; had it been taken, Banners would be off. The
    // compact-spacing record after it must still be read.
    d.LoadFromBytes(TValue().Record(7777, {1, 2}).Raw(trBanners, one, 1).Record(trCompactSpacing, {0}).bytes);
    EXPECT_TRUE(d.Banners);
    EXPECT_FALSE(d.CompactSpacing);

    // Three bytes: less than a record header.
    TToolbarSettings e(tsToolBands);
    e.LoadFromBytes({20, 0, 4});
    EXPECT_TRUE(e.Customized);
    EXPECT_EQ(e.CommandRows, 3);
}

// Most fields get a value unlike the tool-band default, such as 1 row against 3 and brightness 2
// against 1, so that a field lost in saving or loading shows up as the default.
TEST(ToolbarSettings, ACustomisedLayoutRoundTrips) {
    TToolbarSettings s(tsToolBands);
    s.Customized = true;
    s.CustomizeContextBars = true;
    s.IconBrightness = 2;
    s.CommandRows = 1;
    s.CompactSpacing = false;
    s.ButtonSize = bbsLarge;
    // Given in descending order on purpose: saving sorts the bars, so they come back as tbFont,
    // tbCustom3.
    s.DisabledBars = {tbCustom3, tbFont};
    s.Banners = false;
    s.AdvancedTooltips = false;
    s.BarWidths[tbEdit] = 300;
    s.SideBarRows[tbTable] = 5;
    const std::vector<int32_t> list{kCmdBold, kCmdToolbarSeparator, kCmdItalic};
    s.SetOwnCommands(tbCustom1, &list);
    s.BackgroundColor = 0x203040;
    s.SideBandWidth = 220;
    s.SetComboWidth(tbFont, kCmdFont, 150);

    const std::vector<uint8_t> bytes = s.SaveToBytes();
    TToolbarSettings back(tsToolBands);
    back.LoadFromBytes(bytes);
    // Saving the copy again and comparing the bytes also covers written fields that have no check
    // of their own below, such as the rows and the brightness.
    EXPECT_EQ(back.SaveToBytes(), bytes);
    EXPECT_TRUE(back.CustomizeContextBars);
    EXPECT_EQ(back.ButtonSize, bbsLarge);
    EXPECT_EQ(back.DisabledBars, (std::vector<uint8_t>{tbFont, tbCustom3}));
    EXPECT_EQ(back.BarWidths[tbEdit], 300);
    EXPECT_EQ(back.SideBarRows[tbTable], 5);
    ASSERT_NE(back.OwnCommands(tbCustom1), nullptr);
    EXPECT_EQ(*back.OwnCommands(tbCustom1), list);
    EXPECT_EQ(back.BackgroundColor, 0x203040u);
    EXPECT_EQ(back.SideBandWidth, 220);
    ASSERT_EQ(back.ComboWidths.size(), 1u);
    EXPECT_EQ(back.ComboWidths[0].width, 150);

    // The disabled bars are written sorted by bar, as their stored numbers: bar 2 (3) before bar 9 (10).
    size_t pos = 0;
    // Walks the records by their headers: each step is 4 bytes plus the stated length, so the
    // disabled-bars record with its two numbers takes 12. The condition makes sure a whole header
    // is left to copy.
    while (pos + 4 <= bytes.size()) {
        uint16_t header[2];
        std::memcpy(header, &bytes[pos], 4);
        if (header[0] == trDisabledBars) {
            ASSERT_EQ(header[1], 8);
            int32_t numbers[2];
            std::memcpy(numbers, &bytes[pos + 4], 8);
            EXPECT_EQ(numbers[0], kFontNumber);
            EXPECT_EQ(numbers[1], kCustom3Number);
        }
        pos += 4 + header[1];
    }
}

// Assign has to work both ways. Copying a layout without an own list must remove the target's
// list, and copying one with a list must give the target its own, which outlives the source's.
TEST(ToolbarSettings, AssignCopiesOwnListsAndRestoresTheDefaultOnes) {
    TToolbarSettings kept(tsToolBands);
    const std::vector<int32_t> list{kCmdBold};
    TToolbarSettings changed(tsToolBands);
    changed.SetOwnCommands(tbFile, &list);
    changed.BarWidths[tbFile] = 500;
    changed.Customized = true;
    TToolbarSettings backup(tsToolBands);
    backup.Assign(kept);
    changed.Assign(backup);
    EXPECT_EQ(changed.OwnCommands(tbFile), nullptr);
    EXPECT_EQ(changed.BarWidths[tbFile], 0);
    EXPECT_FALSE(changed.Customized);
    backup.SetOwnCommands(tbFile, &list);
    changed.Assign(backup);
    // A null pointer takes the bar's own list away; if Assign had shared the list, the changed
    // layout would lose it here too.
    backup.SetOwnCommands(tbFile, nullptr);
    ASSERT_NE(changed.OwnCommands(tbFile), nullptr);  // a copy, not the backup's list
}

TEST(ToolbarSettings, ComboWidths) {
    const TBarMetrics m = ComputeBarMetrics(bbsNormal, true, 96);
    TToolbarSettings s(tsToolBands);
    // Set by hand because the default size depends on the screen the settings are made on, and the
    // widths expected below are for normal buttons.
    s.ButtonSize = bbsNormal;
    EXPECT_EQ(s.GetComboWidth(tbFont, kCmdFont, m, 1600), 93);
    EXPECT_EQ(s.GetComboWidth(tbParagraph, kCmdOutlineLevel, m, 1600), 80);
    // Bold is a plain button, not a box, so it has no combo width and the answer is 0.
    EXPECT_EQ(s.GetComboWidth(tbFont, kCmdBold, m, 1600), 0);
    s.SetComboWidth(tbFont, kCmdFont, 2000);
    // The limits apply when the width is asked for: 2000 comes back as 400, and 1 as twice the
    // system's scroll bar width, which is why that expectation is computed and not a fixed number.
    EXPECT_EQ(s.GetComboWidth(tbFont, kCmdFont, m, 1600), 400);
    s.SetComboWidth(tbFont, kCmdFont, 1);
    EXPECT_EQ(s.GetComboWidth(tbFont, kCmdFont, m, 1600), 2 * GetSystemMetrics(SM_CXVSCROLL));
    s.SetComboWidth(tbFont, kCmdFont, 120);
    s.SetComboWidth(tbFont, kCmdFontSize, 50);
    EXPECT_EQ(s.ComboWidths.size(), 2u);  // one record per box
    EXPECT_EQ(s.GetComboWidth(tbFont, kCmdFont, m, 1600), 120);
    EXPECT_EQ(s.GetComboWidth(tbView, kCmdFont, m, 1600), 93);  // another bar keeps the default
    // Zero removes the own width, so the box returns to its default of 93.
    s.SetComboWidth(tbFont, kCmdFont, 0);
    EXPECT_EQ(s.GetComboWidth(tbFont, kCmdFont, m, 1600), 93);
    // Of two stored records the last gives the width.
    s.ComboWidths.push_back({kFontNumber, kCmdFontSize, 70});
    // The duplicate was pushed straight into the vector, since SetComboWidth keeps one record per
    // box. The earlier record says 50 and the later one 70. These records hold the bar's stored
    // number, 3, and not tbFont.
    EXPECT_EQ(s.GetComboWidth(tbFont, kCmdFontSize, m, 1600), 70);
}

TEST(ToolbarSettings, BarWidths) {
    const TBarMetrics small = ComputeBarMetrics(bbsSmall, true, 96);
    TToolbarSettings s(tsToolBands);
    s.ButtonSize = bbsSmall;
    EXPECT_EQ(s.GetBarWidth(tbFile, small, 1600), 118);
    EXPECT_EQ(s.GetBarWidth(tbDocumentBar, small, 1600), 270);
    s.CompactSpacing = false;
    s.ButtonSize = bbsLarge;
    // The metrics passed are still the small ones, so the change from 118 to 171 comes from the
    // layout's own button size and spacing.
    EXPECT_EQ(s.GetBarWidth(tbFile, small, 1600), 171);
    EXPECT_EQ(s.GetBarWidth(tbSplit, small, 1600), 46);
    EXPECT_EQ(s.GetSideBandWidth(small), 181);
    // 171 * 120 / 96 is 213.75, and the fraction is dropped, not rounded up.
    EXPECT_EQ(s.GetBarWidth(tbFile, ComputeBarMetrics(bbsLarge, false, 120), 1600), 213);  // 171 scaled

    // The Font bar's widest entry is its font box (75 small and compact): a stored width below it is raised.
    s.ButtonSize = bbsSmall;
    s.CompactSpacing = true;
    EXPECT_EQ(s.GetBarMinWidth(tbFont, small, 1600), 75 + 2 * small.buttonGap + 2);
    // Written straight to the field, so the check made on loading plays no part. The least width,
    // 75 plus two gaps and 2, comes to 81, and the 40 is raised to it.
    s.BarWidths[tbFont] = 40;
    EXPECT_EQ(s.GetBarWidth(tbFont, small, 1600), 81);
    s.BarWidths[tbFont] = 500;
    EXPECT_EQ(s.GetBarWidth(tbFont, small, 1600), 500);
    // A bar of plain and split buttons: the split one is the widest.
    const std::vector<int32_t> list{kCmdBold, kCmdInsertTable, 0, kCmdFont};
    s.SetOwnCommands(tbCustom2, &list);
    // The list also names the font box after a 0, yet the least width expected is that of the
    // split button: its face, its drop part, a gap on either side and 2 more.
    EXPECT_EQ(s.GetBarMinWidth(tbCustom2, small, 1600), small.buttonSize + small.dropPartWidth + 2 * small.buttonGap + 2);
    EXPECT_EQ(s.GetBarMinWidth(tbDocumentBar, small, 1600), small.docBarSlotWidth);

    TToolbarSettings classic(tsClassic);
    EXPECT_EQ(classic.GetBarWidth(tbCustom1, small, 1600),
              20 * small.buttonSize + 15 * small.dropPartWidth + 26 * small.buttonGap + 2);
    EXPECT_EQ(classic.EffectiveCommands(tbCustom1).size(), 46u);
    // With the break at index 25, 25 entries stand before it and 20 after. The 26 gaps in the
    // width above are one more than those 25, just as a single button has two.
    EXPECT_EQ(classic.EffectiveCommands(tbCustom1)[25], kCmdToolbarRowBreak);
}

// While a bar has no row count of its own, the answer depends on the bar: 3, 2 or 1 here. A count
// in SideBarRows takes its place.
TEST(ToolbarSettings, SideBarRowsByBar) {
    TToolbarSettings s(tsToolBands);
    EXPECT_EQ(s.GetSideBarRows(tbInsert), 3);
    EXPECT_EQ(s.GetSideBarRows(tbTable), 2);
    EXPECT_EQ(s.GetSideBarRows(tbDocumentBar), 2);
    EXPECT_EQ(s.GetSideBarRows(tbSplit), 1);
    s.SideBarRows[tbSplit] = 4;
    EXPECT_EQ(s.GetSideBarRows(tbSplit), 4);
}

TEST(ToolbarManager, EachStyleHasItsOwnValue) {
    TMemoryStore store;
    TToolbarManager manager;
    // Only the classic layout is customised, so the two keys must differ after saving: the tool
    // bands write a count of 0 and the classic style writes real data.
    manager.Settings(tsClassic).Customized = true;
    manager.Settings(tsClassic).CommandRows = 5;
    manager.SaveLayouts(store);
    EXPECT_EQ(store.values["Toolbars|Count"], "0");
    EXPECT_NE(store.values["ToolbarsClassic|Count"], "0");
    TToolbarManager back;
    back.Settings(tsToolBands).Customized = true;  // loading starts from the defaults
    back.LoadLayouts(store);
    EXPECT_FALSE(back.Settings(tsToolBands).Customized);
    EXPECT_TRUE(back.Settings(tsClassic).Customized);
    EXPECT_EQ(back.Settings(tsClassic).CommandRows, 5);
}
