// The bullets and numbering dialog from its resource, driven with real window messages: a gallery list loaded
// and confirmed comes back as a new list, the number style and start rules reach the result, Cancel and Esc give
// nothing, a mix stays a mix, and the gallery panel's changes outlive a cancelled dialog.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/format/ModalDriver.h"
#include "dialogs/lists/LevelTextEdit.h"
#include "dialogs/lists/ListForm.h"
#include "dialogs/lists/ListGallery.h"
#include "document/Doc.h"
#include "document/fields/NumberFormats.h"
#include "document/lists/AutoList.h"
#include "foundation/FormatRec.h"
#include "foundation/OptionsScope.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Label.h"
#include "framework/dialogs/DlgButtons.h"
#include "tests/formats/RtfReaderSupport.h"
#include "tools/clipboard/ClipboardManager.h"

namespace listformtest {

namespace {

using D = TModalDriver;

// Stands in for the stored gallery text. With nothing stored, the tests see the built-in lists,
// and the fixed item numbers given to Pick depend on their order.
std::string NoStoredGallery() {
    return {};
}

// The message-box seam takes a plain function, which cannot capture, so the recorded texts and the
// answer to give are kept at namespace level. SetUp resets both, otherwise one test's boxes would
// be counted in the next.
std::vector<std::string> gBoxes;
int gAnswer = mrYes;
// Answers at once instead of showing a box, so a question asked from inside the dialog cannot hold
// up the run. With the mrYes default a deletion question is agreed to.
int RecordBox(const std::string& text, TMsgKind, uint16_t) {
    gBoxes.push_back(text);
    return gAnswer;
}

// Chooses a list-box item as a click reports it.
D::TStep Pick(std::string control, int item) {
    // The control name and item are captured by value because the step runs later, inside the
    // dialog's message loop, when Pick has long returned.
    return [control, item](HWND d) {
        HWND box = D::Control(d, control);
        SendMessageA(box, LB_SETCURSEL, item, 0);
        // LB_SETCURSEL does not make a list box send LBN_SELCHANGE. The notification is therefore
        // sent to the parent by hand, otherwise the dialog would not learn of the new selection.
        SendMessageA(GetParent(box), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(box));
    };
}

D::TStep Escape() {
    return [](HWND d) { D::PressEscape(d); };
}

// The gallery outlives a single test, so it is freed both before and after each one. TearDown runs
// before the members are destroyed, which means the gallery goes while the seams and options below
// are still in place.
class ListFormTest : public testing::Test {
protected:
    void SetUp() override {
        FreeListGallery();
        gBoxes.clear();
        gAnswer = mrYes;
    }
    void TearDown() override { FreeListGallery(); }

    // The call only borrows the document and the list, so both must outlive it. The default flags
    // offer the gallery with its "(No list)" item, and the item numbers in the tests count on that
    // item being first.
    TListDialogCall Call(const TAutoList* list, uint8_t flags = ldfGallery | ldfNoListItem) {
        TListDialogCall call;
        call.doc = &doc_;
        call.caption = "List";
        call.list = list;
        call.flags = flags;
        return call;
    }
    static std::unique_ptr<TAutoList> Numbered(int32_t format, int32_t start) {
        auto list = std::make_unique<TAutoList>();
        list->Simple = 1;
        list->Levels[0].NumberFormat = format;
        list->Levels[0].StartNumber = start;
        // The length is given because the pattern begins with a zero character, the placeholder
        // for the first level's number. Built from the bare literal, the string would end there
        // and be empty.
        list->Levels[0].LevelText = std::wstring(L"\0.", 2);
        return list;
    }

    // Members are built in this order and destroyed in reverse, so the options and both seams are
    // set up before the document exists and last until it is gone.
    TOptionsScope options_;
    TSeamScope<TListGalleryStoreServices> store_{{NoStoredGallery}};
    TSeamScope<TAskUserServices> boxes_{{&RecordBox}};
    TDoc doc_{true};
};

}  // namespace

// The gallery items without a list: "(No list)", then the 8 bulleted, 7 numbered and 5 outline lists.
TEST_F(ListFormTest, WhatTheDialogHandsBack) {
    const auto decimal = Numbered(nfDecimal, 1);
    const auto zeroStart = Numbered(nfDecimal, 0);
    struct TCase {
        const char* name;
        const TAutoList* list;
        bool mixed;
        std::vector<D::TStep> steps;
        bool ok;
        int kind;  // of the result, -1 for none
        // A row that expects no result leaves these fields at their defaults, and the loop skips
        // them. An empty text means the pattern is not compared, as in the double-click row.
        int32_t format = 0, start = 1;
        std::wstring text = {};
        bool keptMixed = false;
        int32_t bold = kUndefined;  // of the level's label
    };
    // Item 0 is "(No list)", so item 1 is the first bulleted list and item 9 = 1 + 8 the first
    // numbered one. Taking the number out turns the pattern "\0." into ".", as the placeholder
    // goes and the full stop stays. The font row uses PostClickOn because its next steps must run
    // while the second dialog is open.
    const TCase cases[] = {
        {"a numbered gallery list loaded",
         nullptr,
         false,
         {Pick("LstBx", 9), D::ClickOn("Load"), D::ClickOn("OK")},
         true,
         gkNumbered,
         nfDecimal,
         1,
         std::wstring(L"\0.", 2)},
        {"a double click loads too",
         nullptr,
         false,
         {Pick("LstBx", 1),
          [](HWND d) {
              // In a real double click the first click has already selected the item, which is why
              // Pick comes before this step. LBN_DBLCLK itself carries no item number.
              HWND box = D::Control(d, "LstBx");
              SendMessageA(GetParent(box), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), LBN_DBLCLK),
                           reinterpret_cast<LPARAM>(box));
          },
          D::ClickOn("OK")},
         true,
         gkBulleted,
         23,
         1},
        {"(None) takes the number out",
         decimal.get(),
         false,
         {D::ChooseIn("NumStyleCmbBx", 0), D::ClickOn("OK")},
         true,
         gkNumbered,
         nfNone,
         1,
         L"."},
        {"upper roman starts at 1, not 0",
         zeroStart.get(),
         false,
         {D::ChooseIn("NumStyleCmbBx", 2), D::ClickOn("OK")},
         true,
         gkNumbered,
         nfUpperRoman,
         1,
         std::wstring(L"\0.", 2)},
        {"decimal keeps a start of 0",
         zeroStart.get(),
         false,
         {D::ClickOn("OK")},
         true,
         gkNumbered,
         nfDecimal,
         0,
         std::wstring(L"\0.", 2)},
        {"(No list) removes the list",
         decimal.get(),
         false,
         {Pick("LstBx", 0), D::ClickOn("Load"), D::ClickOn("OK")},
         true,
         -1},
        {"a mix confirmed stays a mix", nullptr, true, {D::ClickOn("OK")}, true, -1, 0, 1, {}, true},
        {"the number's font made bold",
         decimal.get(),
         false,
         {D::PostClickOn("&Font..."), D::WhenShown("Font Format", D::ClickOn("&Bold")),
          D::Within("Font Format", D::ClickOn("OK")), D::ClickOn("OK")},
         true,
         gkNumbered,
         nfDecimal,
         1,
         std::wstring(L"\0.", 2),
         false,
         1},
        {"Cancel", decimal.get(), false, {D::ChooseIn("NumStyleCmbBx", 0), D::ClickOn("Cancel")}, false, -1},
        {"Esc", decimal.get(), false, {D::ChooseIn("NumStyleCmbBx", 0), Escape()}, false, -1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TListDialogCall call = Call(c.list);
        call.mixed = c.mixed;
        // The driver has to exist before the dialog is shown, since ShowListDialog returns only
        // once the dialog has closed and the steps run in the meantime.
        D driver("List", c.steps);
        EXPECT_EQ(c.ok, ShowListDialog(call));
        // Checked apart from the return value: a dialog that closed before its steps had run would
        // also return false and look like a correct Cancel.
        EXPECT_TRUE(driver.Finished());
        // Confirming "(No list)" and confirming an untouched mix both return true with no result.
        // This flag is what lets the caller tell "remove the list" from "leave the paragraphs as
        // they are".
        EXPECT_EQ(c.keptMixed, call.keptMixed);
        if (c.kind < 0) {
            EXPECT_EQ(nullptr, call.result);
            continue;
        }
        ASSERT_NE(nullptr, call.result);
        EXPECT_NE(c.list, call.result.get()) << "the caller's list stays its own";
        EXPECT_EQ(c.kind, call.result->GetListKind());
        EXPECT_EQ(c.format, call.result->Levels[0].NumberFormat);
        EXPECT_EQ(c.start, call.result->Levels[0].StartNumber);
        if (!c.text.empty()) EXPECT_EQ(c.text, call.result->Levels[0].LevelText);
        // kUndefined means that the label sets no bold of its own. Every row but the font one
        // expects that, so a dialog that wrote formatting nobody chose would fail here.
        EXPECT_EQ(c.bold, call.result->Levels[0].CharFormat[cpBold]);
    }
    EXPECT_EQ(nfDecimal, decimal->Levels[0].NumberFormat) << "never changed in place";
    EXPECT_TRUE(gBoxes.empty());
}

// An emptied start edit keeps the dialog open with the edit's own message.
TEST_F(ListFormTest, AnEmptyStartIsRefusedOnOK) {
    const auto decimal = Numbered(nfDecimal, 3);
    TListDialogCall call = Call(decimal.get());
    // The start of 3 is valid, so only the emptied edit can cause the refusal. The last Cancel is
    // needed because the refused OK leaves the dialog open; it also makes ShowListDialog return
    // false.
    D driver("List", {D::TypeInto("StartAtUpDnEdt", ""), D::ClickOn("OK"), D::ClickOn("Cancel")});
    EXPECT_FALSE(ShowListDialog(call));
    EXPECT_TRUE(driver.Finished());
    // Exactly one box: the refused OK gives the message, and the Cancel after it must not check
    // the edit again.
    ASSERT_EQ(1u, gBoxes.size());
    EXPECT_EQ("The specified number is invalid.", gBoxes[0]);
}

// What the dialog shows: the no-list and mixed texts, and only the controls of the level's type.
TEST_F(ListFormTest, TheControlsFollowTheListAndItsLevel) {
    const auto decimal = Numbered(nfDecimal, 1);
    struct TCase {
        const char* name;
        const TAutoList* list;
        bool mixed;
        const char* shown;
        const char* hidden;
    };
    // The bulleted and outline rows point at lists the gallery owns, so the gallery must not be
    // freed while the loop runs.
    const TCase cases[] = {
        {"no list", nullptr, false, "NoListLbl1", "NumStyleCmbBx"},
        {"a mix", nullptr, true, "NoListLbl2", "NoListLbl1"},
        {"numbered", decimal.get(), false, "LvlTxtEdt", "BulPntBx"},
        {"bulleted", DefaultGalleryList(gkBulleted), false, "BulPntBx", "LvlTxtEdt"},
        {"outline", DefaultGalleryList(gkOutline), false, "LvlLstBx", "NoListLbl1"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TListDialogCall call = Call(c.list);
        call.mixed = c.mixed;
        // shown starts as false, so a step that never ran fails the row. Both are filled in while
        // the dialog is open, because its controls are gone once ShowListDialog returns.
        bool shown = false, hidden = true;
        D driver("List", {[&](HWND d) {
                              shown = dynamic_cast<TControl*>(FindControl(d)->FindOwnedByName(c.shown))->Visible();
                              auto* other = dynamic_cast<TControl*>(FindControl(d)->FindOwnedByName(c.hidden));
                              hidden = !other->Visible();
                          },
                          D::ClickOn("Cancel")});
        ShowListDialog(call);
        EXPECT_TRUE(shown);
        EXPECT_TRUE(hidden);
    }
}

// Deleting the kind's default is refused with its kind named; deleting another list renames Cancel "Close" and
// the gallery keeps the change after the dialog is closed that way.
TEST_F(ListFormTest, GalleryChangesOutliveACancelledDialog) {
    LoadListGallery(false);
    // Index 1 here is item 2 in the list box, as "(No list)" takes item 0. The list is deleted
    // during the test, so the pointer may afterwards be compared but not followed.
    const TAutoList* second = ListGallery().lists[gkBulleted][1];
    std::string cancelCaption;
    TListDialogCall call = Call(nullptr);
    // Item 1 is the default and gives the refusal box. Item 2 gives the question, which RecordBox
    // answers with yes. The last step names the button by its new caption, after the step before
    // it has read that caption.
    D driver("List", {Pick("LstBx", 1), D::ClickOn("Delete"), Pick("LstBx", 2), D::ClickOn("Delete"),
                      [&](HWND d) {
                          auto* form = dynamic_cast<TListForm*>(FindControl(d));
                          cancelCaption = form->DlgButtons()->Button(dbCancel)->GetCaption();
                      },
                      D::ClickOn("Close")});
    EXPECT_FALSE(ShowListDialog(call));
    EXPECT_TRUE(driver.Finished());
    ASSERT_EQ(2u, gBoxes.size());
    EXPECT_EQ(
        "The selected list cannot be deleted because it is the default simple bulleted list in the List "
        "Gallery.",
        gBoxes[0]);
    EXPECT_EQ("Are you sure that you want to delete the selected list from the List Gallery?", gBoxes[1]);
    EXPECT_EQ("Close", cancelCaption);
    EXPECT_EQ(7u, ListGallery().lists[gkBulleted].size());
    EXPECT_EQ(ListGallery().lists[gkBulleted].end(),
              std::find(ListGallery().lists[gkBulleted].begin(), ListGallery().lists[gkBulleted].end(), second));
    EXPECT_NE(0u, Options().internal.flags & kInternalGalleryCustomised);
}

// The level-text editor alone in a plain window: a paste stops at the first control character, typing beyond 255
// characters adds nothing, Delete still works there, and placeholders count as one character each.
TEST(LevelTextEdit, PasteTypeAndDeleteKeepTheLimits) {
    RegisterListFormClasses();
    HWND parent =
        CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPEDWINDOW, 0, 0, 300, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, parent);
    // The clipboard manager is shared by the whole process. The test creates one only if there is
    // none, and at the end frees only one it created, before the window it was created with is
    // destroyed.
    const bool ownClipboard = ClipboardManager() == nullptr;
    if (ownClipboard) CreateClipboardManager(parent);
    TLevelTextEdit edit(nullptr);
    edit.SetBounds(4, 4, 200, 22);
    edit.SetParentWindow(parent);
    ASSERT_TRUE(edit.HandleAllocated());
    int changes = 0;
    edit.OnChange = [&](TObject*) { ++changes; };
    // Writing Chars directly goes round the editing code, so each such write in this test is
    // followed by Relayout before the edit is used again.
    edit.Chars = std::wstring(L"\0.", 2);
    edit.CaretIndex = 0;
    edit.Relayout(0);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    const std::wstring pasted = L"a\tb";
    // The clipboard needs movable memory and text that ends in a zero character, hence the extra
    // one in the size. Once SetClipboardData succeeds the system owns the block, so it is not
    // freed here.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (pasted.size() + 1) * sizeof(wchar_t));
    std::memcpy(GlobalLock(block), pasted.c_str(), (pasted.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(block);
    SetClipboardData(CF_UNICODETEXT, block);
    CloseClipboard();
    edit.Paste();
    // Only the "a" before the tab goes in. It lands at the caret in front of the placeholder,
    // moves the caret from 0 to 1 and reports one change.
    EXPECT_EQ(std::wstring(L"a\0.", 3), edit.Chars);
    EXPECT_EQ(1u, edit.CaretIndex);
    EXPECT_EQ(1, changes);

    edit.Chars.assign(kMaxLevelText, L'x');
    edit.CaretIndex = 0;
    edit.Relayout(0);
    SendMessageW(edit.Handle(), WM_CHAR, L'y', 0);
    EXPECT_EQ(kMaxLevelText, edit.Chars.size());
    EXPECT_EQ(std::wstring::npos, edit.Chars.find(L'y'));
    // Delete takes the "x" after the caret at 0, leaving one place free. The next "y" therefore
    // goes in at the front and fills the text up to the limit again.
    SendMessageW(edit.Handle(), WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(kMaxLevelText - 1, edit.Chars.size());
    SendMessageW(edit.Handle(), WM_CHAR, L'y', 0);
    EXPECT_EQ(L'y', edit.Chars[0]);
    EXPECT_EQ(kMaxLevelText, edit.Chars.size());
    // A click between characters puts the caret at the nearer boundary.
    edit.Chars = L"ab";
    edit.Relayout(0);
    // Position 3 is near the left edge and gives 0. Position 190 lies far beyond both letters in
    // the 200 wide edit and gives the text's length, 2.
    EXPECT_EQ(0u, edit.IndexAt(3));
    EXPECT_EQ(2u, edit.IndexAt(190));
    if (ownClipboard) FreeClipboardManager();
    DestroyWindow(parent);
}

// "Apply changes to:": the whole list, fixed, when the selection holds all of it; otherwise the paragraphs with a
// selection and the whole list without, either open to choice.
TEST_F(ListFormTest, ApplyChangesToFollowsTheSelection) {
    // One simple decimal list used by all three paragraphs. The document belongs to the read
    // result, so that must live as long as doc and list are used.
    const rtftest::TReadResult read = rtftest::ReadRtfText(
        "{\\rtf1\\ansi{\\*\\listtable{\\list\\listsimple1{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}}\\listid1}}"
        "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}"
        "\\pard\\ls1 one\\par\\pard\\ls1 two\\par\\pard\\ls1 three\\par}");
    ASSERT_TRUE(read.Ok);
    TDoc& doc = *read.Doc;
    ASSERT_EQ(1, doc.AutoLists.Count());
    const auto* list = static_cast<const TAutoList*>(doc.AutoLists[0]);
    struct TCase {
        const char* name;
        int32_t fromPar, toPar;
        const char* first;
        int32_t shown;
        bool enabled;
    };
    const TCase cases[] = {
        {"the whole list selected", 0, 2, "selected paragraphs", 1, false},
        {"two of three selected", 0, 1, "selected paragraphs", 0, true},
        {"the caret alone", 1, 1, "current paragraph", 1, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Equal paragraph numbers mean a bare caret at offset 1. Otherwise the selection runs from
        // the start of the first paragraph to offset 2 of the last, which is inside its text: a
        // partly selected paragraph still counts, so 0 to 2 covers the whole list.
        if (c.fromPar == c.toPar)
            doc.Select(c.fromPar, 1, c.toPar, 1);
        else
            doc.Select(c.fromPar, 0, c.toPar, 2);
        TListDialogCall call;
        call.doc = &doc;
        call.caption = "List";
        call.list = list;
        call.flags = ldfGallery | ldfNoListItem | ldfApplyTo;
        std::string first;
        LRESULT shown = -1;
        BOOL enabled = FALSE;
        D driver("List", {[&](HWND d) {
                              HWND combo = D::Control(d, "ApplyCmbBx");
                              char text[64] = {};
                              SendMessageA(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
                              first = text;
                              shown = SendMessageA(combo, CB_GETCURSEL, 0, 0);
                              enabled = IsWindowEnabled(combo);
                          },
                          D::ClickOn("OK")});
        ASSERT_TRUE(ShowListDialog(call));
        EXPECT_EQ(c.first, first);
        EXPECT_EQ(c.shown, shown);
        EXPECT_EQ(c.enabled, enabled != FALSE);
        // applyTo uses the combo's own numbering: 0 for the paragraphs, 1 for the whole list. The
        // disabled combo of the first row must hand back its fixed choice too.
        EXPECT_EQ(c.shown, call.applyTo);
    }
}

}  // namespace listformtest
