// The rulers in a real document window: they stand above and left of the view, a click on the text area places
// a snapped tab stop, dragging a stop off removes it and onto another is refused, dragging an indent marker or a
// margin edge changes the document once on release as one undo step, a cancelled drag changes nothing and leaves
// no pixel of its dotted line behind.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "document/formatting/TabTable.h"
#include "document/sections/Section.h"
#include "docwindow/rulers/Ruler.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"
#include "layout/view/DocView.h"
#include "framework/FrameworkMessages.h"
#include "framework/application/Hints.h"
#include "tests/docwindow/DocWindowFixture.h"
#include "tests/foundation/OptionsScope.h"

namespace {

std::vector<std::string> gInfoBoxes;

int RecordBox(const std::string& text, TMsgKind, uint16_t) {
    gInfoBoxes.push_back(text);
    return mrOK;
}

class RulerWindowTest : public docwindowtest::DocWindowFixture {
protected:
    void SetUp() override {
        DocWindowFixture::SetUp();
        Options().measurementUnit = 1;  // inches: the grid has a point at every sixteenth
        SetRulerTabKind(tkLeft);
        gInfoBoxes.clear();
        Install<TAskUserServices>({RecordBox});
    }

    TDocForm& OpenPlain() {
        TDocForm& form = Open({"Alpha beta gamma", "Second paragraph"});
        form.Relayout();
        Pump();
        Ruler().DrawRuler();
        return form;
    }
    TRuler& Ruler() { return *Form().Ruler; }
    TRuler& VerRuler() { return *Form().VerRuler; }

    void Send(TRuler& ruler, UINT msg, int32_t x, int32_t y, WPARAM keys = 0) {
        SendMessageA(ruler.Handle(), msg, keys, MAKELPARAM(x, y));
    }
    void Drag(TRuler& ruler, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        Send(ruler, WM_LBUTTONDOWN, x0, y0, MK_LBUTTON);
        Send(ruler, WM_MOUSEMOVE, (x0 + x1) / 2, (y0 + y1) / 2, MK_LBUTTON);
        Send(ruler, WM_MOUSEMOVE, x1, y1, MK_LBUTTON);
        Send(ruler, WM_LBUTTONUP, x1, y1);
        Pump();
    }
    // The x of a position (twips from the text's left edge) on the horizontal ruler.
    int32_t XOf(int32_t twips) { return TabStopX(Ruler().State, Ruler().Areas, twips); }
    int32_t CoreY() { return (Ruler().Areas.CoreArea.top + Ruler().Areas.CoreArea.bottom) / 2; }

    std::vector<TTabStop> StopsOf(int32_t par) {
        std::vector<TTabStop> stops;
        const int16_t index = doc_->GetPar(par)->Format.TabTable;
        if (const TTabTable* table = index > 0 ? TabManager().GetTable(index) : nullptr)
            for (int i = 0; i < table->Count(); ++i) stops.push_back(UnpackTabStop(table->IntAt(i)));
        return stops;
    }
    void SetStops(const std::vector<int32_t>& positions) {
        TList list;
        for (const int32_t p : positions) list.Add(TList::FromInt(PackTabStop(p, tkLeft, 0)));
        const int index = TabManager().GetTableIndex(list);
        for (int32_t i = 0; i < doc_->GetParCount(); ++i) doc_->GetPar(i)->Format.TabTable = static_cast<int16_t>(index);
        doc_->CurParFormat.TabTable = static_cast<int16_t>(index);
        Ruler().DrawRuler();
    }

    TOptionsScope options_;
};

TEST_F(RulerWindowTest, TheRulersStandAboveAndLeftOfTheView) {
    TDocForm& form = OpenPlain();
    ASSERT_NE(form.Ruler, nullptr);
    ASSERT_NE(form.VerRuler, nullptr);
    EXPECT_TRUE(Ruler().Visible());
    EXPECT_TRUE(VerRuler().Visible());
    EXPECT_FALSE(Ruler().Vertical);
    EXPECT_TRUE(VerRuler().Vertical);
    EXPECT_EQ(Ruler().Top(), 0);
    EXPECT_EQ(Ruler().Height(), 24);
    EXPECT_EQ(VerRuler().Top(), 24);
    EXPECT_EQ(VerRuler().Width(), 24);
    EXPECT_EQ(form.ViewRect.left, 24);
    EXPECT_EQ(form.ViewRect.top, 24);
    // The snapshot follows the document: the caret's page and the page's margins.
    EXPECT_EQ(Ruler().State.PageParams.LeftMargin, doc_->GetPageSection(0)->PageParams.LeftMargin);
    EXPECT_TRUE(Ruler().Drawn);

    // Without the options the view takes the room back; draft view keeps only the horizontal ruler.
    Options().view.ruler = false;
    form.Relayout();
    EXPECT_FALSE(Ruler().Visible());
    EXPECT_EQ(form.ViewRect.top, 0);
    Options().view.ruler = true;
    doc_->SetViewMode(vmNormal);
    form.Relayout();
    EXPECT_TRUE(Ruler().Visible());
    EXPECT_FALSE(VerRuler().Visible());
    EXPECT_EQ(form.ViewRect.left, 0);
}

TEST_F(RulerWindowTest, AClickOnTheTextAreaPlacesASnappedTabStopAsOneUndoStep) {
    OpenPlain();
    SetRulerTabKind(tkCenter);
    const int32_t x = XOf(1440) + 1;  // a pixel off: snapped back to the inch
    Send(Ruler(), WM_LBUTTONDOWN, x, CoreY(), MK_LBUTTON);
    Send(Ruler(), WM_LBUTTONUP, x, CoreY());
    Pump();
    const std::vector<TTabStop> stops = StopsOf(0);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].position, 1440);
    EXPECT_EQ(stops[0].kind, tkCenter);
    EXPECT_TRUE(StopsOf(1).empty());
    // The ruler shows it: the point now hits the stop.
    Ruler().DrawRuler();
    EXPECT_EQ(Ruler().HitTest(XOf(1440), Ruler().Areas.CoreArea.bottom - 2).kind, rhTabStop);
    doc_->Undo(true);
    EXPECT_TRUE(StopsOf(0).empty());
}

TEST_F(RulerWindowTest, NoStopIsPlacedOnAnotherOrBeyondFiftyStops) {
    OpenPlain();
    SetStops({1440});
    const int before = doc_->UndoHistory().Index();
    Send(Ruler(), WM_LBUTTONDOWN, XOf(1440), Ruler().Areas.CoreArea.top + 1, MK_LBUTTON);
    Send(Ruler(), WM_LBUTTONUP, XOf(1440), Ruler().Areas.CoreArea.top + 1);
    EXPECT_EQ(StopsOf(0).size(), 1u);
    EXPECT_EQ(doc_->UndoHistory().Index(), before);

    std::vector<int32_t> fifty;
    for (int i = 1; i <= kMaxTabStops; ++i) fifty.push_back(i * 90);
    SetStops(fifty);
    Send(Ruler(), WM_LBUTTONDOWN, XOf(6000), CoreY() - 4, MK_LBUTTON);
    Send(Ruler(), WM_LBUTTONUP, XOf(6000), CoreY() - 4);
    ASSERT_EQ(gInfoBoxes.size(), 1u);
    EXPECT_EQ(gInfoBoxes[0], "Too many tab stops.");
    EXPECT_EQ(StopsOf(0).size(), static_cast<size_t>(kMaxTabStops));
}

TEST_F(RulerWindowTest, ATabStopDraggedAlongMovesDraggedOffGoesAndOntoAnotherStays) {
    OpenPlain();
    SetStops({1440, 2880});
    const int32_t stopY = Ruler().Areas.CoreArea.bottom - 2;
    // Along the ruler: the stop moves to the snapped place.
    Drag(Ruler(), XOf(1440) + 1, stopY, XOf(2160) + 1, stopY);
    std::vector<TTabStop> stops = StopsOf(0);
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_EQ(stops[0].position, 2160);
    EXPECT_EQ(stops[1].position, 2880);
    EXPECT_EQ(Ruler().ModeInfo.Mode, rmNone);

    // Onto the other stop: refused, it stays where it was last accepted (on the way there).
    Ruler().DrawRuler();
    Send(Ruler(), WM_LBUTTONDOWN, XOf(2160) + 1, stopY, MK_LBUTTON);
    Send(Ruler(), WM_MOUSEMOVE, XOf(2520) + 1, stopY, MK_LBUTTON);
    Send(Ruler(), WM_MOUSEMOVE, XOf(2880) + 1, stopY, MK_LBUTTON);
    EXPECT_EQ(Ruler().ModeInfo.TabNow, 2520);
    Send(Ruler(), WM_LBUTTONUP, XOf(2880) + 1, stopY);
    Pump();
    stops = StopsOf(0);
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_EQ(stops[0].position, 2520);
    EXPECT_EQ(stops[1].position, 2880);

    // Down off the ruler: removed on release.
    Ruler().DrawRuler();
    Drag(Ruler(), XOf(2520) + 1, stopY, XOf(2520) + 1, 60);
    stops = StopsOf(0);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].position, 2880);
    doc_->Undo(true);
    EXPECT_EQ(StopsOf(0).size(), 2u);
}

TEST_F(RulerWindowTest, IndentMarkersDraggedChangeTheParagraphOnceOnRelease) {
    OpenPlain();
    const TRulerAreas& a = Ruler().Areas;
    const int32_t boxY = a.PageBand.bottom + 2, markerY = a.PageBand.bottom - 2, firstY = 4;
    const struct {
        const char* name;
        int32_t y;
        int32_t left, first;
    } cases[] = {
        {"the box moves both", boxY, 1440, 0},
        {"the left marker keeps the first line's place", markerY, 1440, -1440},
        {"the first-line marker alone", firstY, 0, 1440},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ruler().DrawRuler();
        const int before = doc_->UndoHistory().Index();
        const int32_t x0 = XOf(0);
        Send(Ruler(), WM_LBUTTONDOWN, x0, c.y, MK_LBUTTON);
        Send(Ruler(), WM_MOUSEMOVE, XOf(720), c.y, MK_LBUTTON);
        // Nothing changes in the document while the drag runs.
        EXPECT_EQ(doc_->GetPar(0)->Format.LeftIndent, 0);
        EXPECT_EQ(doc_->GetPar(0)->Format.FirstIndent, 0);
        Send(Ruler(), WM_MOUSEMOVE, XOf(1440), c.y, MK_LBUTTON);
        Send(Ruler(), WM_LBUTTONUP, XOf(1440), c.y);
        Pump();
        EXPECT_EQ(doc_->GetPar(0)->Format.LeftIndent, c.left);
        EXPECT_EQ(doc_->GetPar(0)->Format.FirstIndent, c.first);
        EXPECT_EQ(doc_->GetPar(1)->Format.LeftIndent, 0);
        EXPECT_EQ(doc_->UndoHistory().Index(), before + 1);
        doc_->Undo(true);
        EXPECT_EQ(doc_->GetPar(0)->Format.LeftIndent, 0);
        EXPECT_EQ(doc_->GetPar(0)->Format.FirstIndent, 0);
    }
}

TEST_F(RulerWindowTest, TheLeftMarginEdgeDraggedChangesTheSection) {
    OpenPlain();
    const TRulerAreas& a = Ruler().Areas;
    const int32_t start = doc_->GetPageSection(0)->PageParams.LeftMargin;
    ASSERT_EQ(start, 1440);
    const int32_t x0 = a.CoreArea.left - 1, y = (a.PageBand.top + a.PageBand.bottom) / 2;
    ASSERT_EQ(Ruler().HitTest(x0, y).kind, rhLeftMarginEdge);
    Drag(Ruler(), x0, y, x0 + RulerPixels(Ruler().State, 720), y);
    EXPECT_EQ(doc_->GetPageSection(0)->PageParams.LeftMargin, 2160);
    doc_->Undo(true);
    EXPECT_EQ(doc_->GetPageSection(0)->PageParams.LeftMargin, 1440);
}

// On a page with an odd index of a mirrored section the ruler shows the outside margin on the left: dragging it
// changes the right (outside) margin.
TEST_F(RulerWindowTest, TheLeftEdgeOfAMirroredOddPageIsTheOutsideMargin) {
    std::vector<std::string> lines(150, "Line of text");
    TDocForm& form = Open(lines);
    TSection& section = *static_cast<TSection*>(doc_->Sections[0]);
    section.PageParams.MirrorMargins = 1;
    section.PageParams.RightMargin = 720;
    doc_->MoveCaretTo(doc_->GetParCount() - 1, 0, 0, 0);
    ASSERT_EQ(doc_->CaretPos.PageIndex % 2, 1) << "the last line lies on an even page (an odd index)";
    form.Relayout();
    Ruler().DrawRuler();
    EXPECT_TRUE(Ruler().State.MarginsSwapped);
    EXPECT_EQ(Ruler().State.PageParams.LeftMargin, 720);
    EXPECT_EQ(Ruler().State.PageParams.RightMargin, 1440);
    const TRulerAreas& a = Ruler().Areas;
    const int32_t y = (a.PageBand.top + a.PageBand.bottom) / 2;
    EXPECT_EQ(Ruler().HintAt(a.LeftMarginArea.left + 2, y), "Page outside margin (0.5\")");
    const int32_t x0 = a.CoreArea.left - 1;
    Drag(Ruler(), x0, y, x0 + RulerPixels(Ruler().State, 360), y);
    EXPECT_EQ(section.PageParams.RightMargin, 1080);
    EXPECT_EQ(section.PageParams.LeftMargin, 1440);
}

// Two equal columns: the right edge of the first dragged right narrows the common spacing in half-subdivision
// steps, once, on release.
TEST_F(RulerWindowTest, AColumnEdgeDraggedChangesTheCommonSpacing) {
    TDocForm& form = OpenPlain();
    TSection& section = *static_cast<TSection*>(doc_->Sections[0]);
    section.Format.ColumnCount = 2;
    section.Format.EqualWidths = 1;
    section.Format.Spacing = 720;
    form.Relayout();
    Ruler().DrawRuler();
    const TRect box = ColumnGapBox(Ruler().State, Ruler().Areas, 0);
    const int32_t y = (box.top + box.bottom) / 2;
    ASSERT_EQ(Ruler().HitTest(box.left, y).kind, rhColumnGapLeft);
    EXPECT_EQ(Ruler().HitTest(box.right - 1, y).kind, rhColumnGapRight);
    EXPECT_EQ(Ruler().HitTest((box.left + box.right) / 2, y).kind, rhColumnGap);
    EXPECT_EQ(Ruler().HintAt((box.left + box.right) / 2, y), "Column spacing: 0.5\"");
    const int32_t before = doc_->UndoHistory().Index();
    // The edge moves a quarter inch right: the spacing loses half an inch.
    Drag(Ruler(), box.left, y, box.left + RulerPixels(Ruler().State, 270), y);
    EXPECT_EQ(section.Format.Spacing, 180);
    EXPECT_EQ(section.Format.ColumnCount, 2);
    EXPECT_EQ(doc_->UndoHistory().Index(), before + 1);
    doc_->Undo(true);
    EXPECT_EQ(section.Format.Spacing, 720);
}

TEST_F(RulerWindowTest, ACancelledDragChangesNothingAndLeavesNoDottedPixel) {
    TDocForm& form = OpenPlain();
    RedrawWindow(form.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
    Ruler().DrawRuler();
    const int32_t x0 = XOf(0), boxY = Ruler().Areas.PageBand.bottom + 2;
    const int32_t lineX = XOf(720) - 1;  // where the dotted line stands after the move
    HDC dc = GetDC(form.Handle());
    std::vector<COLORREF> before;
    for (int32_t y = form.ViewRect.top; y < form.ViewRect.top + 64; ++y) before.push_back(GetPixel(dc, lineX, y));
    const int seq = doc_->UndoHistory().Index();
    Send(Ruler(), WM_LBUTTONDOWN, x0, boxY, MK_LBUTTON);
    Send(Ruler(), WM_MOUSEMOVE, XOf(720), boxY, MK_LBUTTON);
    EXPECT_TRUE(Ruler().ModeInfo.FeedbackShown);
    EXPECT_EQ(Ruler().ModeInfo.FeedbackPos, lineX);
    EXPECT_EQ(Ruler().FeedbackText(), RulerLengthText(720));
    int changed = 0;
    for (int32_t y = form.ViewRect.top, i = 0; y < form.ViewRect.top + 64; ++y, ++i)
        changed += GetPixel(dc, lineX, y) != before[i];
    EXPECT_GT(changed, 0) << "the dotted line shows during the drag";
    SendMessageA(form.Handle(), WM_CANCELMODE, 0, 0);
    for (int32_t y = form.ViewRect.top, i = 0; y < form.ViewRect.top + 64; ++y, ++i)
        EXPECT_EQ(GetPixel(dc, lineX, y), before[i]) << y;
    ReleaseDC(form.Handle(), dc);
    EXPECT_EQ(Ruler().ModeInfo.Mode, rmNone);
    EXPECT_NE(GetCapture(), Ruler().Handle());
    EXPECT_EQ(doc_->GetPar(0)->Format.LeftIndent, 0);
    EXPECT_EQ(doc_->UndoHistory().Index(), seq);
}

TEST_F(RulerWindowTest, TheRulerFollowsTheCaretIntoAParagraphOfAnotherIndent) {
    New();
    TParFormatRec indented = DefaultParFormat;
    indented.LeftIndent = 720;
    Add("Plain{2}");
    Add("Indented{2}", stMain, indented);
    Show();
    Pump();
    EXPECT_EQ(Ruler().State.SelFormat.LeftIndent, 0);
    doc_->MoveCaretTo(1, 2, 0, 0);
    Pump();
    EXPECT_EQ(Ruler().State.SelFormat.LeftIndent, 720);
    EXPECT_EQ(Ruler().HitTest(XOf(720), Ruler().Areas.PageBand.bottom + 2).kind, rhLeftIndentBox);
}

// The caret stands where the text is: inside the view, at the text's left edge that the ruler shows, below the
// horizontal ruler.
TEST_F(RulerWindowTest, TheCaretStandsInTheViewBesideTheRulers) {
    TDocForm& form = OpenPlain();
    doc_->MoveCaretTo(0, 0, 0, 0);
    form.RebuildCaret();
    Pump();
    POINT caret{};
    ASSERT_TRUE(GetCaretPos(&caret));
    EXPECT_NEAR(caret.x, XOf(0), 3);
    EXPECT_GE(caret.y, form.ViewRect.top);
}

// In a table the ruler shows the cell boundaries of the caret's row, and the indents and tabs move with the
// cell; at the row's end mark only the boundaries remain.
TEST_F(RulerWindowTest, InATableTheCellBoundariesShowAndTheMarkersFollowTheCell) {
    New();
    Add("Before{2}");
    AddRow({"one", "two", "three"}, 2000);
    Add("After{2}");
    Show();
    doc_->MoveCaretTo(2, 0, 0, 0);  // the second cell
    Pump();
    Ruler().DrawRuler();
    const TRulerState& s = Ruler().State;
    int used = 0;
    while (used < kMaxCellEdges && s.CellEdges[used][0] != kNoRulerValue) ++used;
    EXPECT_EQ(used, 4) << "the row's left edge, two inner boundaries, the right edge";
    EXPECT_EQ(Ruler().CellMarkerCount, used);
    EXPECT_EQ(s.CellEdges[1][0], 2000) << "the first cell is 2000 twips wide";
    EXPECT_EQ(s.CellLeft, 2000) << "the second cell's text starts at its left boundary";
    const TRect marker = Ruler().CellMarkers[1];
    EXPECT_EQ(Ruler().HitTest((marker.left + marker.right) / 2, (marker.top + marker.bottom) / 2).kind, rhCellMarker);
    // The left indent marker stands at the cell's text start.
    EXPECT_EQ(Ruler().HitTest(XOf(0), Ruler().Areas.PageBand.bottom + 2).kind, rhLeftIndentBox);
    EXPECT_FALSE(s.AtRowEnd);
}

// A margin dragged past the vertical ruler's end scrolls the view down while the pointer stays out there, the ruler
// following; back on the ruler the scrolling stops, and a cancel leaves the margin as it was.
TEST_F(RulerWindowTest, ADragBeyondTheRulersEndScrollsTheView) {
    std::vector<std::string> lines(150, "Line of text");
    TDocForm& form = Open(lines);
    TRuler& ruler = VerRuler();
    ruler.DrawRuler();
    const TRulerAreas& a = ruler.Areas;
    const int32_t x = (a.CoreArea.left + a.CoreArea.right) / 2, y0 = a.CoreArea.top - 2;
    ASSERT_EQ(ruler.HitTest(x, y0).kind, rhTopMarginEdge);
    const int32_t margin = doc_->GetPageSection(0)->PageParams.TopMargin;
    const int32_t start = doc_->View().ScrollY;
    Send(ruler, WM_LBUTTONDOWN, x, y0, MK_LBUTTON);
    Send(ruler, WM_MOUSEMOVE, x, ruler.Height() + 35, MK_LBUTTON);
    EXPECT_TRUE(ruler.AutoScrolling());
    ruler.AutoScrollTick();
    EXPECT_EQ(doc_->View().ScrollY, start + 20) << "36 pixels past the last row: 36 x 5 / 9";
    ruler.AutoScrollTick();
    EXPECT_EQ(doc_->View().ScrollY, start + 40);
    EXPECT_EQ(ruler.State.ScrollY, start + 40) << "the ruler follows the scroll during the drag";
    Send(ruler, WM_MOUSEMOVE, x, 200, MK_LBUTTON);
    EXPECT_FALSE(ruler.AutoScrolling());
    SendMessageA(form.Handle(), WM_CANCELMODE, 0, 0);
    EXPECT_EQ(ruler.ModeInfo.Mode, rmNone);
    EXPECT_EQ(doc_->GetPageSection(0)->PageParams.TopMargin, margin);
}

// Over the text area the ruler shows the stop a click would place, snapped, and names it in its hint; not over
// an existing stop, and not after the pointer left the ruler.
TEST_F(RulerWindowTest, TheNewTabGhostShowsWhereAClickWouldPlaceAStop) {
    OpenPlain();
    SetStops({2880});
    const int32_t y = CoreY();
    Send(Ruler(), WM_MOUSEMOVE, XOf(1440) + 1, y);
    EXPECT_TRUE(Ruler().GhostTabShown);
    EXPECT_EQ(Ruler().GhostTabPos, 1440);
    EXPECT_EQ(Ruler().HintAt(XOf(1440) + 1, y), "Add new tab position: 1\"");
    Send(Ruler(), WM_MOUSEMOVE, XOf(2880), y);
    EXPECT_FALSE(Ruler().GhostTabShown) << "a stop is there already";
    Send(Ruler(), WM_MOUSEMOVE, XOf(720), y);
    EXPECT_TRUE(Ruler().GhostTabShown);
    SendMessageA(Ruler().Handle(), WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(Ruler().GhostTabShown);
    EXPECT_FALSE(Ruler().MouseInside);
}

TEST_F(RulerWindowTest, TheSelectorCyclesTheKindOfNewStops) {
    OpenPlain();
    for (const int expected : {tkCenter, tkRight, tkDecimal, tkBar, tkLeft}) {
        Send(Ruler(), WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
        Send(Ruler(), WM_LBUTTONUP, 10, 10);
        EXPECT_EQ(RulerTabKind(), expected);
    }
}

TEST_F(RulerWindowTest, TheHintsNameTheAreaUnderThePointer) {
    OpenPlain();
    const TRulerAreas& a = Ruler().Areas;
    const int32_t bandY = (a.PageBand.top + a.PageBand.bottom) / 2;
    EXPECT_EQ(Ruler().HintAt(10, 10), "Tab selector switch");
    EXPECT_EQ(Ruler().HintAt(a.LeftMarginArea.left + 2, bandY), "Page left margin (1\")");
    EXPECT_EQ(Ruler().HintAt(a.CoreArea.left - 1, bandY), "Change page left margin");
    EXPECT_EQ(Ruler().HintAt(XOf(0), a.PageBand.bottom + 2), "Left indent (0\")");
    // The framework's hint query gets the text; none while a window holds the mouse, none over the strip.
    THintInfo info;
    info.CursorPos = TPoint32{10, 10};
    EXPECT_EQ(SendMessageA(Ruler().Handle(), FM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)), 0);
    EXPECT_EQ(info.HintStr, L"Tab selector switch");
    EXPECT_EQ(info.ReshowTimeout, 500);
    THintInfo strip;
    strip.CursorPos = TPoint32{XOf(2880), 1};
    EXPECT_EQ(SendMessageA(Ruler().Handle(), FM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&strip)), 1);
    SetCapture(Ruler().Handle());
    THintInfo captured;
    captured.CursorPos = TPoint32{10, 10};
    EXPECT_EQ(SendMessageA(Ruler().Handle(), FM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&captured)), 1);
    ReleaseCapture();
    // Paragraphs with different left indents: the start paragraph's value and the corrected wording.
    doc_->GetPar(0)->Format.LeftIndent = 720;
    doc_->CurParFormat.LeftIndent = static_cast<int16_t>(0x8000);
    doc_->CurParFormat.FirstIndent = 0;
    TRulerState s = Ruler().State;
    s.SelFormat.LeftIndent = static_cast<int16_t>(0x8000);
    s.StartFormat.LeftIndent = 720;
    Ruler().PaintState(s);
    EXPECT_EQ(Ruler().HintAt(XOf(720), a.PageBand.bottom + 2),
              "Left indent (0.5\") (the selected paragraphs have different left indents)");
}

// A screen of 120 dpi: the rulers grow to 30 pixels, an inch on them is 120 pixels, and a click or a drag lands
// on the same twips as at 96 dpi.
class RulerWindow120Test : public RulerWindowTest {
protected:
    void SetUp() override {
        SetScreenDpi(120);
        RulerWindowTest::SetUp();
    }
    void TearDown() override {
        RulerWindowTest::TearDown();
        SetScreenDpi(kDefaultScreenDpi);
    }
};

TEST_F(RulerWindow120Test, TheRulersScaleAndAClickOrADragLandsOnTheSameTwips) {
    TDocForm& form = OpenPlain();
    EXPECT_EQ(Ruler().State.PixelsPerInch, 120);
    EXPECT_EQ(Ruler().Height(), 30);
    EXPECT_EQ(VerRuler().Top(), 30);
    EXPECT_EQ(VerRuler().Width(), 30);
    EXPECT_EQ(form.ViewRect.left, 30);
    EXPECT_EQ(form.ViewRect.top, 30);
    EXPECT_EQ(XOf(1440) - XOf(0), 120);
    EXPECT_EQ(Ruler().HitTest(XOf(0), Ruler().Areas.PageBand.bottom + 2).kind, rhLeftIndentBox);

    // A click a pixel past the inch: a stop at the inch.
    const int32_t x = XOf(1440) + 1;
    Send(Ruler(), WM_LBUTTONDOWN, x, CoreY(), MK_LBUTTON);
    Send(Ruler(), WM_LBUTTONUP, x, CoreY());
    Pump();
    std::vector<TTabStop> stops = StopsOf(0);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].position, 1440);
    Ruler().DrawRuler();
    const int32_t stopY = Ruler().Areas.CoreArea.bottom - 2;
    EXPECT_EQ(Ruler().HitTest(XOf(1440), stopY).kind, rhTabStop);

    // Dragged an inch along: the stop is at two inches.
    Drag(Ruler(), XOf(1440) + 1, stopY, XOf(2880) + 1, stopY);
    stops = StopsOf(0);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].position, 2880);
    Ruler().DrawRuler();
    EXPECT_EQ(Ruler().HitTest(XOf(2880), stopY).kind, rhTabStop);
    EXPECT_NE(Ruler().HitTest(XOf(1440), stopY).kind, rhTabStop);
}

}  // namespace
