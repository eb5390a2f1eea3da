// The program's own small controls on a real form, driven through the message loop: the panel's bevels
// and the inset of its aligned children, the speed button's press tracking and latched dither, the
// bevel's lines, and the start-up registration of their classes.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>

#include "FormTestSupport.h"
#include "framework/application/App.h"
#include "framework/components/ClassRegistry.h"
#include "framework/application/StartupClasses.h"
#include "framework/themes/Themes.h"
#include "framework/own/Bevel.h"
#include "framework/own/Image.h"
#include "framework/own/PaintBox.h"
#include "framework/own/Panel.h"
#include "framework/own/SpeedButton.h"
#include "graphics/Bitmap.h"
#include "graphics/Picture.h"

namespace {

// Checks small controls by what they report and by the pixels they leave on screen. The fixture
// shows a form at a fixed size before each test; the tests put controls on it, feed it mouse
// messages through Post and read colours back through PixelAt. Points given to both helpers are
// client coordinates of the form, so a control's own offset has to be added by hand. Expected
// colours come from the system palette or from strong test colours, and some checks run only
// without themes. The registration test at the end needs no form and works on class information
// and bare controls.
class OwnControlsTest : public AppSuiteTest {
protected:
    void SetUp() override {
        form.reset(NewQuietForm());
        form->SetBounds(20, 20, 300, 200);
        form->Show();
        app->ProcessMessages();
    }
    void TearDown() override {
        form.reset();
        // The thread's message queue outlives the form, so what is still waiting is pumped out
        // here and does not reach the next test.
        app->ProcessMessages();
    }
    // The colour on screen at a client point of the form, after every pending paint.
    COLORREF PixelAt(int x, int y) {
        // RDW_UPDATENOW makes the paint happen before the call returns, so the pixel read below is
        // current without pumping the queue. RDW_ALLCHILDREN takes in controls that have windows
        // of their own.
        RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        HDC dc = GetDC(form->Handle());
        const COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(form->Handle(), dc);
        return c;
    }
    // The message goes to the form's window, not to a control, so the form has to find the control
    // under the point. It is posted and then pumped, which takes it through the application's loop
    // and has it handled before the caller checks any state.
    void Post(UINT msg, WPARAM wParam, int x, int y) {
        PostMessageA(form->Handle(), msg, wParam, MAKELPARAM(x, y));
        app->ProcessMessages();
    }
    std::unique_ptr<TForm> form;
};

}  // namespace

TEST_F(OwnControlsTest, APanelPlacesItsChildrenInsideBevelsAndBorder) {
    auto* panel = new TPanel(form.get());
    panel->SetParent(form.get());
    panel->SetBounds(10, 10, 200, 150);
    panel->SetBevelOuter(bvRaised);
    panel->SetBevelInner(bvLowered);
    panel->SetBevelWidth(2);
    panel->SetBorderWidth(3);
    auto* child = new TPanel(form.get());
    child->SetParent(panel);
    // With no bevel of its own, the child shows its plain colour from its very first pixel, which
    // is read at (17, 17) below.
    child->SetBevelOuter(bvNone);
    child->SetColor(0x00FF0000);
    child->SetAlign(alClient);
    app->ProcessMessages();
    // The inset is outer bevel 2 + border 3 + inner bevel 2 = 7 on each side, so the 200 by 150
    // panel leaves 7..193 across and 7..143 down, in the panel's coordinates.
    EXPECT_EQ(child->GetBoundsRect(), (TRect{7, 7, 193, 143}));
    // Raised outside, the border in the panel's colour, lowered inside, then the child.
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
    // With the panel at (10, 10), the outer bevel covers columns 10-11, the border 12-14 and the
    // inner bevel 15-16. On the right the inner bevel covers 203-204 and the outer one 208-209,
    // which is the panel's last column.
    EXPECT_EQ(PixelAt(10, 10), highlight);
    EXPECT_EQ(PixelAt(11, 100), highlight);
    EXPECT_EQ(PixelAt(209, 159), shadow);
    EXPECT_EQ(PixelAt(13, 13), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(PixelAt(15, 100), shadow);
    EXPECT_EQ(PixelAt(204, 100), highlight);
    if (!ThemeServices().IsEnabled()) EXPECT_EQ(PixelAt(17, 17), 0x00FF0000u);  // themed: the parent shows
    // Without bevels a border alone insets by its width.
    panel->SetBevelOuter(bvNone);
    panel->SetBevelInner(bvNone);
    // Read without pumping messages: the bevel setters must place the aligned child again at once.
    // Only the border of 3 is left, so 200 - 3 = 197 and 150 - 3 = 147.
    EXPECT_EQ(child->GetBoundsRect(), (TRect{3, 3, 197, 147}));
}

TEST_F(OwnControlsTest, ASpeedButtonClicksOnlyWhenReleasedOverIt) {
    auto* button = new TSpeedButton(form.get());
    button->SetParent(form.get());
    button->SetBounds(10, 10, 60, 24);
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    // The button covers x 10..69 and y 10..33 of the form, so (20, 20) and (25, 15) hit it and
    // (150, 150) misses.
    Post(WM_LBUTTONDOWN, MK_LBUTTON, 20, 20);
    EXPECT_EQ(button->ButtonState(), sbPressed);
    Post(WM_MOUSEMOVE, MK_LBUTTON, 150, 150);
    EXPECT_EQ(button->ButtonState(), sbUp);  // dragged off: the face comes back up
    Post(WM_LBUTTONUP, 0, 150, 150);
    EXPECT_EQ(clicks, 0);
    Post(WM_LBUTTONDOWN, MK_LBUTTON, 20, 20);
    Post(WM_MOUSEMOVE, MK_LBUTTON, 150, 150);
    // No new button-down is sent here: the press begun at (20, 20) is still tracked while the
    // pointer is outside, so coming back presses the face again and the release counts as a click.
    Post(WM_MOUSEMOVE, MK_LBUTTON, 25, 15);
    EXPECT_EQ(button->ButtonState(), sbPressed);
    Post(WM_LBUTTONUP, 0, 25, 15);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->ButtonState(), sbUp);
    // The right button does not press it.
    Post(WM_RBUTTONDOWN, MK_RBUTTON, 20, 20);
    EXPECT_EQ(button->ButtonState(), sbUp);
    Post(WM_RBUTTONUP, 0, 20, 20);
    EXPECT_EQ(clicks, 1);
}

TEST_F(OwnControlsTest, ALatchedSpeedButtonStaysDownAndShowsTheDither) {
    auto* button = new TSpeedButton(form.get());
    button->SetParent(form.get());
    button->SetBounds(10, 10, 60, 24);
    button->SetDown(true);
    EXPECT_EQ(button->ButtonState(), sbDown);
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    Post(WM_LBUTTONDOWN, MK_LBUTTON, 20, 20);
    Post(WM_LBUTTONUP, 0, 20, 20);
    EXPECT_EQ(button->ButtonState(), sbDown);  // latched: a click does not release it
    EXPECT_EQ(clicks, 1);
    if (!ThemeServices().IsEnabled()) {
        // Inside the pushed frame, pixels of equal parity are the highlight, the others the face.
        const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
        // 16 and 14 are both even, while 17 and 14 differ in parity. The button's offset of 10
        // each way is even, so the parity is the same counted from the form or from the button.
        EXPECT_EQ(PixelAt(16, 14), highlight);
        EXPECT_EQ(PixelAt(17, 14), GetSysColor(COLOR_BTNFACE));
        button->SetDown(false);
        EXPECT_EQ(PixelAt(16, 14), GetSysColor(COLOR_BTNFACE));
    }
    // Needed for the themed run, which skips the block above; otherwise the button is already up
    // and stays so.
    button->SetDown(false);
    EXPECT_EQ(button->ButtonState(), sbUp);
}

TEST_F(OwnControlsTest, AFlatSpeedButtonShowsItsFaceOnlyUnderTheMouse) {
    auto* button = new TSpeedButton(form.get());
    button->SetParent(form.get());
    button->SetBounds(10, 10, 60, 24);
    button->SetFlat(true);
    // A flat button must not claim to cover its area, because the form behind it has to show
    // through while the mouse is elsewhere.
    EXPECT_FALSE(button->ControlStyle() & csOpaque);
    const COLORREF background = PixelAt(150, 150);
    const COLORREF edge = PixelAt(10, 10);
    EXPECT_EQ(edge, background);
    // The enter and leave notices are handed straight to the button, so the test does not depend
    // on where the real pointer is.
    button->Perform(FM_MOUSEENTER, 0, 0);
    EXPECT_TRUE(button->MouseInControl());
    EXPECT_NE(PixelAt(10, 10), background);
    button->Perform(FM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(PixelAt(10, 10), background);
}

TEST_F(OwnControlsTest, ATopLineBevelLoweredIsShadowOverHighlight) {
    auto* bevel = new TBevel(form.get());
    bevel->SetParent(form.get());
    bevel->SetBounds(10, 50, 100, 2);
    bevel->SetShape(bsTopLine);
    // The bevel is two pixels high, so row 50 is its first line and row 51 its second; raised, the
    // first line changes to the highlight.
    EXPECT_EQ(PixelAt(50, 50), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(PixelAt(50, 51), GetSysColor(COLOR_BTNHIGHLIGHT));
    bevel->SetBevelStyle(bvsRaised);
    EXPECT_EQ(PixelAt(50, 50), GetSysColor(COLOR_BTNHIGHLIGHT));
}

TEST_F(OwnControlsTest, APaintBoxPaintsThroughItsOwner) {
    auto* box = new TPaintBox(form.get());
    box->SetParent(form.get());
    box->SetBounds(100, 100, 20, 20);
    box->SetColor(0x0000FF00);
    int paints = 0;
    box->OnPaint = [&](TObject*) {
        ++paints;
        // The handler sets no brush, so the green can only come from the box's own colour. The
        // rectangle is in the box's coordinates: form point (105, 105) is (5, 5) here.
        box->Canvas().FillRect({0, 0, 20, 20});
    };
    EXPECT_EQ(PixelAt(105, 105), 0x0000FF00u);
    // The exact number is left open, since the window may be painted more often than PixelAt asks.
    EXPECT_GT(paints, 0);
}

TEST_F(OwnControlsTest, AnImageCentresOrSizesItselfToItsPicture) {
    auto* image = new TImage(form.get());
    image->SetParent(form.get());
    image->SetBounds(10, 10, 40, 30);
    image->Picture().GetBitmap()->SetSize(100, 50);
    EXPECT_EQ(image->DestRect(), (TRect{0, 0, 100, 50}));
    image->SetCenter(true);
    // Half the difference in size on each axis: (40 - 100) / 2 = -30 and (30 - 50) / 2 = -10. The
    // right and bottom edges follow as -30 + 100 = 70 and -10 + 50 = 40.
    EXPECT_EQ(image->DestRect(), (TRect{-30, -10, 70, 40}));  // the picture's middle shows
    EXPECT_TRUE(image->ControlStyle() & csOpaque);             // it covers the whole control
    image->SetStretch(true);
    // Center is still on, so this also shows that stretching takes precedence over centring.
    EXPECT_EQ(image->DestRect(), (TRect{0, 0, 40, 30}));
    image->SetStretch(false);
    image->SetAutoSize(true);
    EXPECT_EQ(image->GetBoundsRect(), (TRect{10, 10, 110, 60}));
    image->Picture().GetBitmap()->SetSize(20, 20);
    // A later change of the picture resizes the control too, at once and with its top left corner
    // kept at (10, 10).
    EXPECT_EQ(image->GetBoundsRect(), (TRect{10, 10, 30, 30}));
    app->ProcessMessages();
}

// Stretched over more pixels than a bitmap may hold, the image cannot make its resampled copy: it
// draws nothing there, and the paint goes on for the rest of the form.
TEST_F(OwnControlsTest, AnImageWhoseStretchedCopyCannotBeMadeDrawsNothing) {
    form->SetColor(0x00FFFFFF);
    auto* image = new TImage(form.get());
    image->SetParent(form.get());
    image->Picture().GetBitmap()->SetSize(10, 10);
    image->Picture().GetBitmap()->GetCanvas()->Brush().SetColor(0x000000FF);
    image->Picture().GetBitmap()->GetCanvas()->FillRect({0, 0, 10, 10});
    image->SetStretch(true);
    image->SetBounds(0, 0, 20, 20);
    // The bitmap is only 10 by 10, so red at (15, 15) proves the stretching and not just the
    // drawing.
    EXPECT_EQ(PixelAt(15, 15), 0x000000FFu);  // stretched, it paints
    auto* box = new TPaintBox(form.get());
    box->SetParent(form.get());
    box->SetBounds(200, 100, 20, 20);
    box->SetColor(0x0000FF00);
    box->OnPaint = [&](TObject*) { box->Canvas().FillRect({0, 0, 20, 20}); };
    image->SetBounds(0, 0, 12000, 12000);
    // The paint runs inside PixelAt, so the failing copy is met within this statement. White is
    // the form's colour showing where the image left nothing.
    EXPECT_NO_THROW(EXPECT_EQ(PixelAt(15, 15), 0x00FFFFFFu));
    // The enlarged image lies over the box's area as well, so green here shows that the box was
    // still painted after the image gave up.
    EXPECT_EQ(PixelAt(205, 105), 0x0000FF00u);
}

TEST(StartupClasses, RegisterEveryOwnControlWithItsPublishedProperties) {
    RegisterStartupClasses();
    struct TCase {
        const char* cls;
        const char* prop;
    };
    const TCase cases[] = {{"TBevel", "Shape"},      {"TImage", "AutoSize"},  {"TImage", "Center"},
                           {"TPaintBox", "OnPaint"}, {"TPanel", "BevelInner"}, {"TPanel", "BevelOuter"},
                           {"TSpeedButton", "Caption"}, {"TButton", "ModalResult"}, {"TCheckBox", "State"},
                           {"TRadioButton", "Checked"},  {"TLabel", "FocusControl"}, {"TGroupBox", "Caption"}};
    for (const TCase& c : cases) {
        const TClassInfo* info = FindRegisteredClass(c.cls);
        // Stops the test at a class that is not registered, because the next line dereferences the
        // information; a missing property only fails its own row, and the loop goes on.
        ASSERT_NE(info, nullptr) << c.cls;
        EXPECT_NE(FindPublishedProperty(*info, c.prop), nullptr) << c.cls << "." << c.prop;
    }
    // Published values reach the controls.
    TPanel panel(nullptr);
    const TPropInfo* outer = FindPublishedProperty(TPanel::StaticClass(), "BevelOuter");
    // Enumerations and booleans both go through the ordinal setter, so the 1 written to Center
    // below reads back as true.
    SetOrdinalProperty(&panel, *outer, bvLowered);
    EXPECT_EQ(panel.BevelOuter(), bvLowered);
    TImage image(nullptr);
    SetOrdinalProperty(&image, *FindPublishedProperty(TImage::StaticClass(), "Center"), 1);
    EXPECT_TRUE(image.Center());
}
