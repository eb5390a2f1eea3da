// The Spotlight Settings dialog from its resource, driven with real messages: each control's bits and the
// minimum height, the preview's spotlit part and its blinking cursor, the first-use mark cleared even on
// Cancel, and OK writing both values back.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dialogs/format/ModalDriver.h"
#include "dialogs/insert/SpotlightForm.h"
#include "foundation/OptionsScope.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/ValEdit.h"
#include "framework/own/Image.h"
#include "graphics/Picture.h"
#include "graphics/Canvas.h"
#include "graphics/Bitmap.h"

namespace {

using D = TModalDriver;

// Outlives a single test, hence the clearing in SetUp and again between the two dialogs of the
// first-use test.
std::vector<std::string> gMessages;

// Answers mrOK without showing a window, so neither the first-use note nor a refused number holds
// up the test.
int Record(const std::string& text, TMsgKind, uint16_t) {
    gMessages.push_back(text);
    return mrOK;
}

const char* const kFirstUse =
    "Before using it for the first time, please choose your desired settings for the Spotlight mode.";
constexpr uint32_t kDefaultFlags = sfsFirstUse | sfsCentre | sfsDimStrong | sfsBlur;  // the option's default

class SpotlightFormTest : public testing::Test {
protected:
    void SetUp() override { gMessages.clear(); }
    // Shown, so that its controls take clicks as the user's.
    static std::unique_ptr<TSpotlightForm> Shown(uint32_t flags, int32_t height) {
        // The height is the minimum height of the spotlight, with 0 for no minimum. The caller
        // owns the form.
        std::unique_ptr<TSpotlightForm> form(NewSpotlightForm(flags, height));
        form->Show();
        return form;
    }
    TOptionsScope options_;
    TSeamScope<TAskUserServices> asking_{{Record}};
};

}  // namespace

TEST(SpotlightFormRules, TheCursorBlinksAtTheCaretBlinkTime) {
    // The argument is a caret blink time as Windows reports it. 0 falls back to 500 ms, and
    // INFINITE, the system's value for a caret that does not blink, becomes a period of 0.
    EXPECT_EQ(500u, SpotlightBlinkPeriod(0));
    EXPECT_EQ(530u, SpotlightBlinkPeriod(530));
    EXPECT_EQ(0u, SpotlightBlinkPeriod(INFINITE)) << "a caret that does not blink";
}

TEST_F(SpotlightFormTest, EachControlSetsItsBits) {
    struct Case {
        const char* name;
        uint32_t before;
        std::function<void(TSpotlightForm&)> act;
        uint32_t after;
    };
    // Each case compares the complete flags, so bits that belong to other controls must survive:
    // dimming off removes sfsDimModerate but keeps sfsBlur. The levels exclude each other, so
    // choosing heavy must also take away light. In the level list row 0 is light, 1 moderate and 3
    // heavy.
    const Case cases[] = {
        {"dimming off clears every level", sfsDimModerate | sfsBlur,
         [](TSpotlightForm& f) { D::Click(f.DimBox->Handle()); }, sfsBlur},
        {"dimming on with light sets 2", 0,
         [](TSpotlightForm& f) {
             // The box has to be clicked first: with no level bit set the level list is disabled.
             // Row 0 then replaces whatever level the click put in.
             D::Click(f.DimBox->Handle());
             D::Choose(f.DimBox2->Handle(), 0);
         },
         sfsDimLight},
        {"heavy", sfsDimLight, [](TSpotlightForm& f) { D::Choose(f.DimBox2->Handle(), 3); }, sfsDimHeavy},
        {"moderate", sfsDimHeavy, [](TSpotlightForm& f) { D::Choose(f.DimBox2->Handle(), 1); }, sfsDimModerate},
        {"the paragraph", 0, [](TSpotlightForm& f) { D::Click(f.ParBtn->Handle()); }, sfsParagraph},
        {"the line", sfsParagraph | sfsCentre, [](TSpotlightForm& f) { D::Click(f.LineBtn->Handle()); }, sfsCentre},
        {"blurring", 0, [](TSpotlightForm& f) { D::Click(f.BlurBox->Handle()); }, sfsBlur},
        {"centring off", sfsCentre | sfsBlur, [](TSpotlightForm& f) { D::Click(f.CenterBox->Handle()); }, sfsBlur},
        {"the cursor hidden", 0, [](TSpotlightForm& f) { D::Click(f.CursorBox->Handle()); }, sfsHideCursor},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TSpotlightForm> form = Shown(c.before, 0);
        c.act(*form);
        EXPECT_EQ(c.after, form->Flags) << c.name;
        // Checked after every case because the list's enabled state must follow the level bits,
        // whichever control was used.
        EXPECT_EQ(form->DimBox2->Enabled(), (form->Flags & sfsDimLevels) != 0) << c.name;
    }
}

TEST_F(SpotlightFormTest, TheMinimumHeightIsZeroWhenOffAndComesBackAt72Pixels) {
    std::unique_ptr<TSpotlightForm> form = Shown(0, 100);
    EXPECT_TRUE(form->HBox->Checked());
    EXPECT_EQ(100, form->HEdit->Value());
    D::Click(form->HBox->Handle());
    // Height doubles as the switch: 0 is stored while the box is unchecked, and there is no
    // separate flag for it.
    EXPECT_EQ(0, form->Height);
    EXPECT_FALSE(form->HEdit->Enabled());

    // An edit left invalid: checking the box again takes the default height.
    D::Type(form->HEdit->Handle(), "3");
    D::Click(form->HBox->Handle());
    // The default is 72 pixels scaled for the font size, so the expected value goes through the
    // same scaling instead of being a bare 72.
    EXPECT_EQ(ScaleForLargeFont(72), form->Height);
    EXPECT_TRUE(form->HEdit->Enabled());
    D::Type(form->HEdit->Handle(), "120");
    EXPECT_EQ(120, form->Height);
    // "9" is refused as too small, and Height keeps 120, the last number that was accepted.
    D::Type(form->HEdit->Handle(), "9");
    EXPECT_EQ(120, form->Height) << "an invalid number changes nothing";
}

TEST_F(SpotlightFormTest, ThePreviewSpotlightsTheLineOrTheParagraphAndBlinks) {
    std::unique_ptr<TSpotlightForm> form = Shown(0, 0);
    EXPECT_EQ(1, form->SpotlitLines) << "the caret's line";
    D::Click(form->ParBtn->Handle());
    EXPECT_GE(form->SpotlitLines, 3) << "the current paragraph's three lines";

    const int built = form->PreviewCount;
    // Copied as a string because Blink changes the form's own field. Blink is called directly, so
    // the test need not wait for a timer; one call must rebuild the preview once and switch the
    // cursor.
    const std::string shown = form->PreviewCursor;
    form->Blink();
    EXPECT_EQ(built + 1, form->PreviewCount);
    EXPECT_NE(shown, form->PreviewCursor);
    D::Click(form->CursorBox->Handle());
    EXPECT_EQ("", form->PreviewCursor) << "a hidden cursor is not drawn";
    // Read only after the click on the cursor box, so that a rebuild caused by the click is not
    // taken for a blink.
    const int hidden = form->PreviewCount;
    form->Blink();
    EXPECT_EQ(hidden, form->PreviewCount) << "with the cursor hidden the preview stops blinking";
}

// The preview is dimmed as the window dims: outside the spotlit rows a white pixel turns the grey of the level
// ((6 - level) / 18 of its channel sum), inside them it stays white; blur spreads the glyphs so that none stays
// black.
TEST_F(SpotlightFormTest, ThePreviewDimsOutsideTheSpotlitRowsByTheLevelAndBlurs) {
    // Reads from the bitmap held by the image control, not from the screen, so other windows
    // cannot cover the sample. GetPixel puts red in the lowest byte, which makes no difference for
    // greys, whose three channels are equal.
    const auto pixel = [](TSpotlightForm& f, int x, int y) {
        TBitmap* shown = f.PreviewImg->Picture().GetBitmap();
        return static_cast<uint32_t>(GetPixel(shown->GetCanvas()->RequireHandle(), x, y));
    };
    // White has a channel sum of 765. Light is level 1: 5 / 18 of 765 is 212.5, cut to 212. Levels
    // 2 to 4 give 170, 127 and 85, and level 0 gives 6 / 18, which is 255, so undimmed white needs
    // no special case.
    const struct {
        uint32_t flags;
        uint32_t grey;
    } cases[] = {{0, 255}, {sfsDimLight, 212}, {sfsDimModerate, 170}, {sfsDimStrong, 127}, {sfsDimHeavy, 85}};
    for (const auto& c : cases) {
        std::unique_ptr<TSpotlightForm> form = Shown(c.flags, 0);
        const TRect band = form->PreviewBand;
        ASSERT_LT(band.top, band.bottom) << c.flags;
        // The dimmed sample below is read at row 10, so the band has to begin lower than that;
        // otherwise the pixel would be a spotlit one.
        ASSERT_GT(band.top, 12) << "the sample's first line lies above the caret's";
        const int x = band.left + 3;  // the page's left margin
        // Multiplying by 0x010101 repeats the grey in all three channels: 212 is 0xD4 and becomes
        // 0xD4D4D4.
        EXPECT_EQ(c.grey * 0x010101u, pixel(*form, x, 10)) << c.flags;
        EXPECT_EQ(0xFFFFFFu, pixel(*form, x, (band.top + band.bottom) / 2)) << "spotlit " << c.flags;
    }
    // Above the band the text and the page take one grey each; blur spreads the text into the page around it.
    const auto greysOutside = [&](uint32_t flags) {
        std::unique_ptr<TSpotlightForm> form = Shown(flags, 0);
        const TRect band = form->PreviewBand;
        // A set keeps each colour once, so its size is the number of different greys above the
        // band.
        std::set<uint32_t> greys;
        for (int y = 1; y < band.top; ++y)
            for (int x = band.left; x < band.right; ++x) greys.insert(pixel(*form, x, y));
        return greys.size();
    };
    // Both previews use the heavy level and differ only in blur, so the extra greys can come from
    // nothing else.
    const size_t sharp = greysOutside(sfsDimHeavy), blurred = greysOutside(sfsDimHeavy | sfsBlur);
    EXPECT_GE(sharp, 2u) << "text and page";
    EXPECT_GT(blurred, sharp + 5);
}

TEST_F(SpotlightFormTest, FirstUseExplainsItselfOnceAndCancelStillClearsTheMark) {
    Options().spotlightFlags = kDefaultFlags;
    Options().spotlightMinBand = 72;
    uint32_t flags = Options().spotlightFlags;
    int32_t height = Options().spotlightMinBand;
    // The driver is set up before the call because ShowSpotlightDialog returns only when the
    // dialog closes. The two clicks before Cancel change the flags and the height, so the
    // unchanged values afterwards show that Cancel drops edits.
    D driver("Spotlight Settings", {D::ClickOn("current &paragraph"), D::ClickOn("Spotlight must be at least"),
                                    D::ClickOn("Cancel")});
    EXPECT_FALSE(ShowSpotlightDialog(flags, height));
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(std::vector<std::string>{kFirstUse}, gMessages);
    EXPECT_EQ(kDefaultFlags & ~sfsFirstUse, flags) << "Cancel keeps the settings but not the mark";
    EXPECT_EQ(72, height);
    // The mark is cleared in the stored option as well as in the caller's variable.
    EXPECT_EQ(kDefaultFlags & ~sfsFirstUse, Options().spotlightFlags);

    // Confirmed settings do not explain themselves again; OK writes both values.
    gMessages.clear();
    // Starts from the flags the cancelled dialog left, without the mark. The second click unchecks
    // the minimum height, which is why OK writes 0.
    D again("Spotlight Settings", {D::ClickOn("current &paragraph"), D::ClickOn("Spotlight must be at least"),
                                   D::ClickOn("OK")});
    EXPECT_TRUE(ShowSpotlightDialog(flags, height));
    EXPECT_TRUE(again.Finished());
    EXPECT_TRUE(gMessages.empty());
    EXPECT_EQ((kDefaultFlags & ~sfsFirstUse) | sfsParagraph, flags);
    EXPECT_EQ(0, height);
}

TEST_F(SpotlightFormTest, OkRefusesAnInvalidHeightAndKeepsTheDialogOpen) {
    // Without the first-use mark no introductory message appears, so the single message expected
    // below must come from the refused 5.
    uint32_t flags = 0;
    int32_t height = 72;
    D driver("Spotlight Settings",
             {D::TypeInto("HEdit", "5"), D::ClickOn("OK"), D::TypeInto("HEdit", "40"), D::ClickOn("OK")});
    EXPECT_TRUE(ShowSpotlightDialog(flags, height));
    // Also shows that the first OK left the dialog open: had it closed there, the steps that type
    // 40 and press OK again could not have run.
    EXPECT_TRUE(driver.Finished());
    ASSERT_EQ(1u, gMessages.size());
    EXPECT_NE(std::string::npos, gMessages[0].find("The number must be between")) << gMessages[0];
    EXPECT_EQ(40, height);
}
