// The one-line editor as "New bookmark" uses it: typed text comes back on OK, a name the check refuses keeps the
// dialog open with the check's message, Cancel and Esc leave the text as proposed, the length is capped.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "commands/procedures/Procedures.h"
#include "dialogs/StrEditForm.h"
#include "dialogs/format/ModalDriver.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/Seam.h"

namespace newbookmarknametest {

namespace {

using D = TModalDriver;

// Shared between the test body and the recorder, which is a plain function and can't capture a
// local; it is emptied before each case so that messages don't carry over.
std::vector<std::string> gBoxes;
// Answers mrOK at once, so a refused name puts up no real box that would wait for a user in the
// middle of the driver's steps.
int RecordBox(const std::string& text, TMsgKind, uint16_t) {
    gBoxes.push_back(text);
    return mrOK;
}

TEST(StrEditForm, NewBookmarkNamesAreCheckedBeforeTheDialogCloses) {
    TSeamScope<TAskUserServices> boxes({RecordBox});
    const D::TStep escape = [](HWND dialog) { D::PressEscape(dialog); };
    const struct {
        const char* name;
        std::vector<D::TStep> steps;
        bool result;
        const char* text;
        std::vector<std::string> messages;
    } cases[] = {
        {"accepted", {D::TypeInto("StrEdt", "my mark"), D::ClickOn("OK")}, true, "my mark", {}},
        {"a leading digit is refused and the dialog stays",
         {D::TypeInto("StrEdt", "1abc"), D::ClickOn("OK"), D::TypeInto("StrEdt", "abc1"), D::ClickOn("OK")},
         true, "abc1", {"Bookmark names must begin with a letter."}},
        {"a hyphen is refused", {D::TypeInto("StrEdt", "a-b"), D::ClickOn("OK"), D::ClickOn("Cancel")}, false,
         "Proposed", {"Bookmark names cannot contain the following character:\r\r-"}},
        {"empty", {D::TypeInto("StrEdt", ""), D::ClickOn("OK"), D::ClickOn("Cancel")}, false, "Proposed",
         {"Please specify a name for the bookmark."}},
        {"Esc", {D::TypeInto("StrEdt", "other"), escape}, false, "Proposed", {}},
        {"at most the length given", {D::TypeInto("StrEdt", std::string(45, 'x')), D::ClickOn("OK")}, true,
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gBoxes.clear();
        // The driver has to exist before EditString is called: that call returns only once the
        // dialog has closed, so the typing and clicking must already be lined up.
        D driver("New bookmark", c.steps);
        std::string text = "Proposed";
        // The text goes in as the proposal and comes out as the answer. With the limit of 40, the
        // 45 typed characters come back as 40.
        EXPECT_EQ(c.result, EditString("New bookmark", text, 40, ValidateBookmarkName));
        // Steps left over mean the dialog closed too early, for instance if OK had accepted "1abc"
        // before "abc1" could be typed.
        EXPECT_TRUE(driver.Finished());
        EXPECT_EQ(c.text, text);
        // The whole list is compared, so a case without messages also fails on an unexpected box.
        EXPECT_EQ(c.messages, gBoxes);
    }
}

}  // namespace

}  // namespace newbookmarknametest
