// The interface refresh through the program's own wiring: the menu bar is laid out and drawn again only when what it
// shows changed, not on every refresh.
#include <gtest/gtest.h>

#include <windows.h>

#include "StartedProgram.h"
#include "app/MainForm.h"
#include "commands/state/CommandContext.h"
#include "commands/toolbars/ToolbarCustomization.h"
#include "commands/toolbars/ToolbarManager.h"
#include "commands/toolbars/ToolbarSettings.h"
#include "dialogs/bars/BarMetrics.h"
#include "framework/application/App.h"
#include "framework/themes/ToolbarLook.h"
#include "graphics/GraphicsTypes.h"

namespace menubarrefreshwiringtest {

namespace {

HWND gMain = nullptr;
int gMeasured = 0;  // own-drawn items of the menu bar measured: the bar was laid out again

LRESULT CALLBACK WatchMenuBar(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && call->hwnd == gMain && call->message == WM_MEASUREITEM) {
        const auto* item = reinterpret_cast<const MEASUREITEMSTRUCT*>(call->lParam);
        if (item && item->CtlType == ODT_MENU) ++gMeasured;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

class MenuBarRefreshWiringTest : public apptest::TStartedProgram {
protected:
    void SetUp() override {
        TStartedProgram::SetUp();
        if (HasFatalFailure()) return;
        ToolbarManager().Settings(tsToolBands).ResetToDefaults();
        form_->SetBounds(0, 0, 1000, 700);
        form_->Show();
        ASSERT_NE(OpenRtf("menubar.rtf", "{\\rtf1\\ansi Alpha beta\\par}"), nullptr);
        gMain = form_->Handle();
        Refresh();
    }

    void TearDown() override {
        ToolbarManager().Settings(tsToolBands).ResetToDefaults();
        gMain = nullptr;
        TStartedProgram::TearDown();
    }

    void Refresh() {
        Application()->ProcessMessages();
        InvalidateCommandContext();
        form_->UpdateUI();
        RedrawWindow(form_->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
};

struct TRefreshCase {
    const char* name;
    void (*change)();
    bool laidOut;
};

}  // namespace

// Each case changes something and a refresh runs (a toolbar rebuild runs its own): the bar is measured again only
// for a change of what its items show.
TEST_F(MenuBarRefreshWiringTest, TheBarIsLaidOutOnlyWhenWhatItShowsChanged) {
    const TRefreshCase cases[] = {
        {"nothing changed", [] {}, false},
        {"the bars' colour, which its items take",
         [] { ToolbarManager().CurrentSettings().BackgroundColor = RGB(48, 48, 64); }, true},
        {"the same colour again", [] {}, false},
        // The bar's own items show no pictures: the new size of the bars' pictures leaves it alone.
        {"the toolbars' button size", [] {
             ToolbarManager().CurrentSettings().ButtonSize = bbsLarge;
             RebuildToolbars();
         }, false},
        {"a top-level item greyed behind the menu's back",
         [] { EnableMenuItem(GetMenu(gMain), 1, MF_BYPOSITION | MF_GRAYED); }, true},
    };
    ASSERT_NE(GetMenu(gMain), nullptr);
    for (const TRefreshCase& c : cases) {
        SCOPED_TRACE(c.name);
        gMeasured = 0;
        HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROCRET, WatchMenuBar, nullptr, GetCurrentThreadId());
        ASSERT_NE(hook, nullptr);
        c.change();
        InvalidateCommandContext();
        form_->UpdateUI();
        UnhookWindowsHookEx(hook);
        EXPECT_EQ(gMeasured > 0, c.laidOut) << gMeasured << " items measured";
        Refresh();
    }
}

// The bar's empty part beside its items follows a new colour of the bars as the items do.
TEST_F(MenuBarRefreshWiringTest, TheBarsEmptyPartTakesTheNewColour) {
    const auto background = [] {
        MENUINFO info{};
        info.cbSize = sizeof info;
        info.fMask = MIM_BACKGROUND;
        LOGBRUSH brush{};
        if (!GetMenuInfo(GetMenu(gMain), &info) || !info.hbrBack ||
            !GetObjectA(info.hbrBack, sizeof brush, &brush))
            return static_cast<COLORREF>(CLR_INVALID);
        return brush.lbColor;
    };
    ASSERT_EQ(background(), ResolveColor(CurrentToolbarLook().menuBackground));
    const COLORREF before = background();
    ToolbarManager().CurrentSettings().BackgroundColor = RGB(48, 48, 64);
    Refresh();
    const COLORREF now = ResolveColor(CurrentToolbarLook().menuBackground);
    ASSERT_NE(now, before) << "the new colour of the bars gives the menu another colour";
    EXPECT_EQ(background(), now);
}

}  // namespace menubarrefreshwiringtest
