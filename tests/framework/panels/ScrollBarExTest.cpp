// The own-drawn scroll bar: its layout, the mouse with the held-step repeat, the extra buttons,
// the wheel passes and its painting (checked by the colours of its parts, not by glyph pixels).
#include <windows.h>

#include <algorithm>
#include <vector>

#include "PanelTestFixture.h"
#include "framework/base/ControlServices.h"
#include "framework/themes/ToolbarLook.h"
#include "framework/panels/ScrollBarEx.h"

namespace {

class ScrollBarExTest : public PanelTest {
protected:
    TScrollBarEx* VerticalBar(int height) {
        auto* bar = Add<TScrollBarEx>(10, 10, GetSystemMetrics(SM_CXVSCROLL), height);
        bar->Vertical = true;
        return bar;
    }
    static int G() { return GetSystemMetrics(SM_CXVSCROLL); }
};

TEST_F(ScrollBarExTest, ABarOfThreeButtonsShowsArrowsAndATrackFilledByItsThumb) {
    const int g = G();
    auto* bar = VerticalBar(3 * g);
    bar->Max = 100;
    bar->PageSize = 10;
    bar->Layout();
    EXPECT_EQ(bar->ShownParts, 0x0F);
    EXPECT_EQ(bar->PartRect(0), (TRect{0, 0, g, g}));
    EXPECT_EQ(bar->PartRect(1), (TRect{0, g, g, 2 * g}));
    EXPECT_EQ(bar->PartRect(2), (TRect{0, g, g, 2 * g}));
    EXPECT_EQ(bar->PartRect(3), (TRect{0, 2 * g, g, 3 * g}));
    EXPECT_EQ(bar->ThumbTravel, 0);
}

TEST_F(ScrollBarExTest, ExtraButtonsDropOutByTheRoomLeft) {
    const int g = G();
    struct Case {
        uint8_t requested;
        int length;  // in buttons
        uint8_t shown;
    } cases[] = {
        {0x7F, 8, 0x7F},  // all three extras and a track of 3
        {0x7F, 4, 0x59},  // room for two: the outer ones, 4 and 6, and no track left
        {0x7F, 3, 0x0F},  // room for one: none
        {0xFF, 6, 0xF9},  // three extras, then the end cell just fits
        {0xFF, 5, 0x79},  // the end cell does not fit
        {0x3F, 5, 0x3F},  // 4 and 5 alone, with a track
        {0x3F, 3, 0x29},  // only 5 fits, 4 dropped
        {0x02, 5, 0x0F},  // any of 0-3 requests all four
        {0x00, 5, 0x00},
    };
    for (const Case& c : cases) {
        auto* bar = Add<TScrollBarEx>(10, 10, c.length * g, g);
        bar->RequestedParts = c.requested;
        bar->Max = 50;
        bar->PageSize = 5;
        bar->Layout();
        EXPECT_EQ(bar->ShownParts, c.shown) << int(c.requested) << " in " << c.length;
        delete bar;
    }
    // Room for two extras and a short track; the end reads: second arrow, 4, 6 (horizontal: the cross
    // extent is the height).
    auto* bar = Add<TScrollBarEx>(10, 10, 5 * g - 1, g);
    bar->RequestedParts = 0x7F;
    bar->Layout();
    EXPECT_EQ(bar->ShownParts, 0x5F);
    EXPECT_EQ(bar->PartRect(6), (TRect{4 * g - 1, 0, 5 * g - 1, g}));
    EXPECT_EQ(bar->PartRect(4), (TRect{3 * g - 1, 0, 4 * g - 1, g}));
    EXPECT_EQ(bar->PartRect(3), (TRect{2 * g - 1, 0, 3 * g - 1, g}));
    EXPECT_EQ(bar->PartRect(1), (TRect{g, 0, 2 * g - 1, g}));
    EXPECT_EQ(bar->PartRect(5), TRect{});
}

TEST_F(ScrollBarExTest, ThePositionKeepsTheLastPageInRangeAndTheThumbFollowsIt) {
    const int g = G();
    auto* bar = VerticalBar(12 * g);
    bar->Max = 99;
    bar->PageSize = 10;
    int changes = 0;
    bar->OnChange = [&](TObject*) { ++changes; };
    bar->Layout();
    bar->SetPosition(500);
    EXPECT_EQ(bar->Position, 90);
    bar->SetPosition(90);
    EXPECT_EQ(changes, 1);
    bar->SetPosition(-4);
    EXPECT_EQ(bar->Position, 0);
    EXPECT_EQ(bar->PartRect(2).top, g);
    bar->SetPosition(89);
    EXPECT_EQ(bar->PartRect(2).bottom, 11 * g);
    // A page of the whole range: the thumb fills the track and the position stays at the start.
    bar->PageSize = 99;
    bar->Position = 0;
    bar->Layout();
    bar->SetPosition(40);
    EXPECT_LE(bar->Position, 1);
    // Layout normalises a range given upside down.
    bar->Min = 10;
    bar->Max = 5;
    bar->PageSize = 20;
    bar->Position = 30;
    bar->Layout();
    EXPECT_EQ(bar->Max, 10);
    EXPECT_EQ(bar->PageSize, 0);
    EXPECT_EQ(bar->Position, 10);
}

TEST_F(ScrollBarExTest, AHeldArrowStepsAtOnceThenRepeatsAfterHalfASecond) {
    const int g = G();
    auto* bar = VerticalBar(10 * g);
    Show();
    bar->Max = 1000;
    bar->PageSize = 10;
    bar->Layout();
    int ends = 0;
    bar->OnEndScroll = [&](TObject*) { ++ends; };
    const HWND window = bar->Handle();
    Mouse(window, WM_LBUTTONDOWN, g / 2, 10 * g - g / 2);
    EXPECT_EQ(bar->Position, 1);
    EXPECT_EQ(bar->PressedPart, 3);
    EXPECT_EQ(GetCapture(), window);
    // The repeat timer ticks every 50 ms; the first ten ticks (about half a second) wait, then every
    // tick steps. Checked against the ticks counted, however fast the machine runs them.
    const DWORD deadline = GetTickCount() + 10000;
    while (bar->RepeatTicks < 20 && static_cast<int32_t>(deadline - GetTickCount()) > 0) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        app->ProcessMessages();
        ASSERT_EQ(bar->Position, 1 + std::max(0, bar->RepeatTicks - 10)) << "ticks " << bar->RepeatTicks;
    }
    ASSERT_GE(bar->RepeatTicks, 20);
    EXPECT_GE(bar->Position, 11);
    // Off the arrow the steps stop, back on it they go on.
    MouseTo(window, g / 2, 5 * g);
    const int32_t held = bar->Position;
    PumpFor(200);
    EXPECT_EQ(bar->Position, held);
    Mouse(window, WM_LBUTTONUP, g / 2, 5 * g);
    EXPECT_EQ(bar->RepeatTicks, 0);
    EXPECT_EQ(bar->PressedPart, kScrollPartNone);
    EXPECT_EQ(ends, 1);
    EXPECT_NE(GetCapture(), window);
}

TEST_F(ScrollBarExTest, ThePageStepsTowardsTheCursorAndTheThumbDrags) {
    const int g = G();
    auto* bar = VerticalBar(12 * g);
    Show();
    bar->Max = 99;
    bar->PageSize = 10;
    bar->LargeChange = 9;
    bar->Layout();
    const HWND window = bar->Handle();
    Mouse(window, WM_LBUTTONDOWN, g / 2, 11 * g - 2);
    EXPECT_EQ(bar->Position, 9);
    Mouse(window, WM_LBUTTONUP, g / 2, 11 * g - 2);
    int tracks = 0;
    bar->OnTrack = [&](TObject*) { ++tracks; };
    const TRect thumb = bar->PartRect(2);
    Mouse(window, WM_LBUTTONDOWN, g / 2, thumb.top + 2);
    EXPECT_EQ(tracks, 1);
    // Far past the end of the track: the last page.
    Mouse(window, WM_MOUSEMOVE, g / 2, 30 * g);
    EXPECT_EQ(bar->Position, 90);
    EXPECT_EQ(tracks, 2);
    Mouse(window, WM_MOUSEMOVE, g / 2, -30 * g);
    EXPECT_EQ(bar->Position, 0);
    Mouse(window, WM_LBUTTONUP, g / 2, -30 * g);
}

TEST_F(ScrollBarExTest, ADragPastEitherEndTracksOnlyWhileThePositionChanges) {
    const int g = G();
    auto* bar = VerticalBar(12 * g);
    Show();
    bar->Max = 99;
    bar->PageSize = 10;
    bar->Layout();
    const HWND window = bar->Handle();
    std::vector<int32_t> tracked;
    bar->OnTrack = [&](TObject*) { tracked.push_back(bar->Position); };
    Mouse(window, WM_LBUTTONDOWN, g / 2, bar->PartRect(2).top + 2);
    for (int y : {30 * g, 31 * g, 40 * g, -30 * g, -31 * g, 30 * g}) Mouse(window, WM_MOUSEMOVE, g / 2, y);
    Mouse(window, WM_LBUTTONUP, g / 2, 30 * g);
    EXPECT_EQ(tracked, (std::vector<int32_t>{0, 90, 0, 90}));
}

TEST_F(ScrollBarExTest, AnExtraButtonClicksOnlyWhenReleasedOverItself) {
    const int g = G();
    auto* bar = VerticalBar(10 * g);
    bar->RequestedParts = 0x7F;
    Show();
    bar->Max = 10;
    bar->Layout();
    std::vector<int32_t> clicks;
    bar->OnButtonClick = [&](TObject*, int32_t part) { clicks.push_back(part); };
    const HWND window = bar->Handle();
    const TRect five = bar->PartRect(5);
    const int mid5 = (five.top + five.bottom) / 2;
    Mouse(window, WM_LBUTTONDOWN, g / 2, mid5);
    EXPECT_EQ(bar->PressedPart, 5);
    Mouse(window, WM_LBUTTONUP, g / 2, mid5);
    EXPECT_EQ(clicks, std::vector<int32_t>{5});
    // Pressed on 5, released over 6: nothing.
    Mouse(window, WM_LBUTTONDOWN, g / 2, mid5);
    const TRect six = bar->PartRect(6);
    Mouse(window, WM_LBUTTONUP, g / 2, (six.top + six.bottom) / 2);
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(bar->Position, 0) << "extra buttons do not step";
}

TEST_F(ScrollBarExTest, CancelModeAndALostCaptureEndTheScroll) {
    const int g = G();
    auto* bar = VerticalBar(10 * g);
    Show();
    bar->Max = 100;
    bar->Layout();
    int ends = 0;
    bar->OnEndScroll = [&](TObject*) { ++ends; };
    const HWND window = bar->Handle();
    Mouse(window, WM_LBUTTONDOWN, g / 2, g / 2);
    SendMessageA(window, WM_CANCELMODE, 0, 0);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(bar->RepeatTicks, 0);
    EXPECT_EQ(bar->PressedPart, kScrollPartNone);
    EXPECT_NE(GetCapture(), window);
    // The Esc hot key held while the bar captures the mouse goes on every way the capture ends.
    static int escKeys = 0;
    TControlServices services = Answers<TControlServices>();
    services.registerEscKey = [] { ++escKeys; };
    services.unregisterEscKey = [] { --escKeys; };
    const TControlServices previous = Install<TControlServices>(services);
    escKeys = 1;  // as if the press had registered it
    Mouse(window, WM_LBUTTONDOWN, g / 2, 10 * g - 2);
    SetCapture(form->Handle());
    app->ProcessMessages();
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(bar->RepeatTicks, 0);
    EXPECT_EQ(GetCapture(), form->Handle()) << "the other window keeps the capture";
    EXPECT_LE(escKeys, 0);
    ReleaseCapture();
    Install<TControlServices>(previous);
}

TEST_F(ScrollBarExTest, WheelPassesMoveByALineOrAPageWithinTheLastPage) {
    auto* bar = VerticalBar(10 * G());
    bar->Max = 100;
    bar->PageSize = 10;
    bar->SmallChange = 3;
    bar->LargeChange = 9;
    bar->Layout();
    bar->WheelLine(+1);
    EXPECT_EQ(bar->Position, 3);
    bar->WheelPage(+1);
    EXPECT_EQ(bar->Position, 12);
    for (int i = 0; i < 20; ++i) bar->WheelPage(+1);
    EXPECT_EQ(bar->Position, 91);
    bar->WheelLine(-1);
    EXPECT_EQ(bar->Position, 88);
}

TEST_F(ScrollBarExTest, PaintingUsesTheLookColoursPartByPart) {
    TToolbarLookServices services = Answers<TToolbarLookServices>();
    services.look = [](TToolbarLook& look) {
        look.barColor = 0x00FF00;
        look.menuBackground = 0x0000FF;
        look.secondText = 0x000080;
        look.selectionBackground = 0xFF0000;
        look.text = 0;
        look.selectionText = 0xFFFFFF;
    };
    const TToolbarLookServices previous = Install<TToolbarLookServices>(services);
    const int g = G();
    auto* bar = VerticalBar(10 * g);
    Show();
    bar->Max = 100;
    bar->PageSize = 10;
    bar->Layout();
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 3 * g, 12 * g);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, 3 * g, 12 * g};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    bar->PaintTo(dc, g, g);
    const TRect thumb = bar->PartRect(2);
    // Track below the thumb: the shade; the thumb's face and frame; nothing outside the moved bar.
    EXPECT_EQ(GetPixel(dc, g + g / 2, g + thumb.bottom + 2), 0x0000FFu);
    EXPECT_EQ(GetPixel(dc, g + 2, g + thumb.top + 2), 0x00FF00u);
    EXPECT_EQ(GetPixel(dc, g, g + thumb.top + 2), 0x7F7FBFu);  // pressed face half lightened
    EXPECT_EQ(GetPixel(dc, g / 2, g / 2), 0xFFFFFFu);
    // A pressed arrow: the hot frame and the pressed face.
    bar->PressedPart = 0;
    bar->PaintTo(dc, g, g);
    EXPECT_EQ(GetPixel(dc, g, g), 0xFF0000u);
    EXPECT_EQ(GetPixel(dc, g + 1, g + 1), 0x000080u);
    bar->PressedPart = kScrollPartNone;
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    Install<TToolbarLookServices>(previous);
}

}  // namespace
