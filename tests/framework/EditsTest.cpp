// Edits and memos on a real form, with keys sent through the message loop: the companion list follows
// the navigation keys typed in its edit; a live edit masks its text at once; long texts read back
// whole; a memo reports its lines as a string list, cutting a line over 4,096 characters.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

#include "FormTestSupport.h"
#include "framework/application/App.h"
#include "framework/controls/Edit.h"
#include "graphics/Font.h"

namespace {

// A list box on the system's LISTBOX class whose click copies its item into the edit, as the pickers'
// click handlers do.
class TTestListBox : public TWinControl, public ICompanionItems {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TTestListBox(TComponent* owner) : TWinControl(owner) { SetTabStop(true); }
    // The base fills the params first, then the system class is chosen, and the styles are added
    // last with |= so that earlier ones stay. LBS_NOTIFY makes the list box tell its parent about
    // clicks. LBS_NOINTEGRALHEIGHT keeps the height as set instead of shrinking it to whole items,
    // which the page arithmetic in the tests relies on.
    void FillWindowParams(TWindowParams& params) override {
        TWinControl::FillWindowParams(params);
        CreateSubClass(params, "LISTBOX");
        params.style |= LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL;
        params.exStyle |= WS_EX_CLIENTEDGE;
    }
    // Answers from a plain field so that a test can switch the matching rule between two keys.
    bool ItemsCaseSensitive() const override { return caseSensitive; }
    // LB_GETCURSEL gives -1 when nothing is selected.
    int Selected() { return static_cast<int>(SendMessageA(Handle(), LB_GETCURSEL, 0, 0)); }
    int TopIndex() { return static_cast<int>(SendMessageA(Handle(), LB_GETTOPINDEX, 0, 0)); }
    bool caseSensitive = false;
};

class EditsTest : public AppSuiteTest {
protected:
    // The form is not shown here. Tests add their controls first and call Show themselves, which
    // also leaves room for a memo that has no window yet.
    void SetUp() override {
        form.reset(NewQuietForm());
        form->SetBounds(20, 20, 400, 300);
    }
    // Ctrl is released first because the key state belongs to the thread and would still be down
    // in the next test.
    void TearDown() override {
        SetCtrl(false);
        form.reset();
        app->ProcessMessages();
    }
    // A height of 0 keeps the one the control gave itself, as wanted for edits; memos and lists
    // pass their own. The form owns the result.
    template <class T>
    T* Add(int top, int height = 0) {
        auto* c = new T(form.get());
        c->SetParent(form.get());
        c->SetBounds(10, top, 200, height ? height : c->Height());
        return c;
    }
    void Show() {
        form->Show();
        app->ProcessMessages();
    }
    // The keys are posted, not sent, so they pass through the message loop. The key-up value sets
    // bits 30 and 31, meaning the key was down and is being released; the low 1 is the repeat
    // count.
    void Key(TWinControl* control, WPARAM key) {
        PostMessageA(control->Handle(), WM_KEYDOWN, key, 1);
        PostMessageA(control->Handle(), WM_KEYUP, key, static_cast<LPARAM>(0xC0000001));
        app->ProcessMessages();
    }
    // A posted key message does not change the thread's key state, so a held Ctrl has to be
    // written there. The high bit 0x80 means down, and the state is read first to keep the other
    // keys as they are.
    static void SetCtrl(bool down) {
        BYTE state[256];
        GetKeyboardState(state);
        state[VK_CONTROL] = state[VK_LCONTROL] = down ? 0x80 : 0;
        SetKeyboardState(state);
    }
    // A list of 30 items under an edit; about eight items are visible.
    void MakePicker() {
        edit = Add<TEdit>(10);
        list = Add<TTestListBox>(40, 130);
        edit->SetCompanionList(list);
        Show();
        for (int i = 0; i < 30; ++i) {
            const std::string item = "Item " + std::to_string(i);
            SendMessageA(list->Handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
        }
        // Copies the selected item into the edit, which is how a key the list takes ends up
        // changing the edit's text. The buffer starts zeroed, so without a selection the edit
        // would get an empty text; the longest item, "Item 29", fits easily.
        list->OnClick = [this](TObject*) {
            const int i = list->Selected();
            char buffer[64] = {};
            SendMessageA(list->Handle(), LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
            edit->SetText(buffer);
        };
        edit->SetFocus();
        app->ProcessMessages();
    }
    std::unique_ptr<TForm> form;
    // Both are owned by the form; they are null until MakePicker runs.
    TEdit* edit = nullptr;
    TTestListBox* list = nullptr;
};

}  // namespace

// Built on the first call and shared afterwards. The parent's info comes from its own StaticClass,
// so the order in which classes are first used does not matter.
const TClassInfo& TTestListBox::StaticClass() {
    static const TClassInfo info("TTestListBox", &TWinControl::StaticClass(), ClassCreator<TTestListBox>());
    return info;
}

TEST_F(EditsTest, DownFirstSelectsTheItemTheEditShowsThenMovesOn) {
    MakePicker();
    // The selection (3) and the text (item 5) disagree on purpose: the first Down must go to 5,
    // not to 4 or 6. Now that they agree, the second moves on to 6.
    SendMessageA(list->Handle(), LB_SETCURSEL, 3, 0);
    edit->SetText("Item 5");
    Key(edit, VK_DOWN);
    EXPECT_EQ(list->Selected(), 5);
    EXPECT_EQ(edit->GetCaption(), "Item 5");
    Key(edit, VK_DOWN);
    EXPECT_EQ(list->Selected(), 6);
    EXPECT_EQ(edit->GetCaption(), "Item 6");
    // The whole text is selected after each key the list took.
    EXPECT_EQ(edit->GetSelStart(), 0);
    EXPECT_EQ(edit->GetSelLength(), 6);
    Key(edit, VK_UP);
    EXPECT_EQ(list->Selected(), 5);
    EXPECT_EQ(edit->GetCaption(), "Item 5");
}

TEST_F(EditsTest, HomeAndEndMoveTheCaretAloneAndTheListWithCtrl) {
    MakePicker();
    SendMessageA(list->Handle(), LB_SETCURSEL, 2, 0);
    edit->SetText("Item 2");
    // The caret starts in the middle, so both Home (to 0) and End (to 6, the length of "Item 2")
    // have to move it.
    edit->SetSelStart(4);
    Key(edit, VK_HOME);
    EXPECT_EQ(list->Selected(), 2);
    EXPECT_EQ(edit->GetSelStart(), 0);
    EXPECT_EQ(edit->GetSelLength(), 0);
    Key(edit, VK_END);
    EXPECT_EQ(list->Selected(), 2);
    EXPECT_EQ(edit->GetSelStart(), 6);
    // Ctrl stays down for the rest of the test, including the last Down.
    SetCtrl(true);
    Key(edit, VK_END);
    EXPECT_EQ(list->Selected(), 29);
    EXPECT_EQ(edit->GetCaption(), "Item 29");
    EXPECT_GT(list->TopIndex(), 15);  // scrolled down as far as the list goes
    Key(edit, VK_HOME);
    EXPECT_EQ(list->Selected(), 0);
    EXPECT_EQ(list->TopIndex(), 0);
    EXPECT_EQ(edit->GetCaption(), "Item 0");
    // Ctrl with the other keys leaves them to the edit.
    Key(edit, VK_DOWN);
    EXPECT_EQ(list->Selected(), 0);
}

TEST_F(EditsTest, PagesStopAtTheEndsAndAHiddenSelectionRestartsAtTheTop) {
    MakePicker();
    // A page is one less than the whole items that fit. With items 16 high, 130 / 16 = 8, so a
    // page is 7 and Page Down from item 1 lands on 8.
    const int page = 130 / static_cast<int>(SendMessageA(list->Handle(), LB_GETITEMHEIGHT, 0, 0)) - 1;
    ASSERT_GT(page, 1);
    SendMessageA(list->Handle(), LB_SETCURSEL, 1, 0);
    edit->SetText("Item 1");
    Key(edit, VK_NEXT);
    EXPECT_EQ(list->Selected(), 1 + page);
    EXPECT_EQ(list->TopIndex(), 1 + page);
    // With a page of 7 the next key would reach 34 and is held at 29, the last item. Page Up then
    // counts back from 29 to 22.
    SendMessageA(list->Handle(), LB_SETCURSEL, 27, 0);
    SendMessageA(list->Handle(), LB_SETTOPINDEX, 22, 0);
    edit->SetText("Item 27");
    Key(edit, VK_NEXT);
    EXPECT_EQ(list->Selected(), 29);
    Key(edit, VK_PRIOR);
    EXPECT_EQ(list->Selected(), 29 - page);
    // A selection scrolled out of sight: the first visible item becomes the selection and the text.
    SendMessageA(list->Handle(), LB_SETTOPINDEX, 0, 0);
    SendMessageA(list->Handle(), LB_SETCURSEL, 25, 0);
    // LB_SETCURSEL scrolls its item into view, so the top has to be set back afterwards to hide
    // item 25 again.
    SendMessageA(list->Handle(), LB_SETTOPINDEX, 0, 0);
    ASSERT_EQ(list->TopIndex(), 0);
    // The edit still names an item from the paging above, yet the hidden selection is dealt with
    // first and that text is not looked up.
    Key(edit, VK_DOWN);
    EXPECT_EQ(list->Selected(), 0);
    EXPECT_EQ(edit->GetCaption(), "Item 0");
    // No selection at all counts as out of sight.
    SendMessageA(list->Handle(), LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SendMessageA(list->Handle(), LB_SETTOPINDEX, 10, 0);
    Key(edit, VK_UP);
    // Compared with the real top index, not with 10, since the list decides how far it scrolls.
    EXPECT_EQ(list->Selected(), list->TopIndex());
}

TEST_F(EditsTest, TheEditsItemIsFoundWithOrWithoutCase) {
    MakePicker();
    struct Case {
        bool caseSensitive;
        const char* text;
        int selected;  // after Down from item 3
    };
    // A text that matches no item leaves an ordinary move from 3 to 4. "item 7" is found without
    // case and missed with it, so the same text gives 7 and then 4.
    const Case cases[] = {{false, "item 7", 7}, {true, "item 7", 4}, {true, "Item 7", 7}, {false, "no item", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        list->caseSensitive = c.caseSensitive;
        // Selection and scroll position are put back for each case, or the item reached by the
        // last one would be the new starting point.
        SendMessageA(list->Handle(), LB_SETCURSEL, 3, 0);
        SendMessageA(list->Handle(), LB_SETTOPINDEX, 0, 0);
        edit->SetText(c.text);
        Key(edit, VK_DOWN);
        EXPECT_EQ(list->Selected(), c.selected);
    }
}

TEST_F(EditsTest, AFreedCompanionListIsForgotten) {
    MakePicker();
    // The edit must drop its link when the list goes, for the next key would otherwise reach a
    // freed object. The fixture's list pointer is not to be used after this.
    delete list;
    EXPECT_EQ(edit->CompanionList(), nullptr);
    edit->SetText("abc");
    edit->SetSelStart(3);
    Key(edit, VK_LEFT);
    // With no companion, Left is an ordinary caret move from 3 to 2.
    EXPECT_EQ(edit->GetSelStart(), 2);
}

TEST_F(EditsTest, ALiveEditMasksItsTextAtOnceAndKeepsIt) {
    auto* e = Add<TEdit>(10);
    Show();
    e->SetText("secret");
    e->SetPasswordChar('*');
    EXPECT_EQ(SendMessageA(e->Handle(), EM_GETPASSWORDCHAR, 0, 0), '*');
    // The mask affects display alone; the caption still gives the real text.
    EXPECT_EQ(e->GetCaption(), "secret");
    e->SetReadOnly(true);
    EXPECT_NE(GetWindowLongA(e->Handle(), GWL_STYLE) & ES_READONLY, 0);
    // Being read-only also takes the edit out of the edit-like controls.
    EXPECT_FALSE(e->IsEditLike());
}

TEST_F(EditsTest, TheHeightFollowsTheFont) {
    auto* e = Add<TEdit>(10);
    e->Font().SetSize(20);
    // Measures the same font on the screen's device context. The old font is selected back before
    // the context is released.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, e->Font().RequireHandle());
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // One text line plus eight border widths: a text height of 32 with borders of 1 gives 40.
    EXPECT_EQ(e->Height(), metrics.tmHeight + 8 * GetSystemMetrics(SM_CYBORDER));
    auto* m = Add<TMemo>(60, 80);
    m->Font().SetSize(20);
    // A memo keeps the height it was given, whatever its font.
    EXPECT_EQ(m->Height(), 80);
}

TEST_F(EditsTest, ChangesAreReportedOnceAndLongTextsReadBackWhole) {
    auto* e = Add<TEdit>(10);
    int changes = 0;
    e->OnChange = [&](TObject*) { ++changes; };
    Show();
    e->SetText("one");
    EXPECT_EQ(changes, 1);
    const std::string big(100000, 'x');
    e->SetText(big);
    EXPECT_EQ(e->GetCaption().size(), big.size());
    e->SelectAll();
    // 100,000 does not fit the 16-bit halves of EM_GETSEL's return value, so this checks that
    // positions are read at full width.
    EXPECT_EQ(e->GetSelLength(), 100000);
    e->SetSelStart(10);
    e->SetSelLength(5);
    EXPECT_EQ(e->GetSelText(), "xxxxx");
    // Without wrapping: a memo that wraps a line this long takes the system a long time.
    auto* m = Add<TMemo>(60, 80);
    m->SetScrollBars(ssBoth);
    Show();
    m->SetText(big);
    EXPECT_EQ(m->GetCaption(), big);
}

TEST_F(EditsTest, EnteringWithTheKeyboardSelectsTheWholeText) {
    auto* first = Add<TEdit>(10);
    auto* second = Add<TEdit>(40);
    Show();
    second->SetText("hello");
    // Leaves a bare caret in the text, so a full selection afterwards can come from nothing but
    // entering the edit.
    second->SetSelStart(2);
    first->SetFocus();
    app->ProcessMessages();
    second->SetFocus();
    app->ProcessMessages();
    EXPECT_EQ(second->GetSelStart(), 0);
    EXPECT_EQ(second->GetSelLength(), 5);
    // With the option off, the caret set next must survive leaving and coming back.
    second->SetAutoSelect(false);
    second->SetSelStart(2);
    first->SetFocus();
    second->SetFocus();
    app->ProcessMessages();
    EXPECT_EQ(second->GetSelLength(), 0);
}

TEST_F(EditsTest, AMemoShowsItsLinesAsAList) {
    auto* m = Add<TMemo>(10, 150);
    Show();
    TStrings& lines = m->Lines();
    m->SetText("a\r\nb\r\n");
    // The system counts the empty line after the last line end, the string list does not: 3
    // against 2.
    EXPECT_EQ(SendMessageA(m->Handle(), EM_GETLINECOUNT, 0, 0), 3);
    EXPECT_EQ(lines.Count(), 2);
    EXPECT_EQ(lines[1], "b");
    struct Case {
        const char* start;
        char op;  // i insert, d delete, p put
        int index;
        const char* s;
        const char* result;
    };
    // Inserting past an unfinished last line puts the line end before the new text and none after
    // it; elsewhere the new line brings its own. Deleting the last line keeps the line end before
    // it, so "a", "b" becomes "a" with its line end. Indexes out of range, such as -1, or 3 in a
    // text of one line, change nothing.
    const Case cases[] = {
        {"a\r\nb", 'i', 1, "x", "a\r\nx\r\nb"},
        {"a\r\nb", 'i', 2, "x", "a\r\nb\r\nx"},
        {"a\r\n", 'i', 1, "x", "a\r\nx\r\n"},
        {"", 'i', 0, "x", "x\r\n"},
        {"a", 'i', -1, "x", "a"},
        {"a", 'i', 3, "x", "a"},
        {"a\r\nb\r\nc", 'd', 1, "", "a\r\nc"},
        {"a\r\nb", 'd', 1, "", "a\r\n"},
        {"a\r\nb", 'd', 5, "", "a\r\nb"},
        {"a\r\nb", 'p', 0, "xyz", "xyz\r\nb"},
    };
    for (const Case& c : cases) {
        // Names the failing case by its text, operation and index.
        SCOPED_TRACE(std::string(c.start) + " " + c.op + std::to_string(c.index));
        m->SetText(c.start);
        if (c.op == 'i') lines.Insert(c.index, c.s);
        if (c.op == 'd') lines.Delete(c.index);
        if (c.op == 'p') lines.Put(c.index, c.s);
        EXPECT_EQ(m->GetCaption(), c.result);
    }
    // Line ends normalised before comparing: an equal text is not written again.
    int changes = 0;
    m->SetText("p\r\nq");
    // Attached after the text is set, so that the first write is not counted.
    m->OnChange = [&](TObject*) { ++changes; };
    lines.SetTextStr("p\nq");
    EXPECT_EQ(changes, 0);
    lines.SetTextStr("p\nr");
    EXPECT_EQ(m->GetCaption(), "p\r\nr");
    // Checks that a change was reported, not how many times a single write reports it.
    EXPECT_GT(changes, 0);
}

TEST_F(EditsTest, AMemoLineOver4096CharactersIsCutByGet) {
    auto* m = Add<TMemo>(10, 150);
    m->SetScrollBars(ssBoth);  // no wrapping: a line is a line of the text
    Show();
    const std::string longLine(5000, 'L');
    m->SetText("short\r\n" + longLine);
    ASSERT_EQ(m->Lines().Count(), 2);
    EXPECT_EQ(m->Lines()[0], "short");
    EXPECT_EQ(m->Lines()[1], std::string(4096, 'L'));
    // The text as a whole stays whole.
    EXPECT_EQ(m->Lines().GetTextStr().size(), 5007u);
}

TEST_F(EditsTest, TabLeavesAMemoAndEnterLeavesAReadOnlyOne) {
    auto* m = Add<TMemo>(10, 150);
    Show();
    // Asks again at each use, because the answer changes with the read-only state.
    const auto code = [&] { return static_cast<uint32_t>(m->Perform(WM_GETDLGCODE, 0, 0)); };
    EXPECT_EQ(code() & DLGC_WANTTAB, 0u);
    // With all keys wanted, Enter goes into the text; without them it is left to the form. Tab is
    // never asked for here.
    EXPECT_NE(code() & DLGC_WANTALLKEYS, 0u);
    m->SetReadOnly(true);
    EXPECT_EQ(code() & DLGC_WANTALLKEYS, 0u);
    // Scroll bars re-create the window, which keeps its text.
    m->SetText("kept\r\ntext");
    m->SetScrollBars(ssBoth);
    EXPECT_NE(GetWindowLongA(m->Handle(), GWL_STYLE) & WS_VSCROLL, 0);
    EXPECT_EQ(m->GetCaption(), "kept\r\ntext");
}

TEST_F(EditsTest, AMemoWithoutAWindowKeepsItsLines) {
    auto* m = Add<TMemo>(10, 150);
    // The same reference is used before and after the window is made, so it has to stay valid
    // across that step.
    TStrings& lines = m->Lines();
    lines.Add("one");
    lines.Add("two");
    lines.Insert(1, "between");
    // The lines go from one, two to one, between, two, and then to one, between, three. Deleting
    // the first leaves the two that the window receives, each with a line end.
    lines.Put(2, "three");
    EXPECT_EQ(lines.Count(), 3);
    lines.Delete(0);
    Show();
    EXPECT_EQ(m->GetCaption(), "between\r\nthree\r\n");
    EXPECT_EQ(lines.Count(), 2);
    EXPECT_EQ(lines[0], "between");
}
