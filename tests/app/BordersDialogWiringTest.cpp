// Format > Paragraph Borders & Shading through the program's own start-up: the command opens the dialog on the
// caret's paragraph, in body text and in a table cell alike; clicks on the preview's sides and a preset reach
// the paragraph when OK is clicked.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "StartedProgram.h"
#include "commands/CommandManager.h"
#include "commands/state/CommandContext.h"
#include "dialogs/format/BorderFormSteps.h"
#include "dialogs/format/BorderPreview.h"
#include "dialogs/format/ModalDriver.h"
#include "document/Doc.h"
#include "document/formatting/BorderSet.h"
#include "document/paragraphs/Par.h"
#include "foundation/CommandIds.h"
#include "layout/pagination/Pagination.h"

namespace {

using D = TModalDriver;

// A body paragraph, a one-cell table row and a closing paragraph that no case touches.
constexpr const char* kParAndCell =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard Body\\par"
    "\\trowd\\cellx3000\\pard\\intbl Cell\\cell\\row\\pard After\\par}";

// One entry per border, run together without separators: "-" for no line, otherwise the width.
// "10-101010" reads 10, none, 10, 10, 10.
std::string Sides(const TBorderSetRec& set) {
    std::string out;
    for (const TBorderRec& b : set.Borders) out += b.Style == kNoBorderLine ? "-" : std::to_string(b.Width);
    return out;
}

class BordersDialogWiring : public apptest::TStartedProgram {};

}  // namespace

TEST_F(BordersDialogWiring, ClicksOnThePreviewReachTheCaretsParagraph) {
    TDoc* doc = OpenRtf("borders.rtf", kParAndCell);
    ASSERT_NE(nullptr, doc);
    int32_t cellPar = -1;
    // Finds the first paragraph inside a table row that is not the row's end mark. The index stays
    // -1 if there is none, and the check below rejects that as well as paragraph 0, the body text.
    for (int32_t p = 0; p < doc->GetParCount() && cellPar < 0; ++p)
        if (doc->GetTableRow(p) && !doc->IsRowEndPar(p)) cellPar = p;
    ASSERT_GT(cellPar, 0);
    struct Case {
        const char* name;
        int32_t par;
    };
    // Both cases run on the same document, so the second starts with the first one's borders
    // already in place.
    const Case cases[] = {{"body paragraph", 0}, {"paragraph in a cell", cellPar}};
    for (const Case& c : cases) {
        doc->MoveCaretTo(c.par, 0, 0, cpfClearSelection);
        // The caret has just moved, so the command states are worked out afresh before being
        // asked.
        InvalidateCommandContext();
        ASSERT_TRUE(CommandManager().IsCommandEnabled(kCmdParagraphBordersAndShading)) << c.name;
        // Starts false, so a step that never ran fails the check below too.
        bool bandsOnCells = false;
        {
            // Outside, then the between border on, then the top off again.
            D driver("Paragraph Borders & Shading",
                     {bordersteps::ClickPreset("OutsideBtn"),
                      [&](HWND d) {
                          const TBorderPreview& preview = bordersteps::BorderFormOf(d)->Preview();
                          const TRect cell = preview.CellRect(0), top = preview.SideRect(bdTop);
                          // The top band must start 5 pixels above the cell and share its left
                          // edge: a cell top of 20 needs a band top of 15. The width test keeps
                          // empty rectangles from passing.
                          bandsOnCells = cell.right > cell.left && top.top == cell.top - 5 && top.left == cell.left;
                      },
                      bordersteps::ClickSide(bdInside), bordersteps::ClickSide(bdTop), D::ClickOn("OK")});
            CommandManager().ExecuteCommand(kCmdParagraphBordersAndShading);
            EXPECT_TRUE(driver.Finished()) << c.name;
        }
        EXPECT_TRUE(bandsOnCells) << c.name;
        // The preset gives the four outer sides, the click on the inside adds the fifth and the
        // click on the top removes that one, leaving a single "-".
        EXPECT_EQ("10-101010", Sides(*GetBorderSet(doc->GetPar(c.par)->Format.BorderSet))) << c.name;
    }
    // The closing paragraph still has none of its five borders, so OK changed nothing there.
    EXPECT_EQ("-----", Sides(*GetBorderSet(doc->GetPar(doc->GetParCount() - 1)->Format.BorderSet)));
}
