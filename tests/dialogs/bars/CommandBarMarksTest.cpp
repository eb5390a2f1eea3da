// What a command bar draws over its plain surface, read back from the screen: the strip of a highlighted bar
// along the edge it is docked at, and the double red rings of the Format Brush around the buttons and boxes of
// the commands that load it, under the hot and pressed frames and never while the toolbars are customised.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "BarFormFixture.h"
#include "dialogs/bars/BandLayout.h"
#include "dialogs/bars/BarMetrics.h"
#include "dialogs/bars/CommandBar.h"
#include "dialogs/bars/CommandBarServices.h"
#include "dialogs/bars/ToolbarImages.h"
#include "foundation/CommandIds.h"
#include "framework/application/App.h"
#include "framework/application/StartupClasses.h"
#include "framework/forms/Form.h"
#include "framework/themes/ToolbarLook.h"
#include "framework/themes/Themes.h"
#include "graphics/GraphicsUnit.h"

namespace commandbarmarkstest {

namespace {

constexpr COLORREF kStrip = RGB(128, 128, 144);
constexpr COLORREF kRed = RGB(255, 0, 0);

bool gBrushOn = false;
uint32_t gFontMark = 0;
uint32_t gHighlightMark = 0;
int32_t gDisabled = 0;
bool gStartingUp = false;

TCommandBarServices PlayedServices() {
    TCommandBarServices s;
    s.hint = [](int32_t id, bool) { return "Command " + std::to_string(id); };
    s.comboText = [](int32_t) { return std::wstring(L"Arial"); };
    // Bold and the font box load the brush; Italic and the zoom box do not.
    s.brushFramed = [](int32_t id) { return gBrushOn && (id == kCmdBold || id == kCmdFont); };
    s.colorMark = [](int32_t id) { return id == kCmdFontColor ? gFontMark : gHighlightMark; };
    s.isEnabled = [](int32_t id) { return id != gDisabled; };
    s.startingUp = [] { return gStartingUp; };
    return s;
}

struct TCustomisingScope {
    explicit TCustomisingScope(bool on) { SetToolbarsCustomizing(on); }
    ~TCustomisingScope() { SetToolbarsCustomizing(false); }
};

class CommandBarMarksTest : public bartest::BarFormFixture {
protected:
    void SetUp() override {
        gBrushOn = false;
        gDisabled = 0;
        gStartingUp = false;
        // Normal spacing: a box's rings stay clear of its neighbours.
        MakeBar(ComputeBarMetrics(bbsSmall, false, 96), 40, 40, 500, 200);
        bar_->MoveTo(0, 0);
        bar_->ComboWidth = [](int32_t) { return 80; };
        form_->GetHandle();
        form_->SetVisible(true);
        bar_->GetHandle();
    }

    // The pixel as the screen shows it once the bar and its items have painted afresh.
    COLORREF PixelOf(TControl* control, int x, int y) {
        RedrawWindow(bar_->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        HDC dc = GetDC(bar_->Handle());
        const COLORREF c = GetPixel(dc, control->Left() + x, control->Top() + y);
        ReleaseDC(bar_->Handle(), dc);
        return c;
    }

    // The pointer on the control's middle, and the program in front, as for a button the user is over.
    static void PointAt(TControl* control) {
        POINT p{control->Width() / 2, control->Height() / 2};
        ClientToScreen(control->Parent()->Handle(), &p);
        p.x += control->Left();
        p.y += control->Top();
        SetCursorPos(p.x, p.y);
    }
    static void SetProgramActive(bool active) {
        SendMessageA(Application()->Handle(), WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
    }

    TSeamScope<TCommandBarServices> services_{PlayedServices()};
};

// The strip is three pixels deep along the docked edge, short of the corners; at the top it takes the place of a
// top line, at a side the top line stays above it. Customising, or not highlighted, the surface is plain.
TEST_F(CommandBarMarksTest, AHighlightedBarDrawsItsStripAlongTheEdgeItIsDockedAt) {
    enum TDock { dTop, dLeft, dRight };
    struct TCase {
        const char* name;
        TDock dock;
        bool highlighted, customising;
    };
    const TCase cases[] = {
        {"top", dTop, true, false},     {"left", dLeft, true, false},         {"right", dRight, true, false},
        {"plain", dTop, false, false},  {"customising", dLeft, true, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TCustomisingScope customising(c.customising);
        bar_->Highlighted = c.highlighted;
        bar_->BandAtTop = c.dock == dTop;
        bar_->Mirrored = c.dock == dRight;
        bar_->EdgeLines = beTop;
        bar_->BuildButtons({kCmdBold}, 0, 0, 19, 1, 200);
        const int w = bar_->Width(), h = bar_->Height();
        ASSERT_GT(h, 8);
        const COLORREF plain = CommandBarColor(), edge = CommandBarEdgeColor();
        const bool strip = c.highlighted && !c.customising;
        // Inside the strip, at its inner edge, and just beyond it.
        struct TPoint {
            int x, y;
            COLORREF want;
        };
        std::vector<TPoint> points;
        if (c.dock == dTop) {
            points = {{w / 2, 0, strip ? kStrip : edge}, {w / 2, 2, strip ? kStrip : plain}, {w / 2, 3, plain},
                      {0, 1, plain}, {w - 1, 1, plain}};
        } else {
            const int inner = c.dock == dLeft ? 2 : w - 3, beyond = c.dock == dLeft ? 3 : w - 4;
            const int outer = c.dock == dLeft ? 0 : w - 1;
            points = {{outer, h / 2, strip ? kStrip : plain}, {inner, h / 2, strip ? kStrip : plain},
                      {beyond, h / 2, plain}, {outer, 0, edge}, {outer, h - 1, plain}};
        }
        for (const TPoint& p : points)
            EXPECT_EQ(PixelOf(bar_, p.x, p.y), p.want) << "at " << p.x << "," << p.y;
    }
}

// Each command that loads the brush is ringed twice: a button on its outer edge and one pixel inside, a box just
// outside its edges. A hot button keeps its hot frame on the outer ring; the arrow part, the other commands and
// the bars being customised show no ring.
TEST_F(CommandBarMarksTest, TheBrushsCommandsAreRingedInRedWhileItIsOn) {
    bar_->BuildButtons({kCmdBold, kCmdFont, kCmdItalic, kCmdZoom, kCmdFormatBrush}, 0, 0, 4, 1, 480);
    TCommandBarButton* bold = dynamic_cast<TCommandBarButton*>(bar_->FindItem(kCmdBold));
    TCommandBarButton* italic = dynamic_cast<TCommandBarButton*>(bar_->FindItem(kCmdItalic));
    TControl* font = bar_->FindItem(kCmdFont);
    TControl* zoom = bar_->FindItem(kCmdZoom);
    TCommandBarButton* arrow = bar_->FindDropPart(kCmdFormatBrush);
    ASSERT_TRUE(bold && italic && font && zoom && arrow);
    ASSERT_TRUE(dynamic_cast<TCommandBarComboBox*>(font));
    const auto ringed = [&](TControl* item, bool box) {
        const int mid = item->Height() / 2;
        // A button's rings lie on its edge and one inside; a box's one and two outside.
        const int first = box ? -1 : 0, second = box ? -2 : 1, clear = box ? -3 : 2;
        const bool on = PixelOf(item, first, mid) == kRed && PixelOf(item, second, mid) == kRed;
        EXPECT_NE(PixelOf(item, clear, mid), kRed) << "a third ring";
        return on;
    };
    struct TCase {
        const char* name;
        bool brush, customising;
        bool boldRinged, fontRinged;
    };
    const TCase cases[] = {
        {"brush off", false, false, false, false},
        {"brush on", true, false, true, true},
        {"customising", true, true, false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        gBrushOn = c.brush;
        TCustomisingScope customising(c.customising);
        EXPECT_EQ(ringed(bold, false), c.boldRinged);
        EXPECT_EQ(ringed(font, true), c.fontRinged);
        EXPECT_FALSE(ringed(italic, false));
        EXPECT_FALSE(ringed(zoom, true));
        EXPECT_FALSE(ringed(arrow, false));
    }
    // Hot, the button's outer edge shows the hot frame and the inner ring stays.
    gBrushOn = true;
    bold->Hot = true;
    PointAt(bold);
    SetProgramActive(true);
    const int mid = bold->Height() / 2;
    EXPECT_NE(PixelOf(bold, 0, mid), kRed);
    EXPECT_NE(PixelOf(bold, 0, mid), CommandBarColor());
    EXPECT_EQ(PixelOf(bold, 1, mid), kRed);
    // While some window holds the mouse (a drag passing over), no hot frame: the outer ring shows again.
    SetCapture(form_->Handle());
    EXPECT_EQ(PixelOf(bold, 0, mid), kRed);
    ReleaseCapture();
    gBrushOn = false;
    EXPECT_NE(PixelOf(bold, 0, mid), CommandBarColor()) << "hot again";
    SetCapture(form_->Handle());
    EXPECT_EQ(PixelOf(bold, 0, mid), CommandBarColor()) << "captured, no brush";
    ReleaseCapture();
    bold->Hot = false;
}

// Highlight and Font color show their colour in a bar across the foot of the picture, framed in light grey; no
// colour is a pattern of white and light blue; an unavailable button and the customised bars show none.
TEST_F(CommandBarMarksTest, HighlightAndFontColorShowTheirColourInABarUnderThePicture) {
    constexpr COLORREF kGreen = RGB(0, 255, 0), kPaleBlue = RGB(200, 223, 247), kWhite = RGB(255, 255, 255);
    constexpr COLORREF kFrame = RGB(226, 226, 226);
    bar_->BuildButtons({kCmdHighlight, kCmdFontColor, kCmdBold}, 0, 0, 2, 1, 400);
    TControl* highlight = bar_->FindItem(kCmdHighlight);
    TControl* font = bar_->FindItem(kCmdFontColor);
    ASSERT_TRUE(highlight && font);
    // The bar spans 2/24 to 22/24 of the picture across and 18/24 to 22/24 down; the picture is centred.
    const int size = BarMetrics().imageSize, inset = (font->Width() - size) / 2;
    const int left = inset + 2 * size / 24, top = inset + 18 * size / 24, mid = inset + 20 * size / 24;
    struct TCase {
        const char* name;
        uint32_t mark;
        int32_t disabled;
        bool customising, shown;
        bool startingUp = false;
    };
    const TCase cases[] = {
        {"a colour", kGreen, 0, false, true},
        {"unavailable", kGreen, kCmdFontColor, false, false},
        {"customising", kGreen, 0, true, false},
        // Until start-up is over every button is drawn available.
        {"unavailable while starting up", kGreen, kCmdFontColor, false, true, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        gFontMark = c.mark;
        gDisabled = c.disabled;
        gStartingUp = c.startingUp;
        TCustomisingScope customising(c.customising);
        bar_->UpdateCommandStates();
        EXPECT_EQ(PixelOf(font, size / 2 + inset, mid) == kGreen, c.shown);
        EXPECT_EQ(PixelOf(font, left - 1, mid) == kFrame, c.shown) << "the frame beside it";
        EXPECT_EQ(PixelOf(font, left + 3, top - 1) == kFrame, c.shown) << "the frame above it";
    }
    // No colour: light blue where (x + y) mod 4 is 0 or 1 in the button, white where it is 2 or 3.
    gHighlightMark = kBarMarkNone;
    gDisabled = 0;
    gStartingUp = false;
    bar_->UpdateCommandStates();
    for (int x = left + 2; x < left + 6; ++x)
        EXPECT_EQ(PixelOf(highlight, x, mid), (x + mid) % 4 <= 1 ? kPaleBlue : kWhite) << x;
}

}  // namespace

// The arrow part of a split button shows the arrow picture: the middle of its tile, whose arrow is eight pixels
// across at the top and two at the tip, four rows down from the tile's tenth row.
TEST_F(CommandBarMarksTest, TheArrowPartOfASplitButtonShowsTheArrowPicture) {
    SetBarMetrics(ComputeBarMetrics(bbsNormal, false, 96));
    LoadToolbarImages(24);
    TToolbarLookServices look = Answers<TToolbarLookServices>();
    look.imageSize = [] { return ToolbarImagesSize(); };
    look.drawImage = [](HDC dc, int32_t index, int32_t x, int32_t y) { DrawToolbarImageTile(dc, index, x, y); };
    const TSeamScope<TToolbarLookServices> images(look);
    bar_->BuildButtons({kCmdFontColor, kCmdBold}, 0, 0, 2, 1, 400);
    TCommandBarButton* arrow = nullptr;
    for (TControl* item : bar_->Items())
        if (auto* b = dynamic_cast<TCommandBarButton*>(item); b && b->IsDropPart) arrow = b;
    ASSERT_NE(arrow, nullptr);
    ASSERT_EQ(arrow->Width(), BarMetrics().dropPartWidth);
    const COLORREF back = PixelOf(arrow, 1, 1);
    const int top = (arrow->Height() - 24) / 2 + 10;
    auto marked = [&](int y) {
        int count = 0;
        // The outer columns are the button's frame.
        for (int x = 1; x < arrow->Width() - 1; ++x) count += PixelOf(arrow, x, y) != back;
        return count;
    };
    EXPECT_EQ(marked(top - 1), 0);
    EXPECT_EQ(marked(top), 8);
    EXPECT_EQ(marked(top + 3), 2);
    EXPECT_EQ(marked(top + 4), 0);
}

// The hot frame shows while the button is hot, the pointer is over it and the program is active; a button left hot
// (the pointer went on to a window that came over it, or the user switched to another program) shows none. A
// pressed button keeps its pressed frame, with the inner frame only while it is hot as well.
TEST_F(CommandBarMarksTest, TheHotFrameWantsThePointerOverTheButtonAndTheProgramActive) {
    constexpr COLORREF kHotFrame = RGB(128, 128, 255), kPressedFrame = RGB(0, 0, 139), kInner = RGB(128, 128, 128);
    bar_->BuildButtons({kCmdBold, kCmdItalic}, 0, 0, 2, 1, 400);
    auto* bold = dynamic_cast<TCommandBarButton*>(bar_->FindItem(kCmdBold));
    auto* italic = dynamic_cast<TCommandBarButton*>(bar_->FindItem(kCmdItalic));
    ASSERT_TRUE(bold && italic);
    struct TCase {
        const char* name;
        bool pointerOver, active, pressed;
        COLORREF edge;
        bool inner;
    };
    const TCase cases[] = {
        {"over it, active", true, true, false, kHotFrame, false},
        {"pointer elsewhere", false, true, false, CommandBarColor(), false},
        {"program inactive", true, false, false, CommandBarColor(), false},
        {"pressed, over it", true, true, true, kPressedFrame, true},
        {"pressed, pointer elsewhere", false, true, true, kPressedFrame, false},
    };
    const int mid = bold->Height() / 2;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        bold->Hot = true;
        bold->Pressed = c.pressed;
        PointAt(c.pointerOver ? static_cast<TControl*>(bold) : italic);
        SetProgramActive(c.active);
        EXPECT_EQ(PixelOf(bold, 0, mid), c.edge);
        EXPECT_EQ(PixelOf(bold, 1, mid) == kInner, c.inner);
    }
    bold->Hot = bold->Pressed = false;
    SetProgramActive(true);
}

}  // namespace commandbarmarkstest
