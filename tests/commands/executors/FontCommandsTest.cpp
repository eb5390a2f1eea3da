// Character-formatting commands: the toggle rule without windows, then each command on a real document.
#include "commands/executors/FontCommands.h"

#include <vector>

#include "commands/executors/ViewCommands.h"

#include "commands/FormatCommandsTestSupport.h"
#include "dialogs/format/ModalDriver.h"
#include "document/formatting/FormatOps.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/settings/Options.h"
#include "tools/LanguageManager.h"

using fmtcmdtest::FormatCommandFixture;

namespace {
TCharFormatRec With(int prop, int32_t value) {
    TCharFormatRec f = UndefinedCharFormat;
    f[prop] = value;
    return f;
}
}  // namespace

TEST(FontToggleRule, EachCommandFromItsCurrentValueWithAndWithoutTheBrush) {
    struct Case {
        int32_t id;
        int prop;
        int32_t current;
        bool brush;
        int32_t expected;
        int cleared;  // a property the rule sets to 0 as well, -1 none
    };
    const Case cases[] = {
        {12120, cpBold, kUndefined, false, 1, -1},           // mixed: all bold
        {12120, cpBold, 1, false, 0, -1},
        {12120, cpBold, 0, false, 1, -1},
        {12120, cpBold, 0, true, kUndefined, -1},            // the brush stops carrying "not bold"
        {12120, cpBold, 1, true, 0, -1},
        {12140, cpItalic, 0x81, false, 0, -1},               // high bits do not count
        {12162, cpUnderline, 3, false, 0, -1},               // double on double: removed
        {12162, cpUnderline, 1, false, 3, -1},               // double on single: double
        {12162, cpUnderline, kUndefined, false, 3, -1},
        {12169, cpUnderline, 0, false, 27, -1},
        {12167, cpUnderline, 0, true, kUndefined, -1},
        {12215, cpAllCaps, 0, false, 1, cpSmallCaps},
        {12210, cpSmallCaps, kUndefined, false, 1, cpAllCaps},
        {12170, cpStrike, 0, false, 1, cpDoubleStrike},
        {12171, cpDoubleStrike, 0, false, 1, cpStrike},
        {12285, cpShadow, 0, false, 1, cpEmboss},
    };
    for (const Case& c : cases) {
        TCharFormatRec current = With(c.prop, c.current);
        TCharFormatRec change = UndefinedCharFormat;
        FillFontToggle(c.id, current, c.brush, change);
        EXPECT_EQ(c.expected, change[c.prop]) << c.id << " from " << c.current;
        if (c.cleared >= 0) EXPECT_EQ(0, change[c.cleared]) << c.id;
        if (c.id == 12285) EXPECT_EQ(0, change[cpEngrave]);
    }
    // Switched off, the partner property is left alone.
    TCharFormatRec change = UndefinedCharFormat;
    FillFontToggle(12215, With(cpAllCaps, 1), false, change);
    EXPECT_EQ(kUndefined, change[cpSmallCaps]);
}

TEST(FontToggleRule, SuperscriptAndSubscript) {
    struct Case {
        int32_t current, kind;
        bool brush;
        int32_t expected;
    };
    const Case cases[] = {{0, 1, false, 1}, {1, 1, false, 0}, {2, 1, false, 1}, {kUndefined, 2, false, 2},
                          {2, 2, false, 0}, {0, 1, true, kUndefined}, {1, 1, true, 0}, {2, 2, true, 0},
                          {1, 2, true, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, VerticalPositionToggle(c.current, c.kind, c.brush)) << c.current << "/" << c.kind;
}

TEST(FontToggleRule, StepsOfTheSteppingCommands) {
    struct Case {
        int32_t id;
        int prop;
        int32_t step;
    };
    const Case cases[] = {{12220, cpSize, -2},    {12240, cpSize, 2},    {12260, cpSize, -2000},
                          {12280, cpSize, 2000},  {12340, cpSpacing, -2}, {12360, cpSpacing, 2},
                          {12380, cpOffset, 1},   {12400, cpOffset, -1}};
    for (const Case& c : cases) {
        int prop = -1;
        int32_t step = 0;
        ASSERT_TRUE(FontStepOfCommand(c.id, prop, step)) << c.id;
        EXPECT_EQ(c.prop, prop) << c.id;
        EXPECT_EQ(c.step, step) << c.id;
    }
    int prop = 0;
    int32_t step = 0;
    EXPECT_FALSE(FontStepOfCommand(12120, prop, step));
}

class FontCommandsTest : public FormatCommandFixture {
protected:
    void SetProp(int32_t startChar, int32_t endChar, int prop, int32_t value) {
        TCharFormatRec f = With(prop, value);
        TDocRangeRec range = Range(0, startChar, 0, endChar);
        uint8_t flag = 0;
        void* const items[] = {nullptr, &range, &f, &flag};
        doc->ExecuteOperation(eoFontFormat, MakeOperationArgs(items));
    }
};

TEST_F(FontCommandsTest, BoldOnAPartlyBoldSelectionMakesAllOfItBoldInOneStep) {
    Add("Some text{0}");
    SetProp(0, 4, cpBold, 1);
    Select(0, 0, 0, 9);
    const int32_t steps = Steps();
    Run(12120);
    for (int32_t c : {1, 6}) EXPECT_EQ(1, ValueAt(0, c, cpBold)) << c;
    EXPECT_EQ(steps + 1, Steps());
    Run(12120);
    for (int32_t c : {1, 6}) EXPECT_EQ(0, ValueAt(0, c, cpBold)) << c;
    doc->Undo(true);
    EXPECT_EQ(1, ValueAt(0, 6, cpBold));
}

TEST_F(FontCommandsTest, AllCapsSwitchesSmallCapsOffInTheSameStep) {
    Add("Some text{0}");
    SetProp(0, 9, cpSmallCaps, 1);
    Select(0, 0, 0, 9);
    const int32_t steps = Steps();
    Run(12215);
    EXPECT_EQ(1, ValueAt(0, 3, cpAllCaps));
    EXPECT_EQ(0, ValueAt(0, 3, cpSmallCaps));
    EXPECT_EQ(steps + 1, Steps());
    doc->Undo(true);
    EXPECT_EQ(1, ValueAt(0, 3, cpSmallCaps));
    EXPECT_NE(1, ValueAt(0, 3, cpAllCaps));
}

TEST_F(FontCommandsTest, WithTheBrushOnTheBrushChangesAndTheTextDoesNot) {
    Add("Some text{0}");
    Select(0, 0, 0, 9);
    const std::string before = State();
    FormatBrushState().CharFormat = With(cpBold, 0);
    FormatBrushState().StyleName = "Heading 1";
    UseBrush(true);
    Run(12120);
    EXPECT_EQ(kUndefined, FormatBrushState().CharFormat[cpBold]);
    EXPECT_TRUE(FormatBrushState().StyleName.empty());
    Run(12162);
    EXPECT_EQ(3, FormatBrushState().CharFormat[cpUnderline]);
    EXPECT_EQ(3, TypingModeState().brushCharFormat[cpUnderline]);  // typed text follows the brush
    EXPECT_EQ(before, State());
    EXPECT_EQ(0, Steps());
    EXPECT_EQ(2, fmtcmdtest::gRefreshRequests);  // one per change of the brush
}

TEST_F(FontCommandsTest, PastedFontFormatNeverChangesTheLanguage) {
    Add("Some text{0}");
    Select(0, 0, 0, 9);
    const int32_t language = ValueAt(0, 2, cpLanguage);
    TCharFormatRec copied = With(cpItalic, 1);
    copied[cpLanguage] = language == 1031 ? 1036 : 1031;
    FormatBrushState().CharFormat = copied;
    Run(12040);
    EXPECT_EQ(1, ValueAt(0, 2, cpItalic));
    EXPECT_EQ(language, ValueAt(0, 2, cpLanguage));
    EXPECT_EQ(1, Steps());
}

TEST_F(FontCommandsTest, CopyFontFormatTakesTheSelectionsFormatIntoTheBrush) {
    Add("Some text{0}");
    SetProp(0, 9, cpItalic, 1);
    Select(0, 0, 0, 9);
    const int32_t steps = Steps();
    Run(12020);
    EXPECT_EQ(1, FormatBrushState().CharFormat[cpItalic]);
    EXPECT_EQ(steps, Steps());
}

TEST_F(FontCommandsTest, SizeStepsAndOffsetsAreOneStepEach) {
    Add("Some text{0}");
    Select(0, 0, 0, 9);
    const int32_t size = ValueAt(0, 2, cpSize);
    Run(12240);
    EXPECT_EQ(ValueAt(0, 2, cpSize), size + 2) << "one step up";
    EXPECT_EQ(1, Steps());
    Run(12380);
    EXPECT_EQ(2, Steps());
    doc->Undo(true);
    doc->Undo(true);
    EXPECT_EQ(size, ValueAt(0, 2, cpSize));
}

TEST_F(FontCommandsTest, HighlightAppliesTheModesColourAndRemovesItWhereItIsAlready) {
    Add("Some text{0}");
    Select(0, 0, 0, 9);
    const int32_t colour = TypingModeState().highlightColor;
    Run(12500);
    EXPECT_EQ(colour, ValueAt(0, 4, cpHighlight));
    EXPECT_FALSE(doc->HasSelection());  // the highlighter leaves no selection behind
    Select(0, 0, 0, 9);
    Run(12500);
    EXPECT_EQ(kAutoColorValue, ValueAt(0, 4, cpHighlight));
    EXPECT_EQ(2, Steps());
}

TEST_F(FontCommandsTest, CommandsWaitingForDialogsStayDisabledAsNotYetAvailable) {
    Add("Some text{0}");
    for (int32_t id : {kCmdFindFontFormat, kCmdReplaceFontFormat}) {
        InvalidateCommandContext();
        EXPECT_FALSE(CommandManager().IsCommandEnabled(id)) << id;
        EXPECT_EQ(kReasonNotAvailableYet, CommandManager().DisabledReason[0]) << id;
    }
    // The language dialogs exist: their commands are offered with a document.
    for (int32_t id : {kCmdLanguage, kCmdDefaultLanguage}) {
        InvalidateCommandContext();
        EXPECT_TRUE(CommandManager().IsCommandEnabled(id)) << id;
    }
    // An identifier without a case runs the frame and changes nothing.
    const std::string before = State();
    Run(12999);
    EXPECT_EQ(before, State());
}

// The language history's clearing needs no document; the menus then hide their clearing item.
TEST_F(FontCommandsTest, ClearLanguageHistoryForgetsEveryRecentLanguage) {
    TLangManager& languages = LangManager();
    std::vector<int32_t> kept;
    for (int i = 0; i < languages.RecentLanguages().Count(); ++i) kept.push_back(languages.RecentLanguages().IntAt(i));
    languages.AddToHistory(1031);
    languages.AddToHistory(1049);
    fmtcmdtest::gActive = nullptr;  // no document
    InvalidateCommandContext();
    EXPECT_TRUE(CommandManager().IsCommandEnabled(kCmdClearLanguageHistory));
    CommandManager().ExecuteCommand(kCmdClearLanguageHistory);
    EXPECT_EQ(languages.RecentLanguages().Count(), 0);
    EXPECT_EQ(languages.BrokenInvariant(), nullptr);
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) languages.AddToHistory(*it);
}

// Ctrl+Shift+F and Ctrl+Shift+P hand the keyboard to the command bars' font and size boxes; nothing else changes.
TEST_F(FontCommandsTest, OpeningTheFontAndSizeBoxesAsksTheBand) {
    static std::vector<int32_t> asked;
    asked.clear();
    TViewCommandHooks hooks = Answers<TViewCommandHooks>();
    hooks.activateBarCommand = [](int32_t id) {
        asked.push_back(id);
        return true;
    };
    TSeamScope<TViewCommandHooks> scope(hooks);
    Add("Some text{0}");
    const std::string before = State();
    for (int32_t id : {kCmdOpenFontListBox, kCmdOpenFontSizeListBox}) {
        InvalidateCommandContext();
        EXPECT_TRUE(CommandManager().IsCommandEnabled(id)) << id;
        Run(id);
    }
    EXPECT_EQ(asked, (std::vector<int32_t>{kCmdFont, kCmdFontSize}));
    EXPECT_EQ(before, State());
}

TEST_F(FontCommandsTest, ProportionalScalingScalesEverySizeByTheTypedPercentageInOneStep) {
    TOptionsScope options;
    Add("Some text{0}");
    SetProp(0, 4, cpSize, 24);
    SetProp(4, 9, cpSize, 20);
    Select(0, 0, 0, 9);
    InvalidateCommandContext();
    EXPECT_TRUE(CommandManager().IsCommandEnabled(kCmdProportionalFontScaling));
    const int32_t steps = Steps();
    const std::string before = State();
    {
        TModalDriver driver("Proportional Font Scaling",
                            {[](HWND d) { TModalDriver::Type(TModalDriver::ChildOfClass(d, "edit"), "150"); },
                             TModalDriver::ClickOn("Cancel")});
        Run(kCmdProportionalFontScaling);
    }
    EXPECT_EQ(before, State());
    EXPECT_EQ(steps, Steps());
    {
        TModalDriver driver("Proportional Font Scaling",
                            {[](HWND d) { TModalDriver::Type(TModalDriver::ChildOfClass(d, "edit"), "150"); },
                             TModalDriver::ClickOn("OK")});
        Run(kCmdProportionalFontScaling);
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(36, ValueAt(0, 2, cpSize));
    EXPECT_EQ(30, ValueAt(0, 6, cpSize));
    EXPECT_EQ(steps + 1, Steps());
    EXPECT_EQ(150, Options().internal.lastFntScaleFactor);
    doc->Undo(true);
    EXPECT_EQ(24, ValueAt(0, 2, cpSize));
}
