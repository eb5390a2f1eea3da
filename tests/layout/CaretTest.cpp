// The caret: where it stands after a move (line ends, breaks), where it is drawn (baseline, raised and lowered
// text), the scroll targets of the scroll modes, caret-key selection and whether a range shows in the window.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "PaginationTestSupport.h"
#include "foundation/OptionsScope.h"
#include "layout/view/DocView.h"
#include "layout/LayoutWindowServices.h"

namespace {

using pagetest::PageFixture;
using pagetest::Words;

int32_t gWidth = 400, gHeight = 300;
bool FakeClient(TDoc&, bool, int32_t& w, int32_t& h) {
    w = gWidth;
    h = gHeight;
    return true;
}

int32_t gOverlap = 0;
int32_t FakeOverlap(TDoc&) {
    return gOverlap;
}

class CaretTest : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        gWidth = 400;
        gHeight = 300;
        gOverlap = 0;
        TLayoutWindowServices view = Answers<TLayoutWindowServices>();
        view.clientSize = FakeClient;
        Install<TLayoutWindowServices>(view);
        TViewServices q = Answers<TViewServices>();
        q.toolbarOverlap = FakeOverlap;
        Install<TViewServices>(q);
    }

    TDocPosRec Pos(int32_t par, int32_t chr, int32_t line = kLineToLookUp) {
        TDocPosRec pos{};
        SetDocPos(par, chr, pos);
        pos.LineIndex = line;
        return pos;
    }
};

// End on a line that ends with a line break puts the caret before the break, not at the next line's start; a
// wrapped line's end keeps the caret after its last character.
TEST_F(CaretTest, EndStopsBeforeALineBreak) {
    Add("aaa bbb{7}ccc ddd{2}");
    Paginate();
    TPar* par = doc->GetPar(0);
    ASSERT_EQ(par->GetLineCount(), 2);
    ASSERT_EQ(par->GetLine(0)->CharCount, 8);
    doc->SetCaretPos(Pos(0, 8, 0), 0);
    EXPECT_EQ(doc->CaretPos.CharIndex, 7);
    EXPECT_EQ(doc->CaretPos.LineIndex, 0);

    doc->MoveCaretWithKey(Pos(0, 0), 1, VK_HOME);
    EXPECT_EQ(doc->CaretPos.CharIndex, 0);
    doc->MoveCaretWithKey(Pos(0, 8, 0), 1, VK_END);
    EXPECT_EQ(doc->CaretPos.CharIndex, 7);
    EXPECT_EQ(doc->CaretPos.LineIndex, 0);
    EXPECT_EQ(doc->CaretPos.PageIndex, 0);

    // The last line ends with the paragraph mark: the caret stops before it.
    doc->SetCaretPos(Pos(0, par->GetCharCount(), 1), 0);
    EXPECT_EQ(doc->CaretPos.CharIndex, par->GetCharCount() - 1);
    // Without the adjustment the position stays as given.
    doc->SetCaretPos(Pos(0, 8, 0), cpfKeepLineEnd);
    EXPECT_EQ(doc->CaretPos.CharIndex, 8);
}

TEST_F(CaretTest, EndOfAWrappedLineKeepsTheCaretAfterItsLastCharacter) {
    Add(Words(12));
    Paginate();
    const TLine* first = doc->GetPar(0)->GetLine(0);
    const int32_t end = first->FirstChar + first->CharCount;
    doc->MoveCaretWithKey(Pos(0, end, 0), 1, VK_END);
    EXPECT_EQ(doc->CaretPos.CharIndex, end);
    EXPECT_EQ(doc->CaretPos.LineIndex, 0);
}

// The caret's bitmap covers the caret font's ascent above the baseline; raised text lifts it, lowered text
// lowers it.
TEST_F(CaretTest, RaisedTextLiftsTheCaretAndLoweredTextLowersIt) {
    Add("abc def{2}");
    Paginate();
    doc->SetCaretPos(Pos(0, 2), 0);
    auto caretTop = [&](int32_t vertPos) {
        doc->TypingFormat = DefaultCharFormat;
        doc->TypingFormat[cpVertPos] = vertPos;
        doc->UpdateCaretBitmap();
        doc->UpdateCaretPoint();
        return doc->View().CaretY;
    };
    const int32_t normal = caretTop(0), raised = caretTop(1), lowered = caretTop(2);
    EXPECT_LT(raised, normal);
    EXPECT_GT(lowered, normal);
    // On the baseline: the normal caret ends where the line's ascent ends.
    doc->TypingFormat = DefaultCharFormat;
    doc->UpdateCaretBitmap();
    doc->UpdateCaretPoint();
    EXPECT_GT(doc->View().CaretSize.Height, 0);
    const TLine* line = doc->GetPar(0)->GetLine(0);
    const TBox* box = line->Box;
    const int32_t baseline = box->PointToView(TPoint32{0, box->ViewInsets.top}).y +
                             doc->TwipsToPixelsY(line->Top + line->GetSpaceAbove()) +
                             doc->ScaleByZoomY(DocUnitsToPixelsUnzoomed(line->Ascent));
    EXPECT_EQ(doc->View().CaretY + doc->View().CaretSize.YOffset + doc->View().CaretFont.Ascent, baseline);
    // Later characters stand further right.
    const int32_t x2 = doc->View().CaretX;
    doc->SetCaretPos(Pos(0, 5), 0);
    EXPECT_GT(doc->View().CaretX, x2);
}

TEST_F(CaretTest, ScrollTargetsFollowTheMode) {
    struct Case {
        const char* what;
        RECT rect;
        int mode;
        int32_t scrollX, scrollY;
        bool smooth;
        int32_t overlap;
        int32_t x, y;
    } cases[] = {
        {"inside", {100, 1100, 110, 1120}, smPlain, 0, 1000, false, 0, 0, 1000},
        {"below", {100, 1400, 110, 1420}, smPlain, 0, 1000, false, 0, 0, 1120},
        {"above", {100, 900, 110, 920}, smPlain, 0, 1000, false, 0, 0, 900},
        {"taller than the window", {100, 1400, 110, 1800}, smPlain, 0, 1000, false, 0, 0, 1400},
        {"mid-window", {100, 1200, 110, 1220}, smMidWindow, 0, 1000, false, 0, 0, 1070},
        {"mid-window, above the middle", {100, 1100, 110, 1120}, smMidWindow, 0, 1000, false, 0, 0, 1000},
        {"near the top", {100, 1200, 110, 1220}, smNearTop, 0, 1000, false, 0, 0, 1200},
        {"left", {50, 1100, 60, 1120}, smPlain, 200, 1000, false, 0, 50, 1000},
        {"left with a margin", {150, 1100, 160, 1120}, smMargin, 200, 1000, false, 0, 70, 1000},
        {"right", {700, 1100, 710, 1120}, smPlain, 200, 1000, false, 0, 310, 1000},
        {"right with a margin", {700, 1100, 710, 1120}, smMargin, 200, 1000, false, 0, 390, 1000},
        {"anticipating down", {100, 1290, 110, 1310}, smPlain, 0, 1000, true, 0, 0, 1010 + 280 / 3},
        {"anticipating up", {100, 980, 110, 1000}, smPlain, 0, 1000, true, 0, 0, 980 - 280 / 3},
        {"under the toolbar band", {100, 1010, 110, 1030}, smPlain, 0, 1000, false, 30, 0, 980},
        {"past the end", {100, 4990, 110, 5010}, smPlain, 0, 1000, false, 0, 0, 5000 - 300},
    };
    for (const Case& c : cases) {
        doc->View().DocWidth = 2000;
        doc->View().DocHeight = 5000;
        doc->View().ScrollX = c.scrollX;
        doc->View().ScrollY = c.scrollY;
        doc->View().SmoothScrolling = c.smooth ? 1 : 0;
        gOverlap = c.overlap;
        int32_t x = -1, y = -1;
        doc->CalcScrollToShow(c.rect, c.mode, c.overlap != 0, x, y);
        EXPECT_EQ(x, c.x) << c.what;
        EXPECT_EQ(y, c.y) << c.what;
    }
    // Spotlight viewing that keeps the band centred: nothing moves.
    TOptionsScope options;
    Options().spotlightFlags |= 0x40;
    doc->Spotlight = 1;
    int32_t x = -1, y = -1;
    doc->CalcScrollToShow(RECT{0, 4000, 10, 4010}, smPlain, false, x, y);
    EXPECT_EQ(y, 1000);
    // Scrolling the caret into view asks for the band to be centred instead.
    doc->SetStateFlag(sfCentreSpotlight, false);
    const int32_t scrolled = doc->View().ScrollY;
    doc->ScrollCaretIntoView(smPlain);
    EXPECT_TRUE(doc->GetStateFlag(sfCentreSpotlight));
    EXPECT_EQ(scrolled, doc->View().ScrollY);
}

TEST_F(CaretTest, ScrollingTheCaretIntoViewByMode) {
    for (int i = 0; i < 80; ++i) Add(Words(3));
    gHeight = 200;
    Paginate();
    doc->MoveCaretTo(60, 0, kLineToLookUp, 0);  // page 7: scrolled into view
    RECT r;
    doc->GetCaretRect(r);
    EXPECT_GE(r.top, doc->View().ScrollY);
    EXPECT_LE(r.bottom, doc->View().ScrollY + gHeight);
    EXPECT_TRUE(doc->IsCaretInWindow());
    doc->ScrollCaretIntoView(smMidWindow);
    doc->GetCaretRect(r);
    EXPECT_EQ(r.bottom + 4, doc->View().ScrollY + gHeight / 2);  // the rectangle keeps 4 pixels below the caret
    doc->ScrollCaretIntoView(smNearTop);
    doc->GetCaretRect(r);
    EXPECT_LE(r.top - doc->View().ScrollY, 3);
    doc->View().ScrollY = 0;
    doc->View().NoCaretScrolling = 1;
    doc->ScrollCaretIntoView(smPlain);
    EXPECT_EQ(doc->View().ScrollY, 0);
    EXPECT_FALSE(doc->IsCaretInWindow());
}

// Shift+Down from inside a paragraph to the start of the next selects only up to the first one's end.
TEST_F(CaretTest, ExtendingToTheNextParagraphsStartStopsAtTheEndOfTheFirst) {
    Add("alpha beta{2}");
    Add("gamma{2}");
    Paginate();
    doc->MoveCaretTo(0, 2, kLineToLookUp, 0);
    doc->MoveCaretWithKey(Pos(1, 0), 0, VK_DOWN);
    ASSERT_TRUE(doc->HasSelection());
    const TDocRangeRec& r = *doc->Selection->GetRange(0);
    EXPECT_EQ(r.StartPos.ParIndex, 0);
    EXPECT_EQ(r.StartPos.CharIndex, 2);
    EXPECT_EQ(r.EndPos.ParIndex, 0);
    EXPECT_EQ(r.EndPos.CharIndex, 10);
    EXPECT_EQ(doc->CaretPos.ParIndex, 0);
    // From the end of the paragraph nothing is left to select: the caret stays at the anchor.
    doc->MoveCaretTo(0, 10, kLineToLookUp, cpfClearSelection);
    doc->ClearSelection();
    doc->MoveCaretWithKey(Pos(1, 0), 0, VK_DOWN);
    EXPECT_FALSE(doc->HasSelection());
    EXPECT_EQ(doc->CaretPos.ParIndex, 0);
    EXPECT_EQ(doc->CaretPos.CharIndex, 10);
    // Moving (mode 1) clears the selection.
    doc->Select(0, 0, 0, 5);
    doc->MoveCaretWithKey(Pos(1, 2), 1, VK_RIGHT);
    EXPECT_FALSE(doc->HasSelection());
    EXPECT_EQ(doc->CaretPos.ParIndex, 1);
    EXPECT_EQ(doc->View().SmoothScrolling, 0);
}

// A range counts as shown only when a real part of a line lies in the window, not a sliver at its edge.
TEST_F(CaretTest, ASliverAtTheWindowsEdgeDoesNotCountAsVisible) {
    Add("abcdefghijkl mnopqrstuvwx{2}");
    Paginate();
    TLine* line = doc->GetPar(0)->GetLine(0);
    const TBox* box = line->Box;
    const TPoint32 o = box->PointToView(TPoint32{box->ViewInsets.left, box->ViewInsets.top});
    const int32_t left = o.x + doc->ScaleByZoomY(line->GetCharX(0));
    const int32_t right = o.x + doc->ScaleByZoomY(line->GetCharX(12));
    TDocRangeRec range{};
    SetDocRange(0, 0, 0, 12, range);
    struct Case {
        int32_t scrollX;
        bool visible;
    } cases[] = {{0, true}, {right - 3, false}, {right - 30, true}, {left - gWidth + 3, false},
                 {left - gWidth + 30, true}, {right + 10, false}};
    for (const Case& c : cases) {
        doc->View().ScrollX = c.scrollX;
        doc->View().ScrollY = 0;
        EXPECT_EQ(doc->IsRangeVisible(range), c.visible) << c.scrollX - right;
    }
    doc->View().ScrollX = 0;
    const int32_t bottom = o.y + doc->TwipsToPixelsY(line->Top) + line->GetPixelHeight();
    doc->View().ScrollY = bottom - 3;
    EXPECT_FALSE(doc->IsRangeVisible(range));
    doc->View().ScrollY = bottom - 15;
    EXPECT_TRUE(doc->IsRangeVisible(range));
}

TEST_F(CaretTest, StepBackCrossesParagraphEndsAndStopsAtTheStart) {
    Add("ab{2}");
    Add("cde{2}");
    struct Case {
        int32_t par, chr;
        bool moved;
        int32_t toPar, toChr;
    } cases[] = {{1, 2, true, 1, 1}, {1, 0, true, 0, 2}, {0, 1, true, 0, 0}, {0, 0, false, 0, 0}};
    for (const Case& c : cases) {
        TDocPosRec pos = Pos(c.par, c.chr);
        EXPECT_EQ(doc->StepPosBack(pos), c.moved);
        EXPECT_EQ(pos.ParIndex, c.toPar);
        EXPECT_EQ(pos.CharIndex, c.toChr);
    }
}

TEST_F(CaretTest, PlacingTheCaretTakesTheFormatsAtItAndForgetsALeftCell) {
    Add("plain <2=1>bold{2}");
    Add("next{2}");
    Paginate();
    doc->MoveCaretTo(0, 8, kLineToLookUp, 0);
    EXPECT_EQ(doc->CurCharFormat[cpBold], 1);
    doc->MoveCaretTo(0, 2, kLineToLookUp, 0);
    EXPECT_EQ(doc->CurCharFormat[cpBold], 0);
    doc->View().RememberedCell = 5;
    doc->MoveCaretTo(1, 0, kLineToLookUp, 0);
    EXPECT_EQ(doc->View().RememberedCell, static_cast<int32_t>(0x80000000u));
    doc->Select(0, 0, 0, 3);
    doc->MoveCaretTo(1, 1, kLineToLookUp, cpfClearSelection);
    EXPECT_FALSE(doc->HasSelection());
    EXPECT_EQ(doc->CaretPos.PageIndex, 0);
}

}  // namespace
