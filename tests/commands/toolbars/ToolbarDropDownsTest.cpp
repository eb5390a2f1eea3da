// The toolbar drop-downs without the program's menus: long menus in columns of at most 12 rows, the keyboard
// layouts' pairs, the underline menu, and a colour chosen on a colour button's palette reaching the selection,
// the brush or the last-used colour as the command wants. (The menus built from resources are tested with the
// band's wiring.)
#include "commands/toolbars/ToolbarDropDowns.h"

#include <string>
#include <vector>

#include "commands/FormatCommandsTestSupport.h"
#include "dialogs/colors/ColorPalList.h"
#include "foundation/CommandIds.h"
#include "foundation/numbers/DateTimeFormatInfo.h"
#include "framework/application/App.h"
#include "framework/menus/Menu.h"

using fmtcmdtest::FormatCommandFixture;

TEST(ToolbarDropDownsTest, LongMenusSpreadEvenlyOverColumnsOfAtMostTwelveRows) {
    struct Case {
        int32_t items, usable, itemHeight;
        std::vector<int32_t> starts;
    };
    const Case cases[] = {
        {12, 1000, 20, {}},                                 // twelve fit one column
        {13, 1000, 20, {7}},                                // two columns of 7 and 6, not 12 and 1
        {30, 1000, 20, {10, 20}}, {10, 66, 20, {3, 6, 9}},  // three rows fit: four columns, three a column
        {3, 0, 20, {1, 2}},                                 // not even one row fits: one a column
        {0, 1000, 20, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MenuColumnStarts(c.items, c.usable, c.itemHeight), c.starts) << c.items << " in " << c.usable;
}

namespace layoutpairtest {

// The items in one line: "/" starts a column, "-" a separated group, "*" marks the default; the tag after "@".
std::string Shown(const std::vector<TLayoutPairItem>& items) {
    std::string text;
    for (const TLayoutPairItem& item : items) {
        if (!text.empty()) text += ", ";
        if (item.newColumn) text += "/";
        if (item.separatorBefore) text += "- ";
        text += item.caption + "@" + std::to_string(item.tag) + (item.isDefault ? "*" : "");
    }
    return text;
}

}  // namespace layoutpairtest

TEST(ToolbarDropDownsTest, TheLayoutDropDownOffersEveryOrderedPairWithTheQuickConversionsPairAsDefault) {
    struct Case {
        std::vector<std::string> names;
        int current;
        const char* shown;
    };
    const Case cases[] = {
        {{}, -1, ""},
        {{"En"}, 0, ""},  // nothing to convert between
        // Two: no groups to separate; the default goes from the current layout to the one before it, round.
        {{"En", "De"}, 0, "En >>> De@1*, De >>> En@256"},
        {{"En", "De"}, 1, "En >>> De@1, De >>> En@256*"},
        // Three: six items, a group for each source.
        {{"En", "De", "Ru"}, 1, "En >>> De@1, En >>> Ru@2, - De >>> En@256*, De >>> Ru@258, - Ru >>> En@512, "
                                "Ru >>> De@513"},
        {{"En", "De", "Ru"}, 0, "En >>> De@1, En >>> Ru@2*, - De >>> En@256, De >>> Ru@258, - Ru >>> En@512, "
                                "Ru >>> De@513"},
        // A name's ampersand is no accelerator.
        {{"R&D", "En"}, 0, "R&&D >>> En@1*, En >>> R&&D@256"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layoutpairtest::Shown(LayoutPairItems(c.names, c.current)), c.shown) << c.names.size();
}

// Six layouts make 30 items in six groups, five separators between them: a column holds 25 rows, separators
// counted, so the second item of the fifth group starts the second column.
TEST(ToolbarDropDownsTest, ALongLayoutDropDownStartsANewColumnAfterTwentyFiveRows) {
    const std::vector<std::string> names = {"A", "B", "C", "D", "E", "F"};
    const std::vector<TLayoutPairItem> items = LayoutPairItems(names, 0);
    ASSERT_EQ(items.size(), 30u);
    std::vector<size_t> columns, separators;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].newColumn) columns.push_back(i);
        if (items[i].separatorBefore) separators.push_back(i);
    }
    EXPECT_EQ(columns, std::vector<size_t>{21});
    EXPECT_EQ(items[21].caption, "E >>> B");
    EXPECT_EQ(separators, (std::vector<size_t>{5, 10, 15, 20, 25}));
    // Thirteen layouts: groups of twelve; the third group's separator would stand at the top of the second
    // column, which the group starts instead.
    const std::vector<TLayoutPairItem> thirteen = LayoutPairItems(std::vector<std::string>(13, "L"), 0);
    ASSERT_EQ(thirteen.size(), 156u);
    EXPECT_TRUE(thirteen[12].separatorBefore && !thirteen[12].newColumn);
    EXPECT_TRUE(thirteen[24].newColumn && !thirteen[24].separatorBefore);
    // Layouts past what a tag's byte can name are not offered.
    const std::vector<TLayoutPairItem> many = LayoutPairItems(std::vector<std::string>(300, "L"), 0);
    EXPECT_EQ(many.size(), 256u * 255u);
    EXPECT_EQ(many.back().tag, 254 + 256 * 255);
}

class ToolbarColorTest : public FormatCommandFixture {};

TEST_F(ToolbarColorTest, AChosenFontColourColoursTheSelectionAndIsMarkedNextTime) {
    Add("Some text{0}");
    Select(0, 0, 0, 9);
    InvalidateCommandContext();
    ApplyDropDownColor(kCmdFontColor, 0x0000FF);
    EXPECT_EQ(Options().internal.fontCol, 0x0000FF);
    EXPECT_EQ(TypingModeState().fontColor, 0x0000FF);
    EXPECT_EQ(ValueAt(0, 4, cpColor), 0x0000FF);
    EXPECT_EQ(Steps(), 1);
    InvalidateCommandContext();
    EXPECT_EQ(DropDownMarkedColor(kCmdFontColor), 0x0000FFu);
    // Without a selection the colour is only remembered.
    Select(0, 4, 0, 4);
    InvalidateCommandContext();
    ApplyDropDownColor(kCmdHighlight, 0x00FFFF);
    EXPECT_EQ(Options().internal.hiliteCol, 0x00FFFF);
    EXPECT_EQ(Steps(), 1);
}

TEST_F(ToolbarColorTest, InFormatBrushModeTheBrushTakesTheColour) {
    Add("Some text{0}");
    Select(0, 0, 0, 9);
    UseBrush(true);
    const int32_t before = Options().internal.fontCol;
    ApplyDropDownColor(kCmdFontColor, 0x00FF00);
    EXPECT_EQ(TypingModeState().brushCharFormat[cpColor], 0x00FF00);
    EXPECT_EQ(Options().internal.fontCol, before);
    EXPECT_EQ(Steps(), 0);
    InvalidateCommandContext();
    EXPECT_EQ(DropDownMarkedColor(kCmdFontColor), 0x00FF00u);
    // An underline colour for a brush without underline brings a single one.
    ApplyDropDownColor(kCmdUnderlineColor, 0x0000FF);
    EXPECT_EQ(TypingModeState().brushCharFormat[cpUnderlineColor], 0x0000FF);
    EXPECT_EQ(TypingModeState().brushCharFormat[cpUnderline], 1);
}

TEST_F(ToolbarColorTest, AnUnderlineColourGoesToTheSelection) {
    Add("Some text{0}");
    Select(0, 0, 0, 9);
    InvalidateCommandContext();
    ApplyDropDownColor(kCmdUnderlineColor, 0xFF0000);
    EXPECT_EQ(ValueAt(0, 4, cpUnderlineColor), 0xFF0000);
}

TEST_F(ToolbarColorTest, TheUnderlineMenuChecksTheCurrentKindAndAppliesTheOneClicked) {
    InitApplication();
    Add("Some text{0}");
    Select(0, 0, 0, 9);
    InvalidateCommandContext();
    TPopupMenu menu(nullptr);
    FillButtonMenu(menu, kCmdUnderline);
    ASSERT_EQ(menu.Items()->GetCount(), 18);
    EXPECT_EQ(menu.Items()->GetItem(1)->Tag(), 2);  // words only comes second
    EXPECT_TRUE(menu.Items()->GetItem(0)->Checked());
    menu.Items()->GetItem(3)->Click();  // double
    EXPECT_EQ(ValueAt(0, 4, cpUnderline), 3);
    EXPECT_EQ(Steps(), 1);
    InvalidateCommandContext();
    FillButtonMenu(menu, kCmdUnderline);
    ASSERT_EQ(menu.Items()->GetCount(), 18);
    EXPECT_FALSE(menu.Items()->GetItem(0)->Checked());
    EXPECT_TRUE(menu.Items()->GetItem(3)->Checked());
}

TEST_F(ToolbarColorTest, TheDateMenuShowsTheLanguagesFormatsWithItsChoiceAsDefault) {
    InitApplication();
    Add("Some text{0}");
    const TLangDateTimeFormatInfo& info = DateTimeFormats().GetLangInfo(doc->GetCurrentLanguage());
    for (const bool date : {true, false}) {
        SCOPED_TRACE(date ? "date" : "time");
        TPopupMenu menu(nullptr);
        FillButtonMenu(menu, date ? kCmdInsertCurrentDate : kCmdInsertCurrentTime);
        const auto formats = info.GetFormats(date ? 1 : 2);
        ASSERT_FALSE(formats.empty());
        ASSERT_EQ(menu.Items()->GetCount(), static_cast<int>(formats.size()));
        int defaults = 0;
        for (int i = 0; i < menu.Items()->GetCount(); ++i) {
            TMenuItem* item = menu.Items()->GetItem(i);
            EXPECT_EQ(item->Tag(), kCmdFirstDateTimeFormat + formats[static_cast<size_t>(i)].second);
            EXPECT_FALSE(item->WideCaption.empty());
            if (item->Default()) {
                ++defaults;
                EXPECT_EQ(formats[static_cast<size_t>(i)].second, date ? info.defaultDate : info.defaultTime);
            }
        }
        EXPECT_EQ(defaults, 1);
    }
}
