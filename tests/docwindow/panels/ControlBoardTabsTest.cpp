// The Control Board's tab table and header-bar arithmetic: stored ids, the header rows and their centring, the
// width limits, which board holds a tab and what activating a tab asks of the shell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "dialogs/bars/BarMetrics.h"
#include "dialogs/bars/ToolbarImages.h"
#include "docwindow/panels/ControlBoardTabs.h"
#include "foundation/CommandIds.h"

namespace {

// Checks the board's tables and arithmetic on plain numbers, without a window. A tab has a table
// index, used by the bt constants and the tab sets, and a separate stored id, and the first test
// converts between them both ways. Header commands, by contrast, are kCmdHeadings plus the table
// index. Later tests feed tab sets and widths through the header layout, the width limits and the
// activation rules. Metrics fixes the button size and gap from which the expected pixels are
// worked out.
TBarMetrics Metrics() {
    TBarMetrics m;
    m.buttonSize = 26;
    m.buttonGap = 2;
    return m;
}

TEST(ControlBoardTabs, StoredIdsMapBothWaysAndUnknownIdsGiveTheFirstTab) {
    // The ids are 0 to 10 in another order, so each id leads back to exactly one tab.
    const int ids[kBoardTabCount] = {0, 1, 7, 2, 3, 4, 9, 8, 10, 5, 6};
    for (int tab = 0; tab < kBoardTabCount; ++tab) {
        EXPECT_EQ(BoardTabId(tab), ids[tab]);
        EXPECT_EQ(TabIndexOfCommand(ids[tab]), tab);
    }
    // Zero is also the right answer for id 0, so a caller cannot tell an unknown id from the first
    // tab by the result.
    for (int unknown : {11, 15, -1, 65535}) EXPECT_EQ(TabIndexOfCommand(unknown), 0) << unknown;
    EXPECT_EQ(TabIndexOfCommand(10), btFind);
    // Sets: stored bit n is the tab whose id is n; bits past the table are dropped both ways.
    EXPECT_EQ(BoardTabsOfIds(1u << 10), 1u << btFind);
    EXPECT_EQ(BoardTabsOfIds(0xFFFF0000u | (1u << 12)), 0u);
    EXPECT_EQ(BoardTabsOfIds(0xFFFFFFFFu), kAllBoardTabs);
    EXPECT_EQ(BoardIdsOfTabs(0xFFFF), 0x7FF);
    // For example, 0x104 holds tabs 2 and 8, whose ids are 7 and 10, so its stored form is 0x480.
    for (uint16_t tabs : {uint16_t{0x001}, uint16_t{0x104}, uint16_t{0x7FF}, uint16_t{0x2A5}})
        EXPECT_EQ(BoardTabsOfIds(BoardIdsOfTabs(tabs)), tabs);
}

TEST(ControlBoardTabs, TabToolbarsEndAtTheirLastCommandAndTheFindTabHasNone) {
    EXPECT_EQ(BoardTabToolbar(btHeadings).size(), 7u);
    EXPECT_EQ(BoardTabToolbar(btHeadings).front(), kCmdPromoteHeadingS);
    EXPECT_EQ(BoardTabToolbar(btSections).size(), 5u);
    EXPECT_EQ(BoardTabToolbar(btReveal).size(), 4u);
    EXPECT_TRUE(BoardTabToolbar(btFind).empty());
    // Index 11 is one past the last tab and must give an empty list, not a read beyond the table.
    EXPECT_TRUE(BoardTabToolbar(11).empty());
    const TBarMetrics m = Metrics();
    EXPECT_EQ(BoardContentBottom(btFind, 500, m), 500) << "the find pane reaches the bottom";
    // The toolbar takes 36 pixels here, leaving the content bottom at 464.
    EXPECT_EQ(BoardContentBottom(btHeadings, 500, m), 500 - (26 + 4 + 6));
}

// 11 buttons where 4 fit: three rows of 4, 4 and 3, each centred in the bar.
// The tab toolbars show pictures like the command bars, not the commands' cut-off names.
TEST(ControlBoardTabs, EveryTabToolbarButtonHasAPicture) {
    // An index of zero or less counts as having no picture.
    for (int tab = 0; tab < kBoardTabCount; ++tab)
        for (int32_t command : BoardTabToolbar(tab)) EXPECT_GT(ImageIndexOfCommand(command), 0) << "command " << command;
}

TEST(ControlBoardTabs, HeaderRowsAreBalancedAndCentred) {
    const TBarMetrics m = Metrics();
    const std::vector<int32_t> all = BoardHeaderCommands(0, 0, 0);
    ASSERT_EQ(all.size(), 11u);
    // This makes 126 pixels: four buttons need 4 * 28 + 4 = 116, and a fifth would need 144.
    const int32_t width = 2 + 2 + 4 * 28 + 10;  // room for 4 buttons and a little
    const THeaderLayout layout = LayoutBoardHeader(all, width, m);
    EXPECT_EQ(layout.rows, 3);
    EXPECT_EQ(layout.perRow, 4);
    EXPECT_EQ(layout.rowWidth, 4 * 28 + 2 + 2);
    // The map sorts by y, so the rows come out from top to bottom and can be compared with sizes
    // in order. The pointers stay good because layout is not changed.
    std::map<int32_t, std::vector<const THeaderButtonPlace*>> rows;
    for (const THeaderButtonPlace& b : layout.buttons) rows[b.y].push_back(&b);
    ASSERT_EQ(rows.size(), 3u);
    const int32_t sizes[] = {4, 4, 3};
    int r = 0;
    for (const auto& [y, buttons] : rows) {
        ASSERT_EQ(static_cast<int>(buttons.size()), sizes[r++]);
        const int32_t left = buttons.front()->x, right = buttons.back()->x + m.buttonSize;
        // One pixel of difference is allowed, since an odd remainder cannot be halved evenly.
        EXPECT_LE(std::abs(left - (width - 2 - right)), 1) << "row at " << y << " is centred";
    }
    // Balanced, not greedy: 5 buttons where 4 fit give rows of 3 and 2.
    const THeaderLayout five = LayoutBoardHeader({1, 2, 3, 4, 5}, width, m);
    // Five buttons need two rows, and 5 / 2 rounded up gives 3 per row; filling greedily would
    // give 4 and 1.
    EXPECT_EQ(five.rows, 2);
    EXPECT_EQ(five.perRow, 3);
    EXPECT_TRUE(LayoutBoardHeader({}, width, m).buttons.empty());
    EXPECT_EQ(LayoutBoardHeader(all, 10, m).rows, 11) << "a board narrower than a button holds one per row";
}

TEST(ControlBoardTabs, HeaderShowsTheBoardsOwnTabsWithPanes) {
    const uint16_t disabled = 1u << btIndex, second = (1u << btStyles) | (1u << btClipLibrary);
    const std::vector<int32_t> first = BoardHeaderCommands(0, disabled, second);
    // Eleven tabs less the disabled one and the two on the second board leave eight.
    EXPECT_EQ(first.size(), 8u);
    EXPECT_EQ(std::count(first.begin(), first.end(), kCmdHeadings + btIndex), 0);
    EXPECT_EQ(BoardHeaderCommands(1, disabled, second), (std::vector<int32_t>{kCmdStyles, kCmdClipLibrary}));
    const auto onlyMap = [](int tab) { return tab == btHeadings; };
    EXPECT_EQ(BoardHeaderCommands(0, 0, 0, onlyMap), std::vector<int32_t>{kCmdHeadings});
    EXPECT_EQ(BoardOfTab(btStyles, second, 2), 1);
    // The second set counts only when the third argument says there are two boards; with 0 the
    // same tab falls to board 0.
    EXPECT_EQ(BoardOfTab(btStyles, second, 0), 0) << "one board holds every tab";
    EXPECT_EQ(BoardOfTab(btHeadings, second, 2), 0);
}

TEST(ControlBoardTabs, WidthStaysBetweenTheToolbarRowAndHalfTheScreen) {
    const TBarMetrics m = Metrics();
    const int32_t row = ToolbarRowWidth(m);
    // With these metrics the row is 182 + 16 + 2 = 200 pixels, the least width a board can have.
    EXPECT_EQ(row, 7 * 26 + 8 * 2 + 2);
    EXPECT_EQ(BoardWidth(0, 1920, m), row);
    EXPECT_EQ(BoardWidth(100, 1920, m), row + 100);
    EXPECT_EQ(BoardWidth(5000, 1920, m), 960);
    // Half of 1001 is cut to 500, and this cap wins over the stored extra width.
    EXPECT_EQ(BoardWidth(0xFFFF, 1001, m), 500);
    // A board narrower than the row stores zero; the unsigned result must not wrap round.
    EXPECT_EQ(BoardExtraWidth(row - 40, m), 0u);
    EXPECT_EQ(BoardExtraWidth(row + 7, m), 7u);
}

TEST(ControlBoardTabs, ActivationHidesTheFindDialogAndEndsTheFormatPicker) {
    const struct {
        const char* name;
        int tab;
        uint16_t disabled;
        bool shown, picker;
        // The three values are ignored, hideFindDialog and endFormatPicker, in that order. An
        // ignored activation asks for nothing else, so the picker stays on in the last three cases
        // although it is active.
        TTabActivation expected;
    } cases[] = {
        {"find tab", btFind, 0, false, false, {false, true, false}},
        {"find tab ends the picker", btFind, 0, false, true, {false, true, true}},
        {"palette keeps the picker", btPalette, 0, false, true, {false, false, false}},
        {"headings end the picker", btHeadings, 0, false, true, {false, false, true}},
        {"switched off", btStyles, 1u << btStyles, false, true, {true, false, false}},
        {"already shown", btFind, 0, true, true, {true, false, false}},
        {"outside the table", 11, 0, false, true, {true, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TTabActivation got = ActivateBoardTab(c.tab, c.disabled, c.shown, c.picker);
        EXPECT_EQ(got.ignored, c.expected.ignored);
        EXPECT_EQ(got.hideFindDialog, c.expected.hideFindDialog);
        EXPECT_EQ(got.endFormatPicker, c.expected.endFormatPicker);
    }
}

TEST(ControlBoardTabs, DimmedPanelColourIsGreyUnderADarkLookElseThreePercentDarker) {
    EXPECT_EQ(DimmedPanelColor(0xFFFFFF, 0x505050), 0x606060u);
    EXPECT_EQ(DimmedPanelColor(0xFFFFFF, 0xF0F0F0), 0xF7F7F7u);  // 255 * 97 / 100 = 247
    EXPECT_EQ(DimmedPanelColor(0x0A6432, 0xF0F0F0), 0x096130u);  // 50 -> 48, 100 -> 97, 10 -> 9
    // Since 0x505050 counts as dark and 0x5A0000 does not, every component must be low, and the
    // limit lies between 0x50 and 0x5A.
    EXPECT_EQ(DimmedPanelColor(0xFFFFFF, 0x5A0000), 0xF7F7F7u) << "one light component is not dark";
}

}  // namespace
