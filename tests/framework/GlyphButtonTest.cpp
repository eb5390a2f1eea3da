// The owner-drawn push button: it stays owner-drawn through focus changes (which restyle system buttons), still
// clicks, and draws its glyph right of the caption in the button-text colour, grey when disabled.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <vector>

#include "FormTestSupport.h"
#include "framework/application/App.h"
#include "framework/controls/GlyphButton.h"

namespace {

class GlyphButtonTest : public AppSuiteTest {
protected:
    void SetUp() override {
        form.reset(NewQuietForm());
        form->SetBounds(20, 20, 300, 200);
        button = new TGlyphButton(form.get());
        button->SetParent(form.get());
        button->SetBounds(10, 10, 120, 26);
        button->SetCaption("More");
        button->GlyphWidth = 10;
        button->OnDrawGlyph = [this](HDC, const TRect& rect, uint32_t color) { drawn.push_back({rect, color}); };
        other = new TButton(form.get());
        other->SetParent(form.get());
        other->SetBounds(10, 50, 80, 24);
        other->SetCaption("Other");
    }
    void TearDown() override {
        form.reset();
        app->ProcessMessages();
    }
    void Paint() {
        drawn.clear();
        RedrawWindow(button->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        app->ProcessMessages();
    }
    struct TDrawn {
        TRect rect;
        uint32_t color;
    };
    std::unique_ptr<TForm> form;
    TGlyphButton* button = nullptr;
    TButton* other = nullptr;
    std::vector<TDrawn> drawn;
};

}  // namespace

TEST_F(GlyphButtonTest, StaysOwnerDrawnThroughFocusChanges) {
    form->Show();
    app->ProcessMessages();
    form->SetFocusedControl(button);
    app->ProcessMessages();
    form->SetFocusedControl(other);
    app->ProcessMessages();
    EXPECT_EQ(GetWindowLongA(button->Handle(), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    SendMessageA(button->Handle(), BM_CLICK, 0, 0);
    app->ProcessMessages();
    EXPECT_EQ(clicks, 1);
}

TEST_F(GlyphButtonTest, TheGlyphStandsRightOfTheCaptionInTheTextColour) {
    form->Show();
    app->ProcessMessages();
    Paint();
    ASSERT_FALSE(drawn.empty());
    const TRect r = drawn.back().rect;
    EXPECT_EQ(r.Width(), 10);
    EXPECT_EQ(drawn.back().color, GetSysColor(COLOR_BTNTEXT));
    // Caption and glyph are centred together: the glyph is right of the middle and inside the face.
    EXPECT_GT(r.left, 60);
    EXPECT_LT(r.right, 120);
    EXPECT_GT(r.Height(), 0);
    button->SetEnabled(false);
    Paint();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back().color, GetSysColor(COLOR_GRAYTEXT));
}

// The pointer over the button makes it hot until the pointer leaves, each time repainting it (the theme draws the
// hot face; the system gives an owner-drawn button no hot state of its own).
TEST_F(GlyphButtonTest, IsHotWhileThePointerIsOverIt) {
    form->Show();
    app->ProcessMessages();
    EXPECT_FALSE(button->Hot());
    RECT r{};
    GetWindowRect(button->Handle(), &r);
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);  // where the leave tracking looks
    drawn.clear();
    SendMessageA(button->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    app->ProcessMessages();
    UpdateWindow(button->Handle());
    EXPECT_TRUE(button->Hot());
    EXPECT_FALSE(drawn.empty()) << "repainted hot";
    drawn.clear();
    SetCursorPos(r.right + 200, r.bottom + 200);
    SendMessageA(button->Handle(), WM_MOUSELEAVE, 0, 0);
    UpdateWindow(button->Handle());
    EXPECT_FALSE(button->Hot());
    EXPECT_FALSE(drawn.empty()) << "repainted as before";
}
