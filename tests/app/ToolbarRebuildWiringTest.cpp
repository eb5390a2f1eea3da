// RebuildToolbars through the program's own wiring, as the customisation dialog and the options run it: what it
// leaves to be painted. The band repaints; the document area only when the band's new height moved it, and then it
// moves once.
#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <string>

#include "StartedProgram.h"
#include "app/MainForm.h"
#include "app/MainFormBand.h"
#include "commands/CommandServices.h"
#include "commands/state/CommandContext.h"
#include "commands/toolbars/ToolbarCustomization.h"
#include "commands/toolbars/ToolbarManager.h"
#include "commands/toolbars/ToolbarSettings.h"
#include "dialogs/bars/BarMetrics.h"
#include "dialogs/bars/CommandBarBand.h"
#include "framework/application/App.h"

namespace toolbarrebuildwiringtest {

namespace {

// What happened to the document area (the MDI client and every window in it) while the hook was set.
HWND gArea = nullptr;
int gAreaMoves = 0;   // the client itself moved or resized
int gAreaPaints = 0;  // a WM_PAINT sent to it or a window in it

bool InArea(HWND window) {
    return gArea && (window == gArea || IsChild(gArea, window));
}

LRESULT CALLBACK WatchArea(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && InArea(call->hwnd)) {
        if (call->message == WM_PAINT) ++gAreaPaints;
        if (call->message == WM_WINDOWPOSCHANGED && call->hwnd == gArea) {
            const auto* pos = reinterpret_cast<const WINDOWPOS*>(call->lParam);
            if ((pos->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) ++gAreaMoves;
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// What the band's windows (the band, its bars and their boxes) drew while the hook was set: erasures and paints,
// of the client and of the frame, and each bar's paints.
HWND gBand = nullptr;
int gBandDrawings = 0;
std::map<HWND, int> gBarPaints;

LRESULT CALLBACK WatchBand(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && gBand && (call->hwnd == gBand || IsChild(gBand, call->hwnd))) {
        const UINT m = call->message;
        if (m == WM_PAINT || m == WM_ERASEBKGND || m == WM_NCPAINT) ++gBandDrawings;
        if (m == WM_PAINT && GetParent(call->hwnd) == gBand) ++gBarPaints[call->hwnd];
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The clipboard's sequence number as the program reads it, counted: each reading is a round trip to the system.
uint32_t (*gRealSequence)() = nullptr;
int gSequenceReads = 0;

uint32_t CountedSequence() {
    ++gSequenceReads;
    return gRealSequence ? gRealSequence() : 0;
}

BOOL CALLBACK NoteDirtyChild(HWND window, LPARAM found) {
    RECT r{};
    if (IsWindowVisible(window) && GetUpdateRect(window, &r, FALSE)) ++*reinterpret_cast<int*>(found);
    return TRUE;
}

// The windows of the document area that wait for a paint.
int DirtyAreaWindows() {
    int found = 0;
    RECT r{};
    if (GetUpdateRect(gArea, &r, FALSE)) ++found;
    EnumChildWindows(gArea, NoteDirtyChild, reinterpret_cast<LPARAM>(&found));
    return found;
}

class ToolbarRebuildWiringTest : public apptest::TStartedProgram {
protected:
    void SetUp() override {
        TStartedProgram::SetUp();
        if (HasFatalFailure()) return;
        ToolbarManager().Settings(tsToolBands).ResetToDefaults();
        form_->SetBounds(0, 0, 1000, 700);
        form_->Show();
        ASSERT_NE(OpenRtf("rebuild.rtf", "{\\rtf1\\ansi Alpha beta\\par}"), nullptr);
        gArea = form_->ClientHandle();
        ASSERT_NE(gArea, nullptr);
        Settle();
    }

    void TearDown() override {
        ToolbarManager().Settings(tsToolBands).ResetToDefaults();
        gArea = nullptr;
        TStartedProgram::TearDown();
    }

    // The bars built at the normal button size and painted; the band, shown (nil when it is not).
    TCommandBarBand* StartAtNormalSize() {
        ToolbarManager().CurrentSettings().ButtonSize = bbsNormal;
        RebuildToolbars();
        Settle();
        TCommandBarBand* band = MainCommandBand();
        EXPECT_TRUE(band && band->Visible());
        return band && band->Visible() ? band : nullptr;
    }

    // Everything queued delivered, the refresh run and everything invalid painted.
    void Settle() {
        Application()->ProcessMessages();
        InvalidateCommandContext();
        form_->UpdateUI();
        RedrawWindow(form_->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
};

struct TRebuildCase {
    const char* name;
    uint8_t buttonSize;  // the size the rebuild applies; the layout starts at the normal size
    bool bandHeightChanges;
};

const TRebuildCase kRebuildCases[] = {
    {"the same layout again", bbsNormal, false},
    {"larger buttons", bbsLarge, true},
    {"back to the normal size", bbsNormal, true},
};

}  // namespace

// A rebuild that keeps the band's height leaves the documents alone: neither moved, painted nor waiting for a
// paint. One that changes it moves the document area once, and the band repaints either way.
TEST_F(ToolbarRebuildWiringTest, OnlyWhatTheRebuildChangedIsPainted) {
    TToolbarSettings& settings = ToolbarManager().CurrentSettings();
    TCommandBarBand* band = StartAtNormalSize();
    ASSERT_NE(band, nullptr);
    for (const TRebuildCase& c : kRebuildCases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(DirtyAreaWindows(), 0) << "the document area was not painted before the rebuild";
        const int32_t bandHeight = band->Height();
        RECT areaBefore{};
        GetWindowRect(gArea, &areaBefore);
        settings.ButtonSize = c.buttonSize;
        gAreaMoves = gAreaPaints = 0;
        HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROCRET, WatchArea, nullptr, GetCurrentThreadId());
        ASSERT_NE(hook, nullptr);
        RebuildToolbars();
        UnhookWindowsHookEx(hook);
        RECT dirty{};
        EXPECT_TRUE(GetUpdateRect(band->Handle(), &dirty, FALSE)) << "the band was left as it was drawn";
        RECT areaAfter{};
        GetWindowRect(gArea, &areaAfter);
        EXPECT_EQ(band->Height() != bandHeight, c.bandHeightChanges);
        EXPECT_EQ(areaAfter.top != areaBefore.top, c.bandHeightChanges);
        if (c.bandHeightChanges) {
            EXPECT_EQ(gAreaMoves, 1) << "the document area moved more than once";
            EXPECT_EQ(areaAfter.top - areaBefore.top, band->Height() - bandHeight);
        } else {
            EXPECT_EQ(gAreaMoves, 0);
            EXPECT_EQ(gAreaPaints, 0) << "the documents were painted";
            EXPECT_EQ(DirtyAreaWindows(), 0) << "the documents were left to be painted again";
        }
        Settle();
    }
}

// The band draws nothing while its bars are built and placed, whatever moved; it is left to be painted, and then
// each shown bar paints once, as it ends up.
TEST_F(ToolbarRebuildWiringTest, TheBandIsPaintedOnceAfterTheRebuild) {
    TToolbarSettings& settings = ToolbarManager().CurrentSettings();
    TCommandBarBand* band = StartAtNormalSize();
    ASSERT_NE(band, nullptr);
    gBand = band->Handle();
    for (const TRebuildCase& c : kRebuildCases) {
        SCOPED_TRACE(c.name);
        settings.ButtonSize = c.buttonSize;
        gBandDrawings = 0;
        HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROCRET, WatchBand, nullptr, GetCurrentThreadId());
        ASSERT_NE(hook, nullptr);
        RebuildToolbars();
        const int drawnDuring = gBandDrawings;
        gBarPaints.clear();
        RedrawWindow(form_->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        UnhookWindowsHookEx(hook);
        EXPECT_EQ(drawnDuring, 0) << "the band's windows drew while the bars were rebuilt";
        int shown = 0;
        for (TCommandBar* bar : band->Bars) {
            if (!bar || !bar->Visible()) continue;
            ++shown;
            EXPECT_EQ(gBarPaints[bar->Handle()], 1) << "bar " << bar->BarNumber();
        }
        EXPECT_GT(shown, 3);
        EXPECT_TRUE(IsWindowVisible(gBand));
        Settle();
    }
    gBand = nullptr;
}

// The bars built again outside a refresh (the interface colour and the options call it so) ask about every command
// they show; the clipboard is read once for them all.
TEST_F(ToolbarRebuildWiringTest, RebuildingTheBarsReadsTheClipboardOnce) {
    TCommandServices services = Answers<TCommandServices>();
    gRealSequence = services.clipboardSequence;
    ASSERT_NE(gRealSequence, nullptr);
    services.clipboardSequence = CountedSequence;
    const TCommandServices saved = Install<TCommandServices>(services);
    TToolbarSettings& settings = ToolbarManager().CurrentSettings();
    for (const uint8_t size : {bbsNormal, bbsLarge}) {
        SCOPED_TRACE(static_cast<int>(size));
        settings.ButtonSize = size;
        InvalidateCommandContext();
        gSequenceReads = 0;
        RebuildCommandBars();
        EXPECT_EQ(gSequenceReads, 1);
    }
    Install<TCommandServices>(saved);
    gRealSequence = nullptr;
}

}  // namespace toolbarrebuildwiringtest
