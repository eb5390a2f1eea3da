// Picture commands through the program's own start-up wiring. Reduce Quality's colour items: a selected picture
// of five colours offers 2 and 4 colours only, its count is taken once and kept (an unloaded picture is not
// decoded again by the next refresh), and once reduced to 4 colours the 4-colour item goes too. Edit Wrap Points:
// the picture's polygon becomes editable (the window's hit test finds its vertices) and a second time stops being
// so.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "StartedProgram.h"
#include "app/CommandWiring.h"
#include "commands/CommandManager.h"
#include "commands/state/CommandContext.h"
#include "document/Doc.h"
#include "document/PictureTestSupport.h"
#include "document/shapes/DocGraphic.h"
#include "document/shapes/Shape.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocHitTest.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/CommandIds.h"
#include "graphics/Canvas.h"

namespace {

using namespace picturetest;

// Drives the picture commands by id on documents opened from RTF text built in the test, with the
// PNG bytes written as hex. Each test selects the picture, asks the command manager whether the
// item is available, runs the command through the shell, then asks again and looks at the picture
// itself. The manager answers from a command context, so that context is invalidated after the
// selection, the picture or the edit mode changes and before the next question.
class PictureCommandsWiringTest : public apptest::TStartedProgram {};

// Dropping the context first makes the answer follow the current selection and picture, not an
// earlier state.
bool Enabled(int32_t id) {
    InvalidateCommandContext();
    return CommandManager().IsCommandEnabled(id);
}

}  // namespace

TEST_F(PictureCommandsWiringTest, TheColourItemsFollowTheSelectedPicturesCountTakenOnce) {
    // White with red, green, blue and black squares: five colours.
    auto bitmap = MakeBitmap(40, 20, 0xFFFFFF, {TRect{0, 0, 6, 6}}, 0x0000FF);
    const uint32_t inks[] = {0x00FF00, 0xFF0000, 0x000000};
    for (int i = 0; i < 3; ++i) {
        // The squares start at x = 10, 18 and 26, each 6 wide on rows 10 to 15, so they overlap
        // neither each other nor the red one and no colour is painted away.
        bitmap->GetCanvas()->Brush().SetColor(static_cast<TColorValue>(inks[i]));
        bitmap->GetCanvas()->FillRect(TRect{10 + 8 * i, 10, 16 + 8 * i, 16});
    }
    TDoc* doc = OpenRtf("colours.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 Before "
                                       "{\\pict\\pngblip\\picw40\\pich20 " +
                                           Hex(PngBytesOf(*bitmap)) + "}\\par After\\par}");
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->Shapes.Count(), 1);
    auto* picture = static_cast<TShape*>(doc->Shapes[0]);
    EXPECT_FALSE(Enabled(kCmdFirstReduceColors)) << "no picture selected";

    const int32_t par = ShapeAnchorParIndex(picture);
    doc->Selection->SetSingleRange(par, picture->AnchorChar, par, picture->AnchorChar + 1);
    doc->SelectionChanged();
    struct TCase {
        int32_t colours;
        bool enabled;
    };
    const TCase fiveColours[] = {{2, true}, {4, true}, {8, false}, {256, false}};
    for (const TCase& c : fiveColours) {
        // Item n stands for 2 << n colours, so the loop walks up to the matching id: 2 stays at
        // offset 0, 4 stops at 1, 8 at 2 and 256 at 7.
        int32_t id = kCmdFirstReduceColors;
        while ((2 << (id - kCmdFirstReduceColors)) < c.colours) ++id;
        EXPECT_EQ(Enabled(id), c.enabled) << c.colours << " colours";
    }
    EXPECT_EQ(picture->Picture->ColorCount, 5);

    picture->Picture->SetUnloaded(true);
    // Offset 1 is the 4-colour item. Five colours are more than four, so it must stay enabled from
    // the kept count alone while the picture is unloaded.
    EXPECT_TRUE(Enabled(kCmdFirstReduceColors + 1));
    EXPECT_TRUE(picture->Picture->IsUnloaded()) << "the refresh read the kept count";

    ASSERT_TRUE(RunShellCommand(kCmdFirstReduceColors + 1));
    // The count kept before the reduction was 5; it has to be renewed, or this item would still be
    // offered.
    EXPECT_FALSE(Enabled(kCmdFirstReduceColors + 1)) << "four colours now";
    EXPECT_TRUE(Enabled(kCmdFirstReduceColors));
}

TEST_F(PictureCommandsWiringTest, EditWrapPointsMakesThePolygonEditableAndASecondTimeEndsIt) {
    const std::string square = Hex(PngBytesOf(*MakeBitmap(32, 32, 0x000000)));
    TDoc* doc = OpenRtf("floating.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 "
                                        "{\\shp{\\*\\shpinst\\shpleft2880\\shptop0\\shpright4320\\shpbottom1440"
                                        "\\shpwr2{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn pib}{\\sv "
                                        "{\\pict\\pngblip\\picw32\\pich32 " +
                                            square + "}}}}}Anchor line\\par Second line\\par}");
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->Shapes.Count(), 1);
    auto* picture = static_cast<TShape*>(doc->Shapes[0]);
    doc->SelectedShapes.Add(picture);
    ASSERT_TRUE(Enabled(kCmdEditWrapPoints));
    EXPECT_EQ(CommandManager().IsCommandChecked(kCmdEditWrapPoints), 0);
    const int steps = doc->UndoHistory().Count();

    ASSERT_TRUE(RunShellCommand(kCmdEditWrapPoints));
    EXPECT_EQ(doc->ActiveShape, picture);
    EXPECT_EQ(picture->Props->LayoutKind, lkTight) << "a square picture becomes tight";
    EXPECT_EQ(doc->UndoHistory().Count(), steps + 1);
    InvalidateCommandContext();
    EXPECT_EQ(CommandManager().IsCommandChecked(kCmdEditWrapPoints), 1);
    // The wrap kind has just changed, so the pages are laid out again before the polygon's points
    // are read and tested.
    doc->PaginateToEnd();
    TDocForm* form = FormOf(*doc);
    ASSERT_NE(form, nullptr);
    std::vector<TPoint32> points;
    picture->GetWrapPolygonPoints(points);
    ASSERT_GE(points.size(), 4u);
    TDocHitTestRec hit;
    // The points are offset by the view's top-left corner to get the position to test. Vertex 1 is
    // aimed at, so the record must give that same index back.
    form->HitTest(points[1].x + form->ViewRect.left, points[1].y + form->ViewRect.top, hit, 0);
    EXPECT_EQ(hit.WrapVertex, 1) << "a press there drags the vertex";

    ASSERT_TRUE(RunShellCommand(kCmdEditWrapPoints));
    EXPECT_EQ(doc->ActiveShape, nullptr);
    EXPECT_EQ(picture->Props->LayoutKind, lkTight);
    EXPECT_EQ(doc->UndoHistory().Count(), steps + 1) << "the second time changes no property";
    InvalidateCommandContext();
    EXPECT_EQ(CommandManager().IsCommandChecked(kCmdEditWrapPoints), 0);
    TDocHitTestRec after;
    // The same spot is tried again: the picture is still tight, yet with editing over no vertex
    // answers, which the record shows as -1.
    form->HitTest(points[1].x + form->ViewRect.left, points[1].y + form->ViewRect.top, after, 0);
    EXPECT_EQ(after.WrapVertex, -1);
}
