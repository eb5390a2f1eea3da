// The view commands: full screen with real MDI children, header and footer, spotlight, the pure browse rule.
#include <windows.h>

#include <vector>

#include "commands/ExecutorTestSupport.h"
#include "commands/MdiTestFrame.h"
#include "commands/executors/PartlyBuiltCommands.h"
#include "foundation/settings/Options.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"

namespace {

// Pages as the browse rule sees them: section (1, 2 ...), header and footer objects (0 none), index in section,
// slack.
struct TPageCase {
    int section, header, footer, indexInSection, slack;
};
std::vector<THeaderFooterPageRec> gPages;

const THeaderFooterPageRec* PageAt(void*, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < gPages.size() ? &gPages[static_cast<size_t>(index)] : nullptr;
}

void SetPages(const std::vector<TPageCase>& pages) {
    static int objects[64];
    gPages.clear();
    for (const TPageCase& p : pages) {
        THeaderFooterPageRec rec;
        rec.section = rec.firstLineSection = &objects[p.section];
        rec.header = p.header ? &objects[10 + p.header] : nullptr;
        rec.footer = p.footer ? &objects[30 + p.footer] : nullptr;
        rec.indexInSection = p.indexInSection;
        rec.startSlack = p.slack;
        gPages.push_back(rec);
    }
}

TEST(HeaderFooterBrowseTest, FindsTheFirstPageWhereAnotherHeaderOrFooterCanStart) {
    struct Case {
        std::vector<TPageCase> pages;
        int32_t from;
        bool header, next;
        int32_t found;
    } cases[] = {
        // one section, no different first or odd/even pages: nothing to go to
        {{{1, 1, 1, 0, 0}, {1, 1, 1, 1, 0}, {1, 1, 1, 2, 0}}, 0, true, true, -1},
        // different first page: page 1 of the section starts the other header
        {{{1, 1, 1, 0, 1}, {1, 2, 1, 1, 1}, {1, 2, 1, 2, 1}}, 0, true, true, 1},
        // footers alike on pages 0 and 1 of that section: the next section's first page
        {{{1, 1, 1, 0, 1}, {1, 2, 1, 1, 1}, {2, 3, 2, 0, 0}}, 0, false, true, 2},
        // back from the second section to the first section's start
        {{{1, 1, 1, 0, 0}, {1, 1, 1, 1, 0}, {2, 3, 2, 0, 0}}, 2, true, false, 0},
        // a page without a header does not qualify
        {{{1, 0, 1, 0, 0}, {2, 3, 2, 0, 0}}, 1, true, false, -1},
    };
    for (const Case& c : cases) {
        SetPages(c.pages);
        EXPECT_EQ(c.found, FindHeaderFooterPage(PageAt, nullptr, c.from, c.header, c.next)) << c.from;
    }
}

uint32_t gViewFlags = 0;
std::vector<uint32_t> gFlagWrites;

class ViewModeCommandsTest : public exectest::ExecutorFixture {
protected:
    void SetUp() override {
        ExecutorFixture::SetUp();
        gViewFlags = 0;
        gFlagWrites.clear();
    }
    TViewModeServices Services() {
        TViewModeServices services;
        services.viewFlags = [] { return gViewFlags; };
        services.setViewFlags = [](uint32_t flags) {
            gViewFlags = flags;
            gFlagWrites.push_back(flags);
        };
        services.openDocs = [](std::vector<TDoc*>&) {};  // no document to lay out again
        return services;
    }
    TOptionsScope options_;
};

TEST_F(ViewModeCommandsTest, HeaderAndFooterWithWhiteSpaceHiddenShowsWhiteSpaceFirst) {
    Add("text{2}");
    TSeamScope<TViewModeServices> scope(Services());
    gViewFlags = 0x8 | 0x4;
    Run(7200);
    EXPECT_EQ((std::vector<uint32_t>{0x4}), gFlagWrites);
    gFlagWrites.clear();
    Run(7410);  // closing runs the same command: white space is shown now, so nothing more
    EXPECT_TRUE(gFlagWrites.empty());
}

TEST_F(ViewModeCommandsTest, ViewFlagCommandsWaitForTheShellsFlagsWord) {
    for (int32_t id : {8110, 8131, 8132}) {
        EXPECT_FALSE(Enabled(id)) << id;
        EXPECT_EQ(kReasonNotAvailableYet, Reason()) << id;
    }
    TSeamScope<TViewModeServices> scope(Services());
    Run(8131);
    Run(8132);
    EXPECT_EQ(0x6000u, gViewFlags);
    Run(8132);
    EXPECT_EQ(0x2000u, gViewFlags);
}

TEST_F(ViewModeCommandsTest, SpotlightTogglesOnlyOnceItsSettingsWereConfirmed) {
    Add("text{2}");
    Options().spotlightFlags = 0x80;  // not yet confirmed: its dialog would ask
    Run(8120);
    EXPECT_EQ(0, doc->Spotlight);
    ASSERT_EQ(1u, exectest::gMessages.size());
    Options().spotlightFlags = 0x02;
    Run(8120);
    EXPECT_EQ(1, doc->Spotlight);
    Run(8122);
    EXPECT_EQ(0, doc->Spotlight);
    EXPECT_EQ(1u, exectest::gMessages.size());
}

// With the settings dialog installed, the first use asks it: Cancel leaves the mode as it was, OK switches it.
TEST_F(ViewModeCommandsTest, SpotlightsFirstUseSwitchesOnlyWhenTheSettingsAreConfirmed) {
    Add("text{2}");
    static int asked = 0;
    static bool confirm = false;
    asked = 0;
    TViewModeServices services = Services();
    services.confirmSpotlightSettings = [] {
        ++asked;
        Options().spotlightFlags &= ~0x80u;  // the dialog clears the mark either way
        return confirm;
    };
    TSeamScope<TViewModeServices> scope(services);
    for (const bool answer : {false, true}) {
        Options().spotlightFlags = 0x80 | 0x02;
        confirm = answer;
        doc->Spotlight = 0;
        Run(8120);
        EXPECT_EQ(answer ? 1 : 0, doc->Spotlight) << answer;
    }
    EXPECT_EQ(2, asked);
    Run(8122);  // confirmed settings: no more asking
    EXPECT_EQ(0, doc->Spotlight);
    EXPECT_EQ(2, asked);
    EXPECT_TRUE(exectest::gMessages.empty()) << "never \"not available yet\"";
}

TEST_F(ViewModeCommandsTest, ViewModesAndIdsWithoutACase) {
    Add("text{2}");
    struct Case {
        int32_t id;
        uint8_t mode;
    } cases[] = {{8100, vmNormal}, {8101, vmPageLayout}, {8102, vmWeb}, {8101, vmPageLayout}};
    for (const Case& c : cases) {
        Run(c.id);
        EXPECT_EQ(c.mode, doc->ViewMode) << c.id;
    }
    exectest::gUpdates = 0;
    Run(7001);
    EXPECT_EQ(1, exectest::gUpdates);
    EXPECT_FALSE(Enabled(8121));
    EXPECT_FALSE(Enabled(8127));
}

// ---- full screen on real MDI children
using mditest::gClient;
HWND gFrame = nullptr;
bool gFullScreen = false;
int gGuard = 0, gGuardMax = 0;
std::vector<std::pair<HWND, bool>> gReparented;

class FullScreenTest : public exectest::ExecutorFixture {
protected:
    void SetUp() override {
        ExecutorFixture::SetUp();
        gFrame = mditest::CreateMdiFrame();
        gFullScreen = false;
        gGuard = gGuardMax = 0;
        gReparented.clear();
        TViewModeServices s;
        s.mdiClient = [] { return gClient; };
        s.mainWindow = [] { return gFrame; };
        s.closeBarOverflows = [] {};
        s.sideBySideDoc = [](int) -> TDoc* { return nullptr; };
        s.setSideBySide = [](TDoc*, TDoc*) {};
        s.keepSideBySide = [](TDoc*, TDoc*) {};
        s.noteRestoreSideBySide = [] {};
        s.setMdiChild = [](HWND w, bool child) {
            gReparented.push_back({w, child});
            return w;
        };
        s.setMainBorderless = [](bool) {};
        s.fullScreen = [] { return gFullScreen; };
        s.setFullScreen = [](bool on) { gFullScreen = on; };
        s.fullScreenKeepsControlBoard = [] { return true; };
        s.mouseTool = [] { return 0; };
        s.arrangeAfterFullScreen = [] {};
        s.paintingGuard = [](bool raise) {
            gGuard += raise ? 1 : -1;
            gGuardMax = std::max(gGuardMax, gGuard);
        };
        saved_ = Install<TViewModeServices>(s);
    }
    void TearDown() override {
        Install<TViewModeServices>(saved_);
        mditest::DestroyMdiFrame(gFrame);
        gFrame = nullptr;
        ExecutorFixture::TearDown();
    }
    HWND NewChild(int i) { return mditest::NewMdiChild(10 + 30 * i); }
    TViewModeServices saved_;
};

TEST_F(FullScreenTest, OneMaximisedWindowIsMaximisedAgainAndTheGuardsUnwind) {
    HWND only = NewChild(0);
    ShowWindow(only, SW_MAXIMIZE);
    Run(7000);
    EXPECT_TRUE(gFullScreen);
    EXPECT_TRUE(IsZoomed(only));
    ASSERT_EQ(1u, DocPlacements().Records().size());
    EXPECT_EQ(44u, DocPlacements().Records()[0].length);
    EXPECT_EQ((std::vector<std::pair<HWND, bool>>{{only, false}, {only, true}}), gReparented);
    EXPECT_EQ(0, gGuard);
    EXPECT_EQ(1, gGuardMax);
    EXPECT_EQ(0, WindowAnimationOffDepth());
}

TEST_F(FullScreenTest, LeavingRestoresThePlacementsOfTheWindowsStillOpen) {
    std::vector<HWND> children = {NewChild(0), NewChild(1), NewChild(2)};
    std::vector<RECT> before(3);
    for (size_t i = 0; i < 3; ++i) GetWindowRect(children[i], &before[i]);
    Run(7000);  // entering maximises the active window
    ASSERT_EQ(3u, DocPlacements().Records().size());
    for (const TWindowPlacementRec& rec : DocPlacements().Records()) EXPECT_EQ(44u, rec.length);
    // children are made MDI children again last first
    ASSERT_EQ(6u, gReparented.size());
    const std::vector<HWND> listed = DocumentWindows(gClient);
    EXPECT_EQ(listed[2], gReparented[3].first);
    EXPECT_EQ(listed[0], gReparented[5].first);
    SendMessageA(gClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(children[1]), 0);  // closed in full screen
    for (HWND child : DocumentWindows(gClient)) MoveWindow(child, 400, 300, 100, 100, TRUE);
    Run(7000);
    EXPECT_FALSE(gFullScreen);
    for (size_t i : {size_t{0}, size_t{2}}) {
        RECT now{};
        GetWindowRect(children[i], &now);
        EXPECT_FALSE(IsZoomed(children[i])) << i;
        EXPECT_EQ(before[i].left, now.left) << i;
        EXPECT_EQ(before[i].bottom, now.bottom) << i;
    }
}

}  // namespace
