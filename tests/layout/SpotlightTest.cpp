// The spotlight range around the caret and the selection.
#include <gtest/gtest.h>

#include <string>

#include "PaginationTestSupport.h"
#include "document/services/ModelLayoutServices.h"
#include "document/tables/TableRow.h"
#include "document/ViewDocSupport.h"
#include "foundation/settings/Options.h"
#include "foundation/OptionsScope.h"

using namespace pagetest;
using viewtest::Range;
using viewtest::SetRanges;
using viewtest::Str;

namespace {

// 0 a paragraph of several lines, 1 a short one, 2-3 the cells and 4 the row end of a table, 5 after it.
class Spotlight : public PageFixture {
protected:
    // The row joins TableRows before paragraph 4 is added, because that paragraph's text names the
    // row by its handle. Paginating comes last, so that the tests find laid-out lines.
    void SetUp() override {
        PageFixture::SetUp();
        Add(Words(40));
        Add("short{2}");
        auto* row = new TTableRow;
        row->SetCellCount(2);
        row->Cells[0].RightX = 1440;
        row->Cells[1].RightX = 2880;
        doc->TableRows.Add(row);
        Add("a{cell}", stMain, DefaultTableParFormat);
        Add("b{cell}", stMain, DefaultTableParFormat);
        Add("{row:" + std::to_string(row->Handle()) + "}", stMain, DefaultTableParFormat);
        Add("after{2}");
        Paginate();
    }

    // An empty range is tried as a bare caret and any other as a selection. The caret case clears
    // the selection first, so that nothing left by an earlier call decides the answer.
    std::string SpotOf(const TDocRangeRec& selection) {
        if (IsDocRangeEmpty(selection)) {
            doc->Selection->Clear();
            doc->CaretPos = selection.StartPos;
            // Has the caret's line found from its position, not from an index carried over in the
            // range.
            doc->CaretPos.LineIndex = kLineToLookUp;
        } else {
            SetRanges(*doc->Selection, {selection});
        }
        TDocRangeRec spot{};
        Answers<TModelLayoutServices>().getSpotlightRange(*doc, spot);
        return Str(spot);
    }

private:
    // Held for the whole test, as both tests change Options() and neither sets the old value back.
    TOptionsScope options_;
};

}  // namespace

TEST_F(Spotlight, WholeParagraphsAndRowsAroundTheSelectionOrTheCaret) {
    Options().spotlightCurrentLine = false;
    const std::string first = "0:0-0:" + std::to_string(doc->GetParLength(0));
    // Touching a table from outside, or spanning two cells, widens the spot to the whole row:
    // 1:1-2:1 gives 1:0-4:1, where 4:1 is the end of the row-end paragraph. Staying inside one
    // cell gives only that cell's paragraph, 2:0-2:2, its letter and its mark.
    struct Case {
        const char* what;
        TDocRangeRec selection;
        std::string spot;
    } cases[] = {
        {"the caret", Range(0, 5, 0, 5), first},
        {"a selection in a paragraph", Range(0, 3, 0, 8), first},
        {"over two paragraphs", Range(0, 3, 1, 2), "0:0-1:6"},
        {"from the text into a cell", Range(1, 1, 2, 1), "1:0-4:1"},
        {"from one cell to the next", Range(2, 0, 3, 1), "2:0-4:1"},
        {"within a cell", Range(2, 0, 2, 1), "2:0-2:2"},
    };
    for (const Case& c : cases) EXPECT_EQ(SpotOf(c.selection), c.spot) << c.what;
}

TEST_F(Spotlight, TheCurrentLineSettingKeepsTheCaretsLine) {
    Options().spotlightCurrentLine = true;
    const TPar* par = doc->GetPar(0);
    // With three lines or more, the second touches neither end of the paragraph, so its range
    // cannot be mistaken for the whole paragraph's.
    ASSERT_GE(par->GetLineCount(), 3);
    const TLine* second = par->GetLine(1);
    const int32_t end = second->FirstChar + second->CharCount;
    // The caret stands one character into the line, clear of the boundary that it shares with the
    // line before.
    EXPECT_EQ(SpotOf(Range(0, second->FirstChar + 1, 0, second->FirstChar + 1)),
              "0:" + std::to_string(second->FirstChar) + "-0:" + std::to_string(end));
    EXPECT_EQ(SpotOf(Range(0, 3, 0, 8)), "0:3-0:8");  // a selection is kept as it is

    TPar* shortPar = doc->GetPar(1);
    shortPar->Flags &= static_cast<uint16_t>(~pfLaidOut);  // not laid out: the whole paragraph
    EXPECT_EQ(SpotOf(Range(1, 2, 1, 2)), "1:0-1:6");
    // Sets the flag again, so the paragraph matches its existing lines when the fixture is torn
    // down.
    shortPar->Flags |= pfLaidOut;
}
