// The index pane in a real window over a document of index entries: its display texts, the empty pane, deleting
// the selected entries in one undo step (also with the Delete key), editing an entry in "Modify Index Entry",
// going to an entry, type-ahead and the hint over a row too wide for the pane.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/format/ModalDriver.h"
#include "dialogs/insert/IndexPanel.h"
#include "dialogs/panes/PaneMemory.h"
#include "editing/DispatchFlags.h"
#include "editing/OperationNames.h"
#include "editing/UndoTestSupport.h"
#include "editing/fields/Bookmarks.h"
#include "editing/undo/Operation.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/OptionsScope.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "framework/base/CustomControl.h"

namespace indexpaneltest {

namespace {

using D = TModalDriver;

// The message service takes a plain function, so what it records has to live outside the fixture.
// The list outlives each test, which is why SetUp empties it.
std::vector<std::string> gMessages;
// Answers mrOK at once, so a message raised by the pane is noted here and no box waits for a click
// that would never come.
int Record(const std::string& text, TMsgKind, uint16_t) {
    gMessages.push_back(text);
    return mrOK;
}

// Puts the pane in a real window: a bare popup holds a host control, and the host holds the pane,
// each 200 by 300. SetUp leaves the pane without a document, so a test first adds its text and
// then calls Fill. Rows and Selected read the pane, while DocEntries reads the document, so a test
// can check that the two agree.
class IndexPanelTest : public undotest::UndoFixture {
protected:
    void SetUp() override {
        UndoFixture::SetUp();
        // These tests count undo steps and call Undo, so the state flag that would keep the
        // document from recording them has to be off.
        doc->SetStateFlag(dsfKeepsNoUndo, false);
        gMessages.clear();
        // A popup without a border has a client area as large as the window, so the host at 0, 0
        // with the same size fills it exactly. It is visible because the hint tests ask Windows
        // about real visibility.
        window_ = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 60, 60, 200, 300, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
        host_ = new TCustomControl(nullptr);
        host_->SetParentWindow(window_);
        host_->SetBounds(0, 0, 200, 300);
        host_->Show();
        panel = CreateIndexPanel(host_);
        panel->SetBounds(0, 0, 200, 300);
    }
    void TearDown() override {
        // The host goes before the window it was parented to; the other way round, Windows would
        // destroy the child windows while their controls still held the handles. The pane's memory
        // is dropped while doc still exists, that is, before the base fixture's TearDown.
        delete host_;
        DestroyWindow(window_);
        ForgetPaneMemory(*doc);
        UndoFixture::TearDown();
    }
    // One paragraph: a word after each entry's field.
    void AddEntries(const std::vector<std::wstring>& instructions) {
        // Each instruction adds its field's handle in brackets, the handle again and then "word ".
        // Two entries with handles h1 and h2 give "[h1]h1word [h2]h2word ", and the closing {2} is
        // added once, so all of them share one paragraph.
        std::string text;
        for (const std::wstring& instruction : instructions) {
            TField* field = NewField(fkField, kXEFieldType);
            field->Instruction = instruction;
            text += "[" + H(field) + "]" + H(field) + "word ";
        }
        Add(text + "{2}");
        // The fields came in together with the text, so the document is told that what it knows of
        // its fields is out of date before anything lists them.
        doc->MarkFieldsDirty();
    }
    // Gives the display texts in row order. The placeholder of an empty pane counts as a row here,
    // so no entries gives one string and not an empty vector.
    std::vector<std::wstring> Rows() {
        std::vector<std::wstring> rows;
        for (int i = 0; i < panel->Items().Count(); ++i) rows.push_back(panel->RowText(i));
        return rows;
    }
    // Reads the instructions from the document itself and not from the pane, so a row that
    // vanished without its field being deleted would show up. An entry that Rows gives as a
    // appears here as XE "a".
    std::vector<std::wstring> DocEntries() {
        doc->MarkFieldsDirty();
        std::vector<std::wstring> entries;
        const TList& list = BuildIndexEntryList(*doc);
        // TList holds untyped pointers, so each item is cast back to the field it came from.
        for (int i = 0; i < list.Count(); ++i) entries.push_back(static_cast<TField*>(list[i])->Instruction);
        return entries;
    }
    // Makes the selection exactly these rows by clearing every row first. A list box keeps its
    // caret row apart from its selection, so the caret is moved to the first row given; with no
    // rows it stays where it was.
    void Select(const std::vector<int>& rows) {
        for (int i = 0; i < panel->Items().Count(); ++i) panel->SetSelected(i, false);
        for (int row : rows) panel->SetSelected(row, true);
        if (!rows.empty()) SendMessageA(panel->Handle(), LB_SETCARETINDEX, static_cast<WPARAM>(rows.front()), FALSE);
    }
    std::vector<int> Selected() {
        std::vector<int> rows;
        for (int i = 0; i < panel->Items().Count(); ++i)
            if (panel->GetSelected(i)) rows.push_back(i);
        return rows;
    }
    // WM_CHAR goes straight to the list without a key press to translate, and SendMessage returns
    // when it has been handled, so a test can check the result on the next line.
    void Type(char c) { SendMessageA(panel->Handle(), WM_CHAR, static_cast<WPARAM>(c), 0); }

    TIndexPanel* panel = nullptr;
    TOptionsScope options_;
    // Being a member, the replacement is in place before SetUp runs and ends when the fixture is
    // destroyed, after TearDown, so it also covers messages raised while the pane is closing.
    TSeamScope<TAskUserServices> asking_{{Record}};
    HWND window_ = nullptr;
    TCustomControl* host_ = nullptr;
};

}  // namespace

TEST(IndexPanelRules, TheDisplayTextNamesTheReferenceAndThePageNumberFormat) {
    // The text after the entry stands in one pair of parentheses, parted from the entry by \r. A
    // bookmark and bold share that pair, as in (page range - bookmark "a", bold), while bold and
    // italic alone are joined by an ampersand. In the last case the escaped quotes lose their
    // backslashes and the \y switch adds nothing to the display.
    const struct {
        const wchar_t* instruction;
        const wchar_t* display;
    } cases[] = {
        {L"XE \"mammals:bears\"", L"mammals:bears"},
        {L"XE \"Bears:Grizzly\" \\t \"See Brown bear\"", L"Bears:Grizzly\r(cross-reference: \"See Brown bear\")"},
        {L"XE \"Binary fission\" \\r \"a\"", L"Binary fission\r(page range - bookmark \"a\")"},
        {L"XE \"Binary fission\" \\r \"a\" \\b", L"Binary fission\r(page range - bookmark \"a\", bold)"},
        {L"XE \"cats\" \\b \\i", L"cats\r(bold & italic)"},
        {L"XE \"cats\" \\i", L"cats\r(italic)"},
        {L"XE \"say \\\"hi\\\"\" \\y \"x\"", L"say \"hi\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::wstring(c.display), TIndexPanel::DisplayText(c.instruction)) << c.instruction;
}

TEST(IndexPanelRules, AHoveredEntryShowsOnePositionMoreOnEachSide) {
    // With a length of 11 counting the mark, the mark sits at index 10, which is the largest end
    // allowed: 6 grows to 7, but 10 stays 10. The start drops by one, as from 4 to 3, unless the
    // entry begins its line. HoverRange is called without a panel or a document, so the caller
    // must pass in both facts.
    const struct {
        int32_t from, to;
        bool lineStart;
        int32_t parLength;  // the mark included
        int32_t shownFrom, shownTo;
    } cases[] = {
        {4, 6, false, 11, 3, 7},   // inside a line
        {0, 2, true, 11, 0, 3},    // at the line's start: only the end moves
        {8, 10, false, 11, 7, 10}, // before the paragraph's mark: only the start moves
    };
    for (const auto& c : cases) {
        TDocRangeRec entry{};
        // Both ends lie in paragraph 0, so the cases vary nothing but the character positions.
        SetDocRange(0, c.from, 0, c.to, entry);
        const TDocRangeRec shown = TIndexPanel::HoverRange(entry, c.lineStart, c.parLength);
        EXPECT_EQ(c.shownFrom, shown.StartPos.CharIndex) << c.from;
        EXPECT_EQ(c.shownTo, shown.EndPos.CharIndex) << c.from;
    }
}

TEST_F(IndexPanelTest, ADocumentWithoutEntriesShowsOneDisabledRow) {
    Add("plain text{2}");
    panel->Fill(doc.get());
    EXPECT_EQ(std::vector<std::wstring>{L"<No index entries in document>"}, Rows());
    EXPECT_FALSE(panel->Enabled());
    // The placeholder is a row but not an entry, so it must not count as selected; otherwise the
    // two calls below would have something to work on.
    EXPECT_EQ(0, panel->SelectedCount());
    panel->GoToSelected();  // nothing to act on
    panel->DeleteSelected();
    // A delete with nothing selected must not leave an empty step behind that the user would have
    // to undo.
    EXPECT_EQ(0, doc->UndoHistory().Count());
}

TEST_F(IndexPanelTest, DeletingTheSelectedEntriesIsOneIndexStepAndKeepsTheNextCurrent) {
    AddEntries({L"XE \"a\"", L"XE \"b\"", L"XE \"c\"", L"XE \"d\""});
    panel->Fill(doc.get());
    ASSERT_EQ((std::vector<std::wstring>{L"a", L"b", L"c", L"d"}), Rows());
    EXPECT_TRUE(panel->Enabled());
    // The chosen rows are not neighbours, so removing the first shifts the second: a deletion that
    // went on using row numbers from before would take d in place of c.
    Select({0, 2});
    panel->DeleteSelected();
    EXPECT_EQ((std::vector<std::wstring>{L"XE \"b\"", L"XE \"d\""}), DocEntries());
    EXPECT_EQ((std::vector<std::wstring>{L"b", L"d"}), Rows());
    // Row 1, entry b, is the first unselected row after row 0. With a gone, b moves up to row 0,
    // which is why the expected index is 0 and not 1.
    EXPECT_EQ(std::vector<int>{0}, Selected()) << "the first unselected row after the first selected one";
    ASSERT_NE(doc->UndoHistory().Newest(), nullptr);
    EXPECT_STREQ("index", OperationName(doc->UndoHistory().Newest()->NameIndex));
    // A single Undo has to bring back both a and c, in their old places, which shows that the two
    // deletions were recorded as one step.
    doc->Undo(true);
    EXPECT_EQ((std::vector<std::wstring>{L"XE \"a\"", L"XE \"b\"", L"XE \"c\"", L"XE \"d\""}), DocEntries());
}

TEST_F(IndexPanelTest, TheDeleteKeyOnEveryEntryLeavesTheEmptyPane) {
    AddEntries({L"XE \"one\"", L"XE \"two\""});
    panel->Fill(doc.get());
    // With every entry selected there is no unselected row left to become current, so the pane has
    // to fall back to its disabled placeholder.
    Select({0, 1});
    // Sent as a real key message, so this covers the list's own key handling as well as the
    // deletion that the previous test calls directly.
    SendMessageA(panel->Handle(), WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_TRUE(DocEntries().empty());
    EXPECT_EQ(std::vector<std::wstring>{L"<No index entries in document>"}, Rows());
    EXPECT_FALSE(panel->Enabled());
}

TEST_F(IndexPanelTest, ModifyKeepsTheSwitchesTheDialogDoesNotShowAndCancelChangesNothing) {
    AddEntries({L"XE \"first\"", L"XE \"bears\" \\y \"x\""});
    panel->Fill(doc.get());
    Select({1});
    {
        // The driver has to exist before EditSelected, which runs the dialog modally and returns
        // after it has closed; the steps are played during that call. Finished then tells that
        // each step was reached. The braces end this driver before the next one is made for the
        // same caption.
        D driver("Modify Index Entry", {D::TypeInto("XEEdt", "mammals:bears"), D::ClickOn("OK")});
        panel->EditSelected();
        EXPECT_TRUE(driver.Finished());
    }
    // The dialog replaces the entry's text alone. The \y switch has no control of its own there,
    // so it has to be carried over from the old instruction and not rebuilt from what the dialog
    // shows.
    EXPECT_EQ((std::vector<std::wstring>{L"XE \"first\"", L"XE \"mammals:bears\" \\y \"x\""}), DocEntries());
    // Filling again rebuilds the rows, so the selection checked next comes from the entry the pane
    // remembers and not from the old list state.
    panel->Fill(doc.get());
    EXPECT_EQ(std::vector<int>{1}, Selected()) << "the edited entry stays current";
    doc->Undo(true);
    EXPECT_EQ((std::vector<std::wstring>{L"XE \"first\"", L"XE \"bears\" \\y \"x\""}), DocEntries());

    // Taken after the Undo above, so the comparison at the end measures the cancelled dialog
    // alone. Although text was typed before Cancel, neither the entries nor the number of steps
    // may change.
    const int32_t steps = doc->UndoHistory().Count();
    panel->Fill(doc.get());
    Select({0});
    {
        D driver("Modify Index Entry", {D::TypeInto("XEEdt", "other"), D::ClickOn("Cancel")});
        panel->EditSelected();
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ((std::vector<std::wstring>{L"XE \"first\"", L"XE \"bears\" \\y \"x\""}), DocEntries());
    EXPECT_EQ(steps, doc->UndoHistory().Count());
}

TEST_F(IndexPanelTest, GoingToTheHighlightedEntryPutsTheCaretAtItsField) {
    AddEntries({L"XE \"one\"", L"XE \"two\""});
    int focused = 0;
    // The pane asks for the document to be focused through this callback. Counting the calls shows
    // that one jump asks exactly once.
    panel->OnFocusDocument = [&focused] { ++focused; };
    panel->Fill(doc.get());
    Select({1});
    TDocRangeRec two{};
    // Row 1 of the pane and item 1 of the document's entry list are the same entry here, so its
    // range, read before the jump, tells where the caret must land.
    ASSERT_TRUE(doc->GetFieldRange(static_cast<TField*>(BuildIndexEntryList(*doc)[1]), two));
    panel->GoToSelected();
    EXPECT_EQ(0, CompareDocPos(two.StartPos, doc->CaretPos)) << doc->CaretPos.CharIndex;
    // The field is found but not selected: a selection left behind would be replaced by the next
    // character typed.
    EXPECT_FALSE(doc->HasSelection());
    EXPECT_EQ(1, focused);
    // The memory holds the field's handle and not its row number, so it still names the same entry
    // after rows above it have gone.
    EXPECT_EQ(static_cast<TField*>(BuildIndexEntryList(*doc)[1])->Handle(), PaneMemoryOf(*doc).currentIndexEntry);
}

// With no entry remembered, the caret chooses: the latest entry at or before it, else the earliest after it.
TEST_F(IndexPanelTest, TheCaretBetweenEntriesHighlightsTheEarlierOneAndBeforeAllTheFirst) {
    // The extra paragraph gives the caret a place before every entry. The entries are deliberately
    // out of alphabetical order: rows follow the document, and a sorted list would fail the row
    // check below.
    Add("Intro{2}");
    AddEntries({L"XE \"zeta\"", L"XE \"alpha\"", L"XE \"mid\""});
    // Looks an entry up by its whole instruction and gives the start of its field. A missing entry
    // fails the test, and the empty position is returned just so that the lambda has a result.
    auto startOf = [&](const std::wstring& instruction) {
        const TList& list = BuildIndexEntryList(*doc);
        for (int i = 0; i < list.Count(); ++i)
            if (auto* field = static_cast<TField*>(list[i]); field->Instruction == instruction) {
                TDocRangeRec range{};
                EXPECT_TRUE(doc->GetFieldRange(field, range));
                return range.StartPos;
            }
        ADD_FAILURE() << "no entry";
        return TDocPosRec{};
    };
    const TDocPosRec zeta = startOf(L"XE \"zeta\""), alpha = startOf(L"XE \"alpha\""), mid = startOf(L"XE \"mid\"");
    // The positions come from the fields themselves. One character before alpha is still after
    // zeta, so zeta is the latest entry at or before the caret; one before mid gives alpha in the
    // same way. At 0, 0 nothing comes before the caret, so the first entry after it is taken.
    const struct {
        const char* where;
        int32_t par, chr;
        const wchar_t* highlighted;
    } cases[] = {
        {"before every entry", 0, 0, L"zeta"},
        {"at the first entry", zeta.ParIndex, zeta.CharIndex, L"zeta"},
        {"between the first and the second", alpha.ParIndex, alpha.CharIndex - 1, L"zeta"},
        {"between the second and the third", mid.ParIndex, mid.CharIndex - 1, L"alpha"},
        {"after every entry", mid.ParIndex, doc->GetParLength(mid.ParIndex) - 1, L"mid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        // A remembered entry would win over the caret, and the case before has left one, so it is
        // cleared each time.
        PaneMemoryOf(*doc).currentIndexEntry = 0;
        doc->MoveCaretTo(c.par, c.chr, kLineToLookUp, 0);
        // Filling with no document in between makes the next Fill start over for the same
        // document, without a selection carried on from the case before.
        panel->Fill(nullptr);
        panel->Fill(doc.get());
        ASSERT_EQ((std::vector<std::wstring>{L"zeta", L"alpha", L"mid"}), Rows());
        const std::vector<int> rows = Selected();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(Rows()[static_cast<size_t>(rows[0])], c.highlighted);
    }
}

TEST_F(IndexPanelTest, TypeAheadSelectsTheFirstEntryBeginningWithTheTypedText) {
    AddEntries({L"XE \"apple\"", L"XE \"Mammals:bears\"", L"XE \"mango\"", L"XE \"zebra\""});
    panel->Fill(doc.get());
    // Starts with no row selected, so that the selection checked below can come from the typing
    // alone.
    Select({});
    Type('m');
    Type('a');
    EXPECT_EQ(L"ma", panel->SearchText());
    EXPECT_EQ(std::vector<int>{1}, Selected()) << "the first row beginning with \"ma\" in any case";
    Type('n');  // the selected row does not begin with "man": the first that does
    EXPECT_EQ(std::vector<int>{2}, Selected());
    Type('q');  // nothing begins with "manq": the search starts again at "q", which no row begins with
    EXPECT_EQ(L"q", panel->SearchText());
    EXPECT_EQ(std::vector<int>{2}, Selected());
    // A navigation key ends the search, so the next letter typed starts a new text and is not
    // added to the old one.
    SendMessageA(panel->Handle(), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(L"", panel->SearchText());
}

TEST_F(IndexPanelTest, OnlyARowWiderThanThePaneShowsItsTextAsAHint) {
    AddEntries({L"XE \"Bears:Grizzly\" \\t \"See Brown bear and the other bears of the north\"", L"XE \"short\""});
    panel->Fill(doc.get());
    // Half a row height is the middle of row 0, and one and a half the middle of row 1, so neither
    // point lies on the border between two rows.
    const int32_t row = panel->GetItemHeight();
    SendMessageA(panel->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(10, row / 2));
    ASSERT_TRUE(panel->Hint()->HandleAllocated());
    EXPECT_TRUE(IsWindowVisible(panel->Hint()->Handle()));
    // The display text separates the two parts with \r; the hint shows a space there, so it reads
    // as one line.
    EXPECT_EQ(L"Bears:Grizzly (cross-reference: \"See Brown bear and the other bears of the north\")",
              panel->Hint()->Text());
    SendMessageA(panel->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(10, row + row / 2));
    // The allocation is checked first, so that visibility is asked about a window that exists. A
    // hint never created and one that is hidden both count as not shown.
    EXPECT_FALSE(panel->Hint()->HandleAllocated() && IsWindowVisible(panel->Hint()->Handle()));
}

// While a hint is up, moving to another row hides it at once; after 100 ms of the pointer resting on the new row,
// that row's hint shows (none for a row that fits, none when the pointer went on to a row that fits).
TEST_F(IndexPanelTest, TheHintFollowsTheRowUnderThePointerAfterAShortPause) {
    AddEntries({L"XE \"Bears:Grizzly\" \\t \"See Brown bear and the other bears of the north\"",
                L"XE \"Whales:Blue\" \\t \"See Baleen whales of the southern oceans and the others\"", L"XE \"short\""});
    panel->Fill(doc.get());
    const int32_t height = panel->GetItemHeight();
    const auto shown = [this] { return panel->Hint()->HandleAllocated() && IsWindowVisible(panel->Hint()->Handle()); };
    // The pointer really over the row (the pause reads where it is), and the list told of the move.
    const auto pointAt = [&](int row) {
        POINT p{10, row * height + height / 2};
        ClientToScreen(panel->Handle(), &p);
        SetCursorPos(p.x, p.y);
        SendMessageA(panel->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(10, row * height + height / 2));
    };
    // The pause runs on a timer, whose messages arrive through the message queue, so a plain Sleep
    // would never let the hint appear. The signed difference keeps the loop correct even when the
    // tick count wraps round to 0 during the wait.
    const auto wait = [](DWORD ms) {
        const DWORD end = GetTickCount() + ms;
        MSG msg;
        while (static_cast<int32_t>(end - GetTickCount()) > 0) {
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
            Sleep(5);
        }
    };
    const std::wstring bears = L"Bears:Grizzly (cross-reference: \"See Brown bear and the other bears of the north\")";
    const std::wstring whales =
        L"Whales:Blue (cross-reference: \"See Baleen whales of the southern oceans and the others\")";
    pointAt(0);
    ASSERT_TRUE(shown()) << "the first hint shows at once";
    ASSERT_EQ(bears, panel->Hint()->Text());
    struct Row {
        const char* name;
        std::vector<int> rows;  // moved over in turn, without a pause
        bool after;             // a hint after the pause
        std::wstring text;
    };
    // The order matters: the first case leaves the pointer on row 1 with its hint up, which gives
    // the second case something to move back from.
    const Row rows[] = {
        {"to another wide row", {1}, true, whales},
        {"back to the first", {0}, true, bears},
        {"over a wide row on to one that fits", {1, 2}, false, L""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each case has to begin with a hint showing, because the pause applies to moving on from
        // a visible hint. With none up, pointing at row 0 shows one at once.
        if (!shown()) {
            pointAt(0);
            ASSERT_TRUE(shown());
        }
        for (int row : r.rows) pointAt(row);
        EXPECT_FALSE(shown()) << "hidden while the pointer moves";
        // 40 ms is well short of the 100 ms pause; the further 200 ms bring the total to about
        // 240, past it with room for a slow machine.
        wait(40);
        EXPECT_FALSE(shown()) << "not before the pause has passed";
        wait(200);
        EXPECT_EQ(r.after, shown());
        if (r.after) EXPECT_EQ(r.text, panel->Hint()->Text());
    }
}

}  // namespace indexpaneltest
