// The themed tree view: finding and counting visible nodes, its markup, the clicks on expand boxes and
// node texts (by real mouse messages on the hyperlink box's lines), and its size and bars following the
// content.
#include <windows.h>

#include <string>
#include <vector>

#include "PanelTestFixture.h"
#include "framework/themes/ToolbarLook.h"
#include "framework/panels/ScrollBarEx.h"
#include "framework/panels/HyperBox.h"
#include "framework/panels/TreeViewEx.h"

namespace {

// Key and text are set before AddChild receives the node, and its result is handed back so that
// calls can nest: Alpha's return value becomes Beta's parent, and Beta's becomes Gamma's. The
// tests delete whole trees at most, not single nodes.
TTreeNodeEx* Node(TTreeNodeEx* parent, int32_t key, const std::string& text) {
    auto* node = new TTreeNodeEx;
    node->NodeKey = key;
    node->NodeText = text;
    return parent->AddChild(node);
}

class TreeViewExTest : public PanelTest {
protected:
    // A (1) { B (2) { C (3) }, D (4) }, E (5)
    TTreeViewEx* Tree() {
        auto* tree = Add<TTreeViewEx>(20, 20, 240, 100);
        // High enough for the five sample lines without a bar; tests that need scrolling lower it
        // to a whole number of lines.
        tree->MaxHeight = 300;
        TTreeNodeEx* a = Node(&tree->Root, 1, "Alpha");
        TTreeNodeEx* b = Node(a, 2, "Beta");
        Node(b, 3, "Gamma");
        Node(a, 4, "Delta");
        Node(&tree->Root, 5, "Epsilon");
        // The tree reports its first shown line through this pointer, so the tests read the scroll
        // position from topLine instead of asking the tree.
        tree->TopLineRef = &topLine;
        return tree;
    }
    // The middle of the first visible character of the link with id on line index.
    static TPoint32 LinkPoint(TTreeViewEx* tree, int line, int32_t id) {
        // A node's text is a link whose id is the node's key, and its expand box is a link with
        // the complement, so ~2 (-3) is Beta's box. The two can't collide while keys are not
        // negative.
        THyperBox* box = tree->Box;
        const THyperBoxLine& l = *box->Lines()[static_cast<size_t>(line)];
        // LeftOffset is zero or negative (-40 after scrolling 40 pixels right), so adding it turns
        // the text position into a client coordinate.
        int32_t x = THyperBox::LeftMargin() + box->LeftOffset;
        for (int32_t k = 0; k < l.Length; ++k) {
            const int32_t w = l.Widths[static_cast<size_t>(k)];
            const THyperBoxHLink* link = box->LinkAtPosition(l.Start + k);
            // Characters of no width are passed over, because a point in the middle of one would
            // fall on the edge of its neighbour.
            if (w > 0 && link && link->LinkId == id) {
                // The line index counts from the top of the content, so the first visible line is
                // subtracted; a line scrolled out of view gives a point outside the box.
                return {x + w / 2, box->TopMargin + (line - box->FirstVisibleLine()) * box->GetLineHeight() +
                                       box->GetLineHeight() / 2};
            }
            x += w;
        }
        // ADD_FAILURE marks the test failed but does not end it; the caller goes on with an empty
        // point.
        ADD_FAILURE() << "no link " << id << " on line " << line;
        return {};
    }
    void Click(TTreeViewEx* tree, TPoint32 p, bool doubleClick = false) {
        const HWND box = tree->Box->Handle();
        Mouse(box, WM_LBUTTONDOWN, p.x, p.y);
        Mouse(box, WM_LBUTTONUP, p.x, p.y);
        // Mouse posts its messages, and the system makes double clicks only from real input, so
        // the message is posted here by hand. It takes the place of the second button-down, after
        // one full click.
        if (doubleClick) {
            Mouse(box, WM_LBUTTONDBLCLK, p.x, p.y);
            Mouse(box, WM_LBUTTONUP, p.x, p.y);
        }
    }
    // A fixture member, so it outlives the tree pointing to it: TearDown destroys the form before
    // the members go.
    int32_t topLine = 0;
};

TEST_F(TreeViewExTest, NodesAreFoundAndCountedAsTheyShow) {
    TTreeViewEx* tree = Tree();
    EXPECT_EQ(TTreeViewEx::FindNode(&tree->Root, 3)->NodeText, "Gamma");
    EXPECT_EQ(TTreeViewEx::FindNode(&tree->Root, 9), nullptr);
    EXPECT_EQ(tree->VisibleIndexOf(3), 2);
    EXPECT_EQ(tree->VisibleIndexOf(5), 4);
    TTreeNodeEx* b = TTreeViewEx::FindNode(&tree->Root, 2);
    b->Collapsed = 1;
    // Both levels are closed, so Gamma is hidden twice over and only Alpha and Epsilon still show,
    // at 0 and 1. ExpandAncestors must therefore open more than the direct parent.
    b->ParentNode->Collapsed = 1;
    EXPECT_EQ(tree->VisibleIndexOf(3), -1);
    EXPECT_EQ(tree->VisibleIndexOf(5), 1);
    // FindNode also reaches nodes under collapsed parents, whereas VisibleIndexOf gives -1 for
    // them.
    TTreeViewEx::ExpandAncestors(TTreeViewEx::FindNode(&tree->Root, 3));
    EXPECT_EQ(tree->VisibleIndexOf(3), 2);
    EXPECT_EQ(b->Collapsed, 0);
}

TEST_F(TreeViewExTest, TheMarkupShowsBoxesIndentsTheSelectionAndItsPath) {
    TToolbarLookServices services = Answers<TToolbarLookServices>();
    services.look = [](TToolbarLook& look) {
        // Every colour gets its own small number, so the expected markup shows which one was used
        // where.
        look.barColor = 100;
        look.text = 1;
        look.selectionBackground = 200;
        look.selectionText = 2;
        look.darkRedMark = 3;
    };
    const TToolbarLookServices previous = Install<TToolbarLookServices>(services);
    auto* tree = Add<TTreeViewEx>(20, 20, 240, 100);
    TTreeNodeEx* a = Node(&tree->Root, 1, "A");
    Node(a, 2, "B");
    tree->SelectedKey = 2;
    // The literals are split because a hex escape takes in every hex digit after it: written
    // together, \x0e and 3 would become one character, and so would \x03 and A. In the expected
    // text, -2 is ~1, Alpha's expand box. Colour 3 marks A as the parent of the selected B, B
    // itself gets 200 and 2, and after it 100 and 1 return.
    const std::wstring expected = std::wstring(L" \x01\x02-2\x03\x06\x01 ") + L"\x0c\x0e" L"3\x0e" +
                                  L"\x01\x02" L"1\x03" L"A\x01" + L"\x0c\x0e" L"1\x0e" + L"\x0d" +
                                  L"\x10" L"200\x10\x0e" L"2\x0e" + L" \x0b  \x0b " + L"\x01\x02" L"2\x03" L"B\x01" +
                                  L"\x10" L"100\x10\x0e" L"1\x0e";
    EXPECT_EQ(tree->BuildMarkup(), expected);
    a->Collapsed = 1;
    // Only the box's own code changes: the seventh character was 6 while expanded and is 7 when
    // collapsed.
    EXPECT_EQ(tree->BuildMarkup().substr(0, 7), (std::wstring{L' ', 1, 2, L'-', L'2', 3, 7}));
    // Markup codes inside a node's text show as spaces.
    a->NodeText = std::string("x\x01y", 3);
    EXPECT_NE(tree->BuildMarkup().find(L"x y"), std::wstring::npos);
    // The checks since the first Install are all EXPECTs, which do not leave the test, so a failed
    // one still gets here and later tests find the earlier services.
    Install<TToolbarLookServices>(previous);
}

TEST_F(TreeViewExTest, CollapsingTheSelectedNodesParentSelectsIt) {
    TTreeViewEx* tree = Tree();
    Show();
    tree->SelectedKey = 3;
    // The selected key is set directly, so the lines must be built here before LinkPoint can
    // search them.
    tree->UpdateView();
    int toggles = 0;
    int selects = 0;
    tree->OnToggle = [&](TObject*) { ++toggles; };
    tree->OnSelect = [&](TObject*, TPoint32) { ++selects; };
    // Beta's expand box is on line 1; a real click on it.
    Click(tree, LinkPoint(tree, 1, ~2));
    EXPECT_EQ(TTreeViewEx::FindNode(&tree->Root, 2)->Collapsed, 1);
    // Gamma would be hidden, so the selection moves to Beta, the node just collapsed. This counts
    // as a toggle only: OnSelect stays silent.
    EXPECT_EQ(tree->SelectedKey, 2);
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(selects, 0);
    EXPECT_EQ(tree->Box->Lines().size(), 4u);
    // Collapsing a node that does not hide the selection keeps it.
    tree->SelectedKey = 5;
    // Alpha's box, clicked without the mouse; Epsilon lies outside Alpha, so it stays visible and
    // selected.
    tree->LinkClicked(~1, {}, false);
    EXPECT_EQ(tree->SelectedKey, 5);
}

TEST_F(TreeViewExTest, ClicksOnTextsSelectOnceAndDoubleClicksReportOnly) {
    TTreeViewEx* tree = Tree();
    Show();
    tree->UpdateView();
    std::vector<std::string> seen;
    tree->OnSelect = [&](TObject*, TPoint32) { seen.push_back("select"); };
    tree->OnDblClick = [&](TObject*) { seen.push_back("dbl"); };
    Click(tree, LinkPoint(tree, 3, 4));
    EXPECT_EQ(tree->SelectedKey, 4);
    EXPECT_EQ(seen, std::vector<std::string>{"select"});
    seen.clear();
    Click(tree, LinkPoint(tree, 3, 4));
    EXPECT_TRUE(seen.empty()) << "the selected node's text selects nothing";
    // The first click of the pair lands on the node already selected and reports nothing, which
    // leaves a single "dbl".
    Click(tree, LinkPoint(tree, 3, 4), true);
    EXPECT_EQ(seen, std::vector<std::string>{"dbl"});
    // Pressing on one node and releasing on another clicks nothing.
    seen.clear();
    const HWND box = tree->Box->Handle();
    const TPoint32 from = LinkPoint(tree, 0, 1);
    const TPoint32 to = LinkPoint(tree, 4, 5);
    Mouse(box, WM_LBUTTONDOWN, from.x, from.y);
    Mouse(box, WM_LBUTTONUP, to.x, to.y);
    EXPECT_TRUE(seen.empty());
}

TEST_F(TreeViewExTest, TheTreeGrowsWithItsLinesAndScrollsPastMaxHeight) {
    TTreeViewEx* tree = Tree();
    Show();
    tree->UpdateView();
    const int32_t lineHeight = tree->Box->GetLineHeight();
    const int32_t top = tree->Box->TopMargin;
    // Five lines, the box's margin above and below, and two more pixels; the same sum with 10
    // lines gives the MaxHeight used further down.
    EXPECT_EQ(tree->Height(), 5 * lineHeight + 2 * top + 2);
    EXPECT_FALSE(tree->VertBar->Visible());
    EXPECT_FALSE(tree->HorzBar->Visible());
    for (int i = 0; i < 40; ++i) Node(&tree->Root, 100 + i, "Node " + std::to_string(i));
    tree->MaxHeight = 10 * lineHeight + 2 * top + 2;
    tree->UpdateView();
    EXPECT_EQ(tree->Box->VisibleLines, 10);
    ASSERT_TRUE(tree->VertBar->Visible());
    // The range is counted in lines: 5 sample nodes and 40 added ones. A page step of 9 keeps one
    // of the 10 visible lines in view.
    EXPECT_EQ(tree->VertBar->Max, 45);
    EXPECT_EQ(tree->VertBar->PageSize, 10);
    EXPECT_EQ(tree->VertBar->LargeChange, 9);
    EXPECT_EQ(tree->Height(), tree->MaxHeight);
    EXPECT_EQ(tree->Box->Width(), tree->Width() - GetSystemMetrics(SM_CXVSCROLL) - 2);
    // A node below the visible lines becomes the last visible one.
    tree->ScrollIntoView(120);
    // Key 120 is the 21st added node, at index 5 + 20 = 25. To be the last of 10 lines it needs 25
    // - 10 + 1 = 16 on top.
    EXPECT_EQ(topLine, tree->VisibleIndexOf(120) - 10 + 1);
    EXPECT_EQ(tree->VertBar->Position, topLine);
    // The bar moves the first line.
    tree->VertBar->SetPosition(3);
    EXPECT_EQ(topLine, 3);
    EXPECT_EQ(tree->Box->FirstVisibleLine(), 3);
}

TEST_F(TreeViewExTest, AWideLineBringsTheHorizontalBarAndTheTreeGrowsByIt) {
    TTreeViewEx* tree = Tree();
    int32_t offset = 0;
    tree->HorzOffsetRef = &offset;
    Show();
    tree->UpdateView();
    const int32_t before = tree->Height();
    Node(&tree->Root, 50, std::string(120, 'W'));
    tree->UpdateView();
    ASSERT_TRUE(tree->HorzBar->Visible());
    // One line more for the new node, plus the height of the bar, so the bar covers no line.
    EXPECT_EQ(tree->Height(), before + tree->Box->GetLineHeight() + GetSystemMetrics(SM_CYHSCROLL));
    EXPECT_EQ(tree->HorzBar->Max, tree->Box->WidestLine + 2 * THyperBox::LeftMargin());
    EXPECT_EQ(tree->HorzBar->PageSize, tree->Box->Width());
    tree->HorzBar->SetPosition(40);
    // The bar counts up from zero while the box's offset goes negative by the same amount.
    EXPECT_EQ(tree->Box->LeftOffset, -40);
    EXPECT_EQ(offset, -40);
    // An offset past the widest line is limited.
    offset = -100000;
    tree->UpdateView();
    // The furthest offset is the content's width, both margins included, less the box's width:
    // there the end of the widest line meets the right edge.
    EXPECT_EQ(-offset, 2 * THyperBox::LeftMargin() + tree->Box->WidestLine - tree->Box->Width());
}

}  // namespace

namespace {

// Node texts are document text (style names, clip titles): whatever codes they carry, every node keeps
// one line and the only links are the tree's own.
TEST_F(TreeViewExTest, NodeTextsCannotWriteMarkup) {
    const std::string texts[] = {
        std::string("\x01\x02" "99\x03" "evil\x01", 13),
        std::string("a\x0d" "b\x0d" "c"),
        std::string("\x05" "dis\x01"),
        std::string("\x11" "sep\x11"),
        std::string("\x10" "255\x10" "\x0e" "255"),
        std::string("\x04" "hint"),
        std::string("\x02\x03\x02", 3),
        std::string("\x12" "3\x12\x13" "4"),
        std::string(1, '\0') + "nul",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(testing::PrintToString(text));
        auto* tree = Add<TTreeViewEx>(20, 20, 240, 100);
        TTreeNodeEx* parent = Node(&tree->Root, 1, text);
        // The same text stands on a parent and on its selected child, so it is tried both beside
        // an expand box and between the selection's colour codes.
        Node(parent, 2, text);
        Node(&tree->Root, 3, "plain");
        tree->SelectedKey = 2;
        tree->UpdateView();
        EXPECT_EQ(tree->Box->Lines().size(), 3u);
        std::vector<int32_t> ids;
        for (const auto& link : tree->Box->Links()) {
            EXPECT_EQ(link->Disabled, 0);
            EXPECT_TRUE(link->Hint.empty());
            ids.push_back(link->LinkId);
        }
        // Only the first node has a child and so an expand box, whose link comes before that of
        // its text.
        EXPECT_EQ(ids, (std::vector<int32_t>{~1, 1, 2, 3}));
        delete tree;
    }
}

TEST_F(TreeViewExTest, TheWheelOverTheLinesScrollsTheTree) {
    // The wheel setting belongs to the whole system, so a destructor puts it back, even when the
    // ASSERT below leaves the test early. The 3 stands only if the query fails.
    struct TTwoWheelLines {
        UINT saved = 3;
        TTwoWheelLines() {
            SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &saved, 0);
            SystemParametersInfoA(SPI_SETWHEELSCROLLLINES, 2, nullptr, 0);
        }
        ~TTwoWheelLines() { SystemParametersInfoA(SPI_SETWHEELSCROLLLINES, saved, nullptr, 0); }
    } wheelLines;
    TTreeViewEx* tree = Tree();
    for (int i = 0; i < 40; ++i) Node(&tree->Root, 100 + i, "Node " + std::to_string(i));
    Show();
    tree->MaxHeight = 10 * tree->Box->GetLineHeight() + 2 * tree->Box->TopMargin + 2;
    tree->UpdateView();
    ASSERT_TRUE(tree->VertBar->Visible());
    const HWND box = tree->Box->Handle();
    MouseTo(box, 20, 20);
    POINT p;
    GetCursorPos(&p);
    // The wheel message carries screen coordinates, unlike the button messages, hence the cursor
    // position. One notch towards the user is a negative delta in the high word and moves the two
    // lines set above.
    SendMessageA(box, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<int16_t>(-WHEEL_DELTA)), MAKELPARAM(p.x, p.y));
    app->ProcessMessages();
    EXPECT_EQ(tree->VertBar->Position, 2);
    EXPECT_EQ(topLine, 2);
    EXPECT_EQ(tree->Box->FirstVisibleLine(), 2);
    EXPECT_FALSE(tree->Box->ScrollBar->Visible()) << "the box's own bar stays hidden";
}

// A node dragged below the tree scrolls its lines, and the tree's own bar follows them.
TEST_F(TreeViewExTest, DraggingBelowTheTreeScrollsItAndMovesItsBar) {
    TTreeViewEx* tree = Tree();
    for (int i = 0; i < 40; ++i) Node(&tree->Root, 100 + i, "Node " + std::to_string(i));
    Show();
    tree->MaxHeight = 5 * tree->Box->GetLineHeight() + 2 * tree->Box->TopMargin + 2;
    tree->UpdateView();
    ASSERT_TRUE(tree->VertBar->Visible());
    tree->Box->DragEnabled = 1;
    tree->Box->OnDragMove = [](THyperBox*, int32_t&) {};
    const HWND box = tree->Box->Handle();
    const TPoint32 p = LinkPoint(tree, 4, 5);
    MouseTo(box, p.x, p.y);
    SendMessageA(box, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
    // These messages are sent, not posted, so each is handled before the next line runs and the
    // drag's state can be checked at once.
    SendMessageA(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    const int32_t below = tree->Box->Height() + 5;
    MouseTo(box, p.x, below);
    SendMessageA(box, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, below));
    ASSERT_EQ(tree->Box->Dragging, 1);
    // The signed difference stays right when the tick count wraps round to zero; the limit keeps a
    // tree that never scrolls from hanging the test.
    const DWORD deadline = GetTickCount() + 5000;
    while (topLine < 2 && static_cast<int32_t>(deadline - GetTickCount()) > 0) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        app->ProcessMessages();
    }
    // The loop ends once topLine reaches 2, so an exact 2 also shows that the scrolling did not
    // jump past it.
    EXPECT_EQ(topLine, 2);
    EXPECT_EQ(tree->VertBar->Position, 2);
    EXPECT_FALSE(tree->Box->ScrollBar->Visible());
    SendMessageA(box, WM_LBUTTONUP, 0, MAKELPARAM(p.x, below));
    EXPECT_EQ(tree->Box->Dragging, 0);
    // The release must also stop the box's timer, not only the drag.
    EXPECT_EQ(tree->Box->TimerOn, 0);
}

// A drag from a node that is not selected yet selects it first, and that selection lays the tree out again: the
// press must go on as a drag with the mouse still held, so a release anywhere ends it with its drop.
TEST_F(TreeViewExTest, ADragFromAnUnselectedNodeKeepsTheMouseThroughTheSelectionsLayout) {
    // With 1 the press has to change the selection; with 5 the node is selected already, and the
    // same drag runs without that change.
    for (const int32_t selectedBefore : {1, 5}) {
        SCOPED_TRACE(selectedBefore);
        TTreeViewEx* tree = Tree();
        tree->SelectedKey = selectedBefore;
        tree->UpdateView();
        Show();
        int ends = 0;
        tree->Box->DragEnabled = 1;
        tree->Box->OnDragMove = [](THyperBox*, int32_t& cursor) { cursor = 8; };
        tree->Box->OnDragEnd = [&](THyperBox*) { ++ends; };
        const HWND box = tree->Box->Handle();
        const TPoint32 p = LinkPoint(tree, 4, 5);
        MouseTo(box, p.x, p.y);
        SendMessageA(box, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
        SendMessageA(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        ASSERT_EQ(GetCapture(), box);
        // Moving eight pixels with the button down turns the press into a drag.
        SendMessageA(box, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y - 8));
        EXPECT_EQ(tree->SelectedKey, 5);
        EXPECT_EQ(tree->Box->Dragging, 1);
        EXPECT_EQ(GetCapture(), box) << "the selection's layout let the mouse go";
        // Far outside the tree: only a box holding the mouse hears this release.
        SendMessageA(box, WM_LBUTTONUP, 0, MAKELPARAM(p.x, -200));
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(tree->Box->Dragging, 0);
        EXPECT_EQ(GetCapture(), nullptr);
        // Deleted within the pass, while ends, which its handler refers to, still exists, and so
        // that the next pass starts with one tree on the form.
        delete tree;
    }
}

}  // namespace
