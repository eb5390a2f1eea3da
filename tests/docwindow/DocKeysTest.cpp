// The document window's keys in tables, on shapes and around the window's state, through real key messages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "docwindow/DocFormKeysInternal.h"
#include "docwindow/DocFormMouse.h"
#include "docwindow/DocKeysFixture.h"
#include "document/fields/Field.h"
#include "document/shapes/Shape.h"
#include "editing/headers/HeaderFooterEditing.h"
#include "foundation/settings/Options.h"
#include "document/lists/AutoList.h"
#include "document/paragraphs/Line.h"
#include "foundation/OptionsScope.h"
#include "editing/undo/UndoHistory.h"
#include "layout/boxes/Box.h"
#include "layout/view/CollapsedOutline.h"

namespace {

using keystest::DocKeysFixture;
using namespace keys_internal;

class DocKeysTest : public DocKeysFixture {};

TEST_F(DocKeysTest, DownStaysInTheTableColumnAcrossRowsAndPages) {
    New();
    Add("Before the table");
    constexpr int kRows = 70;  // more than a page
    for (int r = 0; r < kRows; ++r) {
        // Cells of different widths of text, so a column is not found by the text's x alone.
        AddRow({"a" + std::to_string(r), r % 2 ? "middle text" : "m", "c"});
    }
    Add("After the table");
    Show();
    const int32_t firstCell = 2;  // row 0, the middle cell
    Caret(firstCell, 1);
    ASSERT_EQ(doc_->GetCellIndex(doc_->CaretPos.ParIndex), 1);
    int lastPage = 0;
    for (int r = 1; r < kRows; ++r) {
        SCOPED_TRACE(testing::Message() << "row " << r);
        Key(VK_DOWN);
        const int32_t par = doc_->CaretPos.ParIndex;
        ASSERT_EQ(doc_->GetRowNumber(par), r);
        ASSERT_EQ(doc_->GetCellIndex(par), 1) << "the goal's cell column";
        TDocPosRec located = doc_->CaretPos;
        doc_->LocatePosition(located, located.LineIndex);
        lastPage = std::max(lastPage, located.PageIndex);
    }
    EXPECT_GT(lastPage, 0) << "the column went on over a page break";
    Key(VK_DOWN);
    EXPECT_EQ(Text(doc_->CaretPos.ParIndex), "After the table{2}") << "past the last row: the text after the table";
    Key(VK_UP);
    EXPECT_EQ(doc_->GetRowNumber(doc_->CaretPos.ParIndex), kRows - 1);
    EXPECT_EQ(doc_->GetCellIndex(doc_->CaretPos.ParIndex), 1) << "back into the goal's column";
    for (int r = kRows - 2; r >= 0; --r) Key(VK_UP);
    EXPECT_EQ(doc_->GetRowNumber(doc_->CaretPos.ParIndex), 0) << "up the column over the page break";
    EXPECT_EQ(doc_->GetCellIndex(doc_->CaretPos.ParIndex), 1);
    Key(VK_UP);
    EXPECT_EQ(doc_->CaretPos.ParIndex, 0) << "above the table";
}

TEST_F(DocKeysTest, EnterAtARowEndAddsARowAndUndoes) {
    New();
    AddRow({"a", "b"});
    AddRow({"c", "d"});
    Add("after");
    Show();
    const int32_t rowEnd = 2;
    ASSERT_TRUE(doc_->IsRowEndPar(rowEnd));
    Caret(rowEnd, 0);
    Key(VK_RETURN);
    EXPECT_EQ(RowCount(0), 3);
    EXPECT_EQ(Text(0), "a{cell}") << "the rows' text stays";
    EXPECT_EQ(Text(1), "b{cell}");
    doc_->Undo(true);
    EXPECT_EQ(RowCount(0), 2);
    // Enter in a cell's text is typing, not a row.
    Caret(0, 1);
    Key(VK_RETURN);
    EXPECT_EQ(RowCount(0), 2);
}

TEST_F(DocKeysTest, TabAndShiftTabGoFromCellToCell) {
    New();
    AddRow({"one", "two"});
    AddRow({"three", "four"});
    Add("after");
    Show();
    struct TStep {
        bool shift;
        int32_t selectedPar;  // the selected cell's paragraph; -1 nothing selected
        int rows;
    };
    const TStep steps[] = {
        {false, 1, 2},   // the next cell
        {false, 3, 2},   // over the row end to the next row
        {true, 1, 2},    // back over the row end
        {true, 0, 2},    // the first cell
        {true, 0, 2},    // nothing before the first cell
    };
    Caret(0, 1);
    for (const TStep& s : steps) {
        SCOPED_TRACE(testing::Message() << (s.shift ? "Shift+Tab to " : "Tab to ") << s.selectedPar);
        Key(VK_TAB, s.shift);
        ASSERT_TRUE(doc_->HasSelection());
        EXPECT_EQ(doc_->Selection->GetRange(0)->StartPos.ParIndex, s.selectedPar);
        EXPECT_EQ(RowCount(0), s.rows);
    }
    // Tab in the last cell adds a row.
    Caret(4, 0);
    Key(VK_TAB);
    EXPECT_EQ(RowCount(0), 3);
}

TEST_F(DocKeysTest, ShiftArrowsGrowAndShrinkABlockOfCells) {
    New();
    for (int r = 0; r < 3; ++r) AddRow({"r" + std::to_string(r) + "a", "b", "c"});
    Add("after the table");
    Show();
    // The whole cell of row 0, column 1, its mark included, the anchor in it.
    doc_->Select(1, 0, 1, doc_->GetParLength(1));
    Pump();
    ASSERT_TRUE(doc_->IsTableCellSelection(*doc_->Selection));
    struct TStep {
        UINT key;
        int32_t firstPar, lastPar;  // of the block's first and last cells
        int cells;
    };
    // Rows are four paragraphs apart (three cells and the row end).
    const TStep steps[] = {
        {VK_RIGHT, 1, 2, 2},  // columns 1-2 of row 0
        {VK_DOWN, 1, 6, 4},   // rows 0-1
        {VK_LEFT, 1, 5, 2},   // back to column 1
        {VK_UP, 1, 1, 1},     // back to row 0
    };
    for (const TStep& s : steps) {
        SCOPED_TRACE(testing::Message() << "key " << s.key);
        Key(s.key, true);
        ASSERT_TRUE(doc_->IsTableCellSelection(*doc_->Selection));
        const TCompoundFragment& sel = *doc_->Selection;
        EXPECT_EQ(sel.GetRange(0)->StartPos.ParIndex, s.firstPar);
        const TDocPosRec end = sel.ActiveRange()->EndPos;
        EXPECT_EQ(end.CharIndex == 0 ? end.ParIndex - 1 : end.ParIndex, s.lastPar);
        int cells = 0;
        for (int32_t par = s.firstPar; par <= s.lastPar; ++par)
            cells += !doc_->IsRowEndPar(par) && doc_->IsParInSelection(par) ? 1 : 0;
        EXPECT_EQ(cells, s.cells);
    }
    // One cell: Shift+Left extends as text within it.
    Key(VK_LEFT, true);
    EXPECT_FALSE(doc_->IsTableCellSelection(*doc_->Selection));
    EXPECT_EQ(doc_->Selection->GetCount(), 1);
    EXPECT_EQ(doc_->Selection->GetRange(0)->StartPos.ParIndex, 1);
    EXPECT_EQ(doc_->Selection->GetRange(0)->EndPos.ParIndex, 1);
    // Back to a whole cell and down past the last row: the selection extends as text after the table.
    doc_->Select(1, 0, 1, doc_->GetParLength(1));
    Pump();
    Key(VK_DOWN, true);
    Key(VK_DOWN, true);
    Key(VK_DOWN, true);
    EXPECT_EQ(Text(doc_->CaretPos.ParIndex), "after the table{2}");
    EXPECT_TRUE(doc_->HasSelection());
}

TEST_F(DocKeysTest, ExtendingFromOutsideATableTakesWholeRows) {
    New();
    Add("before");
    AddRow({"a", "b"});  // paragraphs 1-3
    AddRow({"c", "d"});  // 4-6
    Add("after");
    Show();
    Caret(0, 2);
    doc_->SelAnchor = doc_->CaretPos;
    struct TStep {
        UINT key;
        int32_t par, ch;  // where the selection ends: a paragraph's end counts as the next one's start
    };
    const TStep steps[] = {
        {VK_RIGHT, 0, 3},
        {VK_DOWN, 4, 0},  // into the table: the whole first row
        {VK_DOWN, 7, 0},  // and the next
        {VK_UP, 4, 0},    // back a row
        {VK_LEFT, 1, 0},  // back past the first row: the end of the paragraph before the table
    };
    // The place of a position: the end of a paragraph is the start of the next.
    const auto place = [this](TDocPosRec p) {
        if (p.CharIndex >= doc_->GetParLength(p.ParIndex)) ++p.ParIndex, p.CharIndex = 0;
        return std::make_pair(p.ParIndex, p.CharIndex);
    };
    for (const TStep& s : steps) {
        SCOPED_TRACE(testing::Message() << "key " << s.key << " to " << s.par << ":" << s.ch);
        Key(s.key, true);
        EXPECT_EQ(place(doc_->CaretPos), std::make_pair(s.par, s.ch));
        EXPECT_EQ(doc_->SelAnchor.ParIndex, 0);
        EXPECT_EQ(doc_->SelAnchor.CharIndex, 2);
    }
}

TEST_F(DocKeysTest, NothingHappensDuringALongOperationOrCustomisation) {
    struct TCase {
        bool longOperation, customising;
    };
    static bool gLong = false;
    for (const TCase c : {TCase{true, false}, TCase{false, true}}) {
        SCOPED_TRACE(testing::Message() << c.longOperation << c.customising);
        Open({"abc", "def"});
        gLong = c.longOperation;
        TDocWindowServices services{};
        services.longOperationRunning = [] { return gLong; };
        Install<TDocWindowServices>(services);
        SetToolbarsCustomizing(c.customising);
        Key(VK_RIGHT);
        Key(VK_DOWN, true);
        PostMessageW(FormOf(*doc_)->Handle(), WM_CHAR, L'x', 1);
        Pump();
        EXPECT_EQ(doc_->CaretPos.ParIndex, 0);
        EXPECT_EQ(doc_->CaretPos.CharIndex, 0);
        EXPECT_FALSE(doc_->HasSelection());
        EXPECT_EQ(Text(0), "abc{2}");
        SetToolbarsCustomizing(false);
        Install<TDocWindowServices>({});
    }
}

TEST_F(DocKeysTest, EscLeavesFullScreenOrTheTemporaryViewMode) {
    struct TCase {
        bool editingShape, fullScreen, tempView;
        uint8_t tool;
        std::vector<int32_t> commands;
    };
    static bool gFull = false;
    static uint8_t gTool = dmtNormal;
    static std::vector<int32_t> gRan;
    const TCase cases[] = {
        {true, true, true, dmtNormal, {15088}},  // a shape's wrap points being edited come first
        {false, true, true, dmtNormal, {7000}},  // then full screen
        {false, false, true, dmtNormal, {290}},
        {false, false, false, dmtNormal, {}},
        {false, false, true, dmtFormatBrush, {290}},  // the brush comes last
        {false, false, false, dmtFormatBrush, {700}},  // and Esc puts the Format Brush down
        {false, false, false, dmtHighlight, {}},  // the colour tools stay on
    };
    for (const TCase& c : cases) {
        Open({"text"});
        gFull = c.fullScreen;
        gTool = c.tool;
        gRan.clear();
        TDocWindowServices services{};
        services.fullScreen = [] { return gFull; };
        services.executeCommand = [](int32_t id) { gRan.push_back(id); };
        Install<TDocWindowServices>(services);
        TDocMouseServices mouse = Answers<TDocMouseServices>();
        const TDocMouseServices mouseBefore = mouse;
        mouse.mouseTool = [] { return gTool; };
        Install<TDocMouseServices>(mouse);
        doc_->SetStateFlag(sfTempViewMode, c.tempView);
        TShape shape(doc_);
        doc_->ActiveShape = c.editingShape ? &shape : nullptr;
        Key(VK_ESCAPE);
        doc_->ActiveShape = nullptr;
        EXPECT_EQ(gRan, c.commands) << int(c.tool);
        doc_->SetStateFlag(sfTempViewMode, false);
        Install<TDocWindowServices>({});
        Install<TDocMouseServices>(mouseBefore);
    }
}

TEST_F(DocKeysTest, ArrowsMoveAndShiftArrowsResizeASelectedShape) {
    New();
    const TAnchoredShape anchored = NewAnchoredShape(lkSquare, TRect{1000, 1000, 2440, 2440});
    TShape* shape = anchored.Shape;
    Add(anchored.Notation + "text beside the picture");
    Show();
    const std::string text = Text(0);
    doc_->SelectedShapes.Add(shape);
    struct TStep {
        UINT key;
        bool shift;
        TRect rect;
    };
    const TStep steps[] = {
        {VK_RIGHT, false, {1020, 1000, 2460, 2440}},
        {VK_RIGHT, false, {1040, 1000, 2480, 2440}},
        {VK_UP, false, {1040, 980, 2480, 2420}},
        {VK_UP, true, {1020, 960, 2500, 2440}},   // grows 20 on every side (a square)
        {VK_DOWN, true, {1040, 980, 2480, 2420}},  // and shrinks back
    };
    for (const TStep& s : steps) {
        SCOPED_TRACE(testing::Message() << "key " << s.key << (s.shift ? " with Shift" : ""));
        Key(s.key, s.shift);
        ASSERT_EQ(doc_->SelectedShapes.Count(), 1) << "the shape stays selected";
        const TRect& r = shape->Props->FloatRect;
        EXPECT_EQ(r.left, s.rect.left);
        EXPECT_EQ(r.top, s.rect.top);
        EXPECT_EQ(r.right, s.rect.right);
        EXPECT_EQ(r.bottom, s.rect.bottom);
    }
    EXPECT_EQ(doc_->CaretPos.CharIndex, 0) << "the keys moved the shape, not the caret";
    EXPECT_EQ(Text(0), text);
    doc_->Undo(true);
    EXPECT_EQ(shape->Props->FloatRect.bottom, 2440) << "each key is one undo step";
    LinkAnchorField(anchored.Anchor, nullptr);
}

TEST_F(DocKeysTest, TabPicksTheNextShapeInReadingOrder) {
    New();
    std::vector<TShape*> shapes;
    std::vector<TField*> anchors;
    // Two shapes on one page, the first anchored one placed lower.
    for (int32_t top : {3000, 500}) {
        const TAnchoredShape anchored = NewAnchoredShape(lkSquare, TRect{1000, top, 2000, top + 1000});
        Add(anchored.Notation + "paragraph");
        Add("between");
        shapes.push_back(anchored.Shape);
        anchors.push_back(anchored.Anchor);
    }
    Show();
    doc_->PaginateToEnd();
    ASSERT_GE(doc_->GetPageCount(), 1);
    ASSERT_EQ(doc_->GetPage(0)->Shapes.Count(), 2) << "both placed on the first page";
    const int upper = shapes[0]->Rect.top < shapes[1]->Rect.top ? 0 : 1;
    const int lower = 1 - upper;
    ASSERT_NE(shapes[0]->Rect.top, shapes[1]->Rect.top);
    doc_->SelectedShapes.Add(shapes[static_cast<size_t>(upper)]);
    Key(VK_TAB);
    ASSERT_EQ(doc_->SelectedShapes.Count(), 1);
    EXPECT_EQ(doc_->SelectedShapes[0], shapes[static_cast<size_t>(lower)]) << "the next in reading order";
    Key(VK_TAB);
    EXPECT_EQ(doc_->SelectedShapes[0], shapes[static_cast<size_t>(upper)]) << "wrapping round";
    Key(VK_TAB, true);
    EXPECT_EQ(doc_->SelectedShapes[0], shapes[static_cast<size_t>(lower)]) << "Shift+Tab: backwards, wrapping";
    EXPECT_EQ(doc_->CaretPos.ParIndex, ShapeAnchorParIndex(shapes[static_cast<size_t>(lower)]))
        << "the caret goes to the shape's anchor";
    for (TField* anchor : anchors) LinkAnchorField(anchor, nullptr);
}

TEST_F(DocKeysTest, BackspaceAtAListItemsStartRemovesTheListOrPromotes) {
    struct TCase {
        const char* name;
        bool levelOption, promoteEnabled;
        bool listStays;
        std::vector<int32_t> commands;
    };
    static bool gPromote = false;
    static std::vector<int32_t> gRan;
    const TCase cases[] = {
        {"plain", false, false, false, {}},
        {"the option on, promotion enabled", true, true, true, {9340}},
        {"the option on, promotion not enabled", true, false, false, {}},
    };
    TOptionsScope options;
    const uint32_t flags = Options().optionFlags;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        New();
        auto* list = new TAutoList;
        doc_->AutoLists.Add(list);
        TParFormatRec listed = DefaultParFormat;
        listed.AutoList = static_cast<int32_t>(list->Handle());
        Add("first item", listed);
        Add("second item", listed);
        Show();
        gPromote = c.promoteEnabled;
        gRan.clear();
        TDocWindowServices services{};
        services.commandEnabled = [](int32_t id) { return id == 9340 && gPromote; };
        services.executeCommand = [](int32_t id) { gRan.push_back(id); };
        Install<TDocWindowServices>(services);
        Options().optionFlags = c.levelOption ? (flags | 0x400) : (flags & ~0x400u);
        Caret(1, 0);
        Key(VK_BACK);
        const int32_t handle = doc_->GetPar(1)->Format.AutoList;
        EXPECT_EQ(handle == listed.AutoList, c.listStays);
        EXPECT_EQ(Text(1), "second item{2}") << "no character deleted";
        EXPECT_EQ(doc_->GetParCount(), 2);
        EXPECT_EQ(gRan, c.commands);
        Install<TDocWindowServices>({});
    }
}

TEST_F(DocKeysTest, PageDownBrowsesByPageWhenWholePagesShow) {
    struct TCase {
        uint8_t zoomMode;
        size_t commands;
    };
    static TDoc* gDoc = nullptr;
    static std::vector<int32_t> gRan;
    static std::vector<int> gObjects;
    for (const TCase c : {TCase{3, 1}, TCase{4, 2}}) {
        SCOPED_TRACE(testing::Message() << "zoom kind " << int(c.zoomMode));
        std::vector<std::string> pars;
        for (int i = 0; i < 400; ++i) pars.push_back("Line " + std::to_string(i));
        Open(pars);
        gDoc = doc_;
        gRan.clear();
        gObjects.clear();
        TDocWindowServices services{};
        // The browse command stands in: the caret to the next page's first line.
        services.executeCommand = [](int32_t id) {
            gRan.push_back(id);
            gObjects.push_back(Options().internal.navObjType);
            TDocPosRec pos = gDoc->CaretPos;
            gDoc->LocatePosition(pos, pos.LineIndex);
            gDoc->Paginate(gDoc->GetPageCount(), pos.PageIndex + 2);
            if (TPage* page = gDoc->GetPage(pos.PageIndex + 1))
                if (TLine* line = page->GetFirstLine(kTextStories))
                    gDoc->MoveCaretTo(line->Par->Index, line->FirstChar, line->Index, cpfClearSelection);
        };
        Install<TDocWindowServices>(services);
        TOptionsScope options;
        Options().internal.navObjType = 1;
        doc_->ZoomMode = c.zoomMode;
        Key(VK_NEXT);
        EXPECT_EQ(gRan, std::vector<int32_t>(c.commands, 4226));
        EXPECT_EQ(gObjects, std::vector<int>(c.commands, 4)) << "browsing by page meanwhile";
        EXPECT_EQ(Options().internal.navObjType, 1) << "the browse object comes back";
        doc_->ZoomMode = 0;
        Install<TDocWindowServices>({});
    }
}

// Navigation keys in every combination over text, a table and a page break never change the text, and leave a
// sound selection and caret.
TEST_F(DocKeysTest, RandomNavigationKeysKeepTheDocumentSound) {
    New();
    for (int i = 0; i < 30; ++i) Add("Paragraph " + std::to_string(i) + " with a few words to wrap and move over");
    for (int r = 0; r < 30; ++r) AddRow({"cell " + std::to_string(r), "x", "a longer cell text"});
    for (int i = 0; i < 30; ++i) Add("After " + std::to_string(i));
    Show();
    std::vector<std::string> before;
    for (int32_t p = 0; p < doc_->GetParCount(); ++p) before.push_back(Text(p));
    const UINT keys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_HOME, VK_END, VK_PRIOR, VK_NEXT};
    // VELMORAN_KEY_SOAK=steps[,seed] runs a longer soak.
    int steps = 80;
    uint32_t seed = 12345;
    if (const char* soak = std::getenv("VELMORAN_KEY_SOAK")) {
        steps = std::max(std::atoi(soak), 1);
        if (const char* comma = std::strchr(soak, ',')) seed = static_cast<uint32_t>(std::strtoul(comma + 1, nullptr, 10));
    }
    const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int i = 0; i < steps; ++i) {
        const UINT key = keys[next() % 8];
        const bool shift = next() % 3 == 0, ctrl = next() % 5 == 0;
        SCOPED_TRACE(testing::Message() << "step " << i << " key " << key << " shift " << shift << " ctrl " << ctrl);
        Key(key, shift, ctrl);
        const TCompoundFragment& sel = *doc_->Selection;
        ASSERT_EQ(sel.BrokenInvariant(), nullptr);
        ASSERT_GE(doc_->CaretPos.ParIndex, 0);
        ASSERT_LT(doc_->CaretPos.ParIndex, doc_->GetParCount());
        ASSERT_GE(doc_->CaretPos.CharIndex, 0);
        ASSERT_LE(doc_->CaretPos.CharIndex, doc_->GetParLength(doc_->CaretPos.ParIndex));
    }
    ASSERT_EQ(static_cast<size_t>(doc_->GetParCount()), before.size());
    for (int32_t p = 0; p < doc_->GetParCount(); ++p) EXPECT_EQ(Text(p), before[static_cast<size_t>(p)]);
}

// Table keys mixed with the navigation keys (rows added by Enter and Tab, cells selected by Shift+Tab, blocks of
// cells) are each undone exactly: undoing everything gives back the first document.
TEST_F(DocKeysTest, RandomTableKeysUndoToTheFirstDocument) {
    New();
    Add("Before the table");
    for (int r = 0; r < 4; ++r) AddRow({"a" + std::to_string(r), "b" + std::to_string(r), "c"});
    Add("After the table");
    Show();
    std::vector<std::string> before;
    for (int32_t p = 0; p < doc_->GetParCount(); ++p) before.push_back(Text(p));
    const UINT keys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_HOME, VK_END, VK_TAB, VK_TAB, VK_RETURN};
    int steps = 60;
    uint32_t seed = 1;  // adds two rows in its 60 keys
    if (const char* soak = std::getenv("VELMORAN_KEY_SOAK")) {
        steps = std::max(std::atoi(soak), 1);
        if (const char* comma = std::strchr(soak, ',')) seed = static_cast<uint32_t>(std::strtoul(comma + 1, nullptr, 10));
    }
    const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    Caret(1, 0);
    for (int i = 0; i < steps; ++i) {
        UINT key = keys[next() % 9];
        const bool shift = next() % 3 == 0;
        // Enter only where it adds a row; elsewhere it would type.
        if (key == VK_RETURN && (doc_->HasSelection() || !doc_->IsRowEndPar(doc_->CaretPos.ParIndex))) key = VK_DOWN;
        SCOPED_TRACE(testing::Message() << "step " << i << " key " << key << " shift " << shift);
        Key(key, key == VK_RETURN ? false : shift);
        ASSERT_EQ(doc_->Selection->BrokenInvariant(), nullptr);
        ASSERT_LT(doc_->CaretPos.ParIndex, doc_->GetParCount());
    }
    if (!std::getenv("VELMORAN_KEY_SOAK")) EXPECT_GT(RowCount(1), 4) << "the keys added rows";
    while (doc_->UndoHistory().CanUndo()) doc_->Undo(true);
    ASSERT_EQ(static_cast<size_t>(doc_->GetParCount()), before.size());
    for (int32_t p = 0; p < doc_->GetParCount(); ++p) EXPECT_EQ(Text(p), before[static_cast<size_t>(p)]);
}

TEST_F(DocKeysTest, UpAndDownAtAHeadersEdgeGoToTheNeighbouringPagesHeader) {
    std::vector<std::string> pars;
    for (int i = 0; i < 150; ++i) pars.push_back("Line " + std::to_string(i));
    Open(pars);
    doc_->PaginateToEnd();
    ASSERT_GE(doc_->GetPageCount(), 3);
    SwitchHeaderFooterMode(*doc_, nullptr, 0, TDocPosRec{kNoHeaderFooterPosition, 0, 0, 0});
    Pump();
    ASSERT_NE(doc_->EditedHeaderFooter, nullptr);
    ASSERT_EQ(doc_->EditedHeaderFooterPage, 0);
    struct TStep {
        UINT key;
        int32_t page;
    };
    const TStep steps[] = {
        {VK_UP, 0},    // no page before the first
        {VK_DOWN, 1},  // the header has one line: Down leaves it for the next page's
        {VK_DOWN, 2},
        {VK_UP, 1},
    };
    for (const TStep& s : steps) {
        SCOPED_TRACE(testing::Message() << "key " << s.key << " to page " << s.page);
        Key(s.key);
        EXPECT_EQ(doc_->EditedHeaderFooterPage, s.page);
        ASSERT_NE(doc_->EditedHeaderFooter, nullptr);
        EXPECT_EQ(doc_->EditedHeaderFooter, doc_->GetPage(s.page)->HeaderField) << "a header again";
        EXPECT_EQ(doc_->GetStoryOfPar(doc_->CaretPos.ParIndex), stHeadersFooters) << "the caret in it";
    }
    SwitchHeaderFooterMode(*doc_, nullptr, 0, TDocPosRec{kNoHeaderFooterPosition, 0, 0, 0});
}

// A long document is paginated while it is read: the page keys build the pages below before deciding the view
// cannot scroll, so the caret stays in view at about its height instead of jumping to the end of the text.
TEST_F(DocKeysTest, PageDownGoesOnWhilePagesAreStillBeingBuilt) {
    std::vector<std::string> pars;
    for (int i = 0; i < 600; ++i) pars.push_back("Line " + std::to_string(i));
    TDocForm& form = Open(pars);
    TDocView& view = doc_->View();
    ASSERT_FALSE(view.FullyPaginated) << "the test needs pages still to build";
    int32_t lastTop = view.ScrollY;
    for (int press = 1; press <= 4; ++press) {
        SCOPED_TRACE(testing::Message() << "PageDown " << press);
        Key(VK_NEXT);
        doc_->UpdateCaretPoint();
        EXPECT_LT(doc_->CaretPos.ParIndex, 500) << "not the end of the text";
        EXPECT_GT(view.ScrollY, lastTop) << "the view went on";
        const int32_t y = view.CaretY - view.ScrollY;
        EXPECT_GE(y, 0);
        EXPECT_LT(y, form.ViewRect.height) << "the caret stays in view";
        lastTop = view.ScrollY;
    }
}

// Lines of unequal spacing and paragraphs of several lines: a page key puts the caret on the line at its
// screen height, moving or extending from the anchor, and the key the other way brings it back.
TEST_F(DocKeysTest, PageKeysKeepTheCaretsHeightOverUnevenLines) {
    for (const bool shift : {false, true}) {
        SCOPED_TRACE(shift ? "extending" : "moving");
        New();
        for (int i = 0; i < 300; ++i) {
            TParFormatRec format = DefaultParFormat;
            format.SpaceBefore = static_cast<int16_t>(i % 5 == 0 ? 300 : i % 3 == 0 ? 90 : 0);
            std::string text = "Line " + std::to_string(i);
            if (i % 7 == 0) text += " and more words " + std::string(40, 'x') + " to wrap it onto a next line and on";
            Add(text, format);
        }
        TDocForm& form = Show();
        TDocView& view = doc_->View();
        Caret(3, 0);
        doc_->UpdateCaretPoint();
        const int32_t before = view.CaretY - view.ScrollY;
        Key(VK_NEXT, shift);
        doc_->UpdateCaretPoint();
        EXPECT_GT(view.ScrollY, 0);
        EXPECT_GT(doc_->CaretPos.ParIndex, 12) << "a screen further down";
        EXPECT_EQ(view.CaretY - view.ScrollY, before) << "the view follows the caret's line to the kept height";
        EXPECT_LT(view.CaretY - view.ScrollY, form.ViewRect.height);
        EXPECT_EQ(doc_->HasSelection(), shift);
        if (shift) {
            EXPECT_EQ(doc_->SelAnchor.ParIndex, 3) << "extending keeps the anchor";
            EXPECT_EQ(doc_->SelAnchor.CharIndex, 0);
            EXPECT_EQ(doc_->Selection->GetRange(0)->StartPos.ParIndex, 3) << "the selection runs from the anchor";
        }
        Key(VK_PRIOR, shift);
        doc_->UpdateCaretPoint();
        // The view lands by the step give or take what keeps the caret's height: back on the line it started
        // on, or the next when the first step's landing put the view that much lower.
        EXPECT_GE(doc_->CaretPos.ParIndex, 3) << "back near the line it started on";
        EXPECT_LE(doc_->CaretPos.ParIndex, 4);
        EXPECT_EQ(view.CaretY - view.ScrollY, before) << "at the kept height again";
        if (shift) EXPECT_EQ(doc_->SelAnchor.ParIndex, 3);
    }
}

TEST(NudgeTest, StepsGrowAfterTwoSeconds) {
    struct TCase {
        uint32_t start, now;
        int32_t step;
    } cases[] = {{0, 5000, 20}, {1000, 1000, 20}, {1000, 3000, 20}, {1000, 3001, 160}, {0xFFFFF000u, 0x00000800u, 160}};
    for (const TCase& c : cases) EXPECT_EQ(NudgeStep(c.start, c.now), c.step) << c.start << " " << c.now;
}

TEST(NudgeTest, MovesAndResizesAboutTheCentreWithinLimits) {
    struct TCase {
        TNudgeRect rect;
        UINT key;
        bool resize;
        bool done;
        TNudgeRect result;
    } cases[] = {
        {{100, 100, 500, 300}, VK_LEFT, false, true, {80, 100, 480, 300}},
        {{100, 100, 500, 300}, VK_DOWN, false, true, {100, 120, 500, 320}},
        // Up grows: 20 vertically, 20 x 800 / 400 = 40 horizontally, on both sides; Left shrinks as much.
        {{1000, 1000, 1800, 1400}, VK_UP, true, true, {960, 980, 1840, 1420}},
        {{1000, 1000, 1800, 1400}, VK_LEFT, true, true, {1040, 1020, 1760, 1380}},
        // Shrinking under 360 twips, or growing past 31680, is refused.
        {{0, 0, 400, 380}, VK_DOWN, true, false, {0, 0, 400, 380}},
        {{0, 0, 31660, 1000}, VK_RIGHT, true, false, {0, 0, 31660, 1000}},
    };
    for (const TCase& c : cases) {
        TNudgeRect r = c.rect;
        EXPECT_EQ(NudgeRect(r, c.key, c.resize, 20), c.done);
        EXPECT_EQ(r.left, c.result.left);
        EXPECT_EQ(r.top, c.result.top);
        EXPECT_EQ(r.right, c.result.right);
        EXPECT_EQ(r.bottom, c.result.bottom);
    }
}

TEST(NudgeTest, AlignmentStepsBetweenLeftCentreAndRight) {
    struct TCase {
        int32_t from;
        bool right;
        int32_t to;
    } cases[] = {{1, true, 2}, {2, false, 1}, {2, true, 3}, {3, false, 2}, {1, false, 1}, {3, true, 3}, {0, true, 0}};
    for (const TCase& c : cases) EXPECT_EQ(NextAlignment(c.from, c.right), c.to) << c.from << c.right;
}

}  // namespace
