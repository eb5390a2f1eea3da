// The document bar's window over a document list of the test's own: few documents on two rows stand in the
// lower row, a long caption is cut with "...", a modified document's caption is painted red, a click activates,
// a double click saves, a button dragged far away closes its document, one dropped on another place reorders
// the list, Ctrl clicks build a selection, and an OLE drag resting a second over another document's button
// activates it while a drop only explains itself; the hovered button's Close mark closes its document, and the
// hints name the mark and each button's full path. At the edges: side bars turn their buttons, the outer edge of
// a top or bottom bar drags its rows and a side bar's inner edge its width, a reordering drag marks where the
// button would go, and the buttons carry the shell's file icons, the Derodi Zori its own picture; the scroll buttons
// show the toolbar's scroll pictures.
#include <gtest/gtest.h>

#include <windows.h>
#include <ole2.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/bars/BarMetrics.h"
#include "dialogs/bars/CommandBarServices.h"
#include "dialogs/bars/ToolbarImages.h"
#include "docwindow/panels/DocBar.h"
#include "docwindow/panels/DocBarSelection.h"
#include "document/Doc.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/settings/Options.h"
#include "framework/FrameworkMessages.h"
#include "framework/application/Hints.h"
#include "framework/msgbox/MessageBox.h"
#include "framework/own/Panel.h"
#include "graphics/DrawUtils.h"
#include "tests/docwindow/DocWindowFixture.h"
#include "tests/docwindow/panels/PicturePixels.h"

namespace {

struct TFakeList {
    std::vector<std::unique_ptr<TDoc>> docs;
    std::vector<std::string> names;
    std::vector<int32_t> pictures;  // a toolbar picture for the button instead of the file's icon, 0 none
    std::vector<TDoc*> order;
    TDoc* active = nullptr;
    std::vector<TDoc*> selected;
    std::vector<std::string> events;
};
TFakeList* gList = nullptr;

void ListDocs(std::vector<TDocBarEntry>& entries, TDoc*& active) {
    entries.clear();
    for (TDoc* doc : gList->order) {
        const size_t i = static_cast<size_t>(std::find_if(gList->docs.begin(), gList->docs.end(),
                                                          [doc](const auto& d) { return d.get() == doc; }) -
                                             gList->docs.begin());
        entries.push_back({doc, gList->names[i], "C:\\Docs\\" + gList->names[i], doc->Modified != 0});
        entries.back().picture = gList->pictures[i];
    }
    active = gList->active;
}
void Activate(TDoc* doc) {
    gList->active = doc;
    gList->events.push_back("activate");
}
std::vector<TDoc*> Selected() {
    return gList->selected;
}
void SetSelected(const std::vector<TDoc*>& docs) {
    gList->selected = docs;
}
void MoveDoc(int32_t from, int32_t to) {
    ReorderDocs(gList->order, from, to);
    gList->events.push_back("move " + std::to_string(from) + " " + std::to_string(to));
}
void RunCommand(int32_t id) {
    gList->events.push_back("command " + std::to_string(id));
}

class DocBarTest : public docwindowtest::DocWindowFixture {
protected:
    void SetUp() override {
        DocWindowFixture::SetUp();
        gList = &list_;
        TDocBarServices s;
        s.listDocs = ListDocs;
        s.activateDoc = Activate;
        s.selectedDocs = Selected;
        s.setSelectedDocs = SetSelected;
        s.moveDoc = MoveDoc;
        savedBar_ = Install<TDocBarServices>(s);
        TCommandBarServices bars;
        bars.execute = RunCommand;
        savedCommands_ = Install<TCommandBarServices>(bars);
        Options().view.docBarRows = 1;
        Options().viewFlags &= ~(0x80u | 0x400u);
    }
    void TearDown() override {
        delete bar_;
        Install<TDocBarServices>(savedBar_);
        Install<TCommandBarServices>(savedCommands_);
        gList = nullptr;
        DocWindowFixture::TearDown();
    }
    void AddDocs(const std::vector<std::string>& names) {
        // The bar sees a document only through the list's entries: headless documents, without a window each
        // (a hundred windows would cost seconds and show nothing the bar reads).
        for (const std::string& name : names) {
            list_.docs.push_back(std::make_unique<TDoc>(true));
            list_.names.push_back(name);
            list_.pictures.push_back(0);
            list_.order.push_back(list_.docs.back().get());
        }
        list_.active = list_.order.front();
    }
    TDocBar& Bar(int32_t width = 600) {
        bar_ = new TDocBar(nullptr);
        bar_->SetAlign(alNone);
        bar_->SetParent(frame_);
        bar_->SetBounds(0, 0, width, 40);
        bar_->SetVisible(true);
        bar_->Rebuild();
        Pump();
        return *bar_;
    }
    POINT Centre(int32_t i) {
        const TDocBarPlace& p = bar_->Arrangement().buttons[static_cast<size_t>(i)];
        return {p.x + p.width / 2, p.y + p.height / 2};
    }
    void Send(UINT msg, POINT p, WPARAM keys = 0) {
        SendMessageA(bar_->Handle(), msg, keys, MAKELPARAM(static_cast<int16_t>(p.x), static_cast<int16_t>(p.y)));
    }

    TOptionsScope options_;
    TFakeList list_;
    TDocBar* bar_ = nullptr;
    TDocBarServices savedBar_;
    TCommandBarServices savedCommands_;
};

TEST_F(DocBarTest, FewDocumentsOnTwoRowsStandInTheLowerRow) {
    AddDocs({"One.rtf", "Two.rtf"});
    Options().view.docBarRows = 2;
    TDocBar& bar = Bar();
    EXPECT_EQ(bar.Height(), DocBarThickness(2, bar.Metrics()));
    ASSERT_EQ(bar.Arrangement().buttons.size(), 2u);
    for (const TDocBarPlace& p : bar.Arrangement().buttons) {
        EXPECT_TRUE(p.shown);
        EXPECT_EQ(p.y, bar.Metrics().rowHeight + 3) << "the upper row stays empty";
    }
    EXPECT_EQ(bar.SelectedIndex(), 0);
    EXPECT_EQ(bar.Entries()[0].caption, "One") << "the extension is left out";
}

TEST_F(DocBarTest, ALongCaptionIsCutToTheButtonLessFortyFivePixelsWithDots) {
    AddDocs({std::string(80, 'W') + ".rtf", "Short.rtf"});
    TDocBar& bar = Bar(300);
    const int32_t width = bar.Arrangement().buttons[0].width;
    const std::string shown = bar.ShownCaption(0);
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    HDC dc = GetDC(bar.Handle());
    // Measured with the bar's own font, the cut text fits the button less 45 pixels.
    EXPECT_LE(bar.Canvas().TextWidth(shown.substr(0, shown.size() - 3)), width - bar.Metrics().captionCut);
    ReleaseDC(bar.Handle(), dc);
    EXPECT_EQ(bar.ShownCaption(1), "Short");
}

TEST_F(DocBarTest, AModifiedDocumentsCaptionIsRed) {
    AddDocs({"Plain.rtf", "Changed.rtf"});
    list_.order[1]->Modified = 1;
    TDocBar& bar = Bar();
    RedrawWindow(bar.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    auto redPixels = [&](int32_t i) {
        const TDocBarPlace& p = bar.Arrangement().buttons[static_cast<size_t>(i)];
        HDC dc = GetDC(bar.Handle());
        int red = 0;
        for (int32_t y = p.y; y < p.y + p.height; ++y)
            for (int32_t x = p.x; x < p.x + p.width; ++x)
                if (GetPixel(dc, x, y) == RGB(255, 0, 0)) ++red;
        ReleaseDC(bar.Handle(), dc);
        return red;
    };
    EXPECT_EQ(redPixels(0), 0);
    EXPECT_GT(redPixels(1), 0);
    list_.order[1]->Modified = 0;
    bar.RefreshStates();
    RedrawWindow(bar.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(redPixels(1), 0) << "saved: black again";
}

// The active document's button is down, tinted all over; a selected document's button has the dashed selection
// border (a line one pixel inside its face's edge and dashes within 6 pixels of it) and is white inside; any other
// button is white. Read on a white background at full icon brightness, where the tint is the plain light blue.
TEST_F(DocBarTest, TheActiveButtonIsTintedAndASelectedOneHasTheDashedBorder) {
    constexpr COLORREF kTint = RGB(200, 223, 247), kWhite = RGB(255, 255, 255);
    AddDocs({"One.rtf", "Two.rtf", "Three.rtf"});
    list_.selected = {list_.order[0], list_.order[1]};
    TDocBar& bar = Bar();
    RedrawWindow(bar.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // Face coordinates: the face lies one pixel inside the button's place.
    const auto face = [&](int32_t i, int32_t x, int32_t y) {
        const TDocBarPlace& p = bar.Arrangement().buttons[static_cast<size_t>(i)];
        HDC dc = GetDC(bar.Handle());
        const COLORREF c = GetPixel(dc, p.x + 1 + x, p.y + 1 + y);
        ReleaseDC(bar.Handle(), dc);
        return c;
    };
    const int32_t h = bar.Arrangement().buttons[1].height - 2;
    const int32_t right = bar.Arrangement().buttons[1].width - 2 - 10;
    struct TCase {
        const char* name;
        int32_t button, x, y;
        COLORREF colour;
    };
    const TCase cases[] = {
        {"active: inside, past the caption", 0, right, h / 2, kTint},
        {"selected: the line inside the top edge", 1, 41, 1, kTint},
        {"selected: a dash at the bottom ((x + y) mod 6 < 3)", 1, 30 - (h - 3) % 6, h - 3, kTint},
        {"selected: a gap at the bottom", 1, 33 - (h - 3) % 6, h - 3, kWhite},
        {"selected: white inside the border", 1, right, h / 2, kWhite},
        {"neither: white", 2, 41, 1, kWhite},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(face(c.button, c.x, c.y), c.colour);
    }
}

TEST_F(DocBarTest, AClickActivatesAndADoubleClickSaves) {
    AddDocs({"A.rtf", "B.rtf", "C.rtf"});
    TDocBar& bar = Bar();
    Send(WM_LBUTTONDOWN, Centre(2), MK_LBUTTON);
    Send(WM_LBUTTONUP, Centre(2));
    EXPECT_EQ(list_.active, list_.order[2]);
    EXPECT_EQ(bar.SelectedIndex(), 2) << "the active document's button shows pressed";
    list_.events.clear();
    Send(WM_LBUTTONDBLCLK, Centre(1), MK_LBUTTON);
    Send(WM_LBUTTONUP, Centre(1));
    EXPECT_EQ(list_.events, (std::vector<std::string>{"activate", "command 180"}));
}

TEST_F(DocBarTest, AButtonDraggedFarAwayClosesItsDocumentAndJustOutsideNothingHappens) {
    AddDocs({"A.rtf", "B.rtf"});
    TDocBar& bar = Bar();
    const POINT from = Centre(1);
    const int32_t below = bar.Height() + bar.Metrics().farAway / 2;  // near: nothing
    Send(WM_LBUTTONDOWN, from, MK_LBUTTON);
    Send(WM_MOUSEMOVE, {from.x, below}, MK_LBUTTON);
    Send(WM_LBUTTONUP, {from.x, below});
    EXPECT_TRUE(list_.events.empty());
    const int32_t away = bar.Height() + bar.Metrics().farAway + 30;
    Send(WM_LBUTTONDOWN, from, MK_LBUTTON);
    Send(WM_MOUSEMOVE, {from.x, away}, MK_LBUTTON);
    Send(WM_LBUTTONUP, {from.x, away});
    EXPECT_EQ(list_.events, (std::vector<std::string>{"activate", "command 140"}));
    EXPECT_EQ(list_.active, list_.order[1]) << "the dragged document is the one closed";
}

TEST_F(DocBarTest, AButtonDroppedOnAnotherPlaceReordersUnlessSorted) {
    AddDocs({"A.rtf", "B.rtf", "C.rtf"});
    TDocBar& bar = Bar();
    TDoc* a = list_.order[0];
    const TDocBarPlace& last = bar.Arrangement().buttons[2];
    const POINT end{last.x + last.width - 3, last.y + last.height / 2};
    Send(WM_LBUTTONDOWN, Centre(0), MK_LBUTTON);
    Send(WM_MOUSEMOVE, end, MK_LBUTTON);
    Send(WM_LBUTTONUP, end);
    EXPECT_EQ(list_.events, (std::vector<std::string>{"move 0 3"}));
    EXPECT_EQ(list_.order[2], a);
    EXPECT_EQ(bar.Entries()[2].doc, a) << "the bar follows the new order";
    list_.events.clear();
    Options().viewFlags |= 0x400;  // sorted buttons keep their order
    Send(WM_LBUTTONDOWN, Centre(2), MK_LBUTTON);
    Send(WM_MOUSEMOVE, Centre(0), MK_LBUTTON);
    Send(WM_LBUTTONUP, Centre(0));
    EXPECT_TRUE(list_.events.empty());
}

TEST_F(DocBarTest, CtrlClicksSelectDocumentsAndShiftClicksARange) {
    AddDocs({"A.rtf", "B.rtf", "C.rtf", "D.rtf"});
    Bar();
    Send(WM_LBUTTONDOWN, Centre(2), MK_LBUTTON | MK_CONTROL);
    Send(WM_LBUTTONUP, Centre(2), MK_CONTROL);
    EXPECT_EQ(list_.selected, (std::vector<TDoc*>{list_.order[0], list_.order[2]})) << "the active one joins first";
    list_.selected.clear();
    list_.active = list_.order[0];
    bar_->RefreshStates();
    Send(WM_LBUTTONDOWN, Centre(2), MK_LBUTTON | MK_SHIFT);
    Send(WM_LBUTTONUP, Centre(2), MK_SHIFT);
    EXPECT_EQ(list_.selected, (std::vector<TDoc*>{list_.order[0], list_.order[1], list_.order[2]}));
}

TEST_F(DocBarTest, ManyDocumentsScrollAndTheActiveOneIsBroughtIntoView) {
    std::vector<std::string> names;
    for (int i = 0; i < 100; ++i) names.push_back("Doc" + std::to_string(i) + ".rtf");
    AddDocs(names);
    list_.active = list_.order[99];
    TDocBar& bar = Bar(500);
    EXPECT_TRUE(bar.Arrangement().scrollButtons);
    EXPECT_TRUE(bar.Arrangement().buttons[99].shown) << "the active document's button";
    EXPECT_FALSE(bar.Arrangement().buttons[0].shown);
    const int32_t first = bar.Arrangement().firstShown;
    bar.ScrollBy(-1);
    EXPECT_LT(bar.Arrangement().firstShown, first);
}

// A bar rebuilt from 3 to 100 documents: scrolling brings every button into view whole, inside the bar, and a click
// on it activates its own document.
TEST_F(DocBarTest, ABarRebuiltWithAHundredDocumentsReachesEveryButton) {
    AddDocs({"Doc0.rtf", "Doc1.rtf", "Doc2.rtf"});
    TDocBar& bar = Bar(500);
    EXPECT_FALSE(bar.Arrangement().scrollButtons);
    std::vector<std::string> more;
    for (int i = 3; i < 100; ++i) more.push_back("Doc" + std::to_string(i) + ".rtf");
    AddDocs(more);
    list_.active = list_.order[0];
    bar.Rebuild();
    Pump();
    ASSERT_EQ(bar.Entries().size(), 100u);
    ASSERT_TRUE(bar.Arrangement().scrollButtons);
    for (int32_t i = 0; i < 100; ++i) {
        SCOPED_TRACE(i);
        for (int step = 0; step < 200 && !bar.Arrangement().buttons[static_cast<size_t>(i)].shown; ++step)
            bar.ScrollBy(i < bar.Arrangement().firstShown ? -1 : 1);
        const TDocBarPlace& place = bar.Arrangement().buttons[static_cast<size_t>(i)];
        ASSERT_TRUE(place.shown) << "scrolling reaches it";
        EXPECT_GE(place.x, 0);
        EXPECT_LE(place.x + place.width, bar.Width()) << "whole, inside the bar";
        const POINT centre = Centre(i);
        EXPECT_EQ(bar.ButtonAt(centre.x, centre.y), i);
        Send(WM_LBUTTONDOWN, centre, MK_LBUTTON);
        Send(WM_LBUTTONUP, centre);
        EXPECT_EQ(list_.active, list_.order[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace

namespace {

int gQuiet = 0;
void ActivateQuietly(TDoc* doc) {
    ++gQuiet;
    gList->active = doc;
}

TEST_F(DocBarTest, ADragRestingOverAnotherDocumentsButtonActivatesItAndADropIsExplained) {
    AddDocs({"A.rtf", "B.rtf", "C.rtf"});
    TDocBarServices s = Answers<TDocBarServices>();
    s.activateDocQuietly = ActivateQuietly;
    TSeamScope<TDocBarServices> quiet(s);
    gQuiet = 0;
    Options().optionFlags |= 0x1;  // drag and drop on
    const bool ole = SUCCEEDED(OleInitialize(nullptr));
    TDocBar& bar = Bar();
    EXPECT_EQ(bar.AcceptsDrops(), ole) << "registered as a drop target with OLE on the thread";
    auto screen = [&](int32_t i) {
        POINT p = Centre(i);
        ClientToScreen(bar.Handle(), &p);
        return p;
    };
    // Over the active document's button: nothing runs.
    POINT p = screen(0);
    EXPECT_EQ(bar.DragEnterAt(0, p.x, p.y, DROPEFFECT_COPY | DROPEFFECT_MOVE), static_cast<uint32_t>(DROPEFFECT_MOVE));
    EXPECT_FALSE(bar.DragHover().TimerRunning());
    p = screen(2);
    EXPECT_EQ(bar.DragOverAt(MK_CONTROL, p.x, p.y), static_cast<uint32_t>(DROPEFFECT_COPY)) << "Ctrl alone copies";
    EXPECT_TRUE(bar.DragHover().TimerRunning());
    // The timer's second has passed: that document is activated, quietly, once.
    SendMessageA(bar.Handle(), WM_TIMER, kDocBarHoverTimer, 0);
    EXPECT_EQ(list_.active, list_.order[2]);
    EXPECT_EQ(gQuiet, 1);
    EXPECT_FALSE(bar.DragHover().TimerRunning());
    // Leaving and coming back over the same button does not start it again.
    bar.DragLeft();
    list_.active = list_.order[0];
    EXPECT_EQ(bar.DragOverAt(0, p.x, p.y), static_cast<uint32_t>(DROPEFFECT_MOVE));
    EXPECT_FALSE(bar.DragHover().TimerRunning());
    // Off the buttons: no effect.
    EXPECT_EQ(bar.DragOverAt(0, p.x, p.y + 200), static_cast<uint32_t>(DROPEFFECT_NONE));
    // A drop inserts nothing; files get the explanation as well as other data.
    const int queued = QueuedMsgBoxCount();
    bar.Dropped();
    EXPECT_EQ(QueuedMsgBoxCount(), queued + 1);
    const bool suppressed = SuppressMsgBoxes;
    SuppressMsgBoxes = true;  // the queue is emptied without a box on the screen
    ShowQueuedMsgBox();
    SuppressMsgBoxes = suppressed;
    // Without the drag-and-drop option nothing is offered.
    Options().optionFlags &= ~0x1u;
    EXPECT_EQ(bar.DragOverAt(0, p.x, p.y), static_cast<uint32_t>(DROPEFFECT_NONE));
    delete bar_;
    bar_ = nullptr;
    if (ole) OleUninitialize();
}

}  // namespace

namespace {

TEST_F(DocBarTest, ACancelledDragChangesNothing) {
    AddDocs({"A.rtf", "B.rtf", "C.rtf"});
    TDocBar& bar = Bar();
    const POINT from = Centre(0);
    const POINT away{from.x, bar.Height() + bar.Metrics().farAway + 30};
    const TDocBarPlace& last = bar.Arrangement().buttons[2];
    const POINT end{last.x + last.width - 3, last.y + last.height / 2};
    struct TCase {
        const char* name;
        POINT to;
        bool rightClick;  // else WM_CANCELMODE, as Esc or another window taking the capture sends
    };
    for (const TCase& c : {TCase{"far away, cancelled", away, false}, TCase{"reorder, cancelled", end, false},
                           TCase{"far away, right click", away, true}, TCase{"reorder, right click", end, true}}) {
        SCOPED_TRACE(c.name);
        list_.events.clear();
        Send(WM_LBUTTONDOWN, from, MK_LBUTTON);
        Send(WM_MOUSEMOVE, c.to, MK_LBUTTON);
        if (c.rightClick) {
            Send(WM_RBUTTONDOWN, c.to, MK_LBUTTON | MK_RBUTTON);
            Send(WM_RBUTTONUP, c.to, MK_LBUTTON);
        } else {
            SendMessageA(bar.Handle(), WM_CANCELMODE, 0, 0);
        }
        Send(WM_LBUTTONUP, c.to);
        EXPECT_TRUE(list_.events.empty());
        EXPECT_EQ(list_.order[0], list_.docs[0].get()) << "the order stays";
        EXPECT_EQ(GetCapture(), nullptr) << "the capture is released";
    }
}

// Pointing at a button shows its Close mark in the top-right corner; a click on the mark closes that document,
// made active first when it was not, and only a click that also ends on the mark does. The hints name the mark
// and, elsewhere on a button, the document's full path.
TEST_F(DocBarTest, TheHoveredButtonsCloseMarkClosesItsDocument) {
    AddDocs({"A.rtf", "B.rtf"});
    TDocBar& bar = Bar();
    EXPECT_EQ(bar.CloseMarkRect().right, 0) << "no mark while no button is hovered";
    for (const int32_t i : {1, 0}) {
        SCOPED_TRACE(i);
        list_.events.clear();
        Send(WM_MOUSEMOVE, Centre(i));
        ASSERT_EQ(bar.HoverIndex(), i);
        const TRect mark = bar.CloseMarkRect();
        const TDocBarPlace& place = bar.Arrangement().buttons[static_cast<size_t>(i)];
        EXPECT_GT(mark.right, mark.left);
        EXPECT_GT(mark.left, place.x + place.width / 2) << "at the right end of the button";
        EXPECT_LE(mark.right, place.x + place.width);
        EXPECT_GE(mark.top, place.y);
        const POINT on{(mark.left + mark.right) / 2, (mark.top + mark.bottom) / 2};
        THintInfo hint;
        hint.CursorPos = {on.x, on.y};
        EXPECT_EQ(bar.Perform(FM_HINTSHOW, 0, reinterpret_cast<intptr_t>(&hint)), 0);
        EXPECT_EQ(hint.HintStr, L"Close");
        THintInfo path;
        path.CursorPos = {Centre(i).x - 10, Centre(i).y};
        bar.Perform(FM_HINTSHOW, 0, reinterpret_cast<intptr_t>(&path));
        EXPECT_EQ(path.HintStr, i == 1 ? L"C:\\Docs\\B.rtf" : L"C:\\Docs\\A.rtf");
        // Pressed on the mark and released off it: nothing.
        Send(WM_LBUTTONDOWN, on, MK_LBUTTON);
        Send(WM_LBUTTONUP, {place.x + 4, on.y});
        EXPECT_TRUE(list_.events.empty());
        // A hint over the bar takes the hover away without a move; the press on the mark still closes.
        SendMessageA(bar.Handle(), WM_MOUSELEAVE, 0, 0);
        Send(WM_LBUTTONDOWN, on, MK_LBUTTON);
        Send(WM_LBUTTONUP, on);
        const std::vector<std::string> closed =
            i == 1 ? std::vector<std::string>{"activate", "command 140"} : std::vector<std::string>{"command 140"};
        EXPECT_EQ(list_.events, closed) << "the active document is closed as it is";
        EXPECT_EQ(list_.active, list_.order[static_cast<size_t>(i)]);
        list_.active = list_.order[0];
        bar.RefreshStates();
    }
}

}  // namespace

namespace {

class DocBarEdgeTest : public DocBarTest {
protected:
    // A bar docked at an edge of the test's frame.
    TDocBar& Docked(TAlign align) {
        bar_ = new TDocBar(nullptr);
        bar_->SetParent(frame_);
        bar_->SetAlign(align);
        bar_->SetVisible(true);
        bar_->Rebuild();
        Pump();
        return *bar_;
    }
    // The rectangle holding button i's red pixels (its modified caption), empty when there are none.
    RECT RedPixels(int32_t i) {
        RedrawWindow(bar_->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const TDocBarPlace& p = bar_->Arrangement().buttons[static_cast<size_t>(i)];
        HDC dc = GetDC(bar_->Handle());
        RECT box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
        for (int32_t y = p.y; y < p.y + p.height; ++y)
            for (int32_t x = p.x; x < p.x + p.width; ++x)
                if (GetPixel(dc, x, y) == RGB(255, 0, 0)) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        ReleaseDC(bar_->Handle(), dc);
        return box.right > box.left ? box : RECT{};
    }
};

// At a side the buttons are turned: the bar is as wide as its rows, each button 26 wide and long down the bar, and
// a modified caption's red pixels run down it, not across; with plain buttons asked for the same bar stacks
// buttons across its stored width, their captions reading across.
TEST_F(DocBarEdgeTest, SideBarsTurnTheirButtonsUnlessPlainButtonsAreAskedFor) {
    AddDocs({"Changed document.rtf", "Other.rtf"});
    list_.order[0]->Modified = 1;
    list_.active = list_.order[1];  // the active document's button is tinted, its red with it
    Options().viewFlags &= ~0x800u;
    Options().view.docBarWidth = 170;
    for (const TAlign align : {alLeft, alRight}) {
        SCOPED_TRACE(align == alLeft ? "left" : "right");
        TDocBar& bar = Docked(align);
        ASSERT_TRUE(bar.IsTurned());
        EXPECT_EQ(bar.Width(), DocBarThickness(1, bar.Metrics()));
        const TDocBarPlace& p = bar.Arrangement().buttons[0];
        EXPECT_EQ(p.width, bar.Metrics().rowHeight);
        EXPECT_GT(p.height, 2 * p.width);
        EXPECT_EQ(bar.Arrangement().buttons[1].y, p.y + p.height) << "the second under the first";
        const RECT turned = RedPixels(0);
        ASSERT_GT(turned.bottom, turned.top) << "the caption is painted red";
        EXPECT_GT(turned.bottom - turned.top, 3 * (turned.right - turned.left)) << "it reads down the button";
        const TRect mark = bar.CloseMarkRectOf(0);
        EXPECT_GT(mark.top, p.y + p.height / 2) << "the Close mark at the turned button's end";
        Options().viewFlags |= 0x800u;
        bar.Arrange();
        EXPECT_FALSE(bar.IsTurned());
        EXPECT_EQ(bar.Width(), 170);
        const RECT plain = RedPixels(0);
        ASSERT_GT(plain.right, plain.left);
        EXPECT_GT(plain.right - plain.left, 3 * (plain.bottom - plain.top)) << "it reads across the button";
        Options().viewFlags &= ~0x800u;
        delete bar_;
        bar_ = nullptr;
    }
}

// The strip along a top or bottom bar's outer edge shows the sizing cursor; dragged, the rows follow the pointer's
// distance from the other long edge and stay on release; Esc (WM_CANCELMODE) or a right click gives the old rows
// back; a double click on the strip runs "Document Bar".
TEST_F(DocBarEdgeTest, TheOuterEdgeDragsTheRows) {
    AddDocs({"A.rtf", "B.rtf"});
    struct TCase {
        const char* name;
        TAlign align;
        int end;  // 0 release, 1 cancel, 2 right click
        int32_t rows;
    };
    const TCase cases[] = {{"top, released", alTop, 0, 3},
                           {"bottom, released", alBottom, 0, 3},
                           {"top, cancelled", alTop, 1, 1},
                           {"bottom, right click", alBottom, 2, 1}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        Options().view.docBarRows = 1;
        // A bottom bar stands on a status bar, which it must not slip under as it grows.
        std::unique_ptr<TPanel> below;
        if (c.align == alBottom) {
            below = std::make_unique<TPanel>(nullptr);
            below->SetParent(frame_);
            below->SetAlign(alBottom);
            below->SetHeight(20);
            below->SetVisible(true);
        }
        TDocBar& bar = Docked(c.align);
        if (below) ASSERT_EQ(bar.Top() + bar.Height(), below->Top());
        const int32_t thick = DocBarThickness(1, bar.Metrics());
        ASSERT_EQ(bar.Height(), thick);
        const POINT strip{100, c.align == alTop ? thick - 1 : 0};
        Send(WM_MOUSEMOVE, strip);
        EXPECT_EQ(bar.Cursor(), 3) << "north-south sizing";
        Send(WM_LBUTTONDOWN, strip, MK_LBUTTON);
        ASSERT_TRUE(bar.RowDragging());
        // Two rows further out: 52 pixels, measured from the edge that stays put.
        const TRect before = bar.GetBoundsRect();
        const POINT out{100, c.align == alTop ? thick - 1 + 52 : -52};
        Send(WM_MOUSEMOVE, out, MK_LBUTTON);
        EXPECT_EQ(Options().view.docBarRows, 3);
        EXPECT_EQ(bar.Height(), DocBarThickness(3, bar.Metrics()));
        const TRect after = bar.GetBoundsRect();
        if (c.align == alTop) EXPECT_EQ(after.top, before.top);
        else EXPECT_EQ(after.bottom, before.bottom) << "a bottom bar grows upwards";
        if (below) EXPECT_EQ(after.bottom, below->Top()) << "still above the status bar";
        if (c.end == 1) SendMessageA(bar.Handle(), WM_CANCELMODE, 0, 0);
        if (c.end == 2) Send(WM_RBUTTONDOWN, out, MK_LBUTTON | MK_RBUTTON);
        Send(WM_LBUTTONUP, out);
        EXPECT_FALSE(bar.RowDragging());
        EXPECT_EQ(Options().view.docBarRows, c.rows);
        EXPECT_EQ(bar.Height(), DocBarThickness(c.rows, bar.Metrics()));
        EXPECT_EQ(GetCapture(), nullptr);
        delete bar_;
        bar_ = nullptr;
        below.reset();
    }
    Options().view.docBarRows = 1;
    TDocBar& bar = Docked(alTop);
    list_.events.clear();
    Send(WM_LBUTTONDBLCLK, {50, bar.Height() - 1}, MK_LBUTTON);
    Send(WM_LBUTTONUP, {50, bar.Height() - 1});
    EXPECT_EQ(list_.events, (std::vector<std::string>{"command 6100"}));
}

// A side bar's inner edge sizes it: turned buttons snap the width to whole columns and keep their count in the
// rows; plain buttons keep the width.
TEST_F(DocBarEdgeTest, ASideBarsInnerEdgeSizesIt) {
    AddDocs({"A.rtf", "B.rtf"});
    Options().view.docBarRows = 1;
    Options().view.docBarWidth = 170;
    struct TCase {
        const char* name;
        bool plain;
        int32_t by;  // pixels the edge moves outwards
        int32_t rows, width;
    };
    const TCase cases[] = {{"turned, a column more", false, 30, 2, 57}, {"plain, wider", true, 60, 1, 230}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.plain) Options().viewFlags |= 0x800u;
        else Options().viewFlags &= ~0x800u;
        TDocBar& bar = Docked(alLeft);
        const POINT edge{bar.Width() - 1, 100};
        Send(WM_MOUSEMOVE, edge);
        Send(WM_LBUTTONDOWN, edge, MK_LBUTTON);
        Send(WM_MOUSEMOVE, {edge.x + c.by, 100}, MK_LBUTTON);
        Send(WM_LBUTTONUP, {edge.x + c.by, 100});
        Pump();
        EXPECT_EQ(Options().view.docBarRows, c.rows);
        if (c.plain) EXPECT_EQ(Options().view.docBarWidth, c.width);
        EXPECT_EQ(bar.Width(), c.width);
        delete bar_;
        bar_ = nullptr;
        Options().view.docBarRows = 1;
    }
}

// While a button is dragged the bar shows where it would go: a mark and the text-drag cursor at another place, the
// no-drop cursor and no mark at its own place, just outside or with sorted buttons, and the removal cursor far
// away; the release takes the mark away.
TEST_F(DocBarEdgeTest, AReorderingDragShowsWhereTheButtonWouldGo) {
    AddDocs({"A.rtf", "B.rtf", "C.rtf"});
    TDocBar& bar = Bar();
    const TDocBarPlace& last = bar.Arrangement().buttons[2];
    const TDocBarPlace& second = bar.Arrangement().buttons[1];
    struct TCase {
        const char* name;
        POINT to;
        bool sorted;
        int32_t markIndex;
        int32_t cursor;
    };
    const TCase cases[] = {
        {"after the last", {last.x + last.width - 3, last.y + 5}, false, 3, 8},
        {"before the second's middle: its own place after", {second.x + 3, second.y + 5}, false, -1, 7},
        {"its own place", {Centre(0).x - 10, Centre(0).y}, false, -1, 7},
        {"sorted", {last.x + last.width - 3, last.y + 5}, true, -1, 7},
        {"just below the bar", {Centre(1).x, bar.Height() + 4}, false, -1, 7},
        {"far below the bar", {Centre(1).x, bar.Height() + 40}, false, -1, 40},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.sorted) Options().viewFlags |= 0x400u;
        else Options().viewFlags &= ~0x400u;
        Send(WM_LBUTTONDOWN, Centre(0), MK_LBUTTON);
        Send(WM_MOUSEMOVE, {Centre(0).x + 6, Centre(0).y}, MK_LBUTTON);
        Send(WM_MOUSEMOVE, c.to, MK_LBUTTON);
        EXPECT_EQ(bar.DropMark().index, c.markIndex);
        EXPECT_EQ(bar.Cursor(), c.cursor);
        if (c.markIndex >= 0) EXPECT_EQ(bar.DropMark().along, last.x + last.width);
        SendMessageA(bar.Handle(), WM_CANCELMODE, 0, 0);
        Send(WM_LBUTTONUP, c.to);
        EXPECT_EQ(bar.DropMark().index, -1) << "the mark goes with the drag";
        EXPECT_EQ(list_.order[0], list_.docs[0].get());
    }
    Options().viewFlags &= ~0x400u;
}

// The buttons carry the shell's icon of their file's type, asked for once per extension; a document not on disk
// is asked for through a temporary file of its extension that does not stay behind.
TEST_F(DocBarEdgeTest, ButtonsCarryTheirFileTypesIconAskedForOncePerExtension) {
    AddDocs({"A.rtf", "B.RTF", "C.txt"});
    TDocBar& bar = Bar();
    wchar_t temp[MAX_PATH + 1]{};
    GetTempPathW(MAX_PATH, temp);
    auto standIns = [&] {
        WIN32_FIND_DATAW found{};
        HANDLE h = FindFirstFileW((std::wstring(temp) + L"~Vrq*").c_str(), &found);
        if (h == INVALID_HANDLE_VALUE) return 0;
        int n = 1;
        while (FindNextFileW(h, &found)) ++n;
        FindClose(h);
        return n;
    };
    const int before = standIns();
    HICON__* rtf = bar.ButtonIcon(0);
    EXPECT_EQ(bar.ButtonIcon(1), rtf) << "the extension's case does not matter";
    bar.ButtonIcon(2);
    EXPECT_EQ(standIns(), before) << "no stand-in file stays";
    EXPECT_NE(rtf, nullptr) << "the shell has an icon for a document";
    ICONINFO info{};
    ASSERT_TRUE(rtf && GetIconInfo(rtf, &info));
    BITMAP bits{};
    GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bits, &bits);
    EXPECT_EQ(bits.bmWidth, GetSystemMetrics(SM_CXSMICON));
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
}

// The shell's first icon in a process costs tens of milliseconds: a paint, the program's first among them, asks it
// nothing and shows page marks; the icons are fetched right after, once per extension, and painted then.
TEST_F(DocBarEdgeTest, APaintAsksTheShellNothingAndTheIconsFollowIt) {
    AddDocs({"A.rtf", "B.txt", "C.rtf"});
    bar_ = new TDocBar(nullptr);
    bar_->SetAlign(alNone);
    bar_->SetParent(frame_);
    bar_->SetBounds(0, 0, 600, 40);
    bar_->SetVisible(true);
    bar_->Rebuild();
    RedrawWindow(bar_->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(bar_->Icons().Count(), 0u) << "the paint asked the shell";
    Pump();
    EXPECT_EQ(bar_->Icons().Count(), 2u) << "one icon per extension after the paint";
}

}  // namespace

namespace {

using paneltest::FindPicture;
using paneltest::PictureAt;

class DocBarPictureTest : public DocBarEdgeTest {
protected:
    void SetUp() override {
        DocBarEdgeTest::SetUp();
        LoadToolbarImages(BarMetrics().imageSize);
    }
    void TearDown() override {
        FreeToolbarImages();
        DocBarEdgeTest::TearDown();
    }
    paneltest::TPixels Shown(const TDocBarPlace& p) { return paneltest::Shown(bar_->Handle(), p.x, p.y, p.width, p.height); }
};

// The Derodi Zori document's button shows the bank's picture where other buttons show their file's icon, the
// picture of a collecting bank while it collects; the shell is not asked for the bank file's icon.
TEST_F(DocBarPictureTest, TheDerodiZorisButtonShowsTheBanksPictureAndWhetherItCollects) {
    AddDocs({"Letter.txt", "Derodi Zori.rtf"});
    list_.pictures[1] = kPictureDerodiZori;
    TDocBar& bar = Bar();
    const int32_t s = ScaleToScreenDpi(16);
    const auto idle = PictureAt(kPictureDerodiZori, s), collecting = PictureAt(kPictureDerodiZoriCollecting, s);
    ASSERT_NE(idle, collecting) << "the two pictures differ";
    const TDocBarPlace bank = bar.Arrangement().buttons[1];
    const std::optional<POINT> at = FindPicture(Shown(bank), idle, s, false);
    ASSERT_TRUE(at.has_value()) << "the bank's picture on its button";
    EXPECT_LT(at->x, bank.width / 3) << "where the icon stands, before the caption";
    EXPECT_FALSE(FindPicture(Shown(bar.Arrangement().buttons[0]), idle, s, false)) << "only on the bank's button";
    EXPECT_EQ(bar.ButtonIcon(1), nullptr);
    Pump();
    EXPECT_EQ(bar.Icons().Count(), 1u) << "only the text file's icon was asked for";

    list_.pictures[1] = kPictureDerodiZoriCollecting;
    bar.RefreshStates();
    EXPECT_TRUE(FindPicture(Shown(bank), collecting, s, false)) << "a collecting bank's picture after the refresh";
    list_.pictures[1] = kPictureDerodiZori;
    bar.RefreshStates();
    EXPECT_TRUE(FindPicture(Shown(bank), idle, s, false));
}

// The scroll buttons carry the toolbar's scroll pictures at the toolbar image size: left and right along a top
// bar, up and down on turned and stacked side bars; the one that cannot scroll has its picture greyed.
TEST_F(DocBarPictureTest, ScrollButtonsShowTheToolbarsScrollPicturesGreyedWhenTheyCannotScroll) {
    std::vector<std::string> names;
    for (int i = 0; i < 80; ++i) names.push_back("Doc" + std::to_string(i) + ".rtf");
    AddDocs(names);
    const int32_t size = BarMetrics().imageSize;
    struct TCase {
        const char* name;
        TAlign align;
        bool stacked;
        int32_t back, forward;
    };
    for (const TCase& c : {TCase{"top", alTop, false, kPictureScrollBack, kPictureScrollForward},
                           TCase{"turned left", alLeft, false, kPictureScrollUp, kPictureScrollDown},
                           TCase{"stacked right", alRight, true, kPictureScrollUp, kPictureScrollDown}}) {
        SCOPED_TRACE(c.name);
        if (c.stacked) Options().viewFlags |= 0x800u;
        else Options().viewFlags &= ~0x800u;
        TDocBar& bar = Docked(c.align);
        const TDocBarArrangement& a = bar.Arrangement();
        ASSERT_TRUE(a.scrollButtons);
        ASSERT_FALSE(a.prevEnabled) << "the first document is active: nothing before it";
        ASSERT_TRUE(a.nextEnabled);
        const auto back = PictureAt(c.back, size), forward = PictureAt(c.forward, size);
        EXPECT_TRUE(FindPicture(Shown(a.next), forward, size, false)) << "the forward picture, in its colours";
        EXPECT_FALSE(FindPicture(Shown(a.next), back, size, false));
        EXPECT_TRUE(FindPicture(Shown(a.prev), back, size, true)) << "the back picture, greyed";
        bar.ScrollBy(1);
        ASSERT_TRUE(bar.Arrangement().prevEnabled);
        EXPECT_TRUE(FindPicture(Shown(bar.Arrangement().prev), back, size, false)) << "scrolled: back in its colours";
        delete bar_;
        bar_ = nullptr;
    }
    Options().viewFlags &= ~0x800u;
}

}  // namespace
