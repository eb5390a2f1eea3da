// The Document Properties dialog from its resource, driven with real messages: each text in its field, a cleared
// one stored empty, text outside the ANSI code page kept, Cancel changing nothing, the comment's length limit.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "dialogs/format/ModalDriver.h"
#include "dialogs/insert/DocPropertiesForm.h"

namespace {

using D = TModalDriver;

std::wstring WindowTextW(HWND window) {
    wchar_t text[4096] = {};
    GetWindowTextW(window, text, 4096);
    return text;
}

TDocProps Filled() {
    TDocProps props;
    props.Title = L"Title";
    props.Subject = L"Subject";
    props.Author = L"\x0410\x043D\x043D\x0430";  // Cyrillic: no ANSI code page of ours holds it with Latin text
    props.Manager = L"Manager";
    props.Company = L"Company";
    props.Category = L"Category";
    props.Keywords = L"Keywords";
    props.Comments = L"Line one\r\nLine two";
    props.Auto.Words = 42;
    return props;
}

}  // namespace

TEST(DocPropertiesFormTest, EachTextShowsInItsControlAndOkWritesThemBackAClearedOneEmpty) {
    TDocProps props = Filled();
    std::wstring shown[8];
    const char* const controls[] = {"TitleEdt",    "SubjEdt",     "AuthorEdt",   "ManagerEdt",
                                    "CompanyEdt",  "CategoryEdt", "KeywordsEdt", "CommentMemo"};
    {
        D driver("Document Properties",
                 {[&](HWND d) {
                      for (int i = 0; i < 8; ++i) shown[i] = WindowTextW(D::Control(d, controls[i]));
                  },
                  D::TypeInto("TitleEdt", ""), D::TypeInto("KeywordsEdt", "new words"), D::ClickOn("OK")});
        ASSERT_TRUE(ShowDocPropertiesDialog(props));
        EXPECT_TRUE(driver.Finished());
    }
    const TDocProps before = Filled();
    const std::wstring expected[] = {before.Title,   before.Subject,  before.Author,   before.Manager,
                                     before.Company, before.Category, before.Keywords, before.Comments};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(expected[i], shown[i]) << controls[i];
    EXPECT_EQ(L"", props.Title);
    EXPECT_EQ(L"new words", props.Keywords);
    EXPECT_EQ(before.Author, props.Author) << "kept exactly, though no ANSI code page holds it";
    EXPECT_EQ(before.Comments, props.Comments);
    EXPECT_EQ(42, props.Auto.Words) << "the values the program keeps are not the dialog's";
}

TEST(DocPropertiesFormTest, CancelLeavesTheRecordAsItWas) {
    TDocProps props = Filled();
    D driver("Document Properties", {D::TypeInto("TitleEdt", "changed"), D::ClickOn("Cancel")});
    EXPECT_FALSE(ShowDocPropertiesDialog(props));
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(L"Title", props.Title);
}

// Pasted as one replacement of the selection, which the edit's limit cuts as it cuts typing.
TEST(DocPropertiesFormTest, ACommentLongerThanTheLimitCannotBeEntered) {
    TDocProps props;
    const std::string text(2100, 'c');
    D driver("Document Properties", {[&](HWND d) {
                                         HWND memo = D::Control(d, "CommentMemo");
                                         SetFocus(memo);
                                         SendMessageA(memo, EM_SETSEL, 0, -1);
                                         SendMessageA(memo, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
                                     },
                                     D::ClickOn("OK")});
    ASSERT_TRUE(ShowDocPropertiesDialog(props));
    EXPECT_EQ(2048u, props.Comments.size());
}
