// A resting pointer on a command bar, with the clock and the pointer played by the test and the bar's timer
// step run as the timer runs it: the hot item and its rich tooltip after three seconds (with the hot key), what
// keeps the tooltip away, its place near the screen's right edge, and a narrow bar whose last entries wait in
// the overflow pop-up, which opens only after the pointer rested, runs a command chosen on it and closes once the
// pointer has left bar and pop-up.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "BarFormFixture.h"
#include "dialogs/bars/BarMetrics.h"
#include "dialogs/bars/CommandBar.h"
#include "dialogs/bars/CommandBarBand.h"
#include "dialogs/bars/CommandBarPopups.h"
#include "dialogs/bars/CommandBarServices.h"
#include "foundation/CommandIds.h"
#include "framework/DesktopUtils.h"
#include "framework/application/App.h"
#include "framework/application/StartupClasses.h"
#include "framework/base/ControlServices.h"
#include "framework/forms/Form.h"
#include "framework/menus/Menu.h"
#include "framework/themes/Themes.h"
#include "graphics/GraphicsUnit.h"

namespace {

TBarPointer gPointer;
std::vector<int32_t> gRan;
bool gBanners = false;
std::vector<int32_t> gTooltipsShown;  // each report of the rich tooltip showing (its command) or hiding (0)
int32_t gCustomizedBar = -1;

TBarPointer PlayedPointer() {
    return gPointer;
}

TCommandBarServices PlayedServices() {
    TCommandBarServices s;
    s.execute = [](int32_t id) { gRan.push_back(id); };
    s.hint = [](int32_t id, bool key) { return "Command " + std::to_string(id) + (key ? " (Ctrl+B)" : ""); };
    s.tooltip = [](int32_t id) { return "^bCommand " + std::to_string(id) + "^d     ^b^CCtrl+B^d^p^pWhat it does."; };
    s.bannerText = [](int32_t bar) { return "Category " + std::to_string(bar); };
    s.bannersOn = [] { return gBanners; };
    s.tooltipShown = [](int32_t id) { gTooltipsShown.push_back(id); };
    s.customizedBar = [] { return gCustomizedBar; };
    return s;
}

void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

TPoint32 CentreOf(TControl* control) {
    return control->ClientToScreen(TPoint32{control->Width() / 2, control->Height() / 2});
}

RECT WindowRectOf(TWinControl* control) {
    RECT r{};
    GetWindowRect(control->Handle(), &r);
    return r;
}

class CommandBarHoverTest : public testing::Test {
protected:
    static void SetUpTestSuite() { bartest::InitBarSuite(); }

    void SetUp() override {
        gRan.clear();
        gBanners = false;
        gPointer = TBarPointer{};
        gPointer.cursor = TPoint32{-1000, -1000};
        SetBarPointerSampler(PlayedPointer);
        savedMetrics_ = BarMetrics();
        SetBarMetrics(ComputeBarMetrics(bbsSmall, true, 96));
        form_ = new TForm(nullptr);
        form_->SetBounds(40, 40, 700, 200);
        bar_ = new TCommandBar(form_);
        bar_->SetParent(form_);
        bar_->MoveTo(0, 0);
        form_->GetHandle();
        form_->SetVisible(true);
        bar_->GetHandle();
    }

    void TearDown() override {
        delete form_;
        Pump();
        SetBarPointerSampler(nullptr);
        SetBarMetrics(savedMetrics_);
    }

    // The timer's step at a time, the pointer at a screen point.
    void TickAt(uint32_t now, TPoint32 cursor) {
        gPointer.now = now;
        gPointer.cursor = cursor;
        bar_->Tick();
    }

    TCommandBarButton* Button(TCommandBar* bar, int32_t id) const {
        return dynamic_cast<TCommandBarButton*>(bar->FindItem(id));
    }

    TSeamScope<TCommandBarServices> services_{PlayedServices()};
    TBarMetrics savedMetrics_;
    TForm* form_ = nullptr;
    TCommandBar* bar_ = nullptr;
};

TEST_F(CommandBarHoverTest, TheRichTooltipShowsAfterThreeSecondsOnTheItemAndHidesWhenThePointerLeavesIt) {
    bar_->OverflowAllowed = false;
    bar_->RichTooltips = true;
    bar_->BuildButtons({kCmdBold, kCmdItalic}, 0, 0, 0, 1, 300);
    TCommandBarButton* bold = Button(bar_, kCmdBold);
    TCommandBarButton* italic = Button(bar_, kCmdItalic);
    // The plain hint of a bar with rich tooltips leaves the hot key to the tooltip.
    EXPECT_EQ(bold->Hint(), "Command 12120");

    gPointer.now = 1000;
    gPointer.cursor = CentreOf(bold);
    bold->Perform(FM_MOUSEENTER, 0, 0);
    EXPECT_TRUE(bold->Hot);
    EXPECT_EQ(bar_->HoverStart, 1000u);
    EXPECT_EQ(bar_->HoveredCommand, kCmdBold);

    gTooltipsShown.clear();
    TickAt(3950, CentreOf(bold));
    EXPECT_EQ(ShownBarTooltip(), "");
    EXPECT_FALSE(IsBarShowingTooltip(bar_));
    EXPECT_TRUE(gTooltipsShown.empty());
    TickAt(4050, CentreOf(bold));
    EXPECT_EQ(BarTooltipOwner(), bar_);
    // The command system learns whose tooltip shows (F1 then opens that command's help).
    EXPECT_EQ(gTooltipsShown, std::vector<int32_t>{kCmdBold});
    EXPECT_NE(ShownBarTooltip().find("Ctrl+B"), std::string::npos) << ShownBarTooltip();
    // The plain hint stays away while the rich one shows.
    EXPECT_EQ(bold->Perform(FM_HINTSHOW, 0, 0), 1);
    // Under the bar, as wide as its longest line needs and no wider than the starting width.
    const RECT tip = WindowRectOf(BarTooltipWindow(false));
    const RECT bar = WindowRectOf(bar_);
    EXPECT_GE(tip.top, bar.bottom);
    EXPECT_LE(tip.right - tip.left, TooltipStartWidth() + 2);

    // The pointer moves to the next button: at the next tick the tooltip goes.
    TickAt(4100, CentreOf(italic));
    EXPECT_EQ(ShownBarTooltip(), "");
    EXPECT_EQ(bar_->HoverStart, 0u);
    EXPECT_EQ(gTooltipsShown, (std::vector<int32_t>{kCmdBold, 0}));
    bold->Perform(FM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(bold->Hot);
}

TEST_F(CommandBarHoverTest, NoRichTooltipWhileInactiveCapturedOrWithoutRichTooltips) {
    struct TCase {
        const char* name;
        bool rich, appActive, captured;
    };
    const TCase cases[] = {
        {"plain tooltips", false, true, false},
        {"another program active", true, false, false},
        {"the mouse captured", true, true, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        bar_->OverflowAllowed = false;
        bar_->RichTooltips = c.rich;
        bar_->BuildButtons({kCmdBold}, 0, 0, 0, 1, 300);
        TCommandBarButton* bold = Button(bar_, kCmdBold);
        gPointer = TBarPointer{};
        gPointer.now = 1000;
        gPointer.cursor = CentreOf(bold);
        bold->Perform(FM_MOUSEENTER, 0, 0);
        gPointer.appActive = c.appActive;
        gPointer.captured = c.captured;
        TickAt(9000, CentreOf(bold));
        EXPECT_EQ(ShownBarTooltip(), "");
        bold->Perform(FM_MOUSELEAVE, 0, 0);
    }
}

// Resting on a separator starts no hover, except while the toolbars are customised, when it is an item to drag.
TEST_F(CommandBarHoverTest, ASeparatorStartsTheHoverOnlyWhileCustomising) {
    struct TRestore {
        ~TRestore() { SetToolbarsCustomizing(false); }
    } restore;
    bar_->OverflowAllowed = false;
    bar_->RichTooltips = true;
    for (const bool customising : {false, true}) {
        SCOPED_TRACE(customising ? "customising" : "not customising");
        SetToolbarsCustomizing(customising);
        bar_->BuildButtons({kCmdBold, kCmdToolbarSeparator, kCmdItalic}, 0, 0, 0, 1, 300);
        TCommandBarButton* separator = Button(bar_, kCmdToolbarSeparator);
        ASSERT_NE(separator, nullptr);
        gPointer = TBarPointer{};
        gPointer.now = 1000;
        gPointer.cursor = CentreOf(separator);
        StartBarHover(bar_, separator);
        EXPECT_EQ(bar_->HoverStart, customising ? 1000u : 0u);
        EXPECT_EQ(bar_->HoveredCommand, customising ? kCmdToolbarSeparator : 0);
        ClearBarHotState(bar_);
        bar_->HoveredCommand = 0;
    }
}

TEST_F(CommandBarHoverTest, ATooltipThatWouldPassTheRightEdgeGoesLeftOfTheBar) {
    const TRect work = GetWorkArea();
    form_->SetBounds(work.right - 160, 40, 160, 200);
    bar_->OverflowAllowed = false;
    bar_->RichTooltips = true;
    bar_->BuildButtons({kCmdBold}, 0, 0, 0, 1, 120);
    TCommandBarButton* bold = Button(bar_, kCmdBold);
    gPointer.now = 1000;
    gPointer.cursor = CentreOf(bold);
    bold->Perform(FM_MOUSEENTER, 0, 0);
    TickAt(4100, CentreOf(bold));
    ASSERT_EQ(BarTooltipOwner(), bar_);
    const RECT tip = WindowRectOf(BarTooltipWindow(false));
    EXPECT_LE(tip.right, WindowRectOf(bar_).left);
    EXPECT_LE(tip.right, work.right);
    ClearBarHotState(bar_);
}

TEST_F(CommandBarHoverTest, ANarrowBarKeepsItsLastEntriesInThePopupThatOpensAfterARest) {
    const std::vector<int32_t> list = {kCmdBold, kCmdItalic, kCmdUnderline, kCmdSaveDocument, kCmdUndo, kCmdRedo};
    bar_->OverflowAllowed = true;
    bar_->BuildButtons(list, 0, 0, 0, 1, 100);
    TCommandBar* overflow = bar_->OverflowBar();
    ASSERT_NE(overflow, nullptr);
    // What the bar shows and what waits for the pop-up make up the list, in order.
    std::vector<int32_t> shown;
    for (TCommandBar* b : {bar_, overflow})
        for (TControl* item : b->Items())
            if (auto* button = dynamic_cast<TCommandBarButton*>(item); button && !button->IsDropPart)
                shown.push_back(item->Tag());
    EXPECT_EQ(shown, list);
    // The bar keeps the entries that fit its width; the last one waits on the pop-up.
    for (TControl* item : bar_->Items())
        if (item->Visible()) EXPECT_LE(item->Left() + item->Width(), bar_->Width()) << item->Tag();
    EXPECT_EQ(Button(bar_, kCmdRedo), nullptr);
    EXPECT_NE(Button(overflow, kCmdRedo), nullptr);
    EXPECT_FALSE(bar_->OverflowShown());

    const TPoint32 onBar = CentreOf(bar_);
    const TPoint32 away{onBar.x, onBar.y + 150};
    ASSERT_TRUE(IsWindowVisible(bar_->Handle()));
    ASSERT_TRUE(IsWindowEnabled(form_->Handle()));
    // Crossing the bar on the way elsewhere opens nothing.
    TickAt(1000, onBar);
    TickAt(1300, onBar);
    TickAt(1350, away);
    TickAt(1400, onBar);
    TickAt(1850, onBar);
    EXPECT_FALSE(bar_->OverflowShown());
    // Resting 501 ms does.
    TickAt(1901, onBar);
    ASSERT_TRUE(bar_->OverflowShown());
    const RECT popup = WindowRectOf(bar_->OverflowForm());
    const RECT bar = WindowRectOf(bar_);
    EXPECT_TRUE(IsWindowVisible(bar_->OverflowForm()->Handle()));
    EXPECT_EQ(popup.top, bar.bottom);
    EXPECT_EQ(popup.left, bar.left);

    // Onto the pop-up: it stays however long the pointer rests there.
    TCommandBarButton* redo = Button(overflow, kCmdRedo);
    ASSERT_NE(redo, nullptr);
    TickAt(2000, CentreOf(redo));
    TickAt(4000, CentreOf(redo));
    EXPECT_TRUE(bar_->OverflowShown());
    // A click there runs the command.
    const LPARAM at = MAKELPARAM(redo->Left() + 4, redo->Top() + 4);
    SendMessageA(overflow->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(overflow->Handle(), WM_LBUTTONUP, 0, at);
    Pump();
    EXPECT_EQ(gRan, std::vector<int32_t>{kCmdRedo});

    // Away from both: closed on the first tick at least 201 ms after it left.
    TickAt(5000, away);
    TickAt(5200, away);
    EXPECT_TRUE(bar_->OverflowShown());
    TickAt(5201, away);
    EXPECT_FALSE(bar_->OverflowShown());
    EXPECT_FALSE(IsWindowVisible(bar_->OverflowForm()->Handle()));

    // Given the room again, the bar takes every entry back and the pop-up has nothing.
    bar_->Relayout(600);
    EXPECT_NE(bar_->FindItem(kCmdRedo), nullptr);
    EXPECT_TRUE(overflow->Items().empty());
}

TEST_F(CommandBarHoverTest, TheBannerNamesTheCategoryAndKeepsThePopupOpenWhileThePointerIsOnIt) {
    gBanners = true;
    bar_->OverflowAllowed = true;
    bar_->BuildButtons({kCmdBold, kCmdItalic, kCmdUnderline, kCmdUndo, kCmdRedo}, 0, 0, 2, 1, 80);
    const TPoint32 onBar = CentreOf(bar_);
    TickAt(1000, onBar);
    TickAt(1550, onBar);
    ASSERT_TRUE(bar_->OverflowShown());
    TCommandBarCatHintWindow* banner = BarBannerWindow(false);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->Bar, bar_);
    EXPECT_EQ(banner->Text, "Category 2");
    ASSERT_TRUE(IsWindowVisible(banner->Handle()));
    const RECT popup = WindowRectOf(bar_->OverflowForm());
    const RECT under = WindowRectOf(banner);
    EXPECT_EQ(under.top, popup.bottom);
    EXPECT_GE(under.right - under.left, popup.right - popup.left);

    const TPoint32 onBanner{(under.left + under.right) / 2, (under.top + under.bottom) / 2};
    TickAt(1600, onBanner);
    TickAt(3000, onBanner);
    EXPECT_TRUE(bar_->OverflowShown());
    // The band's closing takes pop-up and banner away at once.
    bar_->CloseOverflow();
    EXPECT_FALSE(IsWindowVisible(banner->Handle()));
    EXPECT_EQ(banner->Bar, nullptr);
}

// The pop-up and its banner stand outside the bar's parent, yet a right click on either shows the parent's menu
// (the band's), as one on the bar does; a click on the banner is a click on its bar.
TEST_F(CommandBarHoverTest, ThePopupAndTheBannerShowTheBandsMenuAndAClickOnTheBannerClicksTheBar) {
    static TComponent* shownMenu = nullptr;
    shownMenu = nullptr;
    TControlServices controls = Answers<TControlServices>();
    controls.showPopupMenu = [](TComponent* menu, TControl*, TPoint32) {
        shownMenu = menu;
        return true;
    };
    TSeamScope<TControlServices> menus(controls);
    auto* bandMenu = new TPopupMenu(form_);
    form_->SetPopupMenu(bandMenu);
    int barClicks = 0;
    bar_->OnClick = [&](TObject*) { ++barClicks; };
    gBanners = true;
    bar_->OverflowAllowed = true;
    bar_->BuildButtons({kCmdBold, kCmdItalic, kCmdUnderline, kCmdUndo, kCmdRedo}, 0, 0, 2, 1, 80);
    TickAt(1000, CentreOf(bar_));
    TickAt(1550, CentreOf(bar_));
    ASSERT_TRUE(bar_->OverflowShown());
    TCommandBarCatHintWindow* banner = BarBannerWindow(false);
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(IsWindowVisible(banner->Handle()));
    struct TCase {
        const char* what;
        TWinControl* window;
    };
    for (const TCase c : {TCase{"bar", bar_}, TCase{"pop-up's bar", bar_->OverflowBar()}, TCase{"banner", banner}}) {
        SCOPED_TRACE(c.what);
        shownMenu = nullptr;
        SendMessageA(c.window->Handle(), WM_RBUTTONDOWN, MK_RBUTTON, PointParam(3, 3));
        SendMessageA(c.window->Handle(), WM_RBUTTONUP, 0, PointParam(3, 3));
        EXPECT_EQ(shownMenu, bandMenu);
    }
    EXPECT_EQ(barClicks, 0);
    SendMessageA(banner->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, PointParam(5, 5));
    SendMessageA(banner->Handle(), WM_LBUTTONUP, 0, PointParam(5, 5));
    EXPECT_EQ(barClicks, 1);
    bar_->CloseOverflow();
}

}  // namespace

// While the toolbars are customised the pointer opens and closes nothing: the pop-up of the bar being edited
// stays open (so its last buttons can be dragged), shown again should anything hide it, and any other bar's pop-up
// closes.
TEST_F(CommandBarHoverTest, WhileCustomisingOnlyTheEditedBarKeepsItsPopupOpen) {
    bar_->OverflowAllowed = true;
    bar_->BuildButtons({kCmdBold, kCmdItalic, kCmdUnderline, kCmdSaveDocument, kCmdUndo, kCmdRedo}, 0, 0, 4, 1, 100);
    ASSERT_NE(Button(bar_->OverflowBar(), kCmdRedo), nullptr);
    const TPoint32 away{CentreOf(bar_).x, CentreOf(bar_).y + 150};
    struct TRestore {
        ~TRestore() {
            SetToolbarsCustomizing(false);
            gCustomizedBar = -1;
        }
    } restore;
    SetToolbarsCustomizing(true);
    struct TCase {
        int32_t edited;
        bool open;
    };
    uint32_t now = 1000;
    for (const TCase c : {TCase{4, true}, TCase{-1, false}, TCase{4, true}, TCase{7, false}}) {
        gCustomizedBar = c.edited;
        TickAt(now += 50, away);
        TickAt(now += 1000, away);
        EXPECT_EQ(bar_->OverflowShown(), c.open) << "bar " << c.edited << " edited";
        EXPECT_EQ(IsWindowVisible(bar_->OverflowForm()->Handle()) != FALSE, c.open) << c.edited;
    }
    // Hidden from outside meanwhile, the edited bar's pop-up and banner show again at the next tick.
    gCustomizedBar = 4;
    gBanners = true;
    bar_->CloseOverflow();
    TickAt(now += 50, away);
    ASSERT_TRUE(bar_->OverflowShown());
    TCommandBarCatHintWindow* banner = BarBannerWindow(false);
    ASSERT_NE(banner, nullptr);
    for (TWinControl* window : {static_cast<TWinControl*>(bar_->OverflowForm()), static_cast<TWinControl*>(banner)}) {
        ASSERT_TRUE(IsWindowVisible(window->Handle()));
        ShowWindow(window->Handle(), SW_HIDE);
        TickAt(now += 50, away);
        EXPECT_TRUE(IsWindowVisible(window->Handle()));
    }
    gBanners = false;
    // Customising over, the pointer away closes it as usual.
    TickAt(now += 50, away);
    ASSERT_TRUE(bar_->OverflowShown());
    SetToolbarsCustomizing(false);
    TickAt(now += 50, away);
    TickAt(now += 250, away);
    EXPECT_FALSE(bar_->OverflowShown());
}

// In the top band a bar's open pop-up continues it: the bar's bottom line goes while the pop-up shows its entries or
// a banner, and stays under a bar without a banner and at a side.
TEST_F(CommandBarHoverTest, AnOpenPopupUnderABarOfTheTopBandTakesTheBarsBottomLine) {
    const std::vector<int32_t> list = {kCmdBold, kCmdItalic, kCmdUnderline, kCmdSaveDocument, kCmdUndo, kCmdRedo};
    const auto bottomPixel = [this] {
        RedrawWindow(bar_->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        HDC dc = GetDC(bar_->Handle());
        const COLORREF c = GetPixel(dc, bar_->Width() / 2, bar_->Height() - 1);
        ReleaseDC(bar_->Handle(), dc);
        return c;
    };
    struct TCase {
        const char* name;
        bool atTop, banner, bannersOn;
        int32_t width;  // 100 leaves entries for the pop-up, 600 none
        bool joined;
    };
    const TCase cases[] = {
        {"entries waiting", true, true, false, 100, true},
        {"a banner alone", true, true, true, 600, true},
        {"an empty pop-up", true, true, false, 600, false},
        {"no banner", true, false, true, 100, false},
        {"at a side", false, true, true, 100, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        gBanners = c.bannersOn;
        bar_->OverflowAllowed = true;
        bar_->BandAtTop = c.atTop;
        bar_->CategoryBanner = c.banner;
        bar_->EdgeLines = beLeft | beRight | beBottom;
        bar_->BuildButtons(list, 0, 0, 3, 1, c.width);
        ASSERT_EQ(bottomPixel(), CommandBarEdgeColor()) << "closed";
        bar_->ShowOverflow();
        ASSERT_TRUE(bar_->OverflowShown());
        EXPECT_EQ(bar_->PopupJoinsBar(), c.joined);
        EXPECT_EQ(bottomPixel(), c.joined ? CommandBarColor() : CommandBarEdgeColor()) << "open";
        bar_->CloseOverflow();
        EXPECT_EQ(bottomPixel(), CommandBarEdgeColor()) << "closed again";
    }
}
