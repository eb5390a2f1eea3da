// The Go To window from its resource, driven with real messages on a document: the kinds each view offers, the
// buttons a typed number gives, moves by number and step by step, and a number out of range that moves nothing.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/format/ModalDriver.h"
#include "dialogs/navigate/GoToForm.h"
#include "dialogs/navigate/GoToTargets.h"
#include "editing/UndoTestSupport.h"
#include "foundation/OptionsScope.h"
#include "foundation/interaction/AskUser.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/ValEdit.h"
#include "tests/document/ActiveDocScope.h"

namespace gotoformtest {

namespace {

using D = TModalDriver;

std::vector<std::string> gMessages;
// The document that TestDoc hands out. It is set in SetUp and null again after TearDown, so it
// never points to the document of an earlier test.
TDoc* gDoc = nullptr;

int Record(const std::string& text, TMsgKind, uint16_t) {
    gMessages.push_back(text);
    return mrOK;
}

// Reads gDoc at the time of the call. The fixture's active_ member is built before SetUp has a
// document, so it takes this function instead of a pointer.
TDoc* TestDoc() {
    return gDoc;
}

std::string Caption(HWND window) {
    char text[128] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

class GoToFormTest : public undotest::UndoFixture {
protected:
    void SetUp() override {
        UndoFixture::SetUp();
        gMessages.clear();
        gDoc = doc.get();
        // Tests begin in normal view, where pages are not offered; the one that needs page layout
        // switches by itself.
        doc->ViewMode = vmNormal;
    }
    void TearDown() override {
        // The form goes first, while TestDoc still answers with a live document. Only then is the
        // pointer cleared and the base fixture taken down.
        FreeGoToForm();
        gDoc = nullptr;
        UndoFixture::TearDown();
    }
    TGoToForm& form() { return GoToForm(); }
    TActiveDocScope active_{TestDoc};
    std::vector<std::string> Kinds() {
        std::vector<std::string> items;
        for (int i = 0; i < form().GoToLstBx->Items().Count(); ++i) items.push_back(form().GoToLstBx->Items()[i]);
        return items;
    }
    // The new text replaces what the box held. The tests rely on this: "-1" typed after "3" has to
    // be read as a relative number of its own.
    void Type(const std::string& text) { D::Type(form().NumUpDnEdt->Handle(), text); }
    void Click(TButton* button) { D::Click(button->Handle()); }
    // Paragraphs 0 "One", 1 empty, 2 "Two", 3 "Three", 4 "Four".
    void FivePars() {
        // The empty paragraph 1 is not counted, so the numbers 1, 2, 3 and 4 lead to the paragraph
        // indices 0, 2, 3 and 4.
        for (const char* text : {"One{2}", "{2}", "Two{2}", "Three{2}", "Four{2}"}) Add(text);
        SetDocPos(0, 0, doc->CaretPos);
    }

    TOptionsScope options_;
    TSeamScope<TAskUserServices> asking_{{Record}};
};

}  // namespace

TEST_F(GoToFormTest, NormalViewOffersNoPageAndPageLayoutPutsItBackOnTop) {
    FivePars();
    ShowGoToDialog(gkSection);
    EXPECT_EQ((std::vector<std::string>{"Section", "Paragraph", "Line", "Bookmark", "Footnote", "Endnote", "Table"}),
              Kinds());
    EXPECT_EQ(gkSection, form().ObjectKind());
    EXPECT_EQ("&Enter section number:", form().NumLbl->GetCaption());
    doc->ViewMode = vmPageLayout;
    // Refresh puts "Page" at index 0 and moves "Section" to index 1. The window must therefore
    // keep its choice by kind and not by list position.
    form().Refresh();
    ASSERT_EQ(8u, Kinds().size());
    EXPECT_EQ("Page", Kinds()[0]);
    EXPECT_EQ(gkSection, form().ObjectKind()) << "the chosen kind stays chosen";
    // A kind the list does not hold selects its first item.
    doc->ViewMode = vmNormal;
    // There is no Refresh after this change of view. The expected result holds only if setting the
    // kind works with a list that already lacks "Page".
    form().SetObjectKind(gkPage);
    EXPECT_EQ(gkSection, form().ObjectKind());
}

TEST_F(GoToFormTest, TheDefaultButtonAndPreviousFollowTheTypedNumber) {
    FivePars();
    SetDocPos(2, 0, doc->CaretPos);  // the second counted paragraph
    ShowGoToDialog(gkParagraph);
    EXPECT_EQ("&Next", Caption(form().GoToBtn->Handle()));
    EXPECT_TRUE(IsWindowEnabled(form().GoToBtn->Handle()));
    EXPECT_TRUE(IsWindowEnabled(form().PrevBtn->Handle())) << "Previous only with an empty number box";
    Type("3");
    EXPECT_EQ("&Go", Caption(form().GoToBtn->Handle()));
    EXPECT_FALSE(IsWindowEnabled(form().PrevBtn->Handle()));
    // Notes and tables the document lacks: "Next", disabled, even with a number typed.
    for (int32_t kind : {gkFootnote, gkEndnote, gkTable}) {
        SCOPED_TRACE(kind);
        form().SetObjectKind(kind);
        // The number is typed after the kind is set, so the buttons are judged for that kind with
        // a filled box.
        Type("1");
        EXPECT_EQ("&Next", Caption(form().GoToBtn->Handle()));
        EXPECT_FALSE(IsWindowEnabled(form().GoToBtn->Handle()));
    }
}

TEST_F(GoToFormTest, GoMovesByNumberAndRelativelyAndPreviousStepsBack) {
    FivePars();
    ShowGoToDialog(gkParagraph);
    struct Case {
        const char* typed;
        // Each case starts where the one before left the caret. "3" is the third counted
        // paragraph, index 3; "-1" goes back to the second, index 2; "+9" stops at the fourth,
        // index 4; "1" is index 0; the empty box means the next one, index 2, past the empty
        // paragraph. Reordering the rows changes the expected values.
        int32_t par;  // the caret's paragraph afterwards
    } const cases[] = {{"3", 3}, {"-1", 2}, {"+9", 4}, {"1", 0}, {"", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Type(c.typed);
        Click(form().GoToBtn);
        EXPECT_EQ(c.par, doc->CaretPos.ParIndex);
        EXPECT_EQ(0, doc->CaretPos.CharIndex);
    }
    EXPECT_TRUE(gMessages.empty());
    // Previous works only with an empty box. From paragraph 2 it steps over the empty paragraph 1
    // to paragraph 0.
    Type("");
    Click(form().PrevBtn);
    EXPECT_EQ(0, doc->CaretPos.ParIndex);
}

TEST_F(GoToFormTest, ANumberOutOfRangeOrNoNumberSaysSoAndMovesNothing) {
    FivePars();
    // The caret stands inside the paragraph, not at its start, so even a move to the start of the
    // same paragraph would be noticed.
    SetDocPos(3, 1, doc->CaretPos);
    ShowGoToDialog(gkParagraph);
    for (const char* typed : {"9", "x2", "0"}) {
        SCOPED_TRACE(typed);
        gMessages.clear();
        Type(typed);
        Click(form().GoToBtn);
        // Stops here if no message came, because the next check reads the first element.
        ASSERT_EQ(1u, gMessages.size());
        // "x2" is no number at all, while "9" and "0" are numbers outside the range. The upper
        // limit is 4 and not 5 because the empty paragraph does not count.
        EXPECT_EQ(std::string(typed) == "x2" ? "The specified number is invalid." : "The number must be between 1 and 4.",
                  gMessages[0]);
        EXPECT_EQ(3, doc->CaretPos.ParIndex);
        EXPECT_EQ(1, doc->CaretPos.CharIndex);
    }
}

TEST_F(GoToFormTest, BookmarksAreListedInDocumentOrderAndGoSelectsTheChosenOne) {
    std::string text;
    // "zeta" comes first in the text, so document order and alphabetical order differ, and index 1
    // is "alpha" only in document order.
    for (const wchar_t* name : {L"zeta", L"alpha"}) {
        TField* field = NewField(fkBookmark);
        field->Instruction = name;
        text += "[" + H(field) + "word]" + H(field) + " ";
    }
    Add(text + "{2}");
    doc->MarkFieldsDirty();
    SetDocPos(0, 0, doc->CaretPos);
    ShowGoToDialog(gkBookmark);
    EXPECT_FALSE(form().NumUpDnEdt->Visible());
    EXPECT_TRUE(form().NameCmbBx->Visible());
    EXPECT_EQ("&Go", Caption(form().GoToBtn->Handle()));
    EXPECT_FALSE(IsWindowEnabled(form().PrevBtn->Handle()));
    D::Choose(form().NameCmbBx->Handle(), 1);  // "alpha", the second in the text
    Click(form().GoToBtn);
    // Selection is used below, so the test ends here when Go selected nothing.
    ASSERT_TRUE(doc->HasSelection());
    TDocRangeRec span{};
    doc->Selection->GetSpan(span);
    // "alpha" spans the second "word", its four characters.
    EXPECT_EQ(span.StartPos.CharIndex, 5);
    // The brackets take no characters: the first "word" has indices 0 to 3, the space is 4 and the
    // second "word" has 5 to 8. The end position is the one after its last character.
    EXPECT_EQ(span.EndPos.CharIndex, 9);
}

}  // namespace gotoformtest
