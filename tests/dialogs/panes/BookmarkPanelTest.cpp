// The bookmarks pane in a real window over a document of bookmarks: the rows in the shared order and their
// refill after an edit, the highlighted bookmark remembered by the document (else the one before the caret),
// going to, renaming under the name rules, deleting several in one undo step, type-ahead; and the choice of the
// row after a delete and of the range a hovered empty bookmark shows.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/format/ModalDriver.h"
#include "dialogs/navigate/BookmarkOrder.h"
#include "dialogs/panes/BookmarkPanel.h"
#include "dialogs/panes/PaneMemory.h"
#include "editing/DispatchFlags.h"
#include "editing/DispatchServices.h"
#include "editing/EditOperationArgs.h"
#include "editing/UndoTestSupport.h"
#include "foundation/OptionsScope.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/StringList.h"
#include "framework/base/CustomControl.h"
#include "layout/view/DocView.h"

namespace bookmarkpaneltest {

namespace {

using D = TModalDriver;

std::vector<std::string> gMessages;

int Record(const std::string& text, TMsgKind, uint16_t) {
    gMessages.push_back(text);
    return mrOK;
}
bool AnswerNo(const std::string&, int32_t) {
    return false;
}

class BookmarkPanelTest : public undotest::UndoFixture {
protected:
    void SetUp() override {
        UndoFixture::SetUp();
        doc->SetStateFlag(dsfKeepsNoUndo, false);
        gMessages.clear();
        SetBookmarksSortedByName(false);
        window_ = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 60, 60, 200, 300, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
        host_ = new TCustomControl(nullptr);
        host_->SetParentWindow(window_);
        host_->SetBounds(0, 0, 200, 300);
        host_->Show();
        panel = CreateBookmarkPanel(host_);
        panel->SetBounds(0, 0, 200, 300);
    }
    void TearDown() override {
        delete host_;
        DestroyWindow(window_);
        ForgetPaneMemory(*doc);
        UndoFixture::TearDown();
    }
    // One paragraph of marked words, the bookmarks in this document order.
    void AddBookmarks(const std::vector<std::wstring>& names) {
        std::string text;
        for (const std::wstring& name : names) {
            TField* field = NewField(fkBookmark);
            field->Instruction = name;
            text += "[" + H(field) + "w]" + H(field) + " ";
        }
        Add(text + "{2}");
        doc->MarkFieldsDirty();
    }
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (int i = 0; i < panel->Items().Count(); ++i) rows.push_back(panel->Items()[i]);
        return rows;
    }
    std::vector<std::string> DocBookmarks() {
        doc->MarkFieldsDirty();
        doc->ReindexFields();
        std::vector<std::string> names;
        const TStringList& list = doc->GetBookmarkList();
        for (int i = 0; i < list.Count(); ++i) names.push_back(list[i]);
        return names;
    }
    // The rows selected as the user's clicks leave them: the focus on the first.
    void Select(const std::vector<int>& rows) {
        for (int i = 0; i < panel->Items().Count(); ++i) panel->SetSelected(i, false);
        for (int row : rows) panel->SetSelected(row, true);
        if (!rows.empty()) SendMessageA(panel->Handle(), LB_SETCARETINDEX, static_cast<WPARAM>(rows.front()), FALSE);
    }
    void Type(char c) {
        SendMessageA(panel->Handle(), WM_CHAR, static_cast<WPARAM>(c), 0);
    }

    TBookmarkPanel* panel = nullptr;
    TOptionsScope options_;
    TSeamScope<TAskUserServices> asking_{{Record}};
    // Nothing is left without a target here; the offer to select broken links is declined.
    TSeamScope<TDispatchServices> questions_{[] {
        TDispatchServices services = Answers<TDispatchServices>();
        services.msgBoxOptional = AnswerNo;
        return services;
    }()};
    HWND window_ = nullptr;
    TCustomControl* host_ = nullptr;
};

}  // namespace

TEST(BookmarkPanelRules, TheRowAfterADeleteIsTheNextUnselectedElseThePreviousOne) {
    const struct {
        std::vector<bool> selected;
        int32_t row;
    } cases[] = {
        {{false, true, true, false, true}, 3},  // first unselected after the first selected
        {{false, false, true, true}, 1},         // none after: the last unselected before it
        {{true, true}, -1},                      // every row goes
        {{false, false}, -1},                    // nothing selected
        {{true, false}, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(c.row, TBookmarkPanel::RowAfterDelete(c.selected));
}

TEST(BookmarkPanelRules, AHoveredEmptyBookmarkShowsTheCharactersAroundIt) {
    const struct {
        int32_t at;
        bool lineStart;
        int32_t parLength;  // the mark included
        int32_t from, to;
    } cases[] = {
        {5, false, 11, 4, 6},   // inside a line: one character either side
        {0, true, 11, 0, 1},    // at the line's start: only the character after
        {10, false, 11, 9, 10}, // before the paragraph's mark: only the character before
    };
    for (const auto& c : cases) {
        TDocRangeRec bookmark{};
        SetDocRange(0, c.at, 0, c.at, bookmark);
        const TDocRangeRec shown = TBookmarkPanel::HoverRange(bookmark, c.lineStart, c.parLength);
        EXPECT_EQ(c.from, shown.StartPos.CharIndex) << c.at;
        EXPECT_EQ(c.to, shown.EndPos.CharIndex) << c.at;
    }
    TDocRangeRec word{};
    SetDocRange(0, 2, 0, 6, word);
    EXPECT_TRUE(DocRangesEqual(word, TBookmarkPanel::HoverRange(word, false, 11))) << "a range shows as it is";
}

TEST_F(BookmarkPanelTest, RowsFollowTheSharedOrderAndTheDocumentAfterAnEdit) {
    AddBookmarks({L"zeta", L"alpha", L"mid"});
    panel->Fill(doc.get());
    EXPECT_EQ((std::vector<std::string>{"zeta", "alpha", "mid"}), Rows());
    SetBookmarksSortedByName(true);
    panel->Fill(doc.get());
    EXPECT_EQ((std::vector<std::string>{"alpha", "mid", "zeta"}), Rows());

    // A bookmark added by the edit operation shows on the next refill.
    doc->Selection->SetSingleRange(0, 0, 0, 1);
    const std::string name = "beta";
    RunOperation(*doc, TInsertBookmarkArgs{.name = &name});
    panel->Fill(doc.get());
    EXPECT_EQ((std::vector<std::string>{"alpha", "beta", "mid", "zeta"}), Rows());
    panel->Fill(nullptr);
    EXPECT_TRUE(Rows().empty());
}

TEST_F(BookmarkPanelTest, TheHighlightIsTheRememberedBookmarkElseTheOneBeforeTheCaret) {
    AddBookmarks({L"one", L"two", L"three"});
    doc->MoveCaretTo(0, 3, kLineToLookUp, 0);  // after "two"'s word, before "three"
    panel->Fill(doc.get());
    EXPECT_EQ(std::vector<std::string>{"two"}, panel->SelectedNames());

    // Clicking a row is remembered for the document and survives a change of document.
    Select({2});
    SendMessageA(host_->Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(panel->Handle()), LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(panel->Handle()));
    EXPECT_EQ("three", PaneMemoryOf(*doc).highlightedBookmark);
    panel->Fill(nullptr);
    panel->Fill(doc.get());
    EXPECT_EQ(std::vector<std::string>{"three"}, panel->SelectedNames());
}

// With the caret before every bookmark and none remembered, the first bookmark in the document is highlighted.
TEST_F(BookmarkPanelTest, BeforeEveryBookmarkTheFirstInTheDocumentIsHighlighted) {
    Add("Intro{2}");
    AddBookmarks({L"zeta", L"alpha"});
    SetBookmarksSortedByName(true);
    doc->MoveCaretTo(0, 0, kLineToLookUp, 0);
    panel->Fill(doc.get());
    ASSERT_EQ((std::vector<std::string>{"alpha", "zeta"}), Rows()) << "listed by name";
    EXPECT_EQ(std::vector<std::string>{"zeta"}, panel->SelectedNames());
}

// 3,000 bookmarks are all listed, and the caret among them highlights the one it follows.
TEST_F(BookmarkPanelTest, ThreeThousandBookmarksAreListedAndTheCaretsOneHighlighted) {
    std::vector<std::wstring> names;
    for (int i = 0; i < 3000; ++i) names.push_back(L"b" + std::to_wstring(10000 + i));
    AddBookmarks(names);
    // Each bookmark is its field around one character and a space: bookmark i starts at 2 i.
    doc->MoveCaretTo(0, 2 * 1234 + 1, kLineToLookUp, 0);
    panel->Fill(doc.get());
    ASSERT_EQ(Rows().size(), 3000u);
    EXPECT_EQ(Rows()[2999], "b12999");
    EXPECT_EQ(std::vector<std::string>{"b11234"}, panel->SelectedNames());
}

TEST_F(BookmarkPanelTest, GoingToTheHighlightedBookmarkMovesTheCaretWithoutSelecting) {
    AddBookmarks({L"one", L"two"});
    int focused = 0;
    panel->OnFocusDocument = [&focused] { ++focused; };
    panel->Fill(doc.get());
    Select({1});
    TDocRangeRec two{};
    ASSERT_TRUE(doc->GetFieldRange(static_cast<TField*>(doc->GetBookmarkList().GetObject(1)), two));
    panel->GoToSelected();
    EXPECT_EQ(0, CompareDocPos(two.StartPos, doc->CaretPos)) << doc->CaretPos.CharIndex;
    EXPECT_FALSE(doc->HasSelection());
    EXPECT_EQ(1, focused);
}

TEST_F(BookmarkPanelTest, DeletingThreeHighlightedBookmarksIsUndoneInOneStep) {
    AddBookmarks({L"a", L"b", L"c", L"d", L"e"});
    panel->Fill(doc.get());
    Select({0, 2, 3});
    panel->DeleteSelected();
    EXPECT_EQ((std::vector<std::string>{"b", "e"}), DocBookmarks());
    EXPECT_EQ((std::vector<std::string>{"b", "e"}), Rows());
    EXPECT_EQ(std::vector<std::string>{"b"}, panel->SelectedNames()) << "the first unselected row after the first";
    doc->Undo(true);
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "d", "e"}), DocBookmarks());
}

// The last bookmark deleted from the focused pane: the list is the one greyed "<No bookmark in document>" row,
// disabled, nothing highlighted, and the focus has left it; Undo brings the bookmark back as an enabled row.
TEST_F(BookmarkPanelTest, WithoutBookmarksTheListIsTheGreyedEmptyTextAndTheFocusLeaves) {
    AddBookmarks({L"only"});
    panel->Fill(doc.get());
    ASSERT_EQ(std::vector<std::string>{"only"}, Rows());
    SetActiveWindow(window_);
    ::SetFocus(panel->Handle());
    ASSERT_EQ(GetFocus(), panel->Handle());
    Select({0});
    panel->DeleteSelected();
    ASSERT_TRUE(DocBookmarks().empty());
    panel->Fill(doc.get());
    EXPECT_EQ(std::vector<std::string>{"<No bookmark in document>"}, Rows());
    EXPECT_FALSE(panel->Enabled());
    EXPECT_TRUE(panel->SelectedNames().empty());
    EXPECT_NE(GetFocus(), panel->Handle());
    doc->Undo(true);
    panel->Fill(doc.get());
    EXPECT_EQ(std::vector<std::string>{"only"}, Rows());
    EXPECT_TRUE(panel->Enabled());
}

TEST_F(BookmarkPanelTest, RenamingFollowsTheNameRules) {
    AddBookmarks({L"first", L"Other"});
    const struct {
        const char* typed;
        const char* message;  // the refusal; nil when accepted
        const char* stored;
    } cases[] = {
        {"_picturebullets", "\"_PictureBullets\" is a reserved bookmark name. Please choose another name.", nullptr},
        {"2nd", "Bookmark names must begin with a letter.", nullptr},
        {"OTHER", "Bookmark \"OTHER\" already exists. Please choose another name.", nullptr},
        {"", "Please specify a name for the bookmark.", nullptr},
        {"my mark", nullptr, "my_mark"},
    };
    for (const auto& c : cases) {
        gMessages.clear();
        panel->Fill(doc.get());
        Select({0});
        const std::string old = panel->SelectedNames().front();
        std::vector<D::TStep> steps{D::TypeInto("StrEdt", c.typed), D::ClickOn("OK")};
        if (c.message) steps.push_back(D::ClickOn("Cancel"));
        D driver("Rename bookmark", std::move(steps));
        panel->RenameSelected();
        EXPECT_TRUE(driver.Finished()) << c.typed;
        if (c.message) {
            EXPECT_EQ(std::vector<std::string>{c.message}, gMessages) << c.typed;
            EXPECT_EQ((std::vector<std::string>{old, "Other"}), DocBookmarks()) << c.typed;
        } else {
            EXPECT_EQ((std::vector<std::string>{c.stored, "Other"}), DocBookmarks());
            EXPECT_EQ(std::vector<std::string>{c.stored}, panel->SelectedNames())
                << "the renamed bookmark stays highlighted";
        }
    }
}

TEST_F(BookmarkPanelTest, TypeAheadSelectsTheFirstRowBeginningWithTheTypedText) {
    AddBookmarks({L"apple", L"banana", L"blueberry", L"cherry"});
    panel->Fill(doc.get());
    Select({});
    Type('b');
    EXPECT_EQ(std::vector<std::string>{"banana"}, panel->SelectedNames());
    Type('l');
    EXPECT_EQ("bl", panel->TypedPrefix());
    EXPECT_EQ(std::vector<std::string>{"blueberry"}, panel->SelectedNames());
    Type('c');  // no row begins with "blc": the prefix starts again
    EXPECT_EQ("c", panel->TypedPrefix());
    EXPECT_EQ(std::vector<std::string>{"cherry"}, panel->SelectedNames());
    SendMessageA(panel->Handle(), WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ("", panel->TypedPrefix());
}

// A name wider than the pane gets its hint over the row; a name that fits gets none.
TEST_F(BookmarkPanelTest, OnlyANameWiderThanThePaneShowsAHint) {
    AddBookmarks({L"An_uncommonly_long_bookmark_name_for_here", L"short"});
    panel->Fill(doc.get());
    const int32_t row = panel->GetItemHeight();
    SendMessageA(panel->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(10, row / 2));
    ASSERT_TRUE(panel->Hint()->HandleAllocated());
    EXPECT_TRUE(IsWindowVisible(panel->Hint()->Handle()));
    EXPECT_EQ(L"An_uncommonly_long_bookmark_name_for_here", panel->Hint()->Text());
    SendMessageA(panel->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(10, row + row / 2));
    EXPECT_FALSE(panel->Hint()->HandleAllocated() && IsWindowVisible(panel->Hint()->Handle()));
}

// With the hover option on, the hovered row's bookmark is highlighted in the document; a bookmark at the caret is
// not, and leaving the pane ends the highlight.
TEST_F(BookmarkPanelTest, HoveringARowHighlightsItsBookmarkUntilTheMouseLeaves) {
    AddBookmarks({L"one", L"two"});
    Options().viewFlags |= 0x200;
    SetActiveWindow(window_);
    panel->Fill(doc.get());
    const int32_t row = panel->GetItemHeight();
    SendMessageA(panel->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(10, row / 2));
    EXPECT_EQ(0, doc->View().HighlightStep) << "the first bookmark starts at the caret";
    SendMessageA(panel->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(10, row + row / 2));
    EXPECT_NE(0, doc->View().HighlightStep) << "the second bookmark is highlighted";
    SendMessageA(panel->Handle(), WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(0, doc->View().HighlightStep);
}

}  // namespace bookmarkpaneltest
