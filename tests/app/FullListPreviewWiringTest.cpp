// The full list previews through the program's own start-up wiring: over a registered thumbnail that leaves part
// of its list out the "Full preview" button shows, stays while the mouse goes on to it and hides elsewhere; its
// click opens the whole list kept inside the work area (moved up when it would pass the bottom), painted by the
// source and framed, and a key closes it. The test's source and window go with the test.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "StartedProgram.h"
#include "app/FullListPreview.h"
#include "dialogs/lists/ListPreviewSources.h"
#include "framework/base/CustomControl.h"
#include "framework/DesktopUtils.h"

namespace {

class FullListPreviewWiring : public apptest::TStartedProgram {
protected:
    FullListPreviewWiring() = default;

    void SetUp() override {
        TStartedProgram::SetUp();
        form_->SetBounds(40, 40, 600, 400);
        form_->SetVisible(true);
        thumbnails_ = new TCustomControl(form_);
        thumbnails_->SetParent(form_);
        thumbnails_->SetBounds(10, 10, 200, 200);
        // Thumbnails in the control's upper half leave part of their list out.
        source_.Control = thumbnails_;
        source_.HitTest = [this](TPoint32 screen, TPoint32& button, TRect& preview) {
            const TPoint32 at = thumbnails_->ScreenToClient(screen);
            if (at.y >= 100) return false;
            button = thumbnails_->ClientToScreen(TPoint32{170, 60});
            preview = previewRect_;
            return true;
        };
        source_.Paint = [this](HDC, const TRect&) { ++painted_; };
        AddListPreviewSource(&source_);
        previewRect_ = TRect{100, 100, 300, 250};
    }
    void TearDown() override {
        RemoveListPreviewSource(&source_);
        TStartedProgram::TearDown();
        EXPECT_EQ(FullListPreview(), nullptr);
        EXPECT_EQ(FullListPreviewButton(), nullptr) << "the button goes with the main window";
    }
    TPoint32 Screen(int32_t x, int32_t y) const { return thumbnails_->ClientToScreen(TPoint32{x, y}); }
    static bool ButtonShown() { return FullListPreviewButton() && FullListPreviewButton()->Visible(); }

    TCustomControl* thumbnails_ = nullptr;
    TListPreviewSource source_;
    TRect previewRect_{};
    int painted_ = 0;
};

}  // namespace

TEST_F(FullListPreviewWiring, TheButtonFollowsTheThumbnailAndStaysWhileTheMouseIsOnIt) {
    ListPreviewStep(Screen(20, 20), thumbnails_->Handle());
    ASSERT_TRUE(ButtonShown());
    TFullListPreviewButtonForm* button = FullListPreviewButton();
    const TPoint32 expected = Screen(170, 60);
    RECT r{};
    GetWindowRect(button->Handle(), &r);
    EXPECT_EQ(r.left, expected.x);
    EXPECT_EQ(r.top, expected.y);
    EXPECT_NE(GetForegroundWindow(), button->Handle()) << "shown without taking the activation";
    EXPECT_EQ(SendMessageA(button->Handle(), WM_MOUSEACTIVATE, 0, 0), MA_NOACTIVATE);
    // From the thumbnail on to the button: it stays.
    ListPreviewStep(TPoint32{r.left + 3, r.top + 3}, button->Handle());
    EXPECT_TRUE(ButtonShown());
    // A thumbnail that shows its whole list, or another window: it hides.
    ListPreviewStep(Screen(20, 150), thumbnails_->Handle());
    EXPECT_FALSE(ButtonShown());
    ListPreviewStep(Screen(20, 20), thumbnails_->Handle());
    ASSERT_TRUE(ButtonShown());
    ListPreviewStep(Screen(20, 20), form_->Handle());
    EXPECT_FALSE(ButtonShown());
    // A source that went offers nothing.
    RemoveListPreviewSource(&source_);
    ListPreviewStep(Screen(20, 20), thumbnails_->Handle());
    EXPECT_FALSE(ButtonShown());
}

TEST_F(FullListPreviewWiring, TheButtonOpensTheWholeListInsideTheWorkAreaAndAKeyClosesIt) {
    const TRect work = GetWorkArea();
    // A preview that would pass the bottom of the screen.
    previewRect_ = TRect{work.left + 50, work.bottom - 40, work.left + 250, work.bottom + 110};
    ListPreviewStep(Screen(20, 20), thumbnails_->Handle());
    ASSERT_TRUE(ButtonShown());
    OpenFullListPreview();
    TFullListPreviewForm* preview = FullListPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(ButtonShown());
    RECT r{};
    GetWindowRect(preview->Handle(), &r);
    EXPECT_EQ(r.bottom, work.bottom) << "moved up";
    EXPECT_EQ(r.right - r.left, 202) << "grown by a pixel on each side";
    EXPECT_EQ(r.bottom - r.top, 152);
    EXPECT_EQ(r.left, work.left + 49);
    UpdateWindow(preview->Handle());
    EXPECT_GT(painted_, 0) << "the source paints the whole list";
    // While it shows the button is not offered; a key closes it.
    ListPreviewIdleStep();
    EXPECT_FALSE(ButtonShown());
    SendMessageA(preview->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(FullListPreview(), nullptr);
    Pump();
}

TEST(FullListPreviewPlace, KeptInsideTheWorkAreaButNeverPastItsLeftOrTop) {
    const TRect work{0, 0, 1000, 700};
    struct Case {
        TRect rect, placed;
    } cases[] = {
        {{100, 100, 300, 300}, {100, 100, 300, 300}},
        {{100, 600, 300, 800}, {100, 500, 300, 700}},    // moved up
        {{900, 100, 1100, 300}, {800, 100, 1000, 300}},  // moved left
        {{-20, -10, 100, 100}, {0, 0, 120, 110}},        // into the area from the left and top
        {{100, 0, 300, 900}, {100, 0, 300, 900}},        // taller than the area: kept at its top
    };
    for (const Case& c : cases) {
        const TRect placed = KeepInsideWorkArea(c.rect, work);
        EXPECT_EQ(placed.left, c.placed.left) << c.rect.left << "," << c.rect.top;
        EXPECT_EQ(placed.top, c.placed.top) << c.rect.left << "," << c.rect.top;
        EXPECT_EQ(placed.right, c.placed.right);
        EXPECT_EQ(placed.bottom, c.placed.bottom);
    }
}
