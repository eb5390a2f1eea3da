// The Bookmarks dialog from its resource, driven with real messages: the list in the shared order, the name box's
// type-ahead and arrow keys, and OK's refusals that keep the dialog open.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/format/ModalDriver.h"
#include "dialogs/navigate/BookmarkForm.h"
#include "dialogs/navigate/BookmarkOrder.h"
#include "editing/UndoTestSupport.h"
#include "foundation/OptionsScope.h"
#include "foundation/interaction/AskUser.h"

namespace bookmarkformtest {

namespace {

using D = TModalDriver;

// Record is a plain function and cannot reach a fixture member, so the texts land in this global.
// SetUp empties it, so each test sees only its own messages.
std::vector<std::string> gMessages;

// Stands in for the message box and answers OK at once. A refusal raised inside the modal dialog
// therefore never waits for a user, and the driver's next step can run.
int Record(const std::string& text, TMsgKind, uint16_t) {
    gMessages.push_back(text);
    return mrOK;
}

// Asks the list window itself, item by item, so a comparison covers both what is shown and in
// which order.
std::vector<std::string> Items(HWND list) {
    std::vector<std::string> items;
    const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[64] = {};
        SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

std::string WindowCaption(HWND window) {
    char text[64] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

class BookmarkFormTest : public undotest::UndoFixture {
protected:
    void SetUp() override {
        UndoFixture::SetUp();
        gMessages.clear();
        // The order is a shared option, not a part of the dialog, and one test switches it. Every
        // test starts from document order.
        SetBookmarksSortedByName(false);
    }
    // Bookmarks over consecutive words of one paragraph, in this document order.
    void AddBookmarks(const std::vector<std::wstring>& names) {
        // One name gives one bracketed "w" and a space; {"zeta", "alpha"} becomes two such words
        // in a single paragraph, closed by the one "{2}" added after the loop.
        std::string text;
        for (const std::wstring& name : names) {
            TField* field = NewField(fkBookmark);
            field->Instruction = name;
            text += "[" + H(field) + "w]" + H(field) + " ";
        }
        Add(text + "{2}");
        doc->MarkFieldsDirty();
    }
    // The driver has to exist before ChooseBookmark, because that call is modal and returns only
    // when one of the steps closes the dialog. Finished then tells whether all steps ran: a dialog
    // that closes too early leaves some over. The name goes in as the initial choice and comes out
    // as the result.
    bool Run(std::vector<D::TStep> steps, std::string& name) {
        D driver("Bookmarks", std::move(steps));
        const bool accepted = ChooseBookmark(*doc, name);
        EXPECT_TRUE(driver.Finished());
        return accepted;
    }

    TOptionsScope options_;
    TSeamScope<TAskUserServices> asking_{{Record}};
};

}  // namespace

TEST_F(BookmarkFormTest, TheListFollowsTheSharedOrderAndItsButtonsChangeIt) {
    AddBookmarks({L"zeta", L"alpha", L"mid"});
    std::vector<std::string> byLocation, byName;
    // Names the bookmark selected at the start. "mid" is at index 2 by location and at index 1 by
    // name, so the later check shows that the selection follows the name and not the index.
    std::string name = "mid";
    const bool accepted = Run({[&](HWND d) { byLocation = Items(D::Control(d, "NameLstBx")); },
                               D::ClickOn("Na&me"),
                               [&](HWND d) {
                                   byName = Items(D::Control(d, "NameLstBx"));
                                   const HWND list = D::Control(d, "NameLstBx");
                                   EXPECT_EQ(1, SendMessageA(list, LB_GETCURSEL, 0, 0)) << "mid stays selected";
                               },
                               D::ClickOn("Cancel")},
                              name);
    EXPECT_FALSE(accepted);
    // After Cancel the caller's name is as it was passed in, while the changed order stays in
    // force.
    EXPECT_EQ("mid", name);
    EXPECT_EQ((std::vector<std::string>{"zeta", "alpha", "mid"}), byLocation);
    EXPECT_EQ((std::vector<std::string>{"alpha", "mid", "zeta"}), byName);
    EXPECT_TRUE(BookmarksSortedByName()) << "the order is the shared option's";
}

TEST_F(BookmarkFormTest, OkRefusesAnEmptyOrUnknownNameAndKeepsTheDialogOpen) {
    AddBookmarks({L"Intro", L"Tail"});
    std::string name;
    // Three clicks on OK, of which only the last may close the dialog. If the empty or the unknown
    // name were accepted, the remaining steps would never run and Run would report an unfinished
    // driver.
    const bool accepted = Run({D::TypeInto("NameEdt", ""), D::ClickOn("OK"), D::TypeInto("NameEdt", "nowhere"),
                               D::ClickOn("OK"), D::TypeInto("NameEdt", "TAIL"), D::ClickOn("OK")},
                              name);
    EXPECT_TRUE(accepted);
    EXPECT_EQ("TAIL", name) << "names compare ignoring case; the typed name is the result";
    EXPECT_EQ((std::vector<std::string>{"Please specify a name for the bookmark.",
                                        "The \"nowhere\" bookmark could not be found in this document."}),
              gMessages);
}

TEST_F(BookmarkFormTest, TypingScrollsToTheFirstMatchWithoutSelectingAndArrowsCopyTheNeighbour) {
    std::vector<std::wstring> names;
    // The names run from b100 to b159. With three digits each, the order by name equals the
    // numeric order, so an item's index is its number less 100.
    for (int i = 0; i < 60; ++i) names.push_back(L"b" + std::to_wstring(100 + i));
    AddBookmarks(names);
    SetBookmarksSortedByName(true);
    int top = -1, selected = -1;
    std::string afterDown;
    // Starts with the first item selected, so that index 0 after typing "b12" shows the selection
    // was left alone.
    std::string name = "b100";
    Run({D::TypeInto("NameEdt", "b12"),
         [&](HWND d) {
             const HWND list = D::Control(d, "NameLstBx");
             // "b12" first matches b120, which is index 20. Sixty items leave enough below it for
             // the list to scroll that far.
             top = static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
             selected = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
         },
         D::TypeInto("NameEdt", "b100"),
         [&](HWND d) {
             const HWND edit = D::Control(d, "NameEdt");
             // The key goes to the name box and not to the list. From the exact name "b100" the
             // next item is "b101", and its name must replace the text of the box.
             SendMessageA(edit, WM_KEYDOWN, VK_DOWN, 0);
             afterDown = WindowCaption(edit);
         },
         [](HWND d) { D::PressEscape(d); }},
        name);
    EXPECT_EQ(20, top) << "b120 at the top";
    EXPECT_EQ(0, selected);
    EXPECT_EQ("b101", afterDown);
    EXPECT_TRUE(gMessages.empty());
}

TEST_F(BookmarkFormTest, ADocumentWithoutBookmarksOffersNoOk) {
    // Starts as true, so the test passes only if the step really ran and found the button
    // disabled.
    bool okEnabled = true;
    std::string name;
    Run({[&](HWND d) { okEnabled = IsWindowEnabled(D::ChildWithText(d, "OK")) != 0; }, D::ClickOn("Cancel")}, name);
    EXPECT_FALSE(okEnabled);
}

TEST_F(BookmarkFormTest, ADoubleClickChoosesTheItem) {
    AddBookmarks({L"first", L"second"});
    std::string name;
    const bool accepted = Run({[](HWND d) {
                                   const HWND list = D::Control(d, "NameLstBx");
                                   // LB_SETCURSEL sends no notification to the parent, so the
                                   // double click is reported by hand in the next statement, in
                                   // the form a list box uses.
                                   SendMessageA(list, LB_SETCURSEL, 1, 0);
                                   SendMessageA(GetParent(list), WM_COMMAND,
                                                MAKEWPARAM(GetDlgCtrlID(list), LBN_DBLCLK),
                                                reinterpret_cast<LPARAM>(list));
                               }},
                              name);
    // No step clicks OK: the double click alone must close the dialog with acceptance.
    EXPECT_TRUE(accepted);
    EXPECT_EQ("second", name);
}

}  // namespace bookmarkformtest
