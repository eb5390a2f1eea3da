// The Styles pane and its commands over a family of styles (Normal; A on Normal; B and C on A; D on B): the
// new style's free name, deleting with or without the derived styles, the default style refused, cancelling
// changing nothing, selecting and applying the highlighted style, each change one undo step; and the pane's
// rows, samples, views and remembered tree in a real window.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/format/FormatPalette.h"
#include "dialogs/format/BorderFormSteps.h"
#include "dialogs/format/ModalDriver.h"
#include "dialogs/lists/ListGallery.h"
#include "dialogs/panes/PaneMemory.h"
#include "dialogs/panes/StylePanel.h"
#include "dialogs/panes/StylePanelActions.h"
#include "dialogs/styles/StyleTestSupport.h"
#include "dialogs/styles/StyleTreeDragSupport.h"
#include "document/fields/NumberFormats.h"
#include "document/formatting/BorderSet.h"
#include "document/lists/AutoList.h"
#include "document/paragraphs/Par.h"
#include "document/services/DocWatcher.h"
#include "document/shapes/Shape.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "foundation/CommandIds.h"
#include "foundation/FormatRec.h"
#include "foundation/ParPropIndex.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "foundation/Watchers.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CodePages.h"
#include "framework/application/Hints.h"
#include "framework/FrameworkMessages.h"
#include "framework/base/CustomControl.h"
#include "framework/controls/ListBox.h"
#include "framework/panels/TreeViewEx.h"
#include "layout/paint/LinePaint.h"

namespace stylepaneltest {

namespace {

using D = TModalDriver;

std::vector<std::string> gBoxes;
int gReply = mrNo;

int RecordBox(const std::string& text, TMsgKind, uint16_t) {
    gBoxes.push_back(text);
    return gReply;
}

std::vector<std::string> Names(TStyleList& styles) {
    std::vector<std::string> out;
    for (int i = 0; i < styles.Count(); ++i) out.push_back(styles.GetStyle(i)->DisplayName);
    return out;
}

// A pane of 260 x 420 pixels in a visible window of its own; both go with the host.
class TPanelHost {
public:
    TPanelHost()
        : window_(CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 60, 60, 260, 420, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr)),
          host_(new TCustomControl(nullptr)) {
        host_->SetParentWindow(window_);
        host_->SetBounds(0, 0, 260, 420);
        host_->Show();
        panel = CreateStylePanel(host_);
    }
    ~TPanelHost() {
        delete host_;
        DestroyWindow(window_);
    }
    TPanelHost(const TPanelHost&) = delete;
    TPanelHost& operator=(const TPanelHost&) = delete;
    HWND Window() const { return window_; }
    TStylePanel* panel;

private:
    HWND window_;
    TCustomControl* host_;
};

class StylePanelTest : public styletest::StyleFamilyFixture {
protected:
    void SetUp() override {
        StyleFamilyFixture::SetUp();
        Styles().GetStyle(kNormal)->BuiltInId = bsNormal;
        gBoxes.clear();
        gReply = mrNo;
    }
    void TearDown() override {
        ForgetPaneMemory(*doc);
        StyleFamilyFixture::TearDown();
    }
    void HighlightName(const std::string& name) { PaneMemoryOf(*doc).highlightedStyle = name; }
    TSeamScope<TAskUserServices> boxes_{{&RecordBox}};
    TOptionsScope options_;
};

}  // namespace

// "Style 1" taken as a name and "Style 2" as a display name: the new style is "Style 3", highlighted, and
// undone in one step.
TEST_F(StylePanelTest, NewStyleTakesTheFirstFreeNameInOneUndoStep) {
    AddStyle("Style 1", kNormal);
    TStyle& other = AddStyle("Other", kNormal);
    other.DisplayName = "Style 2";
    D driver("New Style", {D::ClickOn("OK")});
    ASSERT_TRUE(ChangeStyles(*doc, kCmdNewStyle));
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(Styles().Count(), 8);
    EXPECT_EQ(Styles().DisplayNameOf(7), "Style 3");
    EXPECT_EQ(PaneMemoryOf(*doc).highlightedStyle, "Style 3");
    EXPECT_EQ(HighlightedStyleIndex(*doc), 7);
    doc->Undo(true);
    EXPECT_EQ(Styles().Count(), 7);
    EXPECT_LT(HighlightedStyleIndex(*doc), 0) << "the name no longer finds a style";
}

// Cancel in the editor, and modify with nothing highlighted, change nothing and leave nothing to undo.
TEST_F(StylePanelTest, CancelOrNothingHighlightedChangesNothing) {
    const std::string before = undotest::Snapshot(*doc);
    const uint32_t seq = doc->GetLastOperationSeq();
    EXPECT_FALSE(ChangeStyles(*doc, kCmdModifyStyle)) << "no style highlighted: no editor";
    HighlightName("A");
    {
        D driver("Edit Style", {D::TypeInto("NameEdt", "Renamed"), D::ClickOn("Cancel")});
        EXPECT_FALSE(ChangeStyles(*doc, kCmdModifyStyle));
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(Names(Styles()), (std::vector<std::string>{"Normal", "A", "B", "C", "D"}));
    EXPECT_EQ(undotest::Snapshot(*doc), before);
    EXPECT_EQ(doc->GetLastOperationSeq(), seq) << "nothing to undo";
    HighlightName("A");
    {
        D driver("Edit Style", {D::TypeInto("NameEdt", "Renamed"), D::ClickOn("OK")});
        EXPECT_TRUE(ChangeStyles(*doc, kCmdModifyStyle));
    }
    EXPECT_EQ(Styles().DisplayNameOf(kA), "Renamed");
    EXPECT_EQ(PaneMemoryOf(*doc).highlightedStyle, "Renamed") << "the highlight follows the renamed style";
}

// A has B and C below it and D below B. No deletes A alone (its children take Normal as base), Yes all four;
// the default style is refused. Each deletion is undone in one step.
TEST_F(StylePanelTest, DeleteTheHighlightedStyle) {
    struct Case {
        const char* highlighted;
        int reply;
        bool deleted;
        std::vector<std::string> names;
        const char* box;
    };
    const Case cases[] = {
        {"A", mrNo, true, {"Normal", "B", "C", "D"}, "The following styles are based on the \"A\" style:"},
        {"A", mrYes, true, {"Normal"}, "The following styles are based on the \"A\" style:"},
        {"A", mrCancel, false, {"Normal", "A", "B", "C", "D"}, "The following styles are based on the \"A\" style:"},
        {"D", mrYes, true, {"Normal", "A", "B", "C"}, "Are you sure that you want to delete style \"D\"?"},
        {"Normal",
         mrYes,
         false,
         {"Normal", "A", "B", "C", "D"},
         "Style \"Normal\" is the default style and cannot be deleted."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.highlighted) + " " + std::to_string(c.reply));
        gBoxes.clear();
        gReply = c.reply;
        HighlightName(c.highlighted);
        EXPECT_EQ(DeleteSelectedStyle(*doc), c.deleted);
        EXPECT_EQ(Names(Styles()), c.names);
        ASSERT_EQ(gBoxes.size(), 1u);
        EXPECT_EQ(gBoxes[0].find(c.box), 0u) << gBoxes[0];
        if (c.deleted && c.reply == mrNo) {
            EXPECT_EQ(Styles().GetStyle(Styles().IndexOfName("B"))->Base, kNormal);
            EXPECT_EQ(PaneMemoryOf(*doc).highlightedStyle, "Normal") << "the deleted style's base";
        }
        if (c.deleted) {
            doc->Undo(true);
            EXPECT_EQ(Names(Styles()), (std::vector<std::string>{"Normal", "A", "B", "C", "D"}));
        }
    }
}

// The paragraphs carrying the highlighted style are counted and selected; none without a highlight.
TEST_F(StylePanelTest, SelectAndApplyTheHighlightedStyle) {
    EXPECT_EQ(SelectAllWithStyle(*doc, true), 0);
    HighlightName("Gone");
    EXPECT_EQ(SelectAllWithStyle(*doc, true), 0);
    EXPECT_FALSE(ApplyHighlightedStyle(*doc));
    HighlightName("C");
    EXPECT_EQ(SelectAllWithStyle(*doc, true), 1);
    doc->Selection->SetSingleRange(0, 0, 0, 0);
    doc->SelectionChanged();
    EXPECT_EQ(SelectAllWithStyle(*doc, true), 1) << "counting leaves the selection";
    EXPECT_EQ(doc->Selection->GetRange(0)->StartPos.ParIndex, 0);
    EXPECT_EQ(SelectAllWithStyle(*doc, false), 1);
    EXPECT_EQ(doc->Selection->GetRange(0)->StartPos.ParIndex, kC);
    EXPECT_EQ(doc->Selection->GetRange(0)->EndPos.ParIndex, kC);
    // Applied to the first paragraph: it carries C, and Undo gives it back its own.
    doc->Selection->SetSingleRange(0, 0, 0, 1);
    SetDocPos(0, 0, doc->CaretPos);
    doc->SelectionChanged();
    ASSERT_TRUE(ApplyHighlightedStyle(*doc));
    EXPECT_EQ(doc->GetPar(0)->Format.StyleIndex, kC);
    EXPECT_EQ(SelectAllWithStyle(*doc, true), 2);
    doc->Undo(true);
    EXPECT_EQ(doc->GetPar(0)->Format.StyleIndex, kNormal);
}

// A sample keeps to 4..14 points, and a first character past 80 % of the row is shifted left by the excess.
TEST(StylePanelSample, SizeAndShift) {
    struct SizeCase {
        int32_t halfPoints, shown;
    };
    for (const SizeCase& c :
         {SizeCase{600, 28}, SizeCase{29, 28}, SizeCase{28, 28}, SizeCase{20, 20}, SizeCase{8, 8}, SizeCase{4, 8}})
        EXPECT_EQ(TStylePanel::SampleSize(c.halfPoints), c.shown) << c.halfPoints;
    struct ShiftCase {
        int32_t left, width, x, sample;
    };
    for (const ShiftCase& c : {ShiftCase{0, 100, 50, 10}, ShiftCase{0, 100, 80, 10}, ShiftCase{0, 100, 95, -5},
                               ShiftCase{20, 200, 300, 20 + 10 - 140}})
        EXPECT_EQ(TStylePanel::SampleLeft(c.left, c.width, c.x), c.sample) << c.x;
}

// The pane in a window: rows in document order with the hot key's text, the list's click highlights the
// style, the tree shows the styles under their bases with the remembered nodes open.
TEST_F(StylePanelTest, ThePaneShowsListAndTree) {
    const TPanelHost shown;
    HWND window = shown.Window();
    ASSERT_NE(window, nullptr);
    TSeamScope<TStyleServices> keys({[](int32_t key) { return key ? std::string("Ctrl+1") : std::string(); }});
    Styles().GetStyle(kA)->HotKey = 0x231;
    TStylePanel* panel = shown.panel;
    int changes = 0;
    panel->OnHighlightChange = [&changes] { ++changes; };
    Options().internal.flags |= kStylePanelListFlag;
    panel->SetBounds(0, 0, 260, 420);
    panel->Fill(doc.get());
    panel->Relayout(260, 420);
    ASSERT_EQ(panel->RowCount(), 5);
    EXPECT_EQ(panel->RowText(0), "Normal");
    EXPECT_EQ(panel->RowText(1), "A (Ctrl+1)");
    EXPECT_TRUE(panel->LstBx->Visible());
    EXPECT_FALSE(panel->Tree->Visible());
    EXPECT_EQ(panel->LstBx->GetItemHeight(), ScaleForLargeFont(34));
    HWND list = panel->LstBx->Handle();
    SendMessageA(list, LB_SETCURSEL, 2, 0);
    SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
    EXPECT_EQ(PaneMemoryOf(*doc).highlightedStyle, "B");
    EXPECT_EQ(changes, 1);
    UpdateWindow(window);

    // The tree: Normal at the root, A under it, B and C under A; A's node open as remembered.
    PaneMemoryOf(*doc).expandedStyles = {"Normal", "A"};
    Options().internal.flags &= ~kStylePanelListFlag;
    panel->Relayout(260, 420);
    EXPECT_FALSE(panel->LstBx->Visible());
    EXPECT_TRUE(panel->Tree->Visible());
    ASSERT_EQ(panel->Tree->Root.Count(), 1);
    const TTreeNodeEx* normal = panel->Tree->Root.Child(0);
    EXPECT_EQ(normal->NodeText, "Normal");
    EXPECT_EQ(normal->Collapsed, 0);
    ASSERT_EQ(normal->Count(), 1);
    const TTreeNodeEx* a = normal->Child(0);
    EXPECT_EQ(a->Collapsed, 0);
    ASSERT_EQ(a->Count(), 2);
    EXPECT_EQ(a->Child(0)->NodeText, "B");
    EXPECT_EQ(a->Child(0)->Collapsed, 1) << "not remembered as open";
    EXPECT_EQ(panel->Tree->SelectedKey, kB);
    // Closing A's node is remembered for the document.
    const_cast<TTreeNodeEx*>(a)->Collapsed = 1;
    panel->SaveExpandedStyles();
    EXPECT_EQ(PaneMemoryOf(*doc).expandedStyles, std::vector<std::string>{"Normal"});
}

namespace {

// A click on a button found by its control name, posted: it opens a nested dialog.
D::TStep PostClickControl(std::string control) {
    return [control](HWND d) { PostMessageA(D::Control(d, control), BM_CLICK, 0, 0); };
}

// A list-box item chosen as a click reports it.
D::TStep Pick(std::string control, int item) {
    return [control, item](HWND d) {
        HWND box = D::Control(d, control);
        SendMessageA(box, LB_SETCURSEL, item, 0);
        SendMessageA(GetParent(box), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(box));
    };
}

constexpr char kBorders[] = "Paragraph Borders & Shading";

}  // namespace

// The editor's "&List..." and "B&orders &&\rShading..." on A: the gallery's numbered list and borders on every
// side reach A and its paragraph (the borders those of the styles below it too) in one undo step, the new list
// definition joining the document's in that step. Cancel after choosing a list leaves the document's
// definitions alone.
TEST_F(StylePanelTest, TheEditorsListAndBordersReachTheDocumentInOneStep) {
    FreeListGallery();
    TSeamScope<TListGalleryStoreServices> store({[] { return std::string(); }});
    HighlightName("A");
    const int lists = doc->AutoLists.Count();
    const std::string before = undotest::Snapshot(*doc);
    const uint32_t seq = doc->GetLastOperationSeq();
    {
        D driver("Edit Style", {D::PostClickOn("&List..."), D::WhenShown("List", Pick("LstBx", 9)),
                                D::Within("List", D::ClickOn("Load")), D::Within("List", D::ClickOn("OK")),
                                D::ClickOn("Cancel")});
        EXPECT_FALSE(ChangeStyles(*doc, kCmdModifyStyle));
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(doc->AutoLists.Count(), lists);
    EXPECT_EQ(doc->GetLastOperationSeq(), seq) << "nothing to undo";

    D driver("Edit Style", {D::PostClickOn("&List..."), D::WhenShown("List", Pick("LstBx", 9)),
                            D::Within("List", D::ClickOn("Load")), D::Within("List", D::ClickOn("OK")),
                            PostClickControl("BorderBtn"), D::WhenShown(kBorders, bordersteps::ClickPreset("AllBtn")),
                            D::Within(kBorders, D::ClickOn("OK")), D::ClickOn("OK")});
    ASSERT_TRUE(ChangeStyles(*doc, kCmdModifyStyle));
    EXPECT_TRUE(driver.Finished());
    ASSERT_EQ(doc->AutoLists.Count(), lists + 1);
    const auto* list = static_cast<const TAutoList*>(doc->AutoLists[lists]);
    EXPECT_EQ(list->Levels[0].NumberFormat, nfDecimal);
    const auto handle = static_cast<int32_t>(list->Handle());
    const TStyle& a = *Styles().GetStyle(kA);
    EXPECT_EQ(a.ParFormat.AutoList, handle);
    const int32_t set = GetParProp(a.ParFormat, ppBorderSet);
    ASSERT_NE(set, kUndefined);
    ASSERT_NE(GetBorderSet(set), nullptr);
    for (int side : {bdLeft, bdTop, bdRight, bdBottom})
        EXPECT_EQ(GetBorderSet(set)->Borders[side].Width, 10) << "side " << side;
    // The borders reach the styles below A too; a list stays with the style that names it.
    EXPECT_EQ(doc->GetPar(kA)->Format.AutoList, handle);
    for (int32_t par : {int32_t{kA}, int32_t{kB}, int32_t{kD}}) {
        SCOPED_TRACE(par);
        EXPECT_EQ(GetParProp(doc->GetPar(par)->Format, ppBorderSet), set);
    }
    EXPECT_NE(doc->GetPar(kNormal)->Format.AutoList, handle);
    EXPECT_NE(GetParProp(doc->GetPar(kNormal)->Format, ppBorderSet), set);
    doc->Undo(true);
    EXPECT_EQ(doc->AutoLists.Count(), lists);
    EXPECT_EQ(undotest::Snapshot(*doc), before);
}

// Dragging a style's line onto another's in the pane's tree, with real pointer moves: an allowed target shows
// cursor 8 and the drop makes it the base in one undo step, the dragged style staying highlighted; its own
// base, a descendant or itself shows 7 and a drop there changes nothing; a drag cancelled before the release
// (another window took the mouse) drops nothing.
TEST_F(StylePanelTest, DraggingAStyleOntoAnotherRebasesIt) {
    const TPanelHost shown;
    HWND window = shown.Window();
    ASSERT_NE(window, nullptr);
    TStylePanel* panel = shown.panel;
    Options().internal.flags &= ~kStylePanelListFlag;
    PaneMemoryOf(*doc).expandedStyles = {"Normal", "A", "B"};
    panel->SetBounds(0, 0, 260, 420);
    panel->Fill(doc.get());
    panel->Relayout(260, 420);
    UpdateWindow(window);

    struct Case {
        int32_t dragged, target;
        styletest::TDragEnd end;
        int32_t cursor;
        int32_t base;  // the dragged style's base afterwards
    };
    const Case cases[] = {
        {kD, kC, styletest::TDragEnd::Drop, 8, kC},
        {kA, kD, styletest::TDragEnd::Drop, 7, kNormal},  // onto a grandchild
        {kB, kA, styletest::TDragEnd::Drop, 7, kA},       // onto its own base
        {kC, kC, styletest::TDragEnd::Drop, 7, kA},       // onto itself
        {kC, kNormal, styletest::TDragEnd::CancelMode, 8, kA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dragged) + " onto " + std::to_string(c.target));
        const std::string before = undotest::Snapshot(*doc);
        const int32_t steps = doc->UndoHistory().Count();
        ASSERT_GE(styletest::PointOfStyle(*panel->Tree, c.dragged).x, 0);
        ASSERT_GE(styletest::PointOfStyle(*panel->Tree, c.target).x, 0);
        EXPECT_EQ(styletest::DragStyle(*panel->Tree, c.dragged, c.target, c.end), c.cursor);
        EXPECT_EQ(Styles().GetStyle(c.dragged)->Base, c.base);
        EXPECT_EQ(GetCapture(), nullptr);
        if (c.base == Styles().GetStyle(c.dragged)->Base && c.cursor == 8 && c.end == styletest::TDragEnd::Drop) {
            EXPECT_EQ(doc->UndoHistory().Count(), steps + 1);
            EXPECT_EQ(PaneMemoryOf(*doc).highlightedStyle, Styles().GetStyle(c.dragged)->Name);
            // The tree shows the dropped style under its new base.
            const TTreeNodeEx* node = TTreeViewEx::FindNode(&panel->Tree->Root, c.dragged);
            ASSERT_NE(node, nullptr);
            ASSERT_NE(node->ParentNode, nullptr);
            EXPECT_EQ(node->ParentNode->NodeKey, c.target);
            doc->Undo(true);
            panel->Fill(doc.get());
            EXPECT_EQ(undotest::Snapshot(*doc), before);
        } else {
            EXPECT_EQ(doc->UndoHistory().Count(), steps);
            EXPECT_EQ(undotest::Snapshot(*doc), before);
        }
    }
}

// "Popup descriptions": over a list row, and over a style's line in the tree, the hint is that style's
// description with its base, at most one and a half times the pane's width; with the option off, or below the
// last row, there is none.
TEST_F(StylePanelTest, PopupDescriptionsFollowTheOption) {
    const TPanelHost shown;
    HWND window = shown.Window();
    ASSERT_NE(window, nullptr);
    TStylePanel* panel = shown.panel;
    Options().internal.flags |= kStylePanelListFlag;
    panel->SetBounds(0, 0, 260, 420);
    panel->Fill(doc.get());
    panel->Relayout(260, 420);
    const std::string described = Styles().GetStyle(kB)->Describe(true);
    ASSERT_EQ(described.find("A"), 0u) << "the description starts with the base: " << described;
    const int32_t rowHeight = panel->LstBx->GetItemHeight();
    struct Case {
        bool option;
        int32_t y;  // in the list
        std::string hint;
    };
    const Case cases[] = {
        {true, rowHeight * 2 + 3, described},
        {false, rowHeight * 2 + 3, ""},
        {true, rowHeight * 5 + 3, ""},  // below the fifth and last row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.option) + " at " + std::to_string(c.y));
        if (c.option)
            Options().internal.flags |= kStylePanelPopupFlag;
        else
            Options().internal.flags &= ~kStylePanelPopupFlag;
        THintInfo info;
        info.CursorPos = {20, c.y};
        const intptr_t shown = panel->LstBx->Perform(FM_HINTSHOW, 0, reinterpret_cast<intptr_t>(&info));
        EXPECT_EQ(shown == 0, !c.hint.empty());
        EXPECT_EQ(info.HintStr, Utf8ToWide(c.hint));
        if (!c.hint.empty()) {
            EXPECT_EQ(info.HintMaxWidth, 390);
        }
    }
    // The tree's line of B.
    Options().internal.flags &= ~kStylePanelListFlag;
    Options().internal.flags |= kStylePanelPopupFlag;
    PaneMemoryOf(*doc).expandedStyles = {"Normal", "A"};
    panel->Relayout(260, 420);
    const TPoint32 b = styletest::PointOfStyle(*panel->Tree, kB);
    ASSERT_GE(b.x, 0);
    THintInfo info;
    info.CursorPos = b;
    EXPECT_EQ(panel->Tree->Box->Perform(FM_HINTSHOW, 0, reinterpret_cast<intptr_t>(&info)), 0);
    EXPECT_EQ(info.HintStr, Utf8ToWide(described));
}

// A pending interface refresh: a list row's hint runs it first and then describes the row; a tree line shows no
// hint until it has run.
TEST_F(StylePanelTest, HintsWaitForAPendingInterfaceRefresh) {
    const TPanelHost shown;
    HWND window = shown.Window();
    ASSERT_NE(window, nullptr);
    TStylePanel* panel = shown.panel;
    bool pending = false;
    int runs = 0;
    panel->RefreshPending = [&pending] { return pending; };
    panel->RunPendingRefresh = [&] {
        ++runs;
        pending = false;
    };
    Options().internal.flags |= kStylePanelPopupFlag;
    PaneMemoryOf(*doc).expandedStyles = {"Normal", "A"};
    const std::wstring described = Utf8ToWide(Styles().GetStyle(kB)->Describe(true));
    struct Case {
        bool list, pending;
        int runs;
        bool shown;
    };
    const Case cases[] = {
        {true, true, 1, true},
        {true, false, 0, true},
        {false, true, 0, false},
        {false, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list ? "list" : "tree") + (c.pending ? ", pending" : ""));
        if (c.list)
            Options().internal.flags |= kStylePanelListFlag;
        else
            Options().internal.flags &= ~kStylePanelListFlag;
        panel->SetBounds(0, 0, 260, 420);
        panel->Fill(doc.get());
        panel->Relayout(260, 420);
        pending = c.pending;
        runs = 0;
        THintInfo info;
        intptr_t answer = 1;
        if (c.list) {
            info.CursorPos = {20, panel->LstBx->GetItemHeight() * 2 + 3};
            answer = panel->LstBx->Perform(FM_HINTSHOW, 0, reinterpret_cast<intptr_t>(&info));
        } else {
            info.CursorPos = styletest::PointOfStyle(*panel->Tree, kB);
            ASSERT_GE(info.CursorPos.x, 0);
            answer = panel->Tree->Box->Perform(FM_HINTSHOW, 0, reinterpret_cast<intptr_t>(&info));
        }
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(answer == 0, c.shown);
        EXPECT_EQ(info.HintStr, c.shown ? described : std::wstring());
    }
}

namespace {

struct TRowCall {
    std::wstring text;
    int32_t x;
};
std::vector<TRowCall> gRowCalls;

void RecordRowText(const TLineTextOut& call) {
    TRowCall c{{}, call.x};
    if (call.units) c.text.assign(call.units, static_cast<size_t>(call.length));
    if (call.bytes)
        for (int32_t i = 0; i < call.length; ++i) c.text += static_cast<wchar_t>(call.bytes[i]);
    gRowCalls.push_back(c);
}

}  // namespace

// A row's formats: the style's character format (its base's where it has none) at 4..14 points; of its
// paragraph format only the indents, tabs, borders (their distances dropped) and shading.
TEST_F(StylePanelTest, ARowsSampleTakesTheFormatsARowCanShow) {
    TStyle& a = *Styles().GetStyle(kA);
    a.CharFormat[cpBold] = 1;
    a.ParFormat.LeftIndent = 360;
    a.ParFormat.SpaceBefore = 480;
    a.ParFormat.Alignment = 1;
    TBorderSetRec box;
    InitBorderSet(box);
    for (TBorderRec& side : box.Borders) {
        side.Style = kSingleBorderLine;
        side.Width = 10;
        side.Distance = 100;
    }
    a.ParFormat.BorderSet = static_cast<int16_t>(InternBorderSet(box));
    Styles().GetStyle(kB)->CharFormat[cpSize] = 600;  // 300 pt
    TCharFormatRec chars;
    TParFormatRec pars;
    StyleSampleFormats(*Styles().GetStyle(kB), chars, pars);
    EXPECT_EQ(chars[cpBold], 1) << "from its base";
    EXPECT_EQ(chars[cpSize], 28) << "300 pt drawn at 14 pt";
    EXPECT_EQ(pars.LeftIndent, 360);
    EXPECT_EQ(pars.SpaceBefore, DefaultParFormat.SpaceBefore) << "a row has no room for spacing";
    EXPECT_EQ(pars.Alignment, DefaultParFormat.Alignment);
    ASSERT_GT(pars.BorderSet, 0);
    const TBorderSetRec& drawn = *GetBorderSet(pars.BorderSet);
    for (const TBorderRec& side : drawn.Borders) EXPECT_EQ(side.Distance, 0);
    EXPECT_EQ(drawn.Borders[bdTop].Style, kSingleBorderLine);
    StyleSampleFormats(*Styles().GetStyle(kNormal), chars, pars);
    EXPECT_EQ(chars[cpSize], 20);
    EXPECT_EQ(pars.BorderSet, 0);
}

// The rows are painted by the document's line painter from the Format Palette's document: each row's text drawn
// 10 pixels into it, a sample whose text starts past 80 % of the row moved left by the excess.
TEST_F(StylePanelTest, RowsArePaintedByTheLinePainterAndAFarSampleIsMovedLeft) {
    FreeFormatPalette();
    const TPanelHost shown;
    HWND window = shown.Window();
    ASSERT_NE(window, nullptr);
    Styles().GetStyle(kD)->ParFormat.LeftIndent = 7200;  // 5 in, far past the row's width
    TStylePanel* panel = shown.panel;
    Options().internal.flags |= kStylePanelListFlag;
    panel->SetBounds(0, 0, 260, 420);
    panel->Fill(doc.get());
    panel->Relayout(260, 420);
    ASSERT_EQ(panel->RowCount(), 5);
    {
        TSeamScope<TLinePaintTestHooks> hooks({RecordRowText});
        gRowCalls.clear();
        InvalidateRect(panel->LstBx->Handle(), nullptr, TRUE);
        UpdateWindow(panel->LstBx->Handle());
    }
    RECT item{};
    SendMessageA(panel->LstBx->Handle(), LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    const int32_t rowWidth = item.right - item.left;
    std::vector<std::wstring> texts;
    for (const TRowCall& c : gRowCalls) texts.push_back(c.text);
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"Normal", L"A", L"B", L"C", L"D"}));
    ASSERT_EQ(gRowCalls.size(), 5u);
    EXPECT_EQ(gRowCalls[0].x, item.left + 10);
    EXPECT_EQ(gRowCalls[4].x, item.left + 10 + rowWidth * 8 / 10) << "moved left to 80 % of the row";
    EXPECT_FALSE(FormatPalette().Modified) << "the palette only lends its document";
    FreeFormatPalette();
}

// A style with a list shows its number before its name, from a copy of the document's list: the document's own
// numbering and lists are as they were, and the palette's document keeps no list and no label.
TEST_F(StylePanelTest, ARowShowsItsListsNumberWithoutTouchingTheDocumentsLists) {
    FreeFormatPalette();
    auto* list = new TAutoList;
    list->Simple = 1;
    list->Levels[0].NumberFormat = 0;
    list->Levels[0].StartNumber = 7;
    list->Levels[0].LevelText = std::wstring(1, L'\0') + L")";
    list->MemberCount = 3;
    doc->AutoLists.Add(list);
    TStyle& c = *Styles().GetStyle(kC);
    c.ParFormat.AutoList = static_cast<int32_t>(list->Handle());
    c.ParFormat.ListLevel = 0;
    TCharFormatRec chars;
    TParFormatRec pars;
    StyleSampleFormats(c, chars, pars);
    EXPECT_EQ(pars.AutoList, static_cast<int32_t>(list->Handle()));

    const TPanelHost shown;
    HWND window = shown.Window();
    ASSERT_NE(window, nullptr);
    TStylePanel* panel = shown.panel;
    Options().internal.flags |= kStylePanelListFlag;
    panel->SetBounds(0, 0, 260, 420);
    panel->Fill(doc.get());
    panel->Relayout(260, 420);
    // A refresh asked for while a row paints would refill the pane under its own painting.
    struct TStaleCount : TDocWatcher {
        int told = 0;
        void InterfaceStale(bool) override { ++told; }
    } stale;
    {
        TWatching<TDocWatcher> watching(stale);
        TSeamScope<TLinePaintTestHooks> hooks({RecordRowText});
        gRowCalls.clear();
        InvalidateRect(panel->LstBx->Handle(), nullptr, TRUE);
        UpdateWindow(panel->LstBx->Handle());
    }
    EXPECT_EQ(stale.told, 0);
    std::vector<std::wstring> texts;
    for (const TRowCall& call : gRowCalls) texts.push_back(call.text);
    const auto name = std::find(texts.begin(), texts.end(), L"C");
    ASSERT_NE(name, texts.end()) << testing::PrintToString(texts);
    ASSERT_NE(name, texts.begin());
    EXPECT_EQ(name[-1].substr(0, 2), L"7)") << "the label is painted before the name";
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const std::wstring& s) { return s.find(L')') != s.npos; }),
              1)
        << "no other row borrows the label";
    const TRowCall& label = gRowCalls[static_cast<size_t>(name - texts.begin() - 1)];
    EXPECT_LT(label.x, gRowCalls[static_cast<size_t>(name - texts.begin())].x);

    EXPECT_EQ(doc->AutoLists.Count(), 1);
    EXPECT_EQ(list->MemberCount, 3) << "the document's numbering is its own";
    TDoc& scratch = *FormatPalette().Doc();
    EXPECT_EQ(scratch.AutoLists.Count(), 0);
    EXPECT_EQ(scratch.GetPar(0)->Format.AutoList, 0);
    EXPECT_EQ(scratch.GetPar(0)->ListLabel == nullptr || scratch.GetPar(0)->ListLabel->GetCharCount() == 0, true);
    FreeFormatPalette();
}

namespace {

struct TPaintedBullet {
    TShape* shape;
    TDoc* owner;  // the shape's document while it was painted
};
std::vector<TPaintedBullet> gPaintedBullets;

void RecordPicture(TShape& shape, HDC__*, const TRect&, uint32_t, uint8_t) {
    gPaintedBullets.push_back({&shape, shape.Doc});
}

}  // namespace

// A style whose list shows a picture bullet paints that picture in its row, lent to the palette's document for
// the painting only: afterwards the picture is the document's again and the palette holds no list of its own.
TEST_F(StylePanelTest, ARowShowsItsListsPictureBulletAndGivesItBack) {
    FreeFormatPalette();
    auto* bullet = new TShape(doc.get());
    bullet->Props->NaturalWidth = 15 * 12;
    bullet->Props->NaturalHeight = 15 * 12;
    doc->AddShape(bullet);
    auto* list = new TAutoList;
    list->Simple = 1;
    list->Levels[0].NumberFormat = 23;
    list->Levels[0].LevelText = L"\x2022";
    list->Levels[0].PictureBullet = bullet;
    doc->AutoLists.Add(list);
    TStyle& b = *Styles().GetStyle(kB);
    b.ParFormat.AutoList = static_cast<int32_t>(list->Handle());
    b.ParFormat.ListLevel = 0;

    const TPanelHost shown;
    TStylePanel* panel = shown.panel;
    Options().internal.flags |= kStylePanelListFlag;
    panel->SetBounds(0, 0, 260, 420);
    panel->Fill(doc.get());
    panel->Relayout(260, 420);
    gPaintedBullets.clear();
    {
        TSeamScope<TLinePaintServices> pictures({nullptr, RecordPicture});
        InvalidateRect(panel->LstBx->Handle(), nullptr, TRUE);
        UpdateWindow(panel->LstBx->Handle());
    }
    TDoc& scratch = *FormatPalette().Doc();
    ASSERT_EQ(gPaintedBullets.size(), 1u) << "only B's row has a picture bullet";
    EXPECT_EQ(gPaintedBullets[0].shape, bullet);
    EXPECT_EQ(gPaintedBullets[0].owner, &scratch) << "painted as the palette document's picture";
    EXPECT_EQ(bullet->Doc, doc.get()) << "given back to its document";
    EXPECT_EQ(doc->Shapes.Count(), 1);
    EXPECT_EQ(list->Levels[0].PictureBullet, bullet);
    EXPECT_EQ(scratch.AutoLists.Count(), 0);
    EXPECT_EQ(scratch.GetPar(0)->Format.AutoList, 0);
    FreeFormatPalette();
}

}  // namespace stylepaneltest
