// The headings map's window on a real document: it lists the headings, a click on a heading moves the caret
// there, collapsing the parent of the current heading makes the parent current, the outline on the real
// clipboard holds the shown rows only, and "1 only" lists level-1 headings alone.
#include <gtest/gtest.h>

#include <windows.h>

#include <cwctype>
#include <string>

#include "dialogs/bars/CommandBarServices.h"
#include "docwindow/panels/DocMap.h"
#include "docwindow/panels/DocMapHintWindow.h"
#include "framework/FrameworkMessages.h"
#include "framework/application/Hints.h"
#include "foundation/Seam.h"
#include "editing/undo/UndoHistory.h"
#include "framework/panels/ScrollBarEx.h"
#include "foundation/OptionsScope.h"
#include "foundation/settings/Options.h"
#include "layout/view/DocView.h"
#include "tests/docwindow/DocWindowFixture.h"

namespace {

class DocMapTest : public docwindowtest::DocWindowFixture {
protected:
    void SetUp() override {
        DocWindowFixture::SetUp();
        Options().view.docMapLvls = 8;
        Options().view.docMapFntSize = 2;
    }
    void TearDown() override {
        delete map_;
        map_ = nullptr;
        DocWindowFixture::TearDown();
    }
    static TParFormatRec Heading(int8_t level) {
        TParFormatRec f = DefaultParFormat;
        f.OutlineLevel = level;
        return f;
    }
    // Paragraphs: 0 "Intro" (1), 1 body, 2 "Part A" (1), 3 "Detail" (2), 4 body, 5 "Part B" (1).
    void OpenOutline() {
        New();
        Add("Intro{2}", stMain, Heading(0));
        Add("body one{2}");
        Add("Part A{2}", stMain, Heading(0));
        Add("Detail{2}", stMain, Heading(1));
        Add("body two{2}");
        Add("Part B{2}", stMain, Heading(0));
        Show();
        map_ = new TDocMap(nullptr);
        map_->SetParent(frame_);
        map_->SetBounds(0, 0, 200, 300);
        map_->SetVisible(true);
        map_->Refresh(doc_);
        Pump();
    }
    // The client point on row r's text.
    POINT RowPoint(int32_t r) {
        const TDocMapItem& item = map_->Items()->items[static_cast<size_t>(map_->VisibleItems()[static_cast<size_t>(r)])];
        return {TDocMap::TextLeft(item.Level) + 6, 5 + r * map_->RowHeight() + map_->RowHeight() / 2};
    }
    void Click(int32_t r, bool twice = false) {
        const POINT p = RowPoint(r);
        SendMessageA(map_->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        SendMessageA(map_->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
        if (twice) {
            SendMessageA(map_->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(p.x, p.y));
            SendMessageA(map_->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
        }
        Pump();
    }
    std::wstring ClipboardWide() {
        std::wstring text;
        if (!OpenClipboard(nullptr)) return L"<closed>";
        if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
            text = static_cast<const wchar_t*>(GlobalLock(h));
            GlobalUnlock(h);
        }
        CloseClipboard();
        return text;
    }
    std::string ClipboardNarrow() {
        std::string text;
        if (!OpenClipboard(nullptr)) return "<closed>";
        if (HANDLE h = GetClipboardData(CF_TEXT)) {
            text = static_cast<const char*>(GlobalLock(h));
            GlobalUnlock(h);
        }
        CloseClipboard();
        return text;
    }

    TOptionsScope options_;
    TDocMap* map_ = nullptr;
};

TEST_F(DocMapTest, AClickOnAHeadingMovesTheCaretToIt) {
    OpenOutline();
    ASSERT_NE(map_->Items(), nullptr);
    ASSERT_EQ(map_->VisibleItems().size(), 4u);
    EXPECT_EQ(map_->Items()->Current, 0) << "the caret stands in the first heading";
    Click(2);  // "Detail"
    EXPECT_EQ(doc_->CaretPos.ParIndex, 3);
    EXPECT_EQ(doc_->CaretPos.CharIndex, 0);
    EXPECT_EQ(map_->Items()->Current, 2);
    // The refresh after the jump keeps the clicked heading current.
    map_->Refresh(doc_);
    EXPECT_EQ(map_->Items()->Current, 2);
    // The caret moved in the document: the map follows it to its heading.
    doc_->MoveCaretTo(4, 2, 0, 0);
    map_->Refresh(doc_);
    EXPECT_EQ(map_->Items()->Current, 2) << "body text under Detail";
    doc_->MoveCaretTo(5, 0, 0, 0);
    map_->Refresh(doc_);
    EXPECT_EQ(map_->Items()->Current, 3);
}

TEST_F(DocMapTest, CollapsingTheParentOfTheCurrentHeadingMakesTheParentCurrent) {
    OpenOutline();
    Click(2);  // "Detail" current
    ASSERT_EQ(map_->Items()->Current, 2);
    Click(1, true);  // a double click on "Part A" collapses it
    EXPECT_TRUE(map_->Items()->items[1].Collapsed);
    EXPECT_EQ(map_->Items()->Current, 1);
    EXPECT_EQ(map_->VisibleItems(), (std::vector<int32_t>{0, 1, 3}));
    // The caret still in the hidden heading keeps the collapsed parent current.
    doc_->MoveCaretTo(3, 1, 0, 0);
    map_->Refresh(doc_);
    EXPECT_EQ(map_->Items()->Current, 1);
    map_->ExpandAll();
    EXPECT_EQ(map_->VisibleItems().size(), 4u);
}

TEST_F(DocMapTest, TheOutlineOnTheClipboardHoldsTheShownRowsOnly) {
    OpenOutline();
    ASSERT_TRUE(map_->CopyOutline());
    EXPECT_EQ(ClipboardWide(), L"Intro\r\nPart A\r\n\tDetail\r\nPart B");
    EXPECT_EQ(ClipboardNarrow(), "Intro\r\nPart A\r\n\tDetail\r\nPart B");
    map_->CollapseAll();
    ASSERT_TRUE(map_->CopyOutline());
    EXPECT_EQ(ClipboardWide(), L"Intro\r\nPart A\r\nPart B") << "the collapsed heading's rows are not copied";
}

TEST_F(DocMapTest, NoHeadingsShowsAndCopiesTheEmptyText) {
    Open({"Only body text", "and more"});
    map_ = new TDocMap(nullptr);
    map_->SetParent(frame_);
    map_->SetBounds(0, 0, 200, 300);
    map_->Refresh(doc_);
    EXPECT_TRUE(map_->VisibleItems().empty());
    ASSERT_TRUE(map_->CopyOutline());
    EXPECT_EQ(ClipboardWide(), L"<No heading in document>");
    map_->ClickAt(20, 10, false, 0);  // nothing to click: no change, no failure
    EXPECT_EQ(doc_->CaretPos.ParIndex, 0);
}

TEST_F(DocMapTest, OneLevelOnlyListsTheFirstLevel) {
    Options().view.docMapLvls = 0;
    OpenOutline();
    EXPECT_EQ(map_->VisibleItems(), (std::vector<int32_t>{0, 1, 3}));
    // Back to every level: the next refresh lists them all.
    Options().view.docMapLvls = 8;
    map_->Refresh(doc_);
    EXPECT_EQ(map_->VisibleItems().size(), 4u);
}

TEST_F(DocMapTest, EachDocumentKeepsItsOwnCollapsedState) {
    OpenOutline();
    map_->CollapseAll();
    TDoc* first = doc_;
    // A second document in the map, then the first again.
    TDoc second(false);
    bool firstPar = false;
    doctest::AddParagraph(second, firstPar, "Other{2}", stMain, Heading(0));
    map_->Refresh(&second);
    EXPECT_FALSE(map_->Items()->items[0].Collapsed);
    map_->Refresh(first);
    EXPECT_TRUE(map_->Items()->items[1].Collapsed) << "the first document's list came back with its state";
    map_->ForgetDoc(second);
}

TEST_F(DocMapTest, PromoteDemoteAndBodyTextAreOneUndoStepEachWithinTheShownLevels) {
    OpenOutline();
    Click(2);  // "Detail", level 2
    const int32_t steps = doc_->UndoHistory().Count();
    struct TCase {
        int32_t delta;
        int32_t maxLevel;
        bool allowed;
    };
    // Level 2 can go up to 1, and down to 3 unless only levels 1 and 2 are shown.
    for (const TCase& c : {TCase{-1, 8, true}, TCase{1, 8, true}, TCase{1, 1, false}, TCase{-1, 1, true}}) {
        Options().view.docMapLvls = c.maxLevel;
        EXPECT_EQ(map_->CanShiftLevels(c.delta), c.allowed) << c.delta << " within " << c.maxLevel;
    }
    Options().view.docMapLvls = 8;
    ASSERT_TRUE(map_->ShiftLevels(-1));
    EXPECT_EQ(doc_->GetPar(3)->Format.OutlineLevel, 0);
    EXPECT_EQ(doc_->UndoHistory().Count(), steps + 1) << "one undo step";
    EXPECT_EQ(doc_->CaretPos.ParIndex, 3) << "the caret stays";
    EXPECT_EQ(map_->Items()->items[2].Level, 0) << "the map follows at once";
    doc_->Undo(true);
    EXPECT_EQ(doc_->GetPar(3)->Format.OutlineLevel, 1);
    // The first heading cannot go up.
    map_->Refresh(doc_);
    Click(0);
    EXPECT_FALSE(map_->ShiftLevels(-1));
    EXPECT_EQ(doc_->UndoHistory().Count(), steps + 1) << "nothing changed, no step";
    ASSERT_TRUE(map_->MakeBodyText());
    EXPECT_EQ(doc_->GetPar(0)->Format.OutlineLevel, kBodyTextLevel);
    EXPECT_EQ(map_->VisibleItems().size(), 3u);
}

TEST_F(DocMapTest, SelectingAndDeletingHeadingsTakeTheirBodyTextWhenAsked) {
    OpenOutline();
    Click(0);  // "Intro": its body text is the next paragraph, up to the heading "Part A"
    struct TCase {
        bool withBody;
        int32_t lastPar;
    };
    for (const TCase& c : {TCase{false, 0}, TCase{true, 1}}) {
        ASSERT_TRUE(map_->SelectHeadings(c.withBody));
        ASSERT_EQ(doc_->Selection->GetCount(), 1);
        const TDocRangeRec& r = *doc_->Selection->GetRange(0);
        EXPECT_EQ(r.StartPos.ParIndex, 0);
        EXPECT_EQ(r.StartPos.CharIndex, 0);
        EXPECT_EQ(r.EndPos.ParIndex, c.lastPar + 1) << "to the next paragraph's start";
        EXPECT_EQ(r.EndPos.CharIndex, 0);
        EXPECT_EQ(doc_->CaretPos.ParIndex, 0);
    }
    // A heading with a deeper heading under it: its body stops at that heading.
    map_->Refresh(doc_);
    Click(1);
    ASSERT_TRUE(map_->SelectHeadings(true));
    EXPECT_EQ(doc_->Selection->GetRange(0)->EndPos.ParIndex, 3);
    Click(0);
    const int32_t pars = doc_->GetParCount();
    const int32_t steps = doc_->UndoHistory().Count();
    ASSERT_TRUE(map_->DeleteHeadings(true));
    EXPECT_EQ(doc_->GetParCount(), pars - 2);
    EXPECT_EQ(doc_->UndoHistory().Count(), steps + 1) << "one undo step";
    EXPECT_EQ(map_->VisibleItems().size(), 3u) << "Part A, Detail and Part B are left";
    doc_->Undo(true);
    EXPECT_EQ(doc_->GetParCount(), pars);
}

TEST_F(DocMapTest, ManyHeadingsGetAScrollBarThatFollowsTheCaretsHeading) {
    New();
    for (int i = 0; i < 60; ++i) Add("Heading " + std::to_string(i) + "{2}", stMain, Heading(static_cast<int8_t>(i % 2)));
    Show();
    map_ = new TDocMap(nullptr);
    map_->SetParent(frame_);
    map_->SetBounds(0, 0, 200, 160);
    map_->SetVisible(true);
    map_->Refresh(doc_);
    Pump();
    TScrollBarEx& bar = *map_->VertBar();
    ASSERT_TRUE(bar.Visible());
    EXPECT_EQ(bar.Max, 59);
    const int32_t page = bar.PageSize;
    EXPECT_GT(page, 0);
    EXPECT_LT(page, 60);
    EXPECT_EQ(bar.Position, 0);
    // The bar scrolls the rows.
    bar.SetPosition(20);
    EXPECT_EQ(map_->Items()->TopIndex, 20);
    // The caret's heading far below: the map and its bar follow it.
    doc_->MoveCaretTo(55, 0, 0, 0);
    map_->Refresh(doc_);
    EXPECT_EQ(map_->Items()->Current, 55);
    EXPECT_EQ(map_->Items()->TopIndex, bar.Position);
    EXPECT_EQ(map_->Items()->TopIndex, 55 - page + 1) << "the heading on the last shown row";
    // Taller than the rows need: no bar.
    map_->SetBounds(0, 0, 200, 2000);
    Pump();
    EXPECT_FALSE(bar.Visible());
}

// A heading wider than the map brings the horizontal bar: it scrolls the texts (never past the widest row's end)
// and a click on a scrolled text still finds its heading. Taller rows than the map bring the vertical bar, whose
// width can make the horizontal one needed in turn; a bar that goes away leaves the rows unscrolled.
TEST_F(DocMapTest, AHeadingWiderThanTheMapGetsAHorizontalBarThatScrollsTheTexts) {
    New();
    Add("Short{2}", stMain, Heading(0));
    Add("A heading whose text runs on well beyond the width of the map{2}", stMain, Heading(1));
    for (int i = 0; i < 40; ++i) Add("H" + std::to_string(i) + "{2}", stMain, Heading(0));
    Show();
    map_ = new TDocMap(nullptr);
    map_->SetParent(frame_);
    map_->SetVisible(true);
    TScrollBarEx& horz = *map_->HorzBar();
    TScrollBarEx& vert = *map_->VertBar();
    const int32_t cx = GetSystemMetrics(SM_CXVSCROLL);
    const int32_t tall = 2000;
    map_->SetBounds(0, 0, 120, tall);
    map_->Refresh(doc_);
    Pump();
    ASSERT_TRUE(horz.Visible());
    ASSERT_FALSE(vert.Visible());
    const int32_t content = horz.Max + 1;
    EXPECT_GT(content, 120);
    EXPECT_EQ(horz.PageSize, 120);
    EXPECT_EQ(horz.SmallChange, 22);

    const struct {
        const char* what;
        int32_t width, height;
        bool horzShown, vertShown;
    } cases[] = {
        {"wider than every row", content + cx + 10, tall, false, false},
        {"narrower than the long heading", 120, tall, true, false},
        {"rows fit across, but not beside the vertical bar", content + cx / 2, 200, true, true},
        {"room for the rows beside the vertical bar", content + cx + 10, 200, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        map_->SetBounds(0, 0, c.width, c.height);
        Pump();
        EXPECT_EQ(horz.Visible(), c.horzShown);
        EXPECT_EQ(vert.Visible(), c.vertShown);
        if (c.horzShown && c.vertShown) {
            EXPECT_EQ(horz.PageSize, c.width - cx);
            RECT h{}, v{};
            GetWindowRect(horz.Handle(), &h);
            GetWindowRect(vert.Handle(), &v);
            EXPECT_LE(h.right, v.left) << "the bars do not overlap";
            EXPECT_LE(v.bottom, h.top);
        }
    }

    // Scrolled: the texts move left by the bar's position, never past the widest row's end.
    map_->SetBounds(0, 0, 120, tall);
    Pump();
    static const UINT rowPoint = RegisterWindowMessageA(kDocMapRowPointMessage);
    const LRESULT before = SendMessageA(map_->Handle(), rowPoint, 1, 0);
    horz.SetPosition(30);
    EXPECT_EQ(map_->Items()->HorzPos, 30);
    const LRESULT after = SendMessageA(map_->Handle(), rowPoint, 1, 0);
    EXPECT_EQ(static_cast<int16_t>(LOWORD(after)), static_cast<int16_t>(LOWORD(before)) - 30);
    horz.SetPosition(100000);
    EXPECT_EQ(map_->Items()->HorzPos, content - 120);
    horz.SetPosition(30);
    const LRESULT at = SendMessageA(map_->Handle(), rowPoint, 1, 0);
    SendMessageA(map_->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(map_->Handle(), WM_LBUTTONUP, 0, at);
    Pump();
    EXPECT_EQ(doc_->CaretPos.ParIndex, 1) << "the scrolled text is clicked";
    // Wide enough again: the bar goes and the rows start at the left again.
    map_->SetBounds(0, 0, content + cx + 10, tall);
    Pump();
    EXPECT_FALSE(horz.Visible());
    EXPECT_EQ(map_->Items()->HorzPos, 0);
}

// The in-place hint: only a heading the map cannot show whole gets one, only with the pointer on its text, and it
// lies over the row with the text where the map draws it.
TEST_F(DocMapTest, AHeadingCutByTheMapsEdgeShowsWholeInAHintOverItsRow) {
    New();
    Add("Short{2}", stMain, Heading(0));
    Add("A heading whose text runs on well beyond the width of the map{2}", stMain, Heading(1));
    Show();
    map_ = new TDocMap(nullptr);
    map_->SetParent(frame_);
    map_->SetVisible(true);
    map_->SetBounds(0, 0, 140, 300);
    map_->Refresh(doc_);
    Pump();
    const int32_t rowHeight = map_->RowHeight();
    const auto ask = [this](int32_t x, int32_t y, THintInfo& info) {
        info = THintInfo{};
        info.CursorPos = {x, y};
        return map_->Perform(FM_HINTSHOW, 0, reinterpret_cast<intptr_t>(&info));
    };
    const int32_t shortX = TDocMap::TextLeft(0), longX = TDocMap::TextLeft(1);
    const struct {
        const char* what;
        int32_t width, x, row;
        bool hint;
    } cases[] = {
        {"on the cut heading's text", 140, longX + 6, 1, true},
        {"on the short heading's text", 140, shortX + 6, 0, false},
        {"in the cut heading's row, left of its text", 140, longX - 4, 1, false},
        {"below the rows", 140, longX + 6, 5, false},
        {"the map wide enough for it", 2000, longX + 6, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        map_->SetBounds(0, 0, c.width, 300);
        Pump();
        THintInfo info;
        const intptr_t answer = ask(c.x, 5 + c.row * rowHeight + rowHeight / 2, info);
        EXPECT_EQ(answer == 0, c.hint);
        if (!c.hint) continue;
        EXPECT_EQ(info.HintStr, L"A heading whose text runs on well beyond the width of the map");
        EXPECT_EQ(info.HintWindowClass, &TDocMapHintWindow::StaticClass());
        EXPECT_TRUE(info.KeepRect) << "placed exactly, not beside the cursor";
        EXPECT_EQ(info.ReshowTimeout, 100);
        TDocMapHintWindow hint(nullptr);
        const TRect r = hint.CalcHintRect(0, info.HintStr, info.HintData);
        const TPoint32 origin = map_->ClientToScreen(TPoint32{0, 0});
        EXPECT_EQ(r.left, origin.x + longX - 1);
        EXPECT_EQ(r.top, origin.y + 5 + rowHeight - 1);
        EXPECT_EQ(r.Height(), rowHeight + 2);
        EXPECT_GT(r.Width(), 140 - longX) << "the whole text";
    }
}

}  // namespace

namespace {

// The main text's paragraphs by their own text (letters and spaces), joined by "|".
std::string Order(TDoc& doc) {
    std::string out;
    for (int32_t p = 0; p <= doc.GetStoryLastPar(stMain); ++p) {
        const TPar& par = *doc.GetPar(p);
        std::string text(reinterpret_cast<const char*>(par.Content.Data()), static_cast<size_t>(par.Content.Length()));
        const size_t end = text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz ");
        out += (out.empty() ? "" : "|") + text.substr(0, end);
    }
    return out;
}

}  // namespace

// Move drags with real mouse messages: the pressed heading goes with its body text before the heading of the
// drop row (or after the last), as one undo step with the caret on it; a drop on its own block, or a drag that
// WM_CANCELMODE ends, changes nothing and leaves the capture free.
TEST_F(DocMapTest, AMoveDragTakesTheHeadingWithItsBodyInOneUndoStep) {
    OpenOutline();
    const std::string before = Order(*doc_);
    ASSERT_EQ(before, "Intro|body one|Part A|Detail|body two|Part B");
    struct Case {
        int32_t row, drop;
        bool cancel;
        const char* after;  // nullptr: unchanged
        const char* heading;
        bool oneMove = false;  // the pointer's moves arrive as one, straight to the drop (a fast hand, a busy machine)
    };
    const Case cases[] = {
        {0, 4, false, "Part A|Detail|body two|Part B|Intro|body one", "Intro"},
        {3, 0, false, "Part B|Intro|body one|Part A|Detail|body two", "Part B"},
        {2, 1, false, "Intro|body one|Detail|body two|Part A|Part B", "Detail"},
        {1, 2, false, nullptr, ""},  // Part A's own block ends where Detail starts
        {1, 1, false, nullptr, ""},
        {0, 3, true, nullptr, ""},
        {0, 4, false, "Part A|Detail|body two|Part B|Intro|body one", "Intro", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " to " + std::to_string(c.drop) + (c.oneMove ? " in one move" : ""));
        map_->Refresh(doc_);
        Click(c.row);  // the heading alone selected
        const int32_t steps = doc_->UndoHistory().Index();  // the newest step in effect
        const POINT from = RowPoint(c.row);
        const int32_t boundary = 5 + c.drop * map_->RowHeight();
        HWND w = map_->Handle();
        SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        if (!c.oneMove) {
            SendMessageA(w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x, from.y + 3));
            SendMessageA(w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x, from.y + (c.drop > c.row ? 8 : -8)));
        }
        SendMessageA(w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x, boundary + 1));
        EXPECT_TRUE(map_->Dragging());
        EXPECT_FALSE(map_->LevelDragging());
        EXPECT_EQ(map_->DropRow(), c.drop);
        if (c.cancel) SendMessageA(w, WM_CANCELMODE, 0, 0);
        SendMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(from.x, boundary + 1));
        Pump();
        EXPECT_FALSE(map_->Dragging());
        EXPECT_EQ(GetCapture(), nullptr);
        if (!c.after) {
            EXPECT_EQ(Order(*doc_), before);
            EXPECT_EQ(doc_->UndoHistory().Index(), steps);
            continue;
        }
        EXPECT_EQ(Order(*doc_), c.after);
        EXPECT_EQ(doc_->UndoHistory().Index(), steps + 1) << "one undo step";
        // The caret stands at the start of the moved heading.
        const TPar& caretPar = *doc_->GetPar(doc_->CaretPos.ParIndex);
        const std::string caretText(reinterpret_cast<const char*>(caretPar.Content.Data()),
                                    static_cast<size_t>(caretPar.Content.Length()));
        EXPECT_EQ(caretText.rfind(c.heading, 0), 0u) << caretText;
        EXPECT_EQ(doc_->CaretPos.CharIndex, 0);
        // One Undo takes the whole drag back.
        doc_->Undo(true);
        EXPECT_EQ(Order(*doc_), before);
        EXPECT_EQ(doc_->UndoHistory().Index(), steps);
    }
}

int gDocumentFocused = 0;
void CountDocumentFocus() {
    ++gDocumentFocused;
}

// A drag from a heading not yet selected selects it as a click would, but the document takes the focus only when
// the drag ends: taken while the map holds the mouse, it could cost the map the drag.
TEST_F(DocMapTest, ADragGivesTheDocumentTheFocusOnlyWhenItEnds) {
    OpenOutline();
    TCommandBarServices bar = Answers<TCommandBarServices>();
    bar.focusDocument = CountDocumentFocus;
    TSeamScope<TCommandBarServices> focus(bar);
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "dropped");
        map_->Refresh(doc_);
        Click(0);
        gDocumentFocused = 0;
        const POINT from = RowPoint(3);
        HWND w = map_->Handle();
        SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        SendMessageA(w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x, from.y - 8));
        SendMessageA(w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x, 5 + 1));
        ASSERT_TRUE(map_->Dragging());
        EXPECT_EQ(gDocumentFocused, 0) << "not while dragging";
        if (cancel) SendMessageA(w, WM_CANCELMODE, 0, 0);
        SendMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(from.x, 5 + 1));
        Pump();
        EXPECT_EQ(gDocumentFocused, 1);
        if (!cancel) doc_->Undo(true);
    }
}

// A level drag of "Detail" one indent to the left makes it a level-1 heading in one undo step; held to the shown
// levels, the pointer is freed when the drag ends. With "1 only" a sideways drag starts nothing.
TEST_F(DocMapTest, ALevelDragChangesTheLevelAndOneLevelOnlyAllowsNone) {
    OpenOutline();
    const int32_t steps = doc_->UndoHistory().Count();
    HWND w = map_->Handle();
    POINT from = RowPoint(2);
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    SendMessageA(w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x - 3, from.y));
    SendMessageA(w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x - 6, from.y));
    EXPECT_TRUE(map_->LevelDragging());
    SendMessageA(w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x - 20, from.y));
    EXPECT_EQ(map_->Items()->items[2].NewLevel, 0);
    EXPECT_EQ(map_->LevelTipText(), L"Level 1");
    SendMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(from.x - 20, from.y));
    Pump();
    EXPECT_EQ(map_->LevelTipText(), L"") << "the tooltip goes with the drag";
    EXPECT_EQ(doc_->GetPar(3)->Format.OutlineLevel, 0);
    EXPECT_EQ(doc_->UndoHistory().Count(), steps + 1);
    RECT clip{}, screen{0, 0, GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    GetClipCursor(&clip);
    EXPECT_TRUE(clip.right - clip.left >= screen.right - 1 && clip.bottom - clip.top >= screen.bottom - 1)
        << "the pointer is free again";
    doc_->Undo(true);
    EXPECT_EQ(doc_->GetPar(3)->Format.OutlineLevel, 1);

    // Headings of two levels (Part A with Ctrl, then Detail) move together without the tooltip.
    map_->Refresh(doc_);
    Click(1);
    const POINT detail = RowPoint(2);
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(detail.x, detail.y));
    SendMessageA(w, WM_LBUTTONUP, MK_CONTROL, MAKELPARAM(detail.x, detail.y));
    ASSERT_EQ(map_->Items()->CountMarked(), 2);
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(detail.x, detail.y));
    SendMessageA(w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(detail.x + 6, detail.y));
    SendMessageA(w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(detail.x + 24, detail.y));
    EXPECT_TRUE(map_->LevelDragging());
    EXPECT_EQ(map_->LevelTipText(), L"");
    SendMessageA(w, WM_CANCELMODE, 0, 0);
    SendMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(detail.x + 24, detail.y));
    Pump();
    EXPECT_EQ(doc_->GetPar(2)->Format.OutlineLevel, 0) << "a cancelled drag changes nothing";
    EXPECT_EQ(doc_->GetPar(3)->Format.OutlineLevel, 1);

    Options().view.docMapLvls = 0;
    map_->Refresh(doc_);
    from = RowPoint(0);
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    SendMessageA(w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x + 30, from.y));
    EXPECT_FALSE(map_->Dragging());
    SendMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(from.x + 30, from.y));
    Pump();
    EXPECT_EQ(doc_->UndoHistory().Count(), steps + 1) << "nothing changed";
}

// Mouse Hover Previews: resting over a heading shows it in the document (not the caret's own heading); leaving
// the text takes the view back; a click keeps the heading and takes the caret there; without the option nothing
// is previewed.
TEST_F(DocMapTest, HoverPreviewsFollowTheOption) {
    OpenOutline();
    HWND w = map_->Handle();
    auto hover = [&](POINT p) {
        SendMessageA(w, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
        Pump();
    };
    ASSERT_EQ(doc_->CaretPos.ParIndex, 0);
    Options().viewFlags &= ~0x200u;
    hover(RowPoint(2));
    EXPECT_FALSE(map_->Previewing());
    EXPECT_EQ(doc_->View().HighlightStep, 0);

    Options().viewFlags |= 0x200u;
    hover(RowPoint(2));
    EXPECT_TRUE(map_->Previewing());
    EXPECT_NE(doc_->View().HighlightStep, 0);
    hover(RowPoint(0));  // the caret's own heading
    EXPECT_FALSE(map_->Previewing());
    EXPECT_EQ(doc_->View().HighlightStep, 0);
    EXPECT_EQ(doc_->CaretPos.ParIndex, 0) << "the view went back";
    hover(RowPoint(3));
    EXPECT_TRUE(map_->Previewing());
    hover({RowPoint(3).x, 290});  // below the rows
    EXPECT_FALSE(map_->Previewing());
    EXPECT_EQ(doc_->View().HighlightStep, 0);
    hover(RowPoint(3));
    ASSERT_TRUE(map_->Previewing());
    Click(3);
    EXPECT_FALSE(map_->Previewing());
    EXPECT_EQ(doc_->View().HighlightStep, 0);
    EXPECT_EQ(doc_->CaretPos.ParIndex, 5);
    Options().viewFlags &= ~0x200u;
}

namespace {

// The main text's paragraphs by their shown text, joined by "|" (an RTF document's paragraphs begin with format
// records, which the raw content shows).
std::string TextOrder(TDoc& doc) {
    std::string out;
    for (int32_t p = 0; p <= doc.GetStoryLastPar(stMain); ++p) {
        std::wstring text;
        doc.GetParTextW(p, text);
        if (p > 0) out += "|";
        for (const wchar_t c : text) {
            if (!iswalpha(c) && c != L' ') break;
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace

// Two sections, a heading starting each: either drag that leaves the first section's ending paragraph last gets
// an empty paragraph after it to end the document (the final section has no break), all in one undo step.
TEST_F(DocMapTest, AMoveThatWouldEndTheDocumentWithASectionBreakGetsAnEmptyLastParagraph) {
    OpenRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 \\pard\\outlinelevel0 One\\par \\pard Body\\sect "
            "\\pard\\outlinelevel0 Two\\par \\pard Tail\\par}");
    map_ = new TDocMap(nullptr);
    map_->SetParent(frame_);
    map_->SetBounds(0, 0, 200, 300);
    map_->SetVisible(true);
    map_->Refresh(doc_);
    Pump();
    ASSERT_EQ(map_->VisibleItems().size(), 2u);
    ASSERT_NE(doc_->GetPar(1)->GetEndingSection(), nullptr);
    const std::string before = TextOrder(*doc_);
    ASSERT_EQ(before, "One|Body|Two|Tail");
    for (const auto& [row, drop] : {std::pair{1, 0}, std::pair{0, 2}}) {
        SCOPED_TRACE(std::to_string(row) + " to " + std::to_string(drop));
        map_->Refresh(doc_);
        Click(row);
        const int32_t steps = doc_->UndoHistory().Index();
        EXPECT_TRUE(map_->MoveSelectedTo(drop));
        EXPECT_EQ(TextOrder(*doc_), "Two|Tail|One|Body|");
        const int32_t last = doc_->GetStoryLastPar(stMain);
        EXPECT_EQ(doc_->GetPar(last)->GetEndingSection(), nullptr) << "the document ends without a break";
        EXPECT_NE(doc_->GetPar(last - 1)->GetEndingSection(), nullptr) << "Body still ends its section";
        EXPECT_EQ(doc_->UndoHistory().Index(), steps + 1) << "one undo step";
        // The caret stands at the start of the moved heading.
        const char* heading = row == 1 ? "Two" : "One";
        std::wstring caretText;
        doc_->GetParTextW(doc_->CaretPos.ParIndex, caretText);
        EXPECT_EQ(caretText.rfind(std::wstring(heading, heading + 3), 0), 0u);
        doc_->Undo(true);
        EXPECT_EQ(TextOrder(*doc_), before);
        EXPECT_NE(doc_->GetPar(1)->GetEndingSection(), nullptr);
        EXPECT_EQ(doc_->GetPar(doc_->GetStoryLastPar(stMain))->GetEndingSection(), nullptr);
        EXPECT_EQ(doc_->UndoHistory().Index(), steps);
    }
}
