// The Columns dialog from its resource, driven by typed counts, widths and spacings, check-box clicks and
// scroll-bar messages: the block OK hands back, the rows over many columns, a mixed count left alone.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/format/ColumnEditForm.h"
#include "dialogs/format/FormatFormClasses.h"
#include "dialogs/format/ModalDriver.h"
#include "dialogs/format/RecordedBoxes.h"
#include "foundation/OptionsScope.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"
#include "framework/base/WndProcObject.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Label.h"
#include "framework/controls/ScrollBar.h"
#include "framework/controls/ValEdit.h"

namespace {

using D = TModalDriver;

// Widths and spacings are in twentieths of a point, 1440 to the inch, so 6.5 in is 6.5 * 1440 =
// 9360. The expected widths below are worked out from this total.
constexpr int32_t kTextWidth = 9360;  // 6.5 in

// Equal columns share one Spacing, so only the count and that value are set and the column array
// stays as the default record has it. 720 is half an inch.
TSectionFormatRec Equal(int32_t count, int32_t spacing = 720) {
    TSectionFormatRec b = kDefaultSectionFormat;
    b.ColumnCount = count;
    b.EqualWidths = 1;
    b.Spacing = spacing;
    return b;
}

// Column k is 600 + 10 * k wide with 200 after it. Two columns are thus 600 and 610, well short of
// the text width, so a rescaling on OK shows in the result.
TSectionFormatRec Unequal(int32_t count) {
    TSectionFormatRec b = kDefaultSectionFormat;
    b.ColumnCount = count;
    b.EqualWidths = 0;
    for (int k = 0; k < count; ++k) b.Columns[k] = TColumnRec{0, 600 + 10 * k, 200, 0, 0};
    return b;
}

// If the window is not a TColumnEditForm the step does nothing and reports nothing. Tests
// therefore preset their variables to values their expectations reject, so that a skipped look
// fails.
D::TStep Look(std::function<void(TColumnEditForm&)> look) {
    return [look](HWND d) {
        if (auto* form = dynamic_cast<TColumnEditForm*>(FindControl(d))) look(*form);
    };
}

// A scroll bar's line-down arrow clicked, as the bar reports it to its parent.
D::TStep ScrollDown() {
    // Windows scroll-bar controls report to their parent, with their own handle as the last
    // argument. The message is sent, not posted, so it has been handled before the step ends.
    return [](HWND d) {
        HWND bar = D::Control(d, "ScrlBar");
        SendMessageA(GetParent(bar), WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), reinterpret_cast<LPARAM>(bar));
    };
}

// Alt and a letter as the keyboard gives it to the focused control, through the dialog's own loop.
D::TStep AltKey(char letter) {
    // Posted, not sent: a sent message goes straight to the window procedure and would miss the
    // message loop. The last argument carries a repeat count of 1 and the bit for Alt held down.
    // Without a focused control the dialog itself gets the message.
    return [letter](HWND d) {
        HWND focused = GetFocus();
        PostMessageA(focused ? focused : d, WM_SYSCHAR, static_cast<WPARAM>(letter), 0x20000001);
    };
}

class ColumnEditFormTest : public ::testing::Test {
protected:
    // Typed text such as "2" is read in this unit, so the expected numbers depend on inches.
    // options_ is constructed before SetUp runs, so the change happens inside its scope.
    void SetUp() override { Options().measurementUnit = muInches; }
    // The block OK applies, or nothing on Cancel.
    bool Run(TSectionFormatRec& block, std::vector<D::TStep> steps) {
        RegisterFormatFormClasses();
        std::unique_ptr<TColumnEditForm> form(NewForm<TColumnEditForm>(nullptr));
        form->Open(nullptr, block, kTextWidth, 0);
        // The driver must exist before ShowModal, which returns only once the dialog has closed;
        // the steps run in between. Steps left over, for instance because OK closed the dialog too
        // early, make Finished() false.
        D driver("Columns", std::move(steps));
        const bool ok = form->ShowModal() == mrOK;
        EXPECT_TRUE(driver.Finished());
        // The result is read from the form's state, so this must happen while the form is alive.
        // After Cancel nothing is assigned to block here.
        if (ok) block = form->State.BlockToApply();
        return ok;
    }
    TOptionsScope options_;
    TRecordedBoxes boxes_;
};

}  // namespace

TEST_F(ColumnEditFormTest, CountWidthAndSpacingTypedGiveTheBlock) {
    struct Case {
        const char* name;
        TSectionFormatRec before;
        std::vector<D::TStep> steps;
        int32_t count, equal, spacing, width0, width1;  // unequal columns: the first spacing, two widths
    };
    // The numbers, in order: three columns of 2880 leave 9360 - 8640 = 720 for two gaps, so 360
    // each. Raising the count to 3 also resets the spacing to 720, giving (9360 - 1440) / 3 =
    // 2640. Widths of 1 and 3 in with 200 between them share 9360 - 200 = 9160 in the ratio 1 to
    // 3, so 2290 and 6870.
    const Case cases[] = {
        {"1 is the One pattern", Unequal(2), {D::TypeInto("ColCountEdt", "1"), D::ClickOn("OK")}, 1, 1, 720, 0, 0},
        {"2 in wide of 3 equal on 6.5 in",
         Equal(3),
         {D::TypeInto("Col1WidthEdt", "2"), D::ClickOn("OK")},
         3,
         1,
         360,
         0,
         0},
        {"a common spacing typed",
         Equal(2),
         {D::TypeInto("Col1SpacingEdt", "0.25"), D::ClickOn("OK")},
         2,
         1,
         360,
         0,
         0},
        {"2 unequal raised to 3 share the width again",
         Unequal(2),
         {D::TypeInto("ColCountEdt", "3"), D::ClickOn("OK")},
         3,
         0,
         720,
         2640,
         2640},
        {"unequal widths scaled to the text width on OK",
         Unequal(2),
         {D::TypeInto("Col1WidthEdt", "1"), D::TypeInto("Col2WidthEdt", "3"), D::ClickOn("OK")},
         2,
         0,
         200,
         2290,
         6870},
    };
    for (const Case& c : cases) {
        TSectionFormatRec block = c.before;
        ASSERT_TRUE(Run(block, c.steps)) << c.name;
        EXPECT_EQ(c.count, block.ColumnCount) << c.name;
        EXPECT_EQ(c.equal, block.EqualWidths) << c.name;
        // Equal columns are described by the common Spacing alone, so their width0 and width1 are
        // unused zeros in the table. Unequal ones carry the spacing in the column before the gap.
        if (c.equal) {
            EXPECT_EQ(c.spacing, block.Spacing) << c.name;
        } else {
            EXPECT_EQ(c.width0, block.Columns[0].Width) << c.name;
            EXPECT_EQ(c.width1, block.Columns[1].Width) << c.name;
            EXPECT_EQ(c.spacing, block.Columns[0].Spacing) << c.name;
        }
        EXPECT_EQ(kKeepBreakKind, block.BreakKind) << c.name;
    }
}

TEST_F(ColumnEditFormTest, APatternsAcceleratorChoosesThePattern) {
    struct Case {
        char letter;
        TSectionFormatRec before;
        int32_t count, equal;
    };
    // Each case starts from a block its pattern has to change: "o" begins with three columns
    // because one column would pass even if the key did nothing.
    const Case cases[] = {
        {'w', Equal(1), 2, 1}, {'t', Equal(1), 3, 1}, {'o', Equal(3), 1, 1}, {'l', Equal(1), 2, 0}, {'r', Equal(1), 2, 0},
    };
    for (const Case& c : cases) {
        TSectionFormatRec block = c.before;
        ASSERT_TRUE(Run(block, {AltKey(c.letter), D::ClickOn("OK")})) << c.letter;
        EXPECT_EQ(c.count, block.ColumnCount) << c.letter;
        EXPECT_EQ(c.equal, block.EqualWidths) << c.letter;
    }
    // The left and right patterns are mirror images: the narrow column comes first or last.
    TSectionFormatRec left = Equal(1), right = Equal(1);
    ASSERT_TRUE(Run(left, {AltKey('l'), D::ClickOn("OK")}));
    ASSERT_TRUE(Run(right, {AltKey('r'), D::ClickOn("OK")}));
    // Count and EqualWidths are the same for both patterns, so only the order of the widths tells
    // them apart.
    EXPECT_LT(left.Columns[0].Width, left.Columns[1].Width);
    EXPECT_GT(right.Columns[0].Width, right.Columns[1].Width);
}

TEST_F(ColumnEditFormTest, RowsScrollOverManyUnequalColumnsOnly) {
    TSectionFormatRec block = Unequal(10);
    bool barShown = false, barEnabled = false, barEnabledEqual = true;
    std::string firstRow, firstRowEqual, lastSpacingShown = "?";
    // The lambdas capture locals by reference, which works because Run returns only after the
    // dialog has closed. The first three line-downs bring column 4 to the top row. Five more make
    // eight, enough to bring column 10 to the third row, which takes 10 - 3 = 7.
    ASSERT_FALSE(Run(block, {Look([&](TColumnEditForm& f) {
                                 barShown = f.ScrlBar->Visible();
                                 barEnabled = f.ScrlBar->Enabled();
                             }),
                             ScrollDown(), ScrollDown(), ScrollDown(),
                             Look([&](TColumnEditForm& f) { firstRow = f.Col1Lbl->GetCaption(); }), ScrollDown(),
                             ScrollDown(), ScrollDown(), ScrollDown(), ScrollDown(), Look([&](TColumnEditForm& f) {
                                 lastSpacingShown = f.Col3SpacingEdt->Visible() ? "shown" : "hidden";
                             }),
                             D::ClickOn("&Equal column width"), Look([&](TColumnEditForm& f) {
                                 firstRowEqual = f.Col1Lbl->GetCaption();
                                 barEnabledEqual = f.ScrlBar->Enabled();
                             }),
                             D::ClickOn("Cancel")}));
    EXPECT_TRUE(barShown);
    EXPECT_TRUE(barEnabled);
    EXPECT_EQ("4:", firstRow);
    EXPECT_EQ("hidden", lastSpacingShown) << "the last column has no spacing after it";
    // Switching to equal widths also takes the rows back to the first column, although they had
    // been scrolled to the end.
    EXPECT_EQ("1:", firstRowEqual);
    EXPECT_FALSE(barEnabledEqual);
    EXPECT_EQ(10, block.ColumnCount) << "Cancel hands nothing back";
}

TEST_F(ColumnEditFormTest, AMixedCountShowsEmptyAndIsNotChecked) {
    // Both fields are set to kUndefined after building a normal block, as for a selection whose
    // sections differ. EqualWidths and Spacing stay defined, so the hidden rows follow from the
    // count alone.
    TSectionFormatRec block = Equal(2);
    block.ColumnCount = kUndefined;
    block.LineBetween = kUndefined;
    bool rowsShown = true, headingShown = true;
    std::string countText = "?";
    ASSERT_TRUE(Run(block, {Look([&](TColumnEditForm& f) {
                                rowsShown = f.Col1WidthEdt->Visible();
                                headingShown = f.ColNoLbl->Visible();
                                countText = f.ColCountEdt->GetCaption();
                            }),
                            D::ClickOn("OK")}));
    EXPECT_FALSE(rowsShown);
    EXPECT_FALSE(headingShown);
    EXPECT_EQ("", countText);
    // OK accepts the empty count here because it was undefined from the start. The same empty text
    // typed over a defined count is refused in the next test.
    EXPECT_EQ(kUndefined, block.ColumnCount);
    EXPECT_EQ(kUndefined, block.LineBetween);
    EXPECT_TRUE(TRecordedBoxes::texts.empty());
}

TEST_F(ColumnEditFormTest, RefusedNumbersKeepTheDialogOpen) {
    struct Case {
        const char* edit;
        const char* text;
    } const cases[] = {{"ColCountEdt", "65"},
                       {"ColCountEdt", "0"},
                       {"ColCountEdt", ""},
                       {"Col1WidthEdt", "abc"},
                       {"Col1SpacingEdt", "7"}};
    // The spacing of 7 in is 10080, more than the whole text width of 9360. In each case OK must
    // leave the dialog open, or the Cancel step would have nothing to click and Run would return
    // true.
    for (const Case& c : cases) {
        // A recorder for each case, inside the fixture's own, so that the expected size is 1 every
        // time and not a running total. It also shows that Cancel adds no second message.
        TRecordedBoxes boxes;
        TSectionFormatRec block = Unequal(2);
        EXPECT_FALSE(Run(block, {D::TypeInto(c.edit, c.text), D::ClickOn("OK"), D::ClickOn("Cancel")})) << c.edit;
        EXPECT_EQ(1u, TRecordedBoxes::texts.size()) << c.edit << " '" << c.text << "'";
    }
}
