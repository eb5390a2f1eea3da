// The index-entry dialog driven with real messages: what Mark, Mark All and OK give back, and what they refuse.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "dialogs/format/ModalDriver.h"
#include "dialogs/insert/XEForm.h"
#include "document/Doc.h"
#include "document/DocTestSupport.h"
#include "document/formatting/FormatOps.h"
#include "foundation/Seam.h"
#include "foundation/interaction/AskUser.h"

namespace xeformtest {

namespace {

using D = TModalDriver;

// Runs the modal index-entry dialog from scripted steps and compares its answer, the instruction
// it leaves and the messages it showed. Message boxes are routed to RecordBox, which stores their
// text in gBoxes and answers at once, so a refusal does not stop the script. The instruction
// string is both input and output: it fills the dialog and receives the result.
std::vector<std::string> gBoxes;
int RecordBox(const std::string& text, TMsgKind, uint16_t) {
    gBoxes.push_back(text);
    return mrOK;
}

void OneParagraph(TDoc& doc) {
    bool firstUsed = false;
    doctest::AddParagraph(doc, firstUsed, "Grizzly bears{0}", stMain, DefaultParFormat);
}

}  // namespace

TEST(XEForm, MarkGivesTheInstructionAndRefusalsKeepTheDialogOpen) {
    // The replacement holds until the end of the test, so the boxes of all the cases are recorded.
    TSeamScope<TAskUserServices> boxes({&RecordBox});
    // A row with a refusal goes on after it, which shows that the dialog stayed open: "a: :b"
    // brings the message, then "a:b" is typed into the same dialog and accepted. The page-range
    // row ends with Escape instead, and its instruction must come back as it went in.
    const struct {
        const char* name;
        std::vector<D::TStep> steps;
        int answer;
        std::wstring instruction;
        std::vector<std::string> messages;
    } cases[] = {
        {"subentries", {D::TypeInto("XEEdt", "mammals:bears"), D::ClickOn("Mark")}, kXEMark,
         L"XE \"mammals:bears\"", {}},
        {"a quote is escaped", {D::TypeInto("XEEdt", "the \"big\" one"), D::ClickOn("Mark")}, kXEMark,
         L"XE \"the \\\"big\\\" one\"", {}},
        {"bold and italic page numbers",
         {[](HWND d) { D::Click(D::Control(d, "BChkBx")); }, [](HWND d) { D::Click(D::Control(d, "IChkBx")); },
          D::ClickOn("Mark &All")},
         kXEMarkAll, L"XE \"bears\" \\b \\i", {}},
        {"colons around nothing but a space",
         {D::TypeInto("XEEdt", "a: :b"), D::ClickOn("Mark"), D::TypeInto("XEEdt", "a:b"), D::ClickOn("Mark")},
         kXEMark, L"XE \"a:b\"", {"Invalid entry text."}},
        {"mark all over a page range",
         {[](HWND d) { D::Click(D::Control(d, "Ref3Btn")); }, D::ClickOn("Mark &All"), [](HWND d) { D::PressEscape(d); }},
         kXECancel, L"XE \"bears\"",
         {"This command is available only when the reference type is \"Current page\"."}},
        {"an empty cross-reference",
         {[](HWND d) { D::Click(D::Control(d, "Ref2Btn")); }, D::TypeInto("CrossRefEdt", ""), D::ClickOn("Mark"),
          D::TypeInto("CrossRefEdt", "See Brown bear"), D::ClickOn("Mark")},
         kXEMark, L"XE \"bears\" \\t \"See Brown bear\"", {"The cross-reference is empty."}},
    };
    for (const auto& c : cases) {
        // The recorder is global, so without this a row would also see the messages of the rows
        // before it.
        gBoxes.clear();
        TDoc doc(true);
        OneParagraph(doc);
        // Rows that type no entry text still expect "bears", which comes from this starting
        // instruction.
        std::wstring instruction = L"XE \"bears\"";
        // The driver must exist before the dialog is shown, because the call below does not return
        // until a step has closed the dialog.
        D driver("Mark Index Entry", c.steps);
        EXPECT_EQ(ShowMarkIndexEntryDialog(doc, instruction, xdmMark), c.answer) << c.name;
        // Finished tells whether the whole script ran; a dialog that closed too early would leave
        // steps over.
        EXPECT_TRUE(driver.Finished()) << c.name;
        EXPECT_EQ(instruction, c.instruction) << c.name;
        EXPECT_EQ(gBoxes, c.messages) << c.name;
    }
}

// Modify has one OK button and keeps the switches it does not show (a reading) where they were.
TEST(XEForm, ModifyKeepsTheSwitchesItDoesNotShow) {
    TDoc doc(true);
    OneParagraph(doc);
    std::wstring instruction = L"XE \"bears\" \\y \"x\"";
    HWND markAll = reinterpret_cast<HWND>(1);
    D driver("Modify Index Entry", {[&](HWND d) { markAll = D::ChildWithText(d, "Mark &All"); },
                                    D::TypeInto("XEEdt", "brown bears"), D::ClickOn("OK")});
    // The OK button of Modify gives the same answer as Mark, so a caller tells the two apart by
    // the mode it passed.
    EXPECT_EQ(ShowMarkIndexEntryDialog(doc, instruction, xdmModify), kXEMark);
    EXPECT_TRUE(driver.Finished());
    EXPECT_TRUE(markAll == nullptr || !IsWindowVisible(markAll));
    // Only the quoted entry text is replaced; the \y switch and its argument follow it untouched.
    EXPECT_EQ(instruction, L"XE \"brown bears\" \\y \"x\"");
}

}  // namespace xeformtest
