// The data commands built here, on a real document: zoom, font data and the style rule.
#include <string>
#include <utility>
#include <vector>
#include <optional>

#include "commands/state/CommandContext.h"
#include "commands/CommandExecution.h"
#include "commands/CommandManager.h"
#include "commands/CommandServices.h"
#include "commands/executors/DataCommands.h"
#include "document/Doc.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/FormatTestSupport.h"
#include "editing/commands/ChangeCase.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/CommandIds.h"
#include "tests/document/ActiveDocScope.h"

namespace datacommandstest {

namespace {
TDoc* gActive = nullptr;
std::string gLastMessage;
int gAnswer = mrNo;

// What the data commands told the window level through their hooks.
struct THookLog {
    TDoc* partner = nullptr;
    bool mirroring = true;
    std::vector<bool> mirroringSet;
    std::vector<std::pair<TDoc*, int32_t>> stored;  // document, zoom
    std::vector<int32_t> previewZooms;
    std::vector<int32_t> brushStyles;
    uint8_t mouseTool = mtNormal;
};
THookLog* gHooks = nullptr;

TDataCommandHooks LoggingHooks() {
    TDataCommandHooks hooks;
    hooks.rememberPreviewZoom = [](int32_t percent, uint8_t) { gHooks->previewZooms.push_back(percent); };
    // The pair is the active document and the partner; while mirroring is off nobody has a partner.
    hooks.sideBySidePartner = [](TDoc& doc) -> TDoc* {
        if (!gHooks->mirroring || !gHooks->partner) return nullptr;
        return &doc == gActive ? gHooks->partner : gActive;
    };
    hooks.setSideBySideMirroring = [](bool on) {
        gHooks->mirroring = on;
        gHooks->mirroringSet.push_back(on);
    };
    hooks.storeSideBySideZoom = [](TDoc& doc, int32_t percent, uint8_t) { gHooks->stored.push_back({&doc, percent}); };
    hooks.setBrushStyle = [](int32_t styleIndex) { gHooks->brushStyles.push_back(styleIndex); };
    return hooks;
}
}  // namespace

class DataCommandsTest : public formattest::FormatFixture {
protected:
    void SetUp() override {
        FormatFixture::SetUp();
        gActive = doc.get();
        TCommandServices services;
        activeDoc_.emplace([] { return gActive; });
        services.fillContext = [](TCommandContext& c) {
            if (gHooks) c.mouseTool = gHooks->mouseTool;
        };
        savedServices_ = Install<TCommandServices>(services);
        for (auto [first, last] : kRanges) {
            TCommandExecutor none;
            none.first = first;
            none.last = last;
            saved_.push_back(RegisterCommandExecutor(none));
        }
        InstallDataCommands();
        TAskUserServices ask;
        ask.msgBox = [](const std::string& text, TMsgKind, uint16_t) {
            gLastMessage = text;
            return gAnswer;
        };
        savedAsk_ = Install<TAskUserServices>(ask);
        gLastMessage.clear();
        InvalidateCommandContext();
    }
    void TearDown() override {
        for (size_t i = 0; i < saved_.size(); ++i) {
            TCommandExecutor previous = saved_[i];
            previous.first = kRanges[i].first;
            previous.last = kRanges[i].second;
            RegisterCommandExecutor(previous);
        }
        Install<TAskUserServices>(savedAsk_);
        Install<TCommandServices>(savedServices_);
        activeDoc_.reset();
        InvalidateCommandContext();
        gActive = nullptr;
        FormatFixture::TearDown();
    }
    static constexpr std::pair<int32_t, int32_t> kRanges[] = {
        {kCmdConvertBetweenGivenLayouts, kCmdConvertBetweenGivenLayouts},
        {206000, 208999},
        {209000, 211999},
        {212000, 214999}};
    TCommandServices savedServices_;
    std::optional<TActiveDocScope> activeDoc_;
    TAskUserServices savedAsk_;
    std::vector<TCommandExecutor> saved_;
};

TEST_F(DataCommandsTest, ZoomIsHeldTo10To500AndAFitModeIgnoresThePercentage) {
    Add("Some text{0}");
    struct Case {
        uint16_t percent;
        uint8_t fit;
        int32_t zoom;  // 0: not checked
        uint8_t mode;
    };
    const Case cases[] = {{5, 0, 10, 0}, {900, 0, 500, 0}, {150, 0, 150, 0}, {10, 0, 10, 0}, {500, 0, 500, 0}};
    for (const Case& c : cases) {
        TZoomParam param{c.percent, c.fit};
        CommandManager().ExecuteCommandWithData(206100, &param);
        EXPECT_EQ(c.zoom, doc->zoom) << c.percent;
        EXPECT_EQ(c.mode, doc->ZoomMode) << c.percent;
    }
    TZoomParam fit{250, 3};
    CommandManager().ExecuteCommandWithData(206100, &fit);
    EXPECT_EQ(3, doc->ZoomMode);
    EXPECT_NE(250, doc->zoom);
}

TEST_F(DataCommandsTest, ANilRecordDoesNothing) {
    Add("Some text{0}");
    for (int32_t id : {kCmdConvertBetweenGivenLayouts, 206100, 206200, 209050, 209150, 212100, 212200}) {
        const int32_t zoom = doc->zoom;
        const int32_t steps = doc->UndoHistory().Count();
        CommandManager().ExecuteCommandWithData(id, nullptr);
        EXPECT_EQ(zoom, doc->zoom) << id;
        EXPECT_EQ(steps, doc->UndoHistory().Count()) << id;
    }
}

namespace givenlayoutstest {

// Three layouts; only from the third to the first do keys give other letters (their capitals).
std::vector<std::pair<int, int>> gConverted;
TKeyboardLayoutServices ThreeLayouts() {
    TKeyboardLayoutServices three;
    three.count = [] { return 3; };
    three.current = [] { return 0; };
    three.indexOfLanguage = [](int32_t) { return 0; };
    three.keyToChar = [](wchar_t ch, int from, int to) -> wchar_t {
        gConverted.emplace_back(from, to);
        return from == 2 && to == 0 && ch >= L'a' && ch <= L'z' ? static_cast<wchar_t>(ch - 32) : ch;
    };
    three.layoutId = [](int i) -> uint32_t { return i == 0 ? 0x04070407u : i == 1 ? 0x04090409u : 0x04190419u; };
    three.activate = [](int) {};
    return three;
}

}  // namespace givenlayoutstest

// The layout drop-down's pair converts the selection from its source to its target layout as one step; a record
// that is not of that mode or names a place no layout list has converts nothing.
TEST_F(DataCommandsTest, AGivenLayoutPairConvertsTheSelectionFromSourceToTarget) {
    Add("abc{2}");
    TSeamScope<TKeyboardLayoutServices> layouts(givenlayoutstest::ThreeLayouts());
    const auto text = [this] {
        std::wstring t;
        doc->GetParTextW(0, t);
        return t;
    };
    struct Case {
        TLayoutPairParam pair;
        const wchar_t* text;
    };
    const Case refused[] = {
        {{1, 2, 0}, L"abc"}, {{2, 256, 0}, L"abc"}, {{2, 2, -1}, L"abc"}, {{2, 2, 3}, L"abc"},  // no fourth layout
    };
    for (const Case& c : refused) {
        Select(0, 0, 0, 2);
        givenlayoutstest::gConverted.clear();
        TLayoutPairParam pair = c.pair;
        CommandManager().ExecuteCommandWithData(kCmdConvertBetweenGivenLayouts, &pair);
        EXPECT_EQ(text(), c.text) << c.pair.mode << " " << c.pair.source << " " << c.pair.target;
        EXPECT_TRUE(givenlayoutstest::gConverted.empty());
        EXPECT_EQ(0, doc->UndoHistory().Count());
    }
    Select(0, 0, 0, 2);
    givenlayoutstest::gConverted.clear();
    TLayoutPairParam pair{2, 2, 0};
    CommandManager().ExecuteCommandWithData(kCmdConvertBetweenGivenLayouts, &pair);
    EXPECT_EQ(text(), L"ABc");
    ASSERT_FALSE(givenlayoutstest::gConverted.empty());
    EXPECT_EQ(givenlayoutstest::gConverted.front(), std::make_pair(2, 0));
    EXPECT_EQ(0x407, ValueAt(0, 1, cpLanguage)) << "the text takes the target layout's language";
    EXPECT_EQ(1, doc->UndoHistory().Count());
}

TEST_F(DataCommandsTest, FontSizeInHalfPoints) {
    Add("Some text{0}");
    Select(0, 0, 0, 9);
    int32_t large = 36;
    CommandManager().ExecuteCommandWithData(212200, &large);
    EXPECT_EQ(36, ValueAt(0, 6, cpSize));
    Select(0, 0, 0, 4);
    int32_t size = 24;
    CommandManager().ExecuteCommandWithData(212200, &size);
    EXPECT_EQ(24, ValueAt(0, 1, cpSize));  // 12 points
    EXPECT_EQ(36, ValueAt(0, 6, cpSize));
    EXPECT_EQ(2, doc->UndoHistory().Count());
    // The size it already has changes nothing.
    CommandManager().ExecuteCommandWithData(212200, &size);
    EXPECT_EQ(2, doc->UndoHistory().Count());
}

TEST_F(DataCommandsTest, StyleByANameDifferingInCaseAppliesThatStyle) {
    TStyleList& styles = doc->GetStyles();
    auto* style = new TStyle(&styles);
    style->Name = style->DisplayName = "Block Quote";
    int index = styles.AddStyle(style);
    ASSERT_GE(index, 0);
    Add("Some text{0}");
    Caret(0, 2);
    TStyleParam param{"block QUOTE"};
    CommandManager().ExecuteCommandWithData(209050, &param);
    EXPECT_EQ(index, doc->GetPar(0)->Format.StyleIndex);
    EXPECT_TRUE(gLastMessage.empty());
}

TEST_F(DataCommandsTest, StyleWithAnEmptyOrUnknownName) {
    Add("Some text{0}");
    Caret(0, 2);
    const int styles = doc->GetStyles().Count();
    TStyleParam blank{""};
    CommandManager().ExecuteCommandWithData(209050, &blank);
    EXPECT_EQ("Style name cannot be blank.", gLastMessage);
    EXPECT_EQ(0, doc->UndoHistory().Count());
    gAnswer = mrNo;
    TStyleParam unknown{"Nowhere Style"};
    CommandManager().ExecuteCommandWithData(209050, &unknown);
    EXPECT_NE(std::string::npos, gLastMessage.find("Style with name \"Nowhere Style\" is absent"));
    EXPECT_EQ(0, doc->UndoHistory().Count());
    EXPECT_EQ(styles, doc->GetStyles().Count());
    gAnswer = mrYes;
    CommandManager().ExecuteCommandWithData(209050, &unknown);
    EXPECT_EQ(styles + 1, doc->GetStyles().Count());
    EXPECT_EQ("Nowhere Style", doc->GetPar(0)->GetStyle()->Name);
    gAnswer = mrNo;
}

TEST_F(DataCommandsTest, OutlineLevelIsOneUndoableStepAndLevelsOutOfRangeDoNothing) {
    Add("First{0}");
    Add("Second{0}");
    Select(0, 0, 1, 3);
    for (int32_t bad : {-1, 10, 1000}) {
        CommandManager().ExecuteCommandWithData(209150, &bad);
        EXPECT_EQ(0, doc->UndoHistory().Count()) << bad;
    }
    int32_t level = 2;
    CommandManager().ExecuteCommandWithData(209150, &level);
    EXPECT_EQ(1, doc->UndoHistory().Count());
    for (int32_t p : {0, 1}) EXPECT_EQ(2, doc->GetPar(p)->Format.OutlineLevel) << p;
    // Already at that level: nothing to record.
    CommandManager().ExecuteCommandWithData(209150, &level);
    EXPECT_EQ(1, doc->UndoHistory().Count());
    doc->Undo(true);
    for (int32_t p : {0, 1}) EXPECT_NE(2, doc->GetPar(p)->Format.OutlineLevel) << p;
}

// The partner of a synchronised side-by-side pair zooms once with the active document, through a nested run of
// the command on it with the mirroring off, and each document's zoom is stored for the pair.
TEST_F(DataCommandsTest, ZoomReachesTheSideBySidePartnerOnceAndStoresBothZooms) {
    Add("Some text{0}");
    TDoc partner(true);
    THookLog log;
    log.partner = &partner;
    gHooks = &log;
    TSeamScope<TDataCommandHooks> hooks(LoggingHooks());
    TZoomParam param{150, 0};
    CommandManager().ExecuteCommandWithData(kCmdZoom, &param);
    gHooks = nullptr;
    EXPECT_EQ(150, doc->zoom);
    EXPECT_EQ(150, partner.zoom);
    EXPECT_EQ((std::vector<bool>{false, true}), log.mirroringSet);
    EXPECT_TRUE(log.mirroring);
    const std::vector<std::pair<TDoc*, int32_t>> stored{{&partner, 150}, {doc.get(), 150}};
    EXPECT_EQ(stored, log.stored) << "the partner's nested run stores first";
    EXPECT_TRUE(log.previewZooms.empty()) << "no print preview";
}

TEST_F(DataCommandsTest, ZoomInPrintPreviewIsRememberedForThePreview) {
    Add("Some text{0}");
    THookLog log;
    gHooks = &log;
    TSeamScope<TDataCommandHooks> hooks(LoggingHooks());
    doc->PrintPreview = true;
    TZoomParam param{75, 0};
    CommandManager().ExecuteCommandWithData(kCmdZoom, &param);
    doc->PrintPreview = false;
    gHooks = nullptr;
    EXPECT_EQ(std::vector<int32_t>{75}, log.previewZooms);
    EXPECT_EQ((std::vector<std::pair<TDoc*, int32_t>>{{doc.get(), 75}}), log.stored) << "no partner: only its own";
    EXPECT_TRUE(log.mirroringSet.empty());
}

// With the Format Brush as the mouse tool a style chosen in the Style box goes to the brush (none for an empty
// name) and the document is left as it is.
TEST_F(DataCommandsTest, StyleChosenWithTheFormatBrushGoesToTheBrush) {
    TStyleList& styles = doc->GetStyles();
    auto* style = new TStyle(&styles);
    style->Name = style->DisplayName = "Block Quote";
    const int index = styles.AddStyle(style);
    ASSERT_GE(index, 0);
    Add("Some text{0}");
    Caret(0, 2);
    THookLog log;
    log.mouseTool = mtFormatBrush;
    gHooks = &log;
    InvalidateCommandContext();
    TSeamScope<TDataCommandHooks> hooks(LoggingHooks());
    const int before = doc->GetPar(0)->Format.StyleIndex;
    for (const char* name : {"Block Quote", ""}) {
        TStyleParam param{name};
        CommandManager().ExecuteCommandWithData(kCmdStyle209050, &param);
    }
    gHooks = nullptr;
    InvalidateCommandContext();
    EXPECT_EQ((std::vector<int32_t>{index, -1}), log.brushStyles);
    EXPECT_EQ(before, doc->GetPar(0)->Format.StyleIndex);
    EXPECT_EQ(0, doc->UndoHistory().Count());
    EXPECT_TRUE(gLastMessage.empty()) << "an empty name is no error with the brush";
}

}  // namespace datacommandstest
