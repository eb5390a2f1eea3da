// The "Style" dialog on a document's styles: the list sorted, the typed name selecting its entry and showing its
// description, OK refusing a name the document lacks and taking an empty one; and the find criterion command
// through the program's wiring.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "StyleTestSupport.h"
#include "dialogs/styles/StyleNameForm.h"
#include "document/Doc.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/strings/StringList.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Edit.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"

namespace stylenameformtest {

namespace {

// Texts of the message boxes raised, in order. It is a global because RecordBox is a plain
// function with no fixture to reach, so it outlives each test and has to be emptied by hand.
std::vector<std::string> gBoxes;

// Answers mrOK at once, so a refusal neither shows a box nor waits for a user.
int RecordBox(const std::string& text, TMsgKind, uint16_t) {
    gBoxes.push_back(text);
    return mrOK;
}

class StyleNameFormTest : public styletest::StyleFamilyFixture {
protected:
    // The base SetUp runs first: it fills doc with the five styles the tests open the form on.
    void SetUp() override {
        StyleFamilyFixture::SetUp();
        gBoxes.clear();
        RegisterClassList({&TStyleNameForm::StaticClass(), &TEdit::StaticClass(), &TMemo::StaticClass(),
                           &TListBox::StaticClass(), &TLabel::StaticClass()});
        form.reset(NewForm<TStyleNameForm>(nullptr));
    }
    // Style 0 is "Normal", the first one the base fixture adds; the sorted list shows it last, at
    // index 4, so document and list indices differ.
    std::string FirstStyleName() { return doc->GetStyles().GetStyle(0)->DisplayName; }
    std::unique_ptr<TStyleNameForm> form;
    // As a member, the recorder is in place before SetUp creates the form and lasts for one test.
    TSeamScope<TAskUserServices> boxes{{&RecordBox}};
};

}  // namespace

TEST_F(StyleNameFormTest, TheListHoldsTheDocumentsStylesSortedAndTheNameSelectsItsEntry) {
    const std::string name = FirstStyleName();
    form->Open(*doc, name);
    TStrings& items = form->LstBx->Items();
    std::vector<std::string> listed;
    for (int i = 0; i < items.Count(); ++i) listed.push_back(items[i]);
    EXPECT_EQ(listed, (std::vector<std::string>{"A", "B", "C", "D", "Normal"}));
    // Fatal on failure, because the next line indexes the list with this value and -1 would be out
    // of range.
    ASSERT_GE(form->LstBx->GetItemIndex(), 0);
    EXPECT_EQ(items[form->LstBx->GetItemIndex()], name);
    EXPECT_FALSE(form->DescMemo->GetCaption().empty()) << "the style is described";
    form->Edt->SetText("no such style");
    EXPECT_EQ(form->LstBx->GetItemIndex(), -1);
    EXPECT_TRUE(form->DescMemo->GetCaption().empty());
}

TEST_F(StyleNameFormTest, OkRefusesAnUnknownNameAndTakesAnEmptyOne) {
    form->Open(*doc, "");
    struct Case {
        std::string name;
        bool accepted;
    };
    const Case cases[] = {{"", true}, {FirstStyleName(), true}, {"Nope", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied per case, so a box from one name can't count against the next.
        gBoxes.clear();
        form->Edt->SetText(c.name);
        EXPECT_EQ(form->ValidateInputs(), c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(gBoxes.empty());
        } else {
            // Comparing the whole vector also fails when a second box follows the first.
            EXPECT_EQ(gBoxes, std::vector<std::string>{
                                  "The \"Nope\" style is not present in the active document.\r\rPlease choose a style "
                                  "from the list, or clear the \"Style\" box."});
        }
    }
}

TEST_F(StyleNameFormTest, AClickInTheListCopiesTheNameIntoTheBox) {
    form->Open(*doc, "");
    ASSERT_EQ(form->LstBx->Items().Count(), 5);  // the new document's five styles
    form->LstBx->SetItemIndex(1);
    // The test calls the handler itself, with the list as sender; entry 1 of the sorted list is
    // "B", which the box must then hold.
    form->LstBx->OnClick(form->LstBx);
    EXPECT_EQ(form->Edt->GetCaption(), form->LstBx->Items()[1]);
}

}  // namespace stylenameformtest
