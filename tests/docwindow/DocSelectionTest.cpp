// Selection extension by characters and by words, the column block between two corners, and moving the caret
// without touching the selection, on real documents in their windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docwindow/DocKeysFixture.h"
#include "docwindow/DocSelection.h"
#include "document/paragraphs/Line.h"
#include "foundation/settings/Options.h"
#include "foundation/OptionsScope.h"
#include "layout/view/CollapsedOutline.h"

namespace {

using keystest::DocKeysFixture;

// The tests set or clear this bit in optionFlags themselves, so their results don't depend on how
// the options were found.
constexpr uint32_t kWholeWords = 0x10;

// A flat copy of a selection range, so that a whole list compares in one EXPECT_EQ. The end is
// exclusive: {0, 2, 0, 4} covers characters 2 and 3 of paragraph 0.
struct TRange {
    int32_t sp, sc, ep, ec;
    bool operator==(const TRange&) const = default;
};

// gtest picks this up by argument lookup, so it must stay in TRange's namespace; a failure then
// prints as 0:2-0:4.
std::ostream& operator<<(std::ostream& out, const TRange& r) {
    return out << r.sp << ":" << r.sc << "-" << r.ep << ":" << r.ec;
}

class DocSelectionTest : public DocKeysFixture {
protected:
    void SetUp() override {
        DocKeysFixture::SetUp();
        savedFlags_ = Options().optionFlags;
    }

    // The ranges come in the selection's own order. A document with nothing selected still holds
    // one range, so HasSelection, not an empty list, tells that case.
    std::vector<TRange> Ranges() const {
        std::vector<TRange> out;
        for (int i = 0; i < doc_->Selection->GetCount(); ++i) {
            const TDocRangeRec& r = *doc_->Selection->GetRange(i);
            out.push_back({r.StartPos.ParIndex, r.StartPos.CharIndex, r.EndPos.ParIndex, r.EndPos.CharIndex});
        }
        return out;
    }

    // The line is left to be looked up; Block runs LocatePosition on such a position before using
    // it as a corner.
    static TDocPosRec At(int32_t par, int32_t ch) { return TDocPosRec{par, ch, -1, kLineToLookUp}; }

    // The x of the boundary after n characters of the paragraph's first line, as a column block keeps it.
    int32_t BoundaryX(int32_t par, int32_t n) {
        TDocPosRec pos = At(par, 0);
        doc_->LocatePosition(pos, 0);
        TLine* line = doc_->GetPar(par)->GetLine(0);
        return doc_->ScaleByZoomY(line->GetCharX(n));
    }

    // A column block pressed at (par, ch) and dragged to (toPar, toCh); the moving x is that boundary's own x
    // unless given.
    void Block(int32_t par, int32_t ch, int32_t toPar, int32_t toCh, int32_t movingX = kUnsetGoalX) {
        TDocForm& form = *FormOf(*doc_);
        TColumnBlockState start;
        // At the press both corners and both x values coincide, a block of no width. It is stored
        // in the form directly, so that SetColumnBlock then sees a move away from it.
        start.AnchorCorner = start.MovingCorner = At(par, ch);
        doc_->LocatePosition(start.AnchorCorner, 0);
        start.MovingCorner = start.AnchorCorner;
        start.AnchorX = start.MovingX = BoundaryX(par, ch);
        form.ColumnBlockState = start;
        TColumnBlockState next = start;
        next.MovingCorner = At(toPar, toCh);
        doc_->LocatePosition(next.MovingCorner, 0);
        // The x is kept apart from the corner because the same character count can lie at another
        // x in another line; passing movingX fixes the edge whatever the letters' widths.
        next.MovingX = movingX == kUnsetGoalX ? BoundaryX(toPar, toCh) : movingX;
        form.SetColumnBlock(next);
    }

    void Anchor(int32_t par, int32_t ch) {
        Caret(par, ch);
        doc_->SelAnchor = doc_->CaretPos;
    }

    uint32_t savedFlags_ = 0;  // as the test found them
    TOptionsScope options_;
};

TEST_F(DocSelectionTest, ColumnBlockTakesOneRangePerLine) {
    Open({"abcdef", "g", "abcdef", "abcdef"});
    Block(0, 2, 3, 4);
    // Four lines give three ranges: "g" has one character and ends left of the block, whose left
    // edge is at the boundary after two.
    EXPECT_EQ(Ranges(), (std::vector<TRange>{{0, 2, 0, 4}, {2, 2, 2, 4}, {3, 2, 3, 4}}));
    EXPECT_TRUE(doc_->Selection->IsColumnBlock);
    EXPECT_EQ(doc_->ColumnBlockEmptyRows, (std::vector<int32_t>{1})) << "the short line: an empty row after one range";
    EXPECT_TRUE(doc_->HasColumnBlock());
}

TEST_F(DocSelectionTest, ColumnBlockStraightDownSelectsNothing) {
    Open({"abcdef", "ghijkl", "mnopqr"});
    Block(0, 3, 2, 3, BoundaryX(0, 3));
    EXPECT_FALSE(doc_->HasSelection());
    EXPECT_FALSE(doc_->Selection->IsColumnBlock);
    // The one remaining range is the empty selection, not a row of the block.
    EXPECT_EQ(doc_->Selection->GetCount(), 1);
}

TEST_F(DocSelectionTest, ColumnBlockNeverTakesTheParagraphMark) {
    Open({"abc", "abcdef"});
    // From the first paragraph's end to the second's: the short line gives nothing past its text.
    Block(0, 1, 1, 6);
    // "abc" is cut at 3 although the block reaches further right; an end of 4 would take in the
    // paragraph mark.
    EXPECT_EQ(Ranges(), (std::vector<TRange>{{0, 1, 0, 3}, {1, 1, 1, 6}}));
}

TEST_F(DocSelectionTest, ColumnBlockInACellStaysInIt) {
    New();
    Add("before");
    // Each row adds a paragraph per cell and one for the row's end: the first row is paragraphs 1
    // to 3, the second 4 to 6, so paragraph 5 is its second cell.
    AddRow({"abcdef", "ghijkl"});
    AddRow({"mnopqr", "stuvwx"});
    Show();
    // From the first cell (row 0) down into the second row's second cell: only the anchor's cell counts.
    Block(1, 1, 5, 4);
    for (const TRange& r : Ranges()) {
        EXPECT_EQ(r.sp, 1) << r;
        EXPECT_EQ(r.ep, 1) << r;
    }
    // The loop above passes on an empty list too, so this makes sure something was selected.
    EXPECT_FALSE(Ranges().empty());
    const TDocForm& form = *FormOf(*doc_);
    EXPECT_TRUE(const_cast<TDocForm&>(form).InSameCell(1));
    EXPECT_FALSE(const_cast<TDocForm&>(form).InSameCell(2)) << "the cell beside";
    EXPECT_FALSE(const_cast<TDocForm&>(form).InSameCell(0)) << "outside the table";
}

TEST_F(DocSelectionTest, ExtendingByCharactersAndByWords) {
    // One drag target with the selection and caret expected after it. The caret is the moving end:
    // dragging from 2 back to 1 leaves it at 1, the start of the range.
    struct TStep {
        int32_t to;
        TRange selected;
        int32_t caret;
    };
    struct TCase {
        const char* name;
        bool wholeWords;
        int32_t anchor;
        // The steps run in order against one anchor, and each may depend on the one before: 7
        // selects by characters only because 8 was reached first.
        std::vector<TStep> steps;
    };
    // "alpha beta gamma": alpha 0-5, beta 6-10, gamma 11-16.
    const TCase cases[] = {
        {"characters", false, 2, {{8, {0, 2, 0, 8}, 8}, {1, {0, 1, 0, 2}, 1}}},
        {"words",
         true,
         2,
         {
             {8, {0, 0, 0, 10}, 10},   // into a second word: both words whole
             {7, {0, 0, 0, 7}, 7},     // back inside it: by characters
             {13, {0, 0, 0, 16}, 16},  // a third word: whole again
         }},
        {"within the pressed word", true, 1, {{3, {0, 1, 0, 3}, 3}}},
        {"backwards", true, 8, {{2, {0, 0, 0, 10}, 0}}},
    };
    Open({"alpha beta gamma", "next"});
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        Options().optionFlags = c.wholeWords ? (savedFlags_ | kWholeWords) : (savedFlags_ & ~kWholeWords);
        TDocForm& form = *FormOf(*doc_);
        form.SelectUnit = 0;
        // The cases share one document and form, so the remembered position is cleared; otherwise
        // a first step could be judged as going on from, or back from, the last case's end.
        form.LastExtendPos = At(kNoExtendPar, 0);
        Anchor(0, c.anchor);
        for (const TStep& s : c.steps) {
            SCOPED_TRACE(testing::Message() << "to " << s.to);
            form.ExtendSelectionTo(At(0, s.to));
            EXPECT_EQ(Ranges(), (std::vector<TRange>{s.selected}));
            EXPECT_EQ(doc_->CaretPos.CharIndex, s.caret);
            // Word selection widens the range, not the anchor: with the anchor at 2 the range
            // starts at 0, and the anchor still reads 2.
            EXPECT_EQ(doc_->SelAnchor.CharIndex, c.anchor) << "the anchor stays";
        }
    }
}

TEST_F(DocSelectionTest, AnchorAtAParagraphEndStartsAtTheNextParagraph) {
    Open({"one", "two", "three"});
    Options().optionFlags = savedFlags_ | kWholeWords;
    TDocForm& form = *FormOf(*doc_);
    form.SelectUnit = 0;
    form.LastExtendPos = At(kNoExtendPar, 0);
    doc_->SelAnchor = At(0, 4);  // after the first paragraph's mark
    form.ExtendSelectionTo(At(2, 0));
    // The range starts at paragraph 1, not at the anchor's 0:4, and the target 2:0 is expressed as
    // 1:4, the place just after the mark of "two".
    EXPECT_EQ(Ranges(), (std::vector<TRange>{{1, 0, 1, 4}}));
}

TEST_F(DocSelectionTest, CtrlAddsTheExtensionAsAFurtherRange) {
    Open({"alpha beta gamma"});
    Options().optionFlags = savedFlags_ & ~kWholeWords;
    TDocForm& form = *FormOf(*doc_);
    doc_->Select(0, 0, 0, 3);
    // The anchor is set directly, so that the range 0 to 3 selected above is still there when the
    // extension comes.
    doc_->SelAnchor = At(0, 11);
    SetModifiers(false, true);
    form.ExtendSelectionTo(At(0, 14));
    // Ctrl is let go before the check, so the held state doesn't reach later steps.
    SetModifiers(false, false);
    EXPECT_EQ(Ranges(), (std::vector<TRange>{{0, 0, 0, 3}, {0, 11, 0, 14}}));
}

TEST_F(DocSelectionTest, CaretMovesWithoutTouchingTheSelection) {
    Open({"abcdef", "ghijkl"});
    doc_->Select(0, 1, 0, 4);
    FormOf(*doc_)->SetCaretKeepSelection(At(1, 2));
    EXPECT_EQ(doc_->CaretPos.ParIndex, 1);
    EXPECT_EQ(doc_->CaretPos.CharIndex, 2);
    EXPECT_EQ(Ranges(), (std::vector<TRange>{{0, 1, 0, 4}}));
}

TEST_F(DocSelectionTest, HiddenParagraphsAreNoPlaceForTheCaret) {
    New();
    TParFormatRec heading = DefaultParFormat;
    heading.OutlineLevel = 0;
    Add("Intro", heading);
    Add("body one");
    Add("body two");
    Add("Next", heading);
    Show();
    // Collapsing the heading in paragraph 0 hides paragraphs 1 and 2; paragraph 3 has the same
    // outline level and stays shown.
    ToggleHeadingCollapsed(*doc_, At(0, 0));
    Pump();
    ASSERT_TRUE(IsParHidden(*doc_, 1));
    // The selection is put in a shown paragraph away from the caret's target, so that a caret sent
    // from 2:3 back to 0:5 can be seen to leave it alone.
    doc_->Select(3, 0, 3, 2);
    FormOf(*doc_)->SetCaretKeepSelection(At(2, 3));
    EXPECT_EQ(doc_->CaretPos.ParIndex, 0) << "the last shown paragraph before";
    EXPECT_EQ(doc_->CaretPos.CharIndex, 5) << "its end, before its mark";
    EXPECT_EQ(Ranges(), (std::vector<TRange>{{3, 0, 3, 2}}));
    // The arrows pass over the hidden paragraphs both ways.
    Caret(0, 5);
    // From the end of "Intro" one step right goes past its mark to the next shown paragraph, 3,
    // and one step left comes back to 0:5.
    Key(VK_RIGHT);
    EXPECT_EQ(doc_->CaretPos.ParIndex, 3);
    Key(VK_LEFT);
    EXPECT_EQ(doc_->CaretPos.ParIndex, 0);
    EXPECT_EQ(doc_->CaretPos.CharIndex, 5);
}

}  // namespace
