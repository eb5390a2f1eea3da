// RebuildToolbars through the program's own wiring, as the customisation dialog and the options run it: what it
// leaves to be painted. The band repaints; the document area only when the band's new height moved it, and then it
// moves once; the Control Board builds its header again only for a new button size.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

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
#include "docwindow/panels/BoardPane.h"
#include "docwindow/panels/ControlBoard.h"
#include "framework/application/App.h"
#include "graphics/DibRoutines.h"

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

// A bar's client area as it stands on the screen, or as the bar paints itself straight into a context of ours; the
// pixels under its windowed children (the boxes) are left black in both.
std::vector<uint32_t> BarPixels(TCommandBar& bar, bool fromScreen) {
    const int w = bar.Width(), h = bar.Height();
    uint32_t* bits = nullptr;
    HBITMAP picture = NewPixelSection(w, h, &bits);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, picture);
    if (fromScreen) {
        HDC screen = GetDC(bar.Handle());
        BitBlt(dc, 0, 0, w, h, screen, 0, 0, SRCCOPY);
        ReleaseDC(bar.Handle(), screen);
    } else {
        bar.Perform(WM_PAINT, reinterpret_cast<uintptr_t>(dc), 0);
    }
    GdiFlush();
    std::vector<uint32_t> pixels(bits, bits + static_cast<size_t>(w) * h);
    for (HWND child = GetWindow(bar.Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r{};
        GetWindowRect(child, &r);
        MapWindowPoints(HWND_DESKTOP, bar.Handle(), reinterpret_cast<POINT*>(&r), 2);
        for (int y = std::max<int>(0, r.top); y < std::min<int>(h, r.bottom); ++y)
            for (int x = std::max<int>(0, r.left); x < std::min<int>(w, r.right); ++x) pixels[y * w + x] = 0;
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(picture);
    return pixels;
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

// Each shown bar reaches the screen as it paints itself, whether all of it was invalid or only a part: the bar is
// drawn off the screen first and put on it in one transfer.
TEST_F(ToolbarRebuildWiringTest, ABarOnTheScreenIsAsItPaintsItself) {
    TCommandBarBand* band = StartAtNormalSize();
    ASSERT_NE(band, nullptr);
    int compared = 0;
    for (TCommandBar* bar : band->Bars) {
        if (!bar || !bar->Visible() || bar->Width() < 8) continue;
        SCOPED_TRACE(bar->BarNumber());
        RedrawWindow(bar->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const std::vector<uint32_t> painted = BarPixels(*bar, false);
        EXPECT_TRUE(BarPixels(*bar, true) == painted) << "the whole bar";
        // The right part alone, from an odd place: the left part stays as it was.
        const RECT part{bar->Width() / 2 + 3, 0, bar->Width(), bar->Height()};
        RECT black{0, 0, bar->Width(), bar->Height()};
        HDC screen = GetDC(bar->Handle());
        FillRect(screen, &black, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        ReleaseDC(bar->Handle(), screen);
        RedrawWindow(bar->Handle(), &part, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const std::vector<uint32_t> after = BarPixels(*bar, true);
        const int w = bar->Width();
        bool same = true, leftBlack = true;
        for (int y = 0; y < bar->Height(); ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t p = after[y * w + x] & 0xFFFFFF;
                if (x >= part.left) same = same && p == (painted[y * w + x] & 0xFFFFFF);
                else leftBlack = leftBlack && p == 0;
            }
        EXPECT_TRUE(same) << "the invalid part";
        EXPECT_TRUE(leftBlack) << "only the invalid part was painted";
        ++compared;
    }
    EXPECT_GT(compared, 3);
}

struct TBoardCase {
    const char* name;
    uint8_t rows;
    uint8_t buttonSize;
    bool builtAgain;  // the header holds buttons of another size
};

// Starting from three rows at the normal size.
const TBoardCase kBoardCases[] = {
    {"one row", 1, bbsNormal, false},
    {"three rows again", 3, bbsNormal, false},
    {"larger buttons", 3, bbsLarge, true},
    {"back to the normal size", 3, bbsNormal, true},
};

// The band's new height moves the Control Board's bottom. Its header keeps the buttons it was built with unless the
// button size changed, and the tab toolbar and the pane follow the new bottom either way.
TEST_F(ToolbarRebuildWiringTest, TheControlBoardBuildsItsHeaderAgainOnlyForANewButtonSize) {
    TToolbarSettings& settings = ToolbarManager().CurrentSettings();
    settings.CommandRows = 3;
    TCommandBarBand* band = StartAtNormalSize();
    ASSERT_NE(band, nullptr);
    TControlBoard* board = ControlBoard();
    ASSERT_TRUE(board && board->Visible());
    const int tab = board->ShownTab();
    ASSERT_GE(tab, 0);
    int headerBuilds = 0;
    board->HeaderBar()->OnBuilt = [&headerBuilds](TCommandBar*) { ++headerBuilds; };
    for (const TBoardCase& c : kBoardCases) {
        SCOPED_TRACE(c.name);
        const int32_t bandHeight = band->Height(), boardHeight = board->Height();
        settings.CommandRows = c.rows;
        settings.ButtonSize = c.buttonSize;
        headerBuilds = 0;
        RebuildToolbars();
        Settle();
        ASSERT_NE(band->Height(), bandHeight) << "the case changes the band's height";
        EXPECT_EQ(board->Height() - boardHeight, bandHeight - band->Height());
        EXPECT_EQ(headerBuilds, c.builtAgain ? 1 : 0);
        const TBarMetrics& m = BarMetrics();
        for (TControl* item : board->HeaderBar()->Items())
            if (item->Visible()) EXPECT_EQ(item->Width(), m.buttonSize);
        if (TCommandBar* tabBar = board->TabToolbar(); tabBar->Visible())
            EXPECT_EQ(tabBar->Top(), board->Height() - (m.buttonSize + 2 * m.buttonGap + 2));
        if (TBoardPane* pane = ExistingBoardPane(tab)) {
            const TRect placed = pane->Control().GetBoundsRect(), wanted = board->ContentRect(tab);
            EXPECT_EQ(placed.top, wanted.top);
            EXPECT_EQ(placed.bottom, wanted.bottom);
        }
    }
    board->HeaderBar()->OnBuilt = nullptr;
}

// A new button size gives the boxes other widths; their hidden lists are left as they were, and a list dropped down
// afterwards still lies under its box, as wide as the box says its list is.
TEST_F(ToolbarRebuildWiringTest, ABoxsHiddenListKeepsItsSizeAndDropsDownUnderTheResizedBox) {
    TToolbarSettings& settings = ToolbarManager().CurrentSettings();
    TCommandBarBand* band = StartAtNormalSize();
    ASSERT_NE(band, nullptr);
    struct TBoxList {
        TCommandBarComboBox* box;
        HWND list;
        RECT before;
        int32_t width;
    };
    std::vector<TBoxList> boxes;
    for (TCommandBar* bar : band->Bars)
        if (bar && bar->Visible())
            for (TControl* item : bar->Items())
                if (auto* box = dynamic_cast<TCommandBarComboBox*>(item); box && box->Visible()) {
                    COMBOBOXINFO info{};
                    info.cbSize = sizeof info;
                    ASSERT_TRUE(GetComboBoxInfo(box->Handle(), &info));
                    TBoxList entry{box, info.hwndList, {}, box->Width()};
                    GetWindowRect(entry.list, &entry.before);
                    boxes.push_back(entry);
                }
    ASSERT_GE(boxes.size(), 3u);
    settings.ButtonSize = bbsLarge;
    RebuildToolbars();
    Settle();
    int resized = 0;
    for (const TBoxList& entry : boxes) {
        SCOPED_TRACE(entry.box->Command());
        resized += entry.box->Width() != entry.width;
        RECT now{};
        GetWindowRect(entry.list, &now);
        EXPECT_TRUE(EqualRect(&now, &entry.before)) << "the hidden list was moved or sized with its box";
    }
    EXPECT_GT(resized, 0) << "the case gives some box another width";
    for (const TBoxList& entry : boxes) {
        SCOPED_TRACE(entry.box->Command());
        SendMessageA(entry.box->Handle(), CB_SHOWDROPDOWN, TRUE, 0);
        RECT box{}, list{}, dropped{};
        GetWindowRect(entry.box->Handle(), &box);
        GetWindowRect(entry.list, &list);
        SendMessageA(entry.box->Handle(), CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
        EXPECT_TRUE(IsWindowVisible(entry.list));
        EXPECT_NEAR(list.top, box.bottom, 2);
        EXPECT_NEAR(list.left, box.left, 2);
        EXPECT_EQ(list.right - list.left, dropped.right - dropped.left);
        EXPECT_GE(list.right - list.left, box.right - box.left);
        SendMessageA(entry.box->Handle(), CB_SHOWDROPDOWN, FALSE, 0);
        Settle();
    }
}

// A new button size lays the Control Board out again: the board, its header, its tab toolbar and its pane are all
// left to be painted, and are painted.
TEST_F(ToolbarRebuildWiringTest, TheControlBoardLaidOutForANewButtonSizeIsPaintedWhole) {
    TToolbarSettings& settings = ToolbarManager().CurrentSettings();
    ASSERT_NE(StartAtNormalSize(), nullptr);
    TControlBoard* board = ControlBoard();
    ASSERT_TRUE(board && board->Visible());
    const int tab = board->ShownTab();
    ASSERT_GE(tab, 0);
    for (const uint8_t size : {bbsLarge, bbsNormal}) {
        SCOPED_TRACE(static_cast<int>(size));
        settings.ButtonSize = size;
        RebuildToolbars();
        std::vector<std::pair<const char*, HWND>> windows = {{"board", board->Handle()},
                                                             {"header", board->HeaderBar()->Handle()}};
        if (board->TabToolbar()->Visible()) windows.emplace_back("tab toolbar", board->TabToolbar()->Handle());
        if (TBoardPane* pane = ExistingBoardPane(tab)) windows.emplace_back("pane", pane->Control().Handle());
        for (const auto& [name, window] : windows) {
            RECT client{}, dirty{};
            GetClientRect(window, &client);
            EXPECT_TRUE(GetUpdateRect(window, &dirty, FALSE) && EqualRect(&dirty, &client)) << name;
        }
        Settle();
        for (const auto& [name, window] : windows) {
            RECT dirty{};
            EXPECT_FALSE(GetUpdateRect(window, &dirty, FALSE)) << name << " left unpainted";
        }
    }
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
