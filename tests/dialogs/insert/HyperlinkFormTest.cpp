// The hyperlink dialog from its resource, driven with real messages on a real document: OK's questions keep it
// open, a link is made over the selection and edited in one undo step each, Deactivate keeps the text, a
// selection that cannot show as text keeps its text, and Esc changes nothing.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/format/ModalDriver.h"
#include "dialogs/insert/HyperlinkForm.h"
#include "document/fields/Field.h"
#include "editing/DispatchFlags.h"
#include "editing/UndoTestSupport.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/interaction/AskUser.h"

namespace hyperlinkformtest {

namespace {

using D = TModalDriver;

// Answer appends to this as each question comes, so its order is the order of asking. It is a
// global because the seam takes a plain function, and SetUp empties it so one test's questions do
// not reach the next.
std::vector<std::string> gAsked;
std::vector<int> gAnswers;  // in order; mrOK once they run out

// Stands in for the message box. It takes one answer off the front per question, so {mrOK, mrNo,
// mrCancel} serves three questions in turn and a fourth would get mrOK.
int Answer(const std::string& text, TMsgKind, uint16_t) {
    gAsked.push_back(text);
    if (gAnswers.empty()) return mrOK;
    const int answer = gAnswers.front();
    gAnswers.erase(gAnswers.begin());
    return answer;
}

// Reads at most 511 characters, since the buffer of 512 also holds the terminating null; a longer
// text comes back cut.
std::wstring TextOf(HWND edit) {
    wchar_t text[512] = {};
    GetWindowTextW(edit, text, 512);
    return text;
}

// Replaces the text the way a user would: select everything, delete it with a backspace, then send
// one WM_CHAR per UTF-16 unit. An empty text sends no characters and so just clears the box.
void TypeW(HWND edit, const std::wstring& text) {
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SendMessageW(edit, WM_CHAR, VK_BACK, 0);
    for (wchar_t c : text) SendMessageW(edit, WM_CHAR, c, 0);
}

// The step runs later, inside the dialog's message loop, so the lambda holds its own copy of the
// text; a reference to the parameter would dangle by then.
D::TStep Target(std::wstring text) {
    return [text](HWND d) { TypeW(D::Control(d, "URLEdt"), text); };
}

class HyperlinkFormTest : public undotest::UndoFixture {
protected:
    void SetUp() override {
        UndoFixture::SetUp();
        // Has to follow the base SetUp, which provides doc. The tests undo a link and count undo
        // steps, so the document must record them.
        doc->SetStateFlag(dsfKeepsNoUndo, false);
        gAsked.clear();
        gAnswers.clear();
    }
    // Gives the first hyperlink field in the document's list, or null when there is none; the
    // tests rely on null to show that a link is gone. Both Kind and Type are compared because the
    // list also holds fields of other kinds.
    TField* Link() const {
        for (int i = 0; i < doc->Fields.Count(); ++i) {
            auto* field = static_cast<TField*>(doc->Fields[i]);
            if (field->Kind == fkField && field->Type == ftHyperlink) return field;
        }
        return nullptr;
    }
    // The driver must exist before the dialog opens, because ShowHyperlinkDialog returns only once
    // the dialog is closed. The steps therefore have to end with one that closes it. The result is
    // true after OK or Deactivate and false after Esc.
    bool Run(const char* caption, std::vector<D::TStep> steps, int32_t command = kCmdInsertHyperlink) {
        D driver(caption, std::move(steps));
        const bool accepted = ShowHyperlinkDialog(*doc, command);
        EXPECT_TRUE(driver.Finished());
        return accepted;
    }

    TOptionsScope options_;
    // Sends the dialog's questions to Answer for as long as the fixture lives, so no real message
    // box stops the run.
    TSeamScope<TAskUserServices> asking_{{Answer}};
};

}  // namespace

TEST_F(HyperlinkFormTest, OkAsksBeforeWritingAndTheLinkIsOneUndoStep) {
    Add("Alpha beta{2}");
    doc->Select(0, 0, 0, 5);
    const std::string before = undotest::Snapshot(*doc);
    std::wstring shownText;
    // One answer for each refused target: mrOK for the empty one, mrNo for "a%20b.txt", mrCancel
    // for "#missing". Each leaves the dialog open, so the next Target step can type again; the
    // fourth target raises no question and closes it.
    gAnswers = {mrOK, mrNo, mrCancel};
    EXPECT_TRUE(Run("Insert Hyperlink",
                    {[&](HWND d) { shownText = TextOf(D::Control(d, "TextEdt")); }, Target(L""), D::ClickOn("OK"),
                     Target(L"a%20b.txt"), D::ClickOn("OK"), Target(L"#missing"), D::ClickOn("OK"),
                     Target(L"http://example.com/a"), D::ClickOn("OK")}));
    EXPECT_EQ(L"Alpha", shownText);
    ASSERT_EQ(3u, gAsked.size());
    EXPECT_EQ("Please specify the file or Web page name you want to associate your hyperlink with.", gAsked[0]);
    EXPECT_NE(std::string::npos, gAsked[1].find("(\"%20\")"));
    // Position 0 means the question starts with this sentence; only the opening is compared, as
    // more text follows it.
    EXPECT_EQ(0u, gAsked[2].find("The \"missing\" bookmark could not be found in this document."));
    TField* link = Link();
    ASSERT_NE(nullptr, link);
    // The quotes are part of the search, so the address must stand as one complete quoted
    // argument.
    EXPECT_NE(std::wstring::npos, link->Instruction.find(L"\"http://example.com/a\""));
    TDocRangeRec range;
    ASSERT_TRUE(doc->GetFieldRange(link, range));
    EXPECT_EQ(0, range.StartPos.CharIndex) << "the link begins where the selection did";
    std::wstring par;
    doc->GetParTextW(0, par);
    EXPECT_EQ(0u, par.find(L"Alpha beta")) << "the selected text became the link's text";
    doc->Undo(true);
    EXPECT_EQ(before, undotest::Snapshot(*doc)) << "one undo removes the link";
}

TEST_F(HyperlinkFormTest, EditingShowsTheLinkAndDeactivateKeepsItsText) {
    TField* link = NewField(fkField, ftHyperlink);
    link->Instruction = L"HYPERLINK \"http://example.com\" \\o \"tip\"";
    // The brackets with H(link) mark where the field starts and ends, so the address between them
    // is the link's visible text, while its target sits in the Instruction set above.
    Add("x [" + H(link) + "http://example.com]" + H(link) + " y{2}");
    // Character 4 lies past "x " and within the address, which puts the caret inside the link that
    // the edit command is to find.
    doc->MoveCaretTo(0, 4, 0, 0);
    std::wstring text, tip, target;
    std::string caption;
    EXPECT_TRUE(Run("Edit Hyperlink",
                    {[&](HWND d) {
                         text = TextOf(D::Control(d, "TextEdt"));
                         tip = TextOf(D::Control(d, "TipEdt"));
                         target = TextOf(D::Control(d, "URLEdt"));
                     },
                     Target(L"http://example.org"), D::ClickOn("OK")},
                    kCmdEditHyperlink));
    EXPECT_EQ(L"", text) << "a display text equal to the address shows empty";
    EXPECT_EQ(L"tip", tip);
    EXPECT_EQ(L"http://example.com", target);
    // Fetched again so that the checks do not depend on the pointer taken before the dialog
    // changed the document.
    link = Link();
    ASSERT_NE(nullptr, link);
    EXPECT_NE(std::wstring::npos, link->Instruction.find(L"\"http://example.org\""));
    EXPECT_NE(std::wstring::npos, link->Instruction.find(L"\"tip\""));
    EXPECT_EQ(1, doc->UndoHistory().Count());

    doc->MoveCaretTo(0, 4, 0, 0);
    EXPECT_TRUE(Run("Edit Hyperlink", {D::ClickOn("&Deactivate")}, kCmdEditHyperlink));
    EXPECT_EQ(nullptr, Link());
    std::wstring par;
    doc->GetParTextW(0, par);
    // The text is now the .org address, although only the target was typed: the display text was
    // left empty in the first edit, so it took the new target.
    EXPECT_EQ(0u, par.find(L"x http://example.org y")) << "the text stays, the link goes";
}

TEST_F(HyperlinkFormTest, ASelectionWithATabShowsThePlaceholderAndEscChangesNothing) {
    Add("Al{9}pha{2}");
    // Counting the tab as one character, 0 to 5 covers "Al", the tab and "ph", and leaves the last
    // "a" outside the link.
    doc->Select(0, 0, 0, 5);
    const std::string before = undotest::Snapshot(*doc);
    std::wstring shown;
    // Starts as true so that the later check fails if the step never ran.
    bool enabled = true;
    EXPECT_FALSE(Run("Insert Hyperlink", {[&](HWND d) {
                                              shown = TextOf(D::Control(d, "TextEdt"));
                                              enabled = IsWindowEnabled(D::Control(d, "TextEdt")) != 0;
                                          },
                                          Target(L"http://example.com"), [](HWND d) { D::PressEscape(d); }}));
    EXPECT_EQ(L"<<< Current document selection >>>", shown);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(before, undotest::Snapshot(*doc));
    // Nothing is selected anew here, so this run also needs Esc to have left the selection as it
    // was.
    EXPECT_TRUE(Run("Insert Hyperlink", {Target(L"http://example.com"), D::ClickOn("OK")}));
    TField* link = Link();
    ASSERT_NE(nullptr, link);
    EXPECT_NE(std::string::npos, Text(0).find("Al{9}ph]" + H(link))) << "the linked text keeps its tab: " << Text(0);
}

// A whole paragraph selected with its mark: the link holds the text and the paragraphs stay as they were.
TEST_F(HyperlinkFormTest, TheParagraphMarkStaysOutOfTheLink) {
    Add("Alpha{2}");
    Add("Beta{2}");
    doc->Select(0, 0, 0, doc->GetParLength(0));
    std::wstring shown;
    EXPECT_TRUE(Run("Insert Hyperlink", {[&](HWND d) { shown = TextOf(D::Control(d, "TextEdt")); },
                                         Target(L"http://example.com"), D::ClickOn("OK")}));
    EXPECT_EQ(L"Alpha", shown);
    TField* link = Link();
    ASSERT_NE(nullptr, link);
    // Still two paragraphs: had the link swallowed the mark, "Alpha" and "Beta" could have run
    // together.
    EXPECT_EQ(2, doc->GetParCount());
    TDocRangeRec range;
    ASSERT_TRUE(doc->GetFieldRange(link, range));
    EXPECT_EQ(0, range.EndPos.ParIndex);
    EXPECT_EQ("Beta{2}", Text(1));
    // The field's end comes directly after "Alpha", ahead of the paragraph mark.
    EXPECT_NE(std::string::npos, Text(0).find("Alpha]" + H(link))) << Text(0);
}

}  // namespace hyperlinkformtest
