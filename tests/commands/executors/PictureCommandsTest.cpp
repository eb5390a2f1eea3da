// Picture and section commands: the picture-layout rule without windows, then selected pictures on a document.
#include "commands/executors/PictureCommands.h"

#include "commands/FormatCommandsTestSupport.h"
#include "dialogs/format/ModalDriver.h"
#include "document/sections/Section.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"
#include "document/fields/Field.h"
#include "document/shapes/Shape.h"
#include "foundation/Constants.h"

using fmtcmdtest::FormatCommandFixture;

TEST(PictureLayoutRule, WrappingKindsPositionsAndTracing) {
    struct Case {
        int32_t id;
        int32_t oldKind;
        bool polygon;  // the picture has a wrap polygon of its own
        int32_t kind;
        int32_t behind;  // property 954, kUndefinedValue when absent
        bool trace;
    };
    // Tracing is asked for when the result is a tight wrap that has no outline to use: 15086 and
    // 15088 from square. Coming from lkThrough, or with a polygon of its own, the picture needs
    // none. 15088 keeps lkThrough where it finds it but turns square into tight. The position
    // commands change the kind just for an inline picture: 15097 makes it square, while 15105
    // leaves tight alone.
    const Case cases[] = {
        {15081, lkSquare, false, lkInline, 0, false},     {15082, lkInline, false, lkSquare, 0, false},
        {15083, lkSquare, false, lkTopAndBottom, 0, false}, {15084, lkSquare, false, lkNoWrap, 1, false},
        {15085, lkNoWrap, false, lkNoWrap, 0, false},     {15086, lkSquare, false, lkTight, 1, true},
        {15086, lkThrough, false, lkTight, 1, false},     {15087, lkSquare, true, lkThrough, 1, false},
        {15088, lkSquare, false, lkTight, 1, true},       {15088, lkThrough, false, lkThrough, 0, false},
        {15097, lkInline, false, lkSquare, 0, false},     {15105, lkTight, false, lkTight, 0, false},
    };
    for (const Case& c : cases) {
        TShapeProps props;
        props.LayoutKind = c.oldKind;
        if (c.polygon) {
            const TPoint32 square[] = {{0, 0}, {21600, 0}, {21600, 10000}, {0, 21600}};
            // Asserted, because without its polygon the case would quietly test the other branch.
            ASSERT_TRUE(props.SetWrapPolygon(square, 4));
        }
        // Starts as the opposite of the expected value, so a call that does not write the flag
        // fails.
        bool trace = !c.trace;
        ASSERT_TRUE(ApplyPictureLayout(c.id, props, trace)) << c.id;
        EXPECT_EQ(c.kind, props.LayoutKind) << c.id << " from " << c.oldKind;
        // Both sides are reduced to "is it 1", so a 0 in the table accepts property 954 either
        // absent or present with another value.
        EXPECT_EQ(c.behind == 1, props.HasProp(954) && props.GetProp(954) == 1) << c.id;
        EXPECT_EQ(c.trace, trace) << c.id << " from " << c.oldKind;
    }
}

// The nine ids form a three by three grid, counted along the rows from 15097. The row goes to
// property 911 and the column to 913, each from 1 to 3. For 15101 the offset is 4, so 4 / 3 + 1 =
// 2 and 4 % 3 + 1 = 2; for 15105 it is 8, which gives 3 and 3.
TEST(PictureLayoutRule, TheNinePositions) {
    for (int32_t id = 15097; id <= 15105; ++id) {
        TShapeProps props;
        props.LayoutKind = lkSquare;
        // Both references start away from 0, so the checks below show that the command resets them
        // and does not merely find them at 0.
        props.SetProp(912, 2);
        props.SetProp(914, 3);
        bool trace = false;
        ApplyPictureLayout(id, props, trace);
        const int n = id - 15097;
        EXPECT_EQ(n / 3 + 1, props.GetProp(911)) << id;
        EXPECT_EQ(n % 3 + 1, props.GetProp(913)) << id;
        EXPECT_EQ(0, props.GetProp(912)) << id;
        EXPECT_EQ(0, props.GetProp(914)) << id;
    }
    TShapeProps props;
    bool trace = false;
    // The middle position again, with literal numbers and default properties, so the grid is not
    // checked by the formula alone.
    ApplyPictureLayout(15101, props, trace);
    EXPECT_EQ(2, props.GetProp(911));
    EXPECT_EQ(2, props.GetProp(913));
    EXPECT_FALSE(ApplyPictureLayout(15090, props, trace));
}

// References fall into two groups, 0 and 1 against 2 and 3. 15096 asks for the first group and
// 15095 for the second. A picture already in the wanted group keeps its exact reference, so 15095
// does not turn 3 into 2.
TEST(PictureLayoutRule, AnchoringChangesOnlyAnotherKindOfReference) {
    const struct {
        int32_t id, reference;
        bool needed;
    } cases[] = {{15095, 0, true}, {15095, 2, false}, {15095, 3, false}, {15096, 0, false}, {15096, 1, false},
                 {15096, 2, true}, {15096, 3, true}};
    for (const auto& c : cases)
        EXPECT_EQ(c.needed, AnchorChangeNeeded(c.id, c.reference)) << c.id << "/" << c.reference;
}

class PictureCommandsTest : public FormatCommandFixture {
protected:
    // The links between fields and shapes are cut first, while both still exist; the common
    // TearDown runs after that.
    void TearDown() override {
        for (TField* field : anchors_) LinkAnchorField(field, nullptr);
        FormatCommandFixture::TearDown();
    }
    // A selected floating picture anchored in the first paragraph.
    TShape* SelectedPicture() {
        // The order matters: the shape joins the document, the anchor field is linked to it, and
        // then the paragraph is written with the field's handle. For handle 7 the notation is
        // ab[7]7cd{0}, which puts the field between "ab" and "cd". The rectangle measures 1440
        // each way. Selecting comes last, after the text has been added.
        auto* shape = new TShape(doc.get());
        shape->Props->LayoutKind = lkSquare;
        shape->Props->FloatRect = TRect{100, 200, 1540, 1640};
        doc->AddShape(shape);
        TField* anchor = NewField(fkObjectAnchor);
        LinkAnchorField(anchor, shape);
        anchors_.push_back(anchor);
        const std::string h = std::to_string(anchor->Handle());
        Add("ab[" + h + "]" + h + "cd{0}");
        doc->SelectedShapes.Add(shape);
        return shape;
    }
    std::vector<TField*> anchors_;
};

TEST_F(PictureCommandsTest, FixingThePositionOnThePageAndMovingWithTextKeepThePictureWhereItIs) {
    TShape* shape = SelectedPicture();
    for (int i = 0; i < 6; ++i) Add("A line of text after the picture's paragraph{0}");
    shape->Props->SetProp(914, 2);  // relative to its paragraph
    shape->Props->SetProp(913, 0);
    // The picture gets its place on the page during pagination; before it, Rect would not hold a
    // position to compare with.
    doc->PaginateToEnd();
    ASSERT_TRUE(shape->IsPlaced());
    const TRect start = shape->Rect;
    struct TStep {
        int32_t id;
        int32_t reference;  // 914 afterwards
        int steps;          // undo steps so far
    };
    // Three runs give two steps. 15096 takes the reference from 2 to 0, its repeat finds 0 and
    // records nothing, and 15095 goes back to 2.
    const TStep steps[] = {{15096, 0, 1}, {15096, 0, 1}, {15095, 2, 2}};
    for (const TStep& s : steps) {
        SCOPED_TRACE(s.id);
        // Clearing before adding makes sure that the picture is selected exactly once, whatever
        // the previous command left selected.
        doc->SelectedShapes.Clear();
        doc->SelectedShapes.Add(shape);
        Run(s.id);
        // The place has to be worked out again from the new reference and offset. Without this,
        // the comparison below would see the old rectangle and prove nothing.
        doc->PaginateToEnd();
        EXPECT_EQ(shape->Props->GetProp(914), s.reference);
        EXPECT_EQ(Steps(), s.steps) << "one step, none when the reference is already of that kind";
        EXPECT_EQ(shape->Rect.left, start.left);
        EXPECT_EQ(shape->Rect.top, start.top) << "the picture stays where it is on the page";
        InvalidateCommandContext();
        EXPECT_EQ(CommandManager().IsCommandChecked(s.id), 1) << "the menu checks what the picture does";
        EXPECT_EQ(CommandManager().IsCommandChecked(s.id == 15095 ? 15096 : 15095), 0);
        EXPECT_EQ(CommandManager().IsCommandChecked(15082), 1) << "the square wrap is checked too";
    }
    // Two undos match the two recorded steps. The reference goes from 2 to 0 and then back to the
    // starting 2.
    doc->Undo(true);
    doc->Undo(true);
    EXPECT_EQ(shape->Props->GetProp(914), 2);
}

TEST_F(PictureCommandsTest, BehindThenInFrontLeavesKindThreeWithoutTheBehindProperty) {
    TShape* shape = SelectedPicture();
    Caret(0, 4);
    doc->SelectedShapes.Add(shape);  // the caret's move let go of it
    Run(15084);
    EXPECT_EQ(lkNoWrap, shape->Props->LayoutKind);
    EXPECT_EQ(1, shape->Props->GetProp(954));
    EXPECT_EQ(1, Steps());
    Run(15085);
    EXPECT_EQ(lkNoWrap, shape->Props->LayoutKind);
    // The property has to be gone, not set to 0. The undo at the end then has to bring it back
    // with its value of 1.
    EXPECT_FALSE(shape->Props->HasProp(954));
    EXPECT_EQ(2, Steps());
    Run(15085);  // already so: nothing recorded
    EXPECT_EQ(2, Steps());
    doc->Undo(true);
    EXPECT_EQ(1, shape->Props->GetProp(954));
}

TEST_F(PictureCommandsTest, APositionIsOneStepAndFixingAFixedPictureChangesNothing) {
    TShape* shape = SelectedPicture();
    Caret(0, 4);
    doc->SelectedShapes.Add(shape);  // the caret's move let go of it
    Run(15101);
    EXPECT_EQ(2, shape->Props->GetProp(911));
    EXPECT_EQ(2, shape->Props->GetProp(913));
    EXPECT_EQ(1, Steps());
    // The position command has reset property 914 to 0, as the rule for the nine positions shows,
    // so 15096 finds the reference it wants and records no step.
    Run(15096);  // vertical reference 0: fixed already
    EXPECT_EQ(1, Steps());
    EXPECT_TRUE(fmtcmdtest::gMessages.empty());
}

TEST_F(PictureCommandsTest, CommandsWaitingForDialogsAndPanesStayDisabled) {
    Add("One{0}");
    for (int32_t id : {15000, 15500, 15640}) {
        InvalidateCommandContext();
        EXPECT_FALSE(CommandManager().IsCommandEnabled(id)) << id;
    }
    // The Format Palette's commands are built: their states follow the palette, never "not available yet".
    InvalidateCommandContext();
    EXPECT_TRUE(CommandManager().IsCommandEnabled(kCmdAddNewFormat));
    for (int32_t id : {kCmdApplyHighlightedFormatToDocumentSelection, kCmdDeleteFormatHighlightedAbove}) {
        InvalidateCommandContext();
        EXPECT_FALSE(CommandManager().IsCommandEnabled(id)) << id << ": no palette in this context";
        EXPECT_EQ(kReasonFormatPaletteEmpty, CommandManager().DisabledReason[0]) << id;
    }
    const std::string before = State();
    Run(15799);  // an identifier without a case: the frame only
    EXPECT_EQ(before, State());
}

TEST_F(PictureCommandsTest, DeletePictureTakesTheSelectedFloatingPictureInOneStep) {
    TShape* shape = SelectedPicture();
    Caret(0, 1);
    doc->SelectedShapes.Add(shape);
    // 15045 leaves the same picture selected and records nothing, so the step counted next comes
    // from 15047 alone.
    Run(15045);
    ASSERT_EQ(1, doc->SelectedShapes.Count());
    EXPECT_EQ(shape, doc->SelectedShapes[0]);
    EXPECT_EQ(0, Steps());
    Run(15047);
    EXPECT_EQ(1, Steps());
    EXPECT_EQ(0, doc->SelectedShapes.Count());
    // Deleting the picture takes its anchor field out of the paragraph too, which leaves just the
    // letters. After the undo the text must differ from "abcd" again, because the field is back.
    EXPECT_EQ("abcd", Text(0));
    doc->Undo(true);
    EXPECT_NE("abcd", Text(0));
}

// Format > Columns: Cancel changes nothing; OK with two columns is one step that undo takes back whole.
TEST_F(PictureCommandsTest, TheColumnsDialogAppliesItsLayoutInOneStep) {
    TOptionsScope options;
    Options().measurementUnit = muInches;
    Add("One{0}");
    InvalidateCommandContext();
    EXPECT_TRUE(CommandManager().IsCommandEnabled(kCmdColumns));
    const std::string before = State();
    for (const char* closing : {"Cancel", "OK"}) {
        // Just the count is typed; the equal widths and the section break checked below come from
        // what the dialog already held.
        TModalDriver driver("Columns", {TModalDriver::TypeInto("ColCountEdt", "2"), TModalDriver::ClickOn(closing)});
        Run(kCmdColumns);
        EXPECT_TRUE(driver.Finished()) << closing;
        if (std::string(closing) == "Cancel") {
            EXPECT_EQ(before, State());
            EXPECT_EQ(0, Steps());
        }
    }
    const auto* section = static_cast<const TSection*>(doc->Sections[0]);
    EXPECT_EQ(2, section->Format.ColumnCount);
    EXPECT_EQ(1, section->Format.EqualWidths);
    EXPECT_EQ(sbNewPage, section->Format.BreakKind) << "the section keeps its break";
    EXPECT_EQ(1, Steps());
    doc->Undo(true);
    // The section is fetched from the document again, so the check does not depend on the earlier
    // pointer still being the section in use after an undo.
    EXPECT_EQ(1, static_cast<const TSection*>(doc->Sections[0])->Format.ColumnCount);
}

// Page numbering format: the caret's section gets the chosen style and start in one step; Cancel changes nothing.
TEST_F(PictureCommandsTest, PageNumberingFormatAppliesStyleAndStartInOneStep) {
    Add("One{0}");
    InvalidateCommandContext();
    EXPECT_TRUE(CommandManager().IsCommandEnabled(kCmdPageNumberingFormat));
    EXPECT_TRUE(CommandManager().IsCommandEnabled(kCmdInsertPageNumbers));
    const std::string before = State();
    for (const char* closing : {"Cancel", "OK"}) {
        // "Start at" is clicked before the number is typed, so that the number counts as the
        // section's start. The list index chosen, 4, is also the value stored as the format.
        TModalDriver driver("Page Numbering Format",
                            {TModalDriver::ChooseIn("NumFmtCmbBx", 4), TModalDriver::ClickOn("Start &at:"),
                             TModalDriver::TypeInto("InitNumUpDnEdt", "3"), TModalDriver::ClickOn(closing)});
        Run(kCmdPageNumberingFormat);
        EXPECT_TRUE(driver.Finished()) << closing;
        if (std::string(closing) == "Cancel") {
            EXPECT_EQ(before, State());
            EXPECT_EQ(0, Steps());
        }
    }
    const auto* section = static_cast<const TSection*>(doc->Sections[0]);
    EXPECT_EQ(4, section->PageNumbering.Format);
    EXPECT_EQ(3, section->PageNumbering.Start);
    EXPECT_EQ(1, Steps());
}
