// The Picture dialog from its resource, shown and driven with real window messages on copies of real pictures'
// properties: the merged view of pictures that differ, a style click reaching every copy, Behind after In front
// touching only the behind-text flag, the aspect lock on an inline picture, the scale range and the zoom box.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/format/ModalDriver.h"
#include "dialogs/insert/PictureFormatRules.h"
#include "dialogs/insert/ShpFormatForm.h"
#include "document/PictureTestSupport.h"
#include "document/shapes/Shape.h"
#include "foundation/OptionsScope.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/TabControls.h"
#include "framework/controls/ValEdit.h"

namespace shpformatformtest {

namespace {

using D = TModalDriver;
using namespace picturetest;

// Shared by the tests of this file, so SetUp empties it; a test that counts messages per step must
// clear it again itself.
std::vector<std::string> gMessages;

// Takes the place of the message box through asking_: it keeps the text and answers mrOK at once,
// so a refused input cannot stop the test waiting for a user.
int Record(const std::string& text, TMsgKind, uint16_t) {
    gMessages.push_back(text);
    return mrOK;
}

// A click on a style button where the user would click: its middle.
void ClickStyleButton(TShpFormatForm& form, int style) {
    HWND box = form.StyleBtns[style]->Handle();
    RECT r{};
    GetClientRect(box, &r);
    const LPARAM at = MAKELPARAM(r.right / 2, r.bottom / 2);
    // The point is in the button's client coordinates, where right and bottom equal width and
    // height. SendMessage returns only after the window has handled the message, so the form's
    // state can be checked straight after this function. The release carries no MK_LBUTTON because
    // the button is already up by then.
    SendMessageA(box, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(box, WM_LBUTTONUP, 0, at);
}

// Holds each picture twice, at the same index: the shape with its own properties in shapes_, and
// the copy that the dialog edits in copies_. A test first adds its pictures, then calls Shown, and
// reads the results through Copy. Pictures added after Shown are not in the form's lists.
class ShpFormatFormTest : public testing::Test {
protected:
    void SetUp() override {
        gMessages.clear();
        // The tests type and compare lengths in inches, such as "0.21" and "1\"", so the unit must
        // be set before a form is built.
        Options().measurementUnit = muInches;
    }
    // A picture of 40 x 20 pixels (600 x 300 twips); floating ones as square wrapping at the rectangle.
    TShape* AddPicture(bool floating, const TRect& rect = TRect{100, 200, 700, 500}) {
        shapes_.push_back(ShapeWithPicture(nullptr, pkPng, PngBytesOf(*MakeBitmap(40, 20))));
        TShape* shape = shapes_.back().get();
        TShapeProps& p = *shape->Props;
        p.NaturalWidth = 600;
        p.NaturalHeight = 300;
        p.SetProp(spLockAspectRatio, 1);
        if (floating) {
            p.LayoutKind = lkSquare;
            p.FloatRect = rect;
            // A horizontal position of 0 means a plain offset, which the dialog shows as HorAbsBtn
            // checked; reference 2 is the column, from which that offset is measured.
            p.SetProp(spPosH, 0);
            p.SetProp(spPosRelH, 2);
        }
        copies_.push_back(std::make_unique<TShapeProps>());
        // The copy is taken last, when the properties above are complete. From here on the two
        // sets are separate, which lets a test check that the shape's own properties stay
        // untouched.
        copies_.back()->Assign(p);
        return shape;
    }
    // The form gets bare pointers in the order of adding, while the fixture keeps ownership. A
    // test holds the form in a local variable, so it is destroyed before the shapes and copies it
    // was given.
    std::unique_ptr<TShpFormatForm> Shown() {
        std::vector<TShape*> shapes;
        std::vector<TShapeProps*> props;
        for (auto& s : shapes_) shapes.push_back(s.get());
        for (auto& c : copies_) props.push_back(c.get());
        std::unique_ptr<TShpFormatForm> form(NewShpFormatForm(shapes, props));
        form->Show();
        return form;
    }
    // The page whose edits the test types into, shown as the user would have it.
    static void ShowPage(TShpFormatForm& form, int page) {
        // In these tests page 1 holds the position controls and page 2 the size controls.
        form.Pages->SetActivePage(form.Pages->Page(page));
    }
    TShapeProps& Copy(size_t i) { return *copies_[i]; }

    TOptionsScope options_;
    TSeamScope<TAskUserServices> asking_{{Record}};
    std::vector<std::unique_ptr<TShape>> shapes_;
    std::vector<std::unique_ptr<TShapeProps>> copies_;
};

}  // namespace

TEST_F(ShpFormatFormTest, PicturesOfTwoKindsSelectNoStyleAndOneClickGivesBothTheSameStyle) {
    AddPicture(false);
    AddPicture(true);
    auto form = Shown();
    EXPECT_EQ("Pictures (2)", form->GetCaption());
    EXPECT_EQ(-1, form->SelectedStyle());
    EXPECT_TRUE(form->HorAlignBtn->Enabled()) << "a mixed kind keeps the position controls";
    // The zoom box depends on at least one picture being inline. The style click below makes both
    // copies floating, which must disable the box and also clear its check.
    EXPECT_TRUE(form->ZoomPageBox->Enabled()) << "one picture is in line with text";
    ClickStyleButton(*form, wstTopAndBottom);
    EXPECT_EQ(wstTopAndBottom, form->SelectedStyle());
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(lkTopAndBottom, Copy(i).LayoutKind) << i;
        EXPECT_FALSE(Copy(i).HasProp(spBehindDocument)) << i;
    }
    EXPECT_EQ(lkInline, shapes_[0]->Props->LayoutKind) << "only the copies change";
    EXPECT_FALSE(form->ZoomPageBox->Enabled()) << "no picture is in line any more";
    EXPECT_FALSE(form->ZoomPageBox->Checked());
}

TEST_F(ShpFormatFormTest, BehindAfterInFrontChangesOnlyTheBehindTextFlag) {
    AddPicture(true);
    auto form = Shown();
    EXPECT_EQ(wstSquare, form->SelectedStyle());
    ClickStyleButton(*form, wstInFrontOfText);
    TShapeProps front;
    // A snapshot taken between the two clicks, because Copy(0) goes on changing with the form.
    // Setting the flag in the snapshot by hand and then comparing whole property sets catches a
    // change to any other property too.
    front.Assign(Copy(0));
    EXPECT_EQ(lkNoWrap, front.LayoutKind);
    EXPECT_FALSE(front.HasProp(spBehindDocument));
    ClickStyleButton(*form, wstBehindText);
    EXPECT_EQ(wstBehindText, form->SelectedStyle());
    EXPECT_EQ(1, Copy(0).GetProp(spBehindDocument));
    front.SetProp(spBehindDocument, 1);
    EXPECT_TRUE(front.Equals(Copy(0))) << "nothing but 954 differs";
}

TEST_F(ShpFormatFormTest, ALockedInlinePictureTypedNarrowerChangesBothScalesNeverBelowFive) {
    AddPicture(false);
    auto form = Shown();
    ShowPage(*form, 2);
    EXPECT_EQ(cbChecked, form->LockAspectBox->State());
    D::Type(form->WidthEdit->Handle(), "0.21");  // 302 twips of 600
    // 0.21 inch is 302 twips, and 302 / 600 gives 50 % in whole numbers. The lock carries the same
    // percentage to the height.
    EXPECT_EQ(50, Copy(0).ScaleX);
    EXPECT_EQ(50, Copy(0).ScaleY);
    EXPECT_EQ("50%", form->ScaleYEdit->GetCaption()) << "the merged view follows";
    // 0.01 inch is about 14 twips, a little over 2 % of 600, so both scales stop at the lower
    // limit of 5.
    D::Type(form->WidthEdit->Handle(), "0.01");
    EXPECT_EQ(5, Copy(0).ScaleX);
    EXPECT_EQ(5, Copy(0).ScaleY);
    D::Click(form->LockAspectBox->Handle());
    EXPECT_EQ(0, Copy(0).GetProp(spLockAspectRatio));
    D::Type(form->ScaleXEdit->Handle(), "80");
    EXPECT_EQ(80, Copy(0).ScaleX);
    EXPECT_EQ(5, Copy(0).ScaleY) << "unlocked: the other scale stays";
}

TEST_F(ShpFormatFormTest, ScalesOutsideFiveToAThousandAreRefusedAndNotApplied) {
    AddPicture(true);
    auto form = Shown();
    ShowPage(*form, 2);
    // Typing passes through the text's shorter numbers ("1001" through "100"); the refused text applies nothing.
    const struct {
        // For "1001" the text passes through "10", which makes the picture 60 wide, and "100",
        // which brings it back to 600; the last digit is refused and leaves that width standing.
        // "4" is below the limit from the start.
        const char* typed;
        int32_t width;
    } cases[] = {{"4", 600}, {"1001", 600}};
    for (const auto& c : cases) {
        gMessages.clear();
        D::Type(form->ScaleXEdit->Handle(), c.typed);
        EXPECT_FALSE(form->ValidateInputs()) << c.typed;
        // The list was cleared before typing, so a count of one shows that typing itself reports
        // nothing and that ValidateInputs reports the bad value once.
        ASSERT_EQ(1u, gMessages.size()) << c.typed;
        EXPECT_NE(std::string::npos, gMessages[0].find("1000")) << gMessages[0];
        EXPECT_EQ(c.width, Copy(0).FloatRect.right - Copy(0).FloatRect.left) << c.typed;
    }
    D::Type(form->ScaleXEdit->Handle(), "200");
    EXPECT_TRUE(form->ValidateInputs());
    // 200 % of the natural 600 x 300 gives 1200 x 600.
    EXPECT_EQ(1200, Copy(0).FloatRect.right - Copy(0).FloatRect.left);
    EXPECT_EQ(600, Copy(0).FloatRect.bottom - Copy(0).FloatRect.top) << "locked: the height follows";
}

TEST_F(ShpFormatFormTest, OnlyFloatingPicturesDisableTheZoomAndShowTheirSharedOffset) {
    // Both rectangles start at 1440, which is 1 inch, and are 600 wide; only the tops differ, 200
    // against 900. A shared value is shown in its edit and a differing one leaves its edit empty.
    AddPicture(true, TRect{1440, 200, 2040, 500});
    AddPicture(true, TRect{1440, 900, 2040, 1200});
    auto form = Shown();
    ShowPage(*form, 1);
    EXPECT_FALSE(form->ZoomPageBox->Enabled());
    EXPECT_FALSE(form->ZoomPageBox->Checked());
    EXPECT_TRUE(form->HorAbsBtn->Checked());
    EXPECT_EQ("1\"", form->HorAbsEdit->GetCaption()) << "both stand 1 inch right of the column";
    EXPECT_TRUE(form->VerAbsEdit->Empty()) << "their tops differ";
    D::Type(form->HorAbsEdit->Handle(), "0.5");
    for (size_t i = 0; i < 2; ++i) {
        // 0.5 inch is 720 twips. The offset moves the whole rectangle, so the right edge must
        // follow to 720 + 600 = 1320.
        EXPECT_EQ(720, Copy(i).FloatRect.left) << i;
        EXPECT_EQ(1320, Copy(i).FloatRect.right) << "the width stays " << i;
    }
    D::Click(form->HorAlignBtn->Handle());
    // Changing from offset to alignment rewrites two properties in both copies: the position goes
    // from 0 to 1 and the reference from 2 to 0.
    EXPECT_EQ(1, Copy(0).GetProp(spPosH));
    EXPECT_EQ(0, Copy(1).GetProp(spPosRelH));
    // List rows count from 0 while the stored alignment has 0 taken by the plain offset, so row 2
    // is stored as 3.
    D::Choose(form->HorAlignBox->Handle(), 2);
    EXPECT_EQ(3, Copy(1).GetProp(spPosH)) << "Right";
}

}  // namespace shpformatformtest
